/*
 * Reads numbers from text in two ways. The strict reader accepts or refuses the whole text and
 * takes "," as decimal mark; the lenient one keeps the number the text begins with, takes "." and
 * refuses nothing. Amounts try the strict reader first and fall back on the other, while whole
 * numbers use the strict one alone.
 */
#include "Numeri.h"

#include <limits>

namespace {

bool cifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Leading-number reading: blanks skipped, optional sign, digits, optionally "." and digits.
Decimale numeroIniziale(QStringView testo)
{
    qsizetype i = 0;
    while (i < testo.size() && (testo[i] == u' ' || testo[i] == u'\t'))
        ++i;
    Decimale d;
    if (i < testo.size() && (testo[i] == u'-' || testo[i] == u'+'))
        d.negativo = testo[i++] == u'-';
    while (i < testo.size() && cifra(testo[i]))
        d.intere += testo[i++];
    if (i < testo.size() && testo[i] == u'.') {
        ++i;
        while (i < testo.size() && cifra(testo[i]))
            d.decimali += testo[i++];
    }
    return d;
}

} // namespace

std::optional<Decimale> LeggiNumeroDigitato(QStringView testo)
{
    Decimale d;
    qsizetype i = 0;
    if (i < testo.size() && testo[i] == u'-') {
        d.negativo = true;
        ++i;
    }
    if (i < testo.size() && cifra(testo[i])) {
        // Points are dropped wherever they stand after the first digit: "1.234,5" gives "1234" and
        // "5".
        for (; i < testo.size() && (cifra(testo[i]) || testo[i] == u'.'); ++i)
            if (testo[i] != u'.')
                d.intere += testo[i];
        if (i < testo.size() && testo[i] == u',')
            ++i;
        else if (i < testo.size())
            return std::nullopt;
    } else if (i < testo.size() && testo[i] == u',') {
        // A lone "," is refused here, whereas "12," reads as 12.
        ++i;
        if (i == testo.size())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    for (; i < testo.size(); ++i) {
        if (!cifra(testo[i]))
            return std::nullopt;
        d.decimali += testo[i];
    }
    return d;
}

Importo ValoreImporto(const QString &testo)
{
    const QString pulito = testo.trimmed();
    if (pulito.isEmpty())
        return Importo();
    if (const auto letto = LeggiNumeroDigitato(pulito))
        if (const auto importo = letto->comeImporto())
            return *importo;
    // "12 euro" gives 12 here, and "abc" gives 0 because both digit strings stay empty.
    const auto importo = numeroIniziale(testo).comeImporto();
    if (!importo)
        throw ErroreImporto();
    return *importo;
}

std::optional<qint32> LeggiNumeroIntero(QStringView testo)
{
    const auto letto = LeggiNumeroDigitato(testo.trimmed());
    if (!letto || !letto->decimali.isEmpty() || letto->intere.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The digits carry no sign, so negating cannot overflow, and working in 64 bits lets
    // -2147483648 through although its magnitude exceeds qint32.
    const qint64 valore = letto->intere.toLongLong(&ok);
    const qint64 conSegno = letto->negativo ? -valore : valore;
    if (!ok || conSegno < std::numeric_limits<qint32>::min() || conSegno > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(conSegno);
}
