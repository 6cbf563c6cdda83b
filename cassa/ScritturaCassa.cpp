#include "ScritturaCassa.h"

#include "TotaliRegistro.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

using Mese = std::pair<int, int>;

// Each month once, whatever the number of days given in it.
void ricalcolaMesi(ArchivioDati &archivio, const QList<QDate> &giorni)
{
    std::set<Mese> mesi;
    for (QDate giorno : giorni)
        if (giorno.isValid())
            mesi.emplace(giorno.year(), giorno.month());
    for (const auto &[anno, mese] : mesi)
        RicalcolaTotaliMese(archivio, anno, mese);
}

// What a write moves each month's totals by, each amount counted as the month load counts it.
// A month's stored totals are moved by that much, so a write costs the same in a month of five
// entries and in one of five thousand; where they cannot be moved (no row, a null total, a step
// beyond the currency's range) the month is summed again from its entries instead.
class Variazioni {
public:
    void aggiungi(const RegistrazioneCassa &registrazione) { sposta(registrazione, false); }
    void togli(const RegistrazioneCassa &registrazione) { sposta(registrazione, true); }

    // The totals now stored for every month moved.
    std::map<Mese, TotaliMese> applica(ArchivioDati &archivio) const
    {
        std::map<Mese, TotaliMese> nuovi;
        for (const auto &[mese, variazione] : m_mesi)
            nuovi.emplace(mese, applica(archivio, mese, variazione));
        return nuovi;
    }

private:
    struct Variazione {
        Importo entrate;
        Importo uscite;
    };

    void sposta(const RegistrazioneCassa &registrazione, bool togliere)
    {
        const QDate data = registrazione.dataRegistrazione;
        const auto voce = m_mesi.try_emplace({data.year(), data.month()}, Variazione{}).first;
        if (!voce->second)
            return;
        try {
            const Importo entrate = ImportoADueDecimali(registrazione.entrate);
            const Importo uscite = ImportoADueDecimali(registrazione.uscite);
            voce->second->entrate += togliere ? -entrate : entrate;
            voce->second->uscite += togliere ? -uscite : uscite;
        } catch (const ErroreImporto &) {
            voce->second.reset();
        }
    }

    static TotaliMese applica(ArchivioDati &archivio, Mese mese, const std::optional<Variazione> &variazione)
    {
        const auto &[anno, numeroMese] = mese;
        if (variazione) {
            if (std::optional<TotaliMese> totali = LeggiTotaliMese(archivio, anno, numeroMese)) {
                try {
                    *totali->totaleEntrate += variazione->entrate;
                    *totali->totaleUscite += variazione->uscite;
                    SalvaTotaliMese(archivio, *totali);
                    return *totali;
                } catch (const ErroreImporto &) {
                }
            }
        }
        return RicalcolaTotaliMese(archivio, anno, numeroMese);
    }

    std::map<Mese, std::optional<Variazione>> m_mesi;
};

} // namespace

TotaliMese InserisciRegistrazioneConTotali(ArchivioDati &archivio, const RegistrazioneCassa &registrazione)
{
    Transazione transazione(archivio);
    InserisciRegistrazione(archivio, registrazione);
    Variazioni variazioni;
    variazioni.aggiungi(registrazione);
    const TotaliMese totali = variazioni.applica(archivio).begin()->second;
    transazione.conferma();
    return totali;
}

bool ModificaRegistrazioneConTotali(ArchivioDati &archivio, const RegistrazioneCassa &registrazione)
{
    Transazione transazione(archivio);
    const auto prima = CercaRegistrazione(archivio, registrazione.numeroProgressivo);
    if (!prima || !ModificaRegistrazione(archivio, registrazione))
        return false;
    Variazioni variazioni;
    variazioni.togli(*prima);
    variazioni.aggiungi(registrazione);
    variazioni.applica(archivio);
    transazione.conferma();
    return true;
}

void EliminaRegistrazioni(ArchivioDati &archivio, const QList<qint32> &numeri)
{
    Transazione transazione(archivio);
    Variazioni variazioni;
    for (qint32 numero : numeri) {
        if (const auto registrazione = CercaRegistrazione(archivio, numero)) {
            EliminaRegistrazione(archivio, numero);
            variazioni.togli(*registrazione);
        }
    }
    variazioni.applica(archivio);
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
