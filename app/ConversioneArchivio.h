#pragma once

#include "cassa/RapportoConversione.h"

#include <QString>

// What a conversion of a Jet archive needs beyond the archive itself, the same from the window
// program and from the command line.

// A free name beside the archive for keeping the Jet original: "ZENTOVO-JET.MDB", then
// "ZENTOVO-JET-2.MDB" and on; never a file already there.
QString NomeOriginaleJet(const QString &archivio);

// Entries dated after the last managed year extend the managed years for the archive, as the
// question at start does, and the report says so. False when the settings file beside the
// archive could not be written: the years stay extended only for this run.
bool EstendiAnniPerConversione(const QString &archivio, RapportoConversione &rapporto);
