/*
 * Holds the rules behind the text boxes: which keys and texts count as digits, how a half-filled
 * date mask is read, how a value becomes an amount, and what happens to pending changes when the
 * user leaves a record. The functions keep no state of their own.
 */
#include "CampiTesto.h"

#include "core/Numeri.h"

#include <QStringList>

void FiltraCifre(int &carattere, Messaggi &messaggi)
{
    if (carattere == 8 || (carattere >= '0' && carattere <= '9'))
        return;
    messaggi.beep();
    carattere = 0;
}

bool ContieneNonCifre(const QString &testo)
{
    for (QChar c : testo)
        if (c < u'0' || c > u'9')
            return true;
    return false;
}

std::optional<QDate> LeggiDataMaschera(const QString &testo, QDate oggi)
{
    // An unfilled place cuts off all that follows it: «12/05/____» becomes «12/05/» and takes the
    // year of `oggi`, while «1_/05/2004» becomes «1», a single piece, and is refused.
    const qsizetype blank = testo.indexOf(u'_');
    const QString parte = blank < 0 ? testo : testo.left(blank);
    QStringList pezzi = parte.split(u'/');
    // «12/05/» has no year: the trailing empty piece is not a year of its own.
    if (pezzi.size() == 3 && pezzi[2].isEmpty())
        pezzi.removeLast();
    if (pezzi.size() < 2 || pezzi.size() > 3)
        return std::nullopt;
    int numeri[3] = {0, 0, oggi.year()};
    for (qsizetype i = 0; i < pezzi.size(); ++i) {
        const QString &p = pezzi[i];
        if (p.isEmpty() || p.size() > (i == 2 ? 4 : 2))
            return std::nullopt;
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        numeri[i] = p.toInt();
        // A single digit counts as a short year too: 5 gives 2005, 29 gives 2029 and 30 gives
        // 1930.
        if (i == 2 && p.size() <= 2)
            numeri[i] += numeri[i] < 30 ? 2000 : 1900;
        else if (i == 2 && p.size() == 3)
            return std::nullopt;
    }
    const QDate data(numeri[2], numeri[1], numeri[0]);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

bool ConfermaModifiche(bool modificato, FinestraRecord &finestra, Messaggi &messaggi)
{
    if (!modificato)
        return true;
    const auto risposta =
        messaggi.avvisa(QStringLiteral("Vuoi mantenere le modifiche?"), QStringLiteral("DATI MODIFICATI!"),
                        Messaggi::Icona::Domanda, Messaggi::Pulsanti::SiNo);
    if (risposta != Messaggi::Risposta::Si)
        return true;
    // The one case that holds the user on the record: Yes was answered but the check failed, so
    // nothing is saved.
    if (!finestra.verifica_campi_necessari())
        return false;
    finestra.Salva_record();
    return true;
}

Importo MyCcur(const QVariant &numero)
{
    if (!numero.isValid() || numero.isNull())
        return Importo();
    // Integers are whole units of currency, not ten-thousandths: 5 becomes 5,0000.
    switch (numero.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::Bool: return Importo::daUnita(numero.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return Importo::daDouble(numero.toDouble());
    default: return ValoreImporto(numero.toString());
    }
}
