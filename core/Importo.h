#pragma once

#include <QtGlobal>

#include <compare>
#include <stdexcept>

// Raised when an amount leaves the currency range; the amount is never wrapped.
class ErroreImporto : public std::overflow_error {
public:
    static constexpr int codice = 6; // the "Overflow" number users already know
    ErroreImporto() : std::overflow_error("Overflow") {}
};

// Money amount: signed 64-bit fixed point with four decimals (value x 10 000).
// Add and subtract are exact; a result outside the range raises ErroreImporto.
class Importo {
public:
    static constexpr qint64 scala = 10000;

    constexpr Importo() = default;
    static constexpr Importo daDecimillesimi(qint64 valore) { return Importo(valore); }
    static Importo daUnita(qint64 unita);
    // Rounded to four decimals, halves away from zero.
    static Importo daDouble(double valore);
    // Rounded to four decimals, halves to the even neighbour (the engine's currency conversion).
    static Importo daDoubleAlPari(double valore);

    constexpr qint64 decimillesimi() const { return m_valore; }
    double comeDouble() const { return static_cast<double>(m_valore) / scala; }
    constexpr bool zero() const { return m_valore == 0; }
    // Rounded to two decimals, halves away from zero: the amount as the program shows it and
    // counts it in the totals. Never leaves the range: the last whole cent at either end lies
    // closer to zero than the end itself.
    constexpr Importo alCentesimo() const
    {
        const qint64 resto = m_valore % 100; // takes the sign of the amount
        return Importo(m_valore - resto + (resto >= 50 ? 100 : resto <= -50 ? -100 : 0));
    }

    Importo operator+(Importo altro) const;
    Importo operator-(Importo altro) const;
    Importo operator-() const;
    Importo &operator+=(Importo altro) { return *this = *this + altro; }
    Importo &operator-=(Importo altro) { return *this = *this - altro; }

    constexpr auto operator<=>(const Importo &) const = default;

private:
    constexpr explicit Importo(qint64 valore) : m_valore(valore) {}
    qint64 m_valore = 0;
};
