#include "MeseRegistro.h"

#include "store/Registrazioni.h"

void MeseRegistro::carica(ArchivioDati &archivio, QDate primoGiorno, const std::function<void()> &ogniCinqueVoci)
{
    m_primoGiorno = QDate(primoGiorno.year(), primoGiorno.month(), 1);
    m_voci.clear();
    m_totali.entrateMese = Importo();
    m_totali.usciteMese = Importo();
    int daAvvisare = 5;
    PercorriMese(archivio, m_primoGiorno, [&](const RegistrazioneCassa &registrazione) {
        m_totali.entrateMese += ImportoADueDecimali(registrazione.entrate);
        m_totali.usciteMese += ImportoADueDecimali(registrazione.uscite);
        m_voci.push_back(registrazione);
        if (--daAvvisare == 0) {
            daAvvisare = 5;
            if (ogniCinqueVoci)
                ogniCinqueVoci();
        }
    });
}

void MeseRegistro::caricaTotaliPrecedenti(ArchivioDati &archivio)
{
    m_totali.entratePrecedenti = Importo();
    m_totali.uscitePrecedenti = Importo();
    const QDate ultimoGiornoPrima = m_primoGiorno.addDays(-1);
    const TotaliPrecedenti somma = SommaTotaliPrecedenti(archivio, ultimoGiornoPrima.year(), ultimoGiornoPrima.month());
    m_totali.entratePrecedenti = somma.entrate;
    m_totali.uscitePrecedenti = somma.uscite;
}

void MeseRegistro::aggiungi(const RegistrazioneCassa &registrazione, const TotaliMese &totaliSalvati)
{
    m_voci.push_back(registrazione);
    m_totali.entrateMese = totaliSalvati.totaleEntrate.value_or(Importo());
    m_totali.usciteMese = totaliSalvati.totaleUscite.value_or(Importo());
}
