/*
 * Lays out the month view's figures as text and sums the stored month totals brought forward.
 */
#include "TotaliRegistro.h"

#include "core/Formato.h"
#include "store/TotaliCassa.h"

std::array<QString, 8> TotaliRegistro::testi() const
{
    const Importo valori[] = {entrateMese,      usciteMese,        saldoMese(),      entratePrecedenti,
                              uscitePrecedenti, entrateGenerali(), usciteGenerali(), saldo()};
    std::array<QString, 8> testi;
    for (size_t i = 0; i < testi.size(); ++i)
        testi[i] = AllineaADestra(FormattaNumero(valori[i], u"##,###,###,##0.00"), 14);
    return testi;
}

TotaliPrecedenti SommaTotaliPrecedenti(ArchivioDati &archivio, int anno, int mese)
{
    TotaliPrecedenti somma;
    for (const TotaliMese &t : LeggiTotaliMesi(archivio)) {
        // For 2024 and 3, December 2023 and March 2024 count, April 2024 does not.
        if (t.anno < anno || (t.anno == anno && t.mese <= mese)) {
            // Each amount is rounded before it is added: 0.004 twice gives 0.00, while rounding
            // the sum would give 0.01.
            somma.entrate += ImportoADueDecimali(t.totaleEntrate);
            somma.uscite += ImportoADueDecimali(t.totaleUscite);
        }
    }
    return somma;
}

Importo ImportoADueDecimali(const std::optional<Importo> &importo)
{
    return importo.value_or(Importo()).alCentesimo();
}
