#pragma once

#include "Importo.h"

#include <QString>
#include <QStringView>

#include <optional>

// An exact decimal number as digit strings, so that typed texts are rounded only once,
// straight to the decimals a pattern shows.
struct Decimale {
    bool negativo = false;
    QString intere;   // integer digits, possibly empty or with leading zeros
    QString decimali; // decimal digits, possibly empty

    static Decimale daImporto(Importo importo);
    // Rounded to the given decimals, halves away from zero.
    Decimale arrotondato(int cifreDecimali) const;
    bool zero() const;
    // Rounded to four decimals; nothing when beyond the currency range.
    std::optional<Importo> comeImporto() const;
};
