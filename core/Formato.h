#pragma once

#include "Decimale.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// Display patterns: "." marks the decimal position, "," asks for grouping by thousands,
// "0" is a required digit and "#" an optional one. Output always uses "," for decimals and
// "." for grouping, whatever the machine's locale; halves are rounded away from zero and
// integer digits are never cut.
QString FormattaNumero(const Decimale &numero, QStringView pattern);
QString FormattaNumero(Importo importo, QStringView pattern);
QString FormattaNumero(qint64 intero, QStringView pattern);

// Re-rendering: a text that reads as a number is replaced by that number in the pattern;
// any other text stays as it is.
QString RiformattaTesto(const QString &testo, QStringView pattern);

// Trimmed value, blanks in front up to the width, or its first `larghezza` characters.
QString AllineaADestra(const QString &valore, int larghezza);
// A fixed-width text: the value filled with blanks on the right up to the width, or cut at it.
QString TestoFisso(const QString &valore, int larghezza);

// "dd/mm/yyyy"
QString FormattaData(QDate data);
// Strictly "dd/mm/yyyy" and a real calendar date; nothing otherwise.
std::optional<QDate> LeggiData(QStringView testo);
