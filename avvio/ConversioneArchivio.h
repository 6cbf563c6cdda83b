#pragma once

#include "cassa/RapportoConversione.h"

#include <QString>

// What a conversion of a Jet archive needs beyond the archive itself, the same from the window
// program and from the command line.

// A free name beside the archive for keeping the Jet original: "ZENTOVO-JET.MDB", then
// "ZENTOVO-JET-2.MDB" and on; never a file already there.
QString NomeOriginaleJet(const QString &archivio);

// The originals kept beside the archive by conversions ("ZENTOVO-JET.MDB", "ZENTOVO-JET-2.MDB").
QStringList OriginaliJet(const QString &archivio);

// The newest Jet original (Access 97 or 2000-2003) kept beside the archive, for a start that
// finds no archive; empty when there is none.
QString OriginaleJetRimasto(const QString &archivio);

// A conversion stopped after giving the original its second name and before the converted archive
// took the archive's name leaves that name on the original itself (or on a copy of it): with the
// archive still the Jet file, such names are removed, so that the question is asked again as the
// first time.
void RimuoviOriginaliJetRimasti(const QString &archivio);

// Entries dated after the last managed year extend the managed years for the archive, as the
// question at start does, and the report says so. False when the settings file beside the
// archive could not be written: the years stay extended only for this run.
bool EstendiAnniPerConversione(const QString &archivio, RapportoConversione &rapporto);
