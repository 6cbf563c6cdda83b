#pragma once

#include "ArchivioDati.h"
#include "Record.h"

#include <optional>

// Access paths of "Parametri", a table of at most one row.

// Nothing when the table is empty.
std::optional<ParametriRecord> LeggiParametri(ArchivioDati &archivio);
// Rewrites the first row, or adds it when the table is empty.
void ScriviParametri(ArchivioDati &archivio, const ParametriRecord &parametri);
