#include "ScritturaCassa.h"

#include "TotaliRegistro.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <set>
#include <utility>

namespace {

// Each month once, whatever the number of days given in it.
void ricalcolaMesi(ArchivioDati &archivio, const QList<QDate> &giorni)
{
    std::set<std::pair<int, int>> mesi;
    for (QDate giorno : giorni)
        if (giorno.isValid())
            mesi.emplace(giorno.year(), giorno.month());
    for (const auto &[anno, mese] : mesi)
        RicalcolaTotaliMese(archivio, anno, mese);
}

} // namespace

TotaliMese InserisciRegistrazioneConTotali(ArchivioDati &archivio, const RegistrazioneCassa &registrazione)
{
    Transazione transazione(archivio);
    InserisciRegistrazione(archivio, registrazione);
    const QDate data = registrazione.dataRegistrazione;
    const TotaliMese totali = RicalcolaTotaliMese(archivio, data.year(), data.month());
    transazione.conferma();
    return totali;
}

bool ModificaRegistrazioneConTotali(ArchivioDati &archivio, const RegistrazioneCassa &registrazione)
{
    Transazione transazione(archivio);
    const auto prima = CercaRegistrazione(archivio, registrazione.numeroProgressivo);
    if (!prima || !ModificaRegistrazione(archivio, registrazione))
        return false;
    ricalcolaMesi(archivio, {prima->dataRegistrazione, registrazione.dataRegistrazione});
    transazione.conferma();
    return true;
}

void EliminaRegistrazioni(ArchivioDati &archivio, const QList<qint32> &numeri)
{
    Transazione transazione(archivio);
    QList<QDate> giorni;
    for (qint32 numero : numeri) {
        if (const auto registrazione = CercaRegistrazione(archivio, numero)) {
            EliminaRegistrazione(archivio, numero);
            giorni << registrazione->dataRegistrazione;
        }
    }
    ricalcolaMesi(archivio, giorni);
    transazione.conferma();
}

TotaliMese RicalcolaTotaliMese(ArchivioDati &archivio, int anno, int mese)
{
    TotaliMese totali{qint16(anno), qint16(mese), Importo(), Importo()};
    PercorriMese(archivio, QDate(anno, mese, 1), [&](const RigaRegistrazione &r) {
        *totali.totaleEntrate += ImportoADueDecimali(r.entrate());
        *totali.totaleUscite += ImportoADueDecimali(r.uscite());
    });
    SalvaTotaliMese(archivio, totali);
    return totali;
}

void RiallineaTotaliMesi(ArchivioDati &archivio, const QList<QDate> &giorni)
{
    Transazione transazione(archivio);
    ricalcolaMesi(archivio, giorni);
    transazione.conferma();
}
