#pragma once

#include "ArchivioDati.h"

// Empties the descriptions, the cash book and the month totals, in this order, as one
// change: a failure of any statement leaves all three as they were. VAT codes and
// parameters are kept.
void AzzeraArchivio(ArchivioDati &archivio);
