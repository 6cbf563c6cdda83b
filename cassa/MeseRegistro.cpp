#include "MeseRegistro.h"

#include "store/Registrazioni.h"

RegistrazioneCassa MeseRegistro::voce(qsizetype indice) const
{
    const Voce &v = m_voci[size_t(indice)];
    RegistrazioneCassa r;
    r.numeroProgressivo = v.numero;
    r.dataRegistrazione = v.data;
    r.operazione = testo(v.inizioTesti, v.lunghezzaOperazione);
    r.entrate = v.entrate;
    r.uscite = v.uscite;
    r.codiceIva = testo(v.inizioTesti + size_t(std::max(v.lunghezzaOperazione, 0)), v.lunghezzaCodiceIva);
    r.imponibileIva = v.imponibileIva;
    r.dataDocumento = v.dataDocumento;
    return r;
}

std::optional<QString> MeseRegistro::testo(size_t inizio, qint32 lunghezza) const
{
    if (lunghezza == Nullo)
        return std::nullopt;
    return QString::fromUtf8(QByteArrayView(m_testi.data() + inizio, lunghezza));
}

void MeseRegistro::accoda(Voce voce, QByteArrayView operazione, QByteArrayView codiceIva)
{
    voce.inizioTesti = m_testi.size();
    if (!operazione.isNull()) {
        voce.lunghezzaOperazione = qint32(operazione.size());
        m_testi.append(operazione.data(), size_t(operazione.size()));
    }
    if (!codiceIva.isNull()) {
        voce.lunghezzaCodiceIva = qint32(codiceIva.size());
        m_testi.append(codiceIva.data(), size_t(codiceIva.size()));
    }
    m_voci.push_back(voce);
}

void MeseRegistro::carica(ArchivioDati &archivio, QDate primoGiorno, const std::function<void()> &ogniCinqueVoci)
{
    m_primoGiorno = QDate(primoGiorno.year(), primoGiorno.month(), 1);
    // Emptied, keeping the room: the next month is likely as long as the last.
    m_voci.clear();
    m_testi.clear();
    m_totali.entrateMese = Importo();
    m_totali.usciteMese = Importo();
    int daAvvisare = 5;
    PercorriMese(archivio, m_primoGiorno, [&](const RigaRegistrazione &riga) {
        Voce v;
        v.numero = riga.numeroProgressivo();
        v.data = riga.dataRegistrazione();
        v.entrate = riga.entrate();
        v.uscite = riga.uscite();
        v.imponibileIva = riga.imponibileIva();
        v.dataDocumento = riga.dataDocumento();
        m_totali.entrateMese += ImportoADueDecimali(v.entrate);
        m_totali.usciteMese += ImportoADueDecimali(v.uscite);
        accoda(v, riga.operazioneUtf8(), riga.codiceIvaUtf8());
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
    const Voce v{registrazione.numeroProgressivo, registrazione.dataRegistrazione,
                 registrazione.entrate,           registrazione.uscite,
                 registrazione.imponibileIva,     registrazione.dataDocumento};
    const QByteArray operazione = registrazione.operazione ? registrazione.operazione->toUtf8() : QByteArray();
    const QByteArray codiceIva = registrazione.codiceIva ? registrazione.codiceIva->toUtf8() : QByteArray();
    accoda(v, registrazione.operazione ? QByteArrayView(operazione) : QByteArrayView(),
           registrazione.codiceIva ? QByteArrayView(codiceIva) : QByteArrayView());
    m_totali.entrateMese = totaliSalvati.totaleEntrate.value_or(Importo());
    m_totali.usciteMese = totaliSalvati.totaleUscite.value_or(Importo());
}
