#pragma once

#include "core/Calendario.h"
#include "core/ErroreOperazione.h"
#include "store/ArchivioDati.h"
#include "store/Record.h"
#include "store/SommeRegistrazioni.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <optional>
#include <vector>

// A cash book brought in from a CSV file into an archive without entries: the program's own
// export, which comes back as it was written, or a spreadsheet's file whose columns the user
// names (FormaCsv).

// An import that did not complete: nothing was written. Its text names the line and the field
// at fault, in Italian.
class ErroreImportazione : public ErroreOperazione {
public:
    using ErroreOperazione::ErroreOperazione;
};

// Where a spreadsheet's CSV keeps the cash book: columns counted from 0, -1 for none.
struct FormaCsv {
    QChar separatore = u';';
    bool virgolaDecimale = true; // otherwise a decimal point
    bool dateIso = false;        // aaaa-mm-gg; otherwise gg/mm/aaaa
    bool intestazione = true;    // the first row names the columns
    int colonnaData = 0;
    int colonnaDescrizione = 1;
    // Receipts and payments in two columns, or one signed amount (receipts above zero,
    // payments below) when `colonnaImporto` is given.
    int colonnaEntrate = 2;
    int colonnaUscite = 3;
    int colonnaImporto = -1;

    // As it is kept in the settings, and read back; nothing for a text that is not one.
    QString comeTesto() const;
    static std::optional<FormaCsv> daTesto(const QString &testo);
    // A missing column, or one named twice, as the user must be told; empty when it is sound.
    QString difetto() const;

    bool operator==(const FormaCsv &) const = default;
};

// The file's text, read as DecodificaCsv reads it.
struct FileCsv {
    QString testo;
    bool utf8 = true;
};
FileCsv LeggiFileCsv(const QByteArray &byte);

// Whether the text is the program's own export: its heading row is the export's.
bool FormaDelProgramma(const QString &testo);

// A first guess at a spreadsheet's form: ',' as separator when the first line has more of them
// than ';', then a decimal point.
FormaCsv FormaProposta(const QString &testo);

// The first `righe` rows of the text split with `separatore`, for the user to look at; a quote
// left open ends them.
QList<QStringList> PrimeRigheCsv(const QString &testo, QChar separatore, int righe);

// The entries read from a file, checked, with what the file's own columns add up to.
struct ImportazioneCsv {
    std::vector<RegistrazioneCassa> registrazioni;
    // The descriptions to learn, each once.
    QStringList descrizioni;
    // The file's amounts summed by month, exact.
    std::map<QDate, SommeMese> mesi;
    bool formaProgramma = false;
    bool utf8 = true;
};

// The text read in the program's form when its heading is the export's, otherwise in `forma`
// (none: the file is refused as not the program's). Every entry is checked: a bad date or
// amount, a date outside `anni`, a text longer than its field, an empty required field, a
// number repeated, sums beyond the amounts' range raise ErroreImportazione naming the line and
// the field. `interrompi` stops it, `millesimi` follows it (0 to 1000).
ImportazioneCsv LeggiImportazioneCsv(const FileCsv &file, const std::optional<FormaCsv> &forma, AnniGestiti anni,
                                     const std::atomic<bool> *interrompi = nullptr,
                                     std::atomic<int> *millesimi = nullptr);

// What the import did, as its report tells the user.
struct RapportoImportazione {
    qint64 registrazioni = 0;
    qint64 descrizioniNuove = 0;
    QDate primaData;
    QDate ultimaData;
    // The file's sums by month; the archive's, read back after the writes, are the same.
    std::map<QDate, SommeMese> mesi;
    bool formaProgramma = false;
    bool utf8 = true;
};

// The entries written into `archivio` in one transaction with their descriptions and their
// month totals (as the month load stores them), then the archive's sums read back and compared
// with the file's: all of it, or nothing. An archive that already has entries is refused, and
// so is a failure of the archive; both raise ErroreImportazione with the archive as it was.
RapportoImportazione ScriviImportazioneCsv(ArchivioDati &archivio, const ImportazioneCsv &importazione,
                                           const std::atomic<bool> *interrompi = nullptr,
                                           std::atomic<int> *millesimi = nullptr);

// Whether the archive has no entries, so that an import may go into it.
bool ArchivioSenzaRegistrazioni(ArchivioDati &archivio);

// The message of an archive that already has entries.
QString TestoArchivioConRegistrazioni();

// The report in Italian, lines ended by "\n"; with `perMese`, a line for each month: its entries
// and its sums, the same in the file and in the archive.
QString TestoRapportoImportazione(const RapportoImportazione &rapporto, bool perMese = true);
