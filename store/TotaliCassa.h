#pragma once

#include "ArchivioDati.h"
#include "Record.h"

#include <vector>

// Access paths of "Totali di Cassa": one row per (year, month).

// Adds the month's row, or replaces its totals when it is already there.
void SalvaTotaliMese(ArchivioDati &archivio, const TotaliMese &totali);
// Every stored month, by year and month.
std::vector<TotaliMese> LeggiTotaliMesi(ArchivioDati &archivio);
