/*
 * Converts between fixed-point amounts and digit strings, and rounds on the digits themselves so
 * that no binary fraction enters. One direction splits the magnitude into whole and decimal
 * digits; the other rounds to four decimals and joins the digits back into one integer. The sign
 * stays apart from the digits throughout.
 */
#include "Decimale.h"

#include <limits>

namespace {

bool tutteZero(const QString &cifre)
{
    for (QChar c : cifre)
        if (c != u'0')
            return false;
    return true;
}

// Adds one unit to the last digit, carrying leftwards; returns whether a carry is left over.
bool incrementa(QString &cifre)
{
    for (qsizetype i = cifre.size() - 1; i >= 0; --i) {
        if (cifre[i] != u'9') {
            cifre[i] = QChar(cifre[i].unicode() + 1);
            return false;
        }
        cifre[i] = u'0';
    }
    return true;
}

} // namespace

Decimale Decimale::daImporto(Importo importo)
{
    const qint64 valore = importo.decimillesimi();
    // The magnitude of the most negative value does not fit in qint64: use unsigned.
    const quint64 modulo = valore < 0 ? quint64(0) - quint64(valore) : quint64(valore);
    // Padding keeps the fraction's leading zeros: 10500 leaves a remainder of 500, written "0500",
    // so the value stays 1.0500.
    const QString fraz = QString::number(modulo % Importo::scala).rightJustified(4, u'0');
    return Decimale{valore < 0, QString::number(modulo / Importo::scala), fraz};
}

Decimale Decimale::arrotondato(int cifreDecimali) const
{
    Decimale r = *this;
    if (r.decimali.size() <= cifreDecimali) {
        r.decimali = r.decimali.leftJustified(cifreDecimali, u'0');
        return r;
    }
    const bool suPerEccesso = r.decimali[cifreDecimali] >= u'5';
    r.decimali.truncate(cifreDecimali);
    // The carry runs through the decimals, then the integer digits: 9.99 to one decimal becomes
    // "0" and "0", and the "1" in front makes 10.0. Empty digits return a carry too, so .96 gives
    // 1.0.
    if (suPerEccesso && incrementa(r.decimali) && incrementa(r.intere))
        r.intere.prepend(u'1');
    return r;
}

bool Decimale::zero() const
{
    return tutteZero(intere) && tutteZero(decimali);
}

std::optional<Importo> Decimale::comeImporto() const
{
    const Decimale r = arrotondato(4);
    quint64 modulo = 0;
    for (QChar c : r.intere + r.decimali) {
        if (__builtin_mul_overflow(modulo, quint64(10), &modulo) ||
            __builtin_add_overflow(modulo, quint64(c.unicode() - u'0'), &modulo))
            return std::nullopt;
    }
    constexpr quint64 massimo = quint64(std::numeric_limits<qint64>::max());
    // The negative side holds one unit more than the positive one.
    if (modulo > massimo + (negativo ? 1 : 0))
        return std::nullopt;
    const qint64 valore = negativo ? qint64(quint64(0) - modulo) : qint64(modulo);
    return Importo::daDecimillesimi(valore);
}
