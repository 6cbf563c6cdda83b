#include "SommeRegistrazioni.h"

#include "Istruzione.h"

#include <algorithm>

#include <sqlite3.h>

void SommeMese::aggiungi(const std::optional<Importo> &e, const std::optional<Importo> &u,
                         const std::optional<Importo> &i)
{
    ++registrazioni;
    entrate += e.value_or(Importo());
    uscite += u.value_or(Importo());
    imponibileIva += i.value_or(Importo());
    entrateAlCentesimo += e.value_or(Importo()).alCentesimo();
    usciteAlCentesimo += u.value_or(Importo()).alCentesimo();
}

SommeRegistrazioni SommaRegistrazioni(ArchivioDati &archivio)
{
    // In the table's own order, with no index and no sorting: the entries of one month mostly
    // follow each other, so the month is looked up again only when it changes. An entry falls in
    // the month of its date's first seven characters, the rows the month load reads.
    Istruzione q(archivio,
                 "SELECT \"Data Registrazione\", \"Entrate\", \"Uscite\", \"Imponibile Iva\" FROM \"Zentovo\"");
    SommeRegistrazioni somme;
    QByteArray chiave;
    SommeMese *mese = nullptr;
    QByteArray prima;
    QByteArray ultima;
    try {
        while (q.passo()) {
            const QByteArrayView data = q.testoUtf8(0);
            if (!mese || data.first(std::min<qsizetype>(7, data.size())) != chiave) {
                chiave = data.first(std::min<qsizetype>(7, data.size())).toByteArray();
                const QDate giorno = LeggiDataArchivio(chiave + "-01").value_or(QDate());
                mese = &somme.mesi[giorno];
            }
            mese->aggiungi(q.importo(1), q.importo(2), q.importo(3));
            if (prima.isNull() || data < prima)
                prima = data.toByteArray();
            if (ultima.isNull() || data > ultima)
                ultima = data.toByteArray();
        }
    } catch (const ErroreImporto &) {
        throw ErroreArchivio(SQLITE_ERROR, QStringLiteral("integer overflow"));
    }
    somme.primaData = LeggiDataArchivio(prima).value_or(QDate());
    somme.ultimaData = LeggiDataArchivio(ultima).value_or(QDate());
    return somme;
}

QList<QDate> MesiFuoriPasso(const std::map<QDate, SommeMese> &mesi, const std::vector<TotaliMese> &totali)
{
    std::map<QDate, const TotaliMese *> salvati;
    for (const TotaliMese &t : totali)
        if (const QDate giorno(t.anno, t.mese, 1); t.anno >= 1 && giorno.isValid())
            salvati[giorno] = &t;
    QList<QDate> fuoriPasso;
    auto s = salvati.cbegin();
    auto m = mesi.cbegin();
    // Both in month order: walked together, every month of either once.
    while (s != salvati.cend() || m != mesi.cend()) {
        const bool conSalvati = s != salvati.cend() && (m == mesi.cend() || s->first <= m->first);
        const bool conVoci = m != mesi.cend() && (s == salvati.cend() || m->first <= s->first);
        const QDate giorno = conSalvati ? s->first : m->first;
        const Importo entrate = conVoci ? m->second.entrateAlCentesimo : Importo();
        const Importo uscite = conVoci ? m->second.usciteAlCentesimo : Importo();
        if (giorno.isValid() &&
            (!conSalvati || s->second->totaleEntrate != entrate || s->second->totaleUscite != uscite))
            fuoriPasso << giorno;
        if (conSalvati)
            ++s;
        if (conVoci)
            ++m;
    }
    return fuoriPasso;
}
