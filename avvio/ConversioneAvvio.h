#pragma once

#include "core/Messaggi.h"
#include "store/FileJet.h"

#include <QString>

// The archive's name holds a file of Microsoft Access. One that holds no cash book is said to be
// so; otherwise the user is asked whether to convert it. Sì converts it while a progress window
// offers to cancel, gives the original a second name beside it just before the converted archive
// takes its name, and shows the report: true, the archive is there to be opened. No, a cancel or
// a failure (its message shown) give false: the original is under its name, as it was.
bool ConvertiArchivioJetAllAvvio(const QString &archivio, FormatoJet formato, Messaggi &messaggi);

// There is no archive, but an original kept by a conversion ("ZENTOVO-JET.MDB") stands beside
// its name: the user is told and asked whether to convert it into the archive (one that cannot
// be converted is only said). False when the program is to end (a conversion that failed or was
// cancelled, its message shown); true when the start goes on, with the converted archive or with
// a new one.
bool ProponiOriginaleJetRimasto(const QString &archivio, Messaggi &messaggi);
