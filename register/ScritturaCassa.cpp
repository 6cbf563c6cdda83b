/*
 * Writes cash entries and stored month totals. Insert, modify and delete each run inside one
 * Transazione and count only once conferma() is reached. RicalcolaTotaliMese opens none of its
 * own, so its write joins the transaction the caller has open.
 */
#include "ScritturaCassa.h"

#include "TotaliRegistro.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

void InserisciRegistrazioneConTotali(ArchivioDati &archivio, const RegistrazioneCassa &registrazione,
                                     const std::optional<TotaliMese> &totaliMese)
{
    Transazione transazione(archivio);
    InserisciRegistrazione(archivio, registrazione);
    if (totaliMese)
        SalvaTotaliMese(archivio, *totaliMese);
    transazione.conferma();
}

bool ModificaRegistrazioneConTotali(ArchivioDati &archivio, const RegistrazioneCassa &registrazione)
{
    Transazione transazione(archivio);
    // Read before the rewrite: afterwards the old date, and with it the month left, could not be
    // found.
    const auto prima = CercaRegistrazione(archivio, registrazione.numeroProgressivo);
    if (!prima || !ModificaRegistrazione(archivio, registrazione))
        return false;
    const QDate lasciato = prima->dataRegistrazione;
    const QDate nuovo = registrazione.dataRegistrazione;
    // A move from 31 January to 1 February sums January again, already without the entry; from 5
    // to 20 January nothing is recomputed.
    if (lasciato.isValid() && (lasciato.year() != nuovo.year() || lasciato.month() != nuovo.month()))
        RicalcolaTotaliMese(archivio, lasciato.year(), lasciato.month());
    transazione.conferma();
    return true;
}

void EliminaRegistrazioni(ArchivioDati &archivio, const QList<qint32> &numeri)
{
    Transazione transazione(archivio);
    for (qint32 numero : numeri)
        EliminaRegistrazione(archivio, numero);
    transazione.conferma();
}

TotaliMese RicalcolaTotaliMese(ArchivioDati &archivio, int anno, int mese)
{
    TotaliMese totali{qint16(anno), qint16(mese), Importo(), Importo()};
    // Rounded before adding: two entries of 1.004 give 2.00, not 2.01.
    PercorriMese(archivio, QDate(anno, mese, 1), [&](const RegistrazioneCassa &r) {
        *totali.totaleEntrate += ImportoADueDecimali(r.entrate);
        *totali.totaleUscite += ImportoADueDecimali(r.uscite);
    });
    SalvaTotaliMese(archivio, totali);
    return totali;
}
