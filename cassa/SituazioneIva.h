#pragma once

#include "core/ErroreOperazione.h"
#include "core/Importo.h"
#include "core/Messaggi.h"
#include "store/ArchivioDati.h"

#include <QHash>
#include <QString>

#include <array>
#include <optional>

// The VAT position of one year, month by month, by VAT competence date. A box that no entry
// touched holds nothing and is shown empty.
struct SituazioneIva {
    std::array<std::optional<Importo>, 12> credito; // VAT contained in payments
    std::array<std::optional<Importo>, 12> debito;  // VAT contained in receipts
    // Credit minus debit of each month; with quarterly settlement the last month of each
    // quarter holds the sum of its quarter, the other two keep their own (hidden) balance.
    std::array<std::optional<Importo>, 12> saldo;
    std::optional<Importo> saldoFinale;
    bool trimestrale = false;

    // With quarterly settlement only the last month of each quarter shows its balance.
    bool saldoVisibile(int mese) const { return !trimestrale || mese % 3 == 2; }
};

// A failure of the archive while the position was being read: its text names the table it
// came from, its number is the archive's.
class ErroreSituazioneIva : public ErroreOperazione {
public:
    ErroreSituazioneIva(const QString &tabella, int codice) : ErroreOperazione(TestoErroreTabella(tabella, codice), codice)
    {}
};

// The current rate of a code in "Codici Iva"; 0 for an empty code, a missing code or a
// missing rate.
Importo Trova_aliquota_iva(ArchivioDati &archivio, const QString &codice);

// The rates of the codes met while the position is read. Nothing is written meanwhile, so
// each code is sought once and every later entry with it gets the same rate.
class AliquoteIva {
public:
    explicit AliquoteIva(ArchivioDati &archivio) : m_archivio(archivio) {}
    Importo aliquota(const QString &codice);

private:
    ArchivioDati &m_archivio;
    QHash<QString, Importo> m_lette;
};

// The position of year `anno`. An empty cash book gives every box empty; otherwise the twelve
// balances and the final one are always there. Each addition to a credit or debit box is
// rounded to cents (halves away from zero), as the running sum is kept in the box's text.
// Raises ErroreSituazioneIva on a failure of the archive, ErroreImporto beyond the currency
// range.
SituazioneIva CalcolaSituazioneIva(ArchivioDati &archivio, int anno, bool trimestrale);

// A box's text: "##,###,###,##0.00" right-aligned in 14 characters; empty when there is
// nothing. A longer amount is shown whole rather than cut.
QString TestoSituazioneIva(const std::optional<Importo> &importo);
