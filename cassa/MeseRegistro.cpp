/*
 * Holds one month's entries compactly: fixed-size records in m_voci, their UTF-8 texts end to end
 * in m_testi, and the totals beside them. carica and aggiungi both turn an entry into a record and
 * pass it to accoda, which stores the texts; voce goes the other way and rebuilds a full entry on
 * request. carica sets m_primoGiorno, which caricaTotaliPrecedenti reads, so the month must be
 * loaded before its earlier totals.
 */
#include "MeseRegistro.h"

#include "store/Registrazioni.h"

MeseRegistro::MeseRegistro()
{
    // Room for a long month from the start: a first load that grows its storage step by step
    // copies it and touches fresh memory at every step. Room never written stays address space:
    // a short month costs no more memory for it.
    m_voci.reserve(16384);
    m_testi.reserve(16384 * 32);
}

RegistrazioneCassa MeseRegistro::voce(qsizetype indice) const
{
    const Voce &v = m_voci[size_t(indice)];
    RegistrazioneCassa r;
    r.numeroProgressivo = v.numero;
    r.dataRegistrazione = v.data;
    r.operazione = testo(v.inizioTesti, v.lunghezzaOperazione);
    r.entrate = v.importo(v.entrate, Voce::EntrateNulle);
    r.uscite = v.importo(v.uscite, Voce::UsciteNulle);
    // The bytes of codiceIva follow those of operazione: with 7 bytes at 100 they begin at 107. A
    // null operazione takes no bytes, so its length marker must not enter the sum.
    r.codiceIva = testo(v.inizioTesti + size_t(std::max(v.lunghezzaOperazione, 0)), v.lunghezzaCodiceIva);
    r.imponibileIva = v.importo(v.imponibileIva, Voce::ImponibileNullo);
    if (v.dataDocumento.isValid())
        r.dataDocumento = v.dataDocumento;
    return r;
}

// A null leaves the field untouched and sets its bit, which keeps it apart from a real zero. Bits
// are added and not cleared, so each entry needs a fresh Voce.
void MeseRegistro::Voce::leggiImporto(const std::optional<Importo> &letto, Importo &campo, quint8 bitNullo)
{
    if (letto)
        campo = *letto;
    else
        importiNulli |= bitNullo;
}

std::optional<Importo> MeseRegistro::Voce::importo(Importo campo, quint8 bitNullo) const
{
    return importiNulli & bitNullo ? std::nullopt : std::optional<Importo>(campo);
}

std::optional<QString> MeseRegistro::testo(size_t inizio, qint32 lunghezza) const
{
    if (lunghezza == Nullo)
        return std::nullopt;
    return QString::fromUtf8(QByteArrayView(m_testi.data() + inizio, lunghezza));
}

void MeseRegistro::accoda(Voce voce, QByteArrayView operazione, QByteArrayView codiceIva)
{
    // An offset, not a pointer, because m_testi may move as it grows. Lengths count UTF-8 bytes;
    // an empty text gets 0, while a null one keeps the record's initial length.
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
        v.leggiImporto(riga.entrate(), v.entrate, Voce::EntrateNulle);
        v.leggiImporto(riga.uscite(), v.uscite, Voce::UsciteNulle);
        v.leggiImporto(riga.imponibileIva(), v.imponibileIva, Voce::ImponibileNullo);
        v.dataDocumento = riga.dataDocumento().value_or(QDate());
        // A null amount is an empty cell and adds nothing.
        m_totali.aggiungiVoce(v.entrate, v.uscite);
        accoda(v, riga.operazioneUtf8(), riga.codiceIvaUtf8());
        // Counts down after the entry is stored: 12 entries give two calls, after the fifth and
        // the tenth. Calling an empty std::function would throw.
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
    // From 1 January 2024 this gives 31 December 2023, so the year steps back together with the
    // month.
    const QDate ultimoGiornoPrima = m_primoGiorno.addDays(-1);
    const TotaliPrecedenti somma = SommaTotaliPrecedenti(archivio, ultimoGiornoPrima.year(), ultimoGiornoPrima.month());
    m_totali.entratePrecedenti = somma.entrate;
    m_totali.uscitePrecedenti = somma.uscite;
}

void MeseRegistro::aggiungi(const RegistrazioneCassa &registrazione, const TotaliMese &totaliSalvati)
{
    Voce v;
    v.numero = registrazione.numeroProgressivo;
    v.data = registrazione.dataRegistrazione;
    v.leggiImporto(registrazione.entrate, v.entrate, Voce::EntrateNulle);
    v.leggiImporto(registrazione.uscite, v.uscite, Voce::UsciteNulle);
    v.leggiImporto(registrazione.imponibileIva, v.imponibileIva, Voce::ImponibileNullo);
    v.dataDocumento = registrazione.dataDocumento.value_or(QDate());
    // Named variables keep the bytes alive behind the views until accoda has copied them.
    const QByteArray operazione = registrazione.operazione ? registrazione.operazione->toUtf8() : QByteArray();
    const QByteArray codiceIva = registrazione.codiceIva ? registrazione.codiceIva->toUtf8() : QByteArray();
    accoda(v, registrazione.operazione ? QByteArrayView(operazione) : QByteArrayView(),
           registrazione.codiceIva ? QByteArrayView(codiceIva) : QByteArrayView());
    // The totals are replaced, not added to, so totaliSalvati must already include this entry; a
    // missing total becomes zero.
    m_totali.entrateMese = totaliSalvati.totaleEntrate.value_or(Importo());
    m_totali.usciteMese = totaliSalvati.totaleUscite.value_or(Importo());
}
