#include "EsportazioneCsv.h"

#include "ScrittoreCsv.h"
#include "store/Registrazioni.h"

#include <QIODevice>

#include <algorithm>

namespace {

void intestazione(ScrittoreCsv &csv)
{
    // The byte-order mark tells a spreadsheet the text is UTF-8.
    csv.testo("\xEF\xBB\xBFNumero");
    for (const char *titolo : {"Data registrazione", "Operazione", "Entrate", "Uscite", "Codice Iva",
                               "Importo Iva compresa", "Data competenza Iva"})
        csv.testo(titolo);
    csv.fineRiga();
}

// One entry's row, from a walk over the archive or from a record alike.
template <typename Riga> void riga(ScrittoreCsv &csv, const Riga &r)
{
    csv.numero(r.numeroProgressivo());
    csv.data(r.dataRegistrazione());
    csv.testo(r.operazioneUtf8().trimmed());
    csv.importo(r.entrate());
    csv.importo(r.uscite());
    csv.testo(r.codiceIvaUtf8());
    csv.importo(r.imponibileIva());
    csv.data(r.dataDocumento());
    csv.fineRiga();
}

// A record seen as a walk's row.
class RigaRecord {
public:
    explicit RigaRecord(const RegistrazioneCassa &r)
        : m_r(r), m_operazione(r.operazione ? r.operazione->toUtf8() : QByteArray()),
          m_codiceIva(r.codiceIva ? r.codiceIva->toUtf8() : QByteArray())
    {}
    qint32 numeroProgressivo() const { return m_r.numeroProgressivo; }
    QDate dataRegistrazione() const { return m_r.dataRegistrazione; }
    QByteArrayView operazioneUtf8() const { return m_operazione; }
    std::optional<Importo> entrate() const { return m_r.entrate; }
    std::optional<Importo> uscite() const { return m_r.uscite; }
    QByteArrayView codiceIvaUtf8() const { return m_codiceIva; }
    std::optional<Importo> imponibileIva() const { return m_r.imponibileIva; }
    std::optional<QDate> dataDocumento() const { return m_r.dataDocumento; }

private:
    const RegistrazioneCassa &m_r;
    QByteArray m_operazione;
    QByteArray m_codiceIva;
};

} // namespace

void ScriviCsv(ArchivioDati &archivio, QDate dal, QDate al, QIODevice &uscita)
{
    ScrittoreCsv csv(uscita);
    intestazione(csv);
    // A month at a time, each read a statement of its own: the program open on the archive meanwhile
    // waits for one month's read at most to save, not for the whole export.
    for (QDate mese = dal; mese < al;) {
        const QDate prossimo = std::min(QDate(mese.year(), mese.month(), 1).addMonths(1), al);
        PercorriPeriodo(archivio, mese, prossimo, [&csv](const RigaRegistrazione &r) { riga(csv, r); });
        mese = prossimo;
    }
}

void ScriviCsv(const QList<RegistrazioneCassa> &registrazioni, QIODevice &uscita)
{
    ScrittoreCsv csv(uscita);
    intestazione(csv);
    for (const RegistrazioneCassa &r : registrazioni)
        riga(csv, RigaRecord(r));
}

bool EsportaCsv(const QList<RegistrazioneCassa> &registrazioni, const QString &percorso)
{
    return ScriviCsvIntero(percorso, [&](QIODevice &file) { ScriviCsv(registrazioni, file); });
}

bool EsportaCsv(ArchivioDati &archivio, QDate dal, QDate al, const QString &percorso)
{
    return ScriviCsvIntero(percorso, [&](QIODevice &file) { ScriviCsv(archivio, dal, al, file); });
}

QString MotivoFileNonScritto()
{
    return QStringLiteral("La cartella non esiste, non si hanno i permessi per scriverci oppure il disco è pieno.");
}
