#pragma once

#include <QString>

// A file written for the user takes its name only when whole: it is written under a temporary
// name in the same folder, flushed to disk, then renamed over its name in one step, so that the
// name holds either what it held before or the whole new file, whenever the program stops.

// A free name for such a temporary file beside `destinazione`, "<prefisso>-XXXXXX<suffisso>"; the
// file is made, empty. Empty when the folder cannot be written.
QString FileProvvisorioAccanto(const QString &destinazione, const QString &prefisso,
                               const QString &suffisso = QString());

// Flushes `provvisorio` to disk, renames it over `destinazione` and flushes the folder's entry.
// False when any step fails: then `destinazione` is as it was and `provvisorio` is still there,
// for the caller to remove.
bool SostituisciFile(const QString &provvisorio, const QString &destinazione);
