#pragma once

#include "ArchivioDati.h"
#include "Record.h"

#include <QDate>
#include <QList>

#include <optional>
#include <vector>

// Access paths of "Totali di Cassa": one row per (year, month).

// Adds the month's row, or replaces its totals when it is already there. A row that already
// holds these totals is left alone: a month load that changes nothing writes nothing.
void SalvaTotaliMese(ArchivioDati &archivio, const TotaliMese &totali);
// The month's stored totals; nothing when it has no row or a total is null.
std::optional<TotaliMese> LeggiTotaliMese(ArchivioDati &archivio, int anno, int mese);
// Every stored month, by year and month.
std::vector<TotaliMese> LeggiTotaliMesi(ArchivioDati &archivio);

// The first day of every month whose stored totals are not what its load in the month view
// would store: the sums of its entries, each amount counted at two decimals, 0 for none. A
// month with entries and no row is out of step, and so is a null total; a month with neither
// entries nor row is not. One pass over the cash book (SommaRegistrazioni).
QList<QDate> MesiFuoriPasso(ArchivioDati &archivio);
