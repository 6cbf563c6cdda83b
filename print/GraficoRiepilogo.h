#pragma once

#include "cassa/RiepilogoAnno.h"

#include <QChart>

// The chart of the year overview, as the window shows it and the print draws it: the months'
// receipts and payments as bars side by side, the running balance as a line over them, months
// named as the month tabs name them, numbers written the Italian way. The caller owns it.
QChart *CreaGraficoRiepilogo(const RiepilogoAnno &riepilogo);

// The names of its series.
inline constexpr const char *SerieEntrate = "Entrate";
inline constexpr const char *SerieUscite = "Uscite";
inline constexpr const char *SerieSaldo = "Saldo progressivo";
