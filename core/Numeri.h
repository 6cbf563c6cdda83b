#pragma once

#include "Decimale.h"

#include <QString>
#include <QStringView>

#include <optional>

// The reading rule of typed numbers: an optional "-", then a digit followed by digits and
// grouping points (which carry no value) and optionally "," with digits, or "," with at least
// one digit. Anything else, blanks included, does not read.
std::optional<Decimale> LeggiNumeroDigitato(QStringView testo);

// Text to amount: empty gives 0; the reading rule (blanks around allowed) rounded to four
// decimals; failing that, the leading number ("." as decimal point), or 0 when nothing reads.
// Raises ErroreImporto when even the leading number is beyond the currency range.
Importo ValoreImporto(const QString &testo);

// A whole number typed or shown with grouping points ("1.234"); nothing when it is not one
// or lies outside the 32-bit range.
std::optional<qint32> LeggiNumeroIntero(QStringView testo);
