#pragma once

#include "core/Messaggi.h"
#include "store/FileJet.h"

#include <QString>

// The archive's name holds a file of Microsoft Access: the user is asked whether to convert it.
// Sì keeps the original under a free name beside it, converts it into the archive while a
// progress window offers to cancel, and shows the report: true, the archive is there to be
// opened. No, a cancel, a failure or a file that cannot be converted (its message shown) give
// false: the original is back under its name and no archive has been made.
bool ConvertiArchivioJetAllAvvio(const QString &archivio, FormatoJet formato, Messaggi &messaggi);
