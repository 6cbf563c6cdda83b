#pragma once

#include "core/Messaggi.h"

#include <QString>

// The start with copies at hand: an archive that is missing or damaged is never replaced in
// silence by an empty one while Copie/ holds a copy that passes the check; the user is offered
// the newest such copy, named by its date and its entries.

// There is no archive `archivio`. With no sound copy, or when the user answers No, nothing
// happens (the start makes a new archive, as the question says). Sì restores the copy. False
// only when the restore failed, its message shown: the program ends.
bool ProponiCopiaPerArchivioMancante(const QString &archivio, Messaggi &messaggi);

// The archive `archivio` is damaged, and the user has been told. Sì gives the damaged file a
// name that says so beside it and restores the copy in its place. True when the archive now
// holds the copy.
bool ProponiCopiaPerArchivioDanneggiato(const QString &archivio, Messaggi &messaggi);
