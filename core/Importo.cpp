#include "Importo.h"

#include <cmath>
#include <limits>

namespace {

// Both double conversions refuse what the 64-bit fixed point cannot hold.
Importo daScalato(double scalato)
{
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limite = 9223372036854775808.0;
    if (!std::isfinite(scalato) || scalato >= limite || scalato < -limite)
        throw ErroreImporto();
    return Importo::daDecimillesimi(static_cast<qint64>(scalato));
}

} // namespace

Importo Importo::daUnita(qint64 unita)
{
    qint64 risultato = 0;
    if (__builtin_mul_overflow(unita, scala, &risultato))
        throw ErroreImporto();
    return Importo(risultato);
}

Importo Importo::daDouble(double valore)
{
    return daScalato(std::round(valore * scala));
}

Importo Importo::daDoubleAlPari(double valore)
{
    return daScalato(std::nearbyint(valore * scala)); // default rounding mode: halves to even
}

Importo Importo::operator+(Importo altro) const
{
    qint64 risultato = 0;
    if (__builtin_add_overflow(m_valore, altro.m_valore, &risultato))
        throw ErroreImporto();
    return Importo(risultato);
}

Importo Importo::operator-(Importo altro) const
{
    qint64 risultato = 0;
    if (__builtin_sub_overflow(m_valore, altro.m_valore, &risultato))
        throw ErroreImporto();
    return Importo(risultato);
}

Importo Importo::operator-() const
{
    if (m_valore == std::numeric_limits<qint64>::min())
        throw ErroreImporto();
    return Importo(-m_valore);
}
