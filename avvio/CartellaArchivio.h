#pragma once

#include <QString>

// The folder of the archive, of its lock and of its settings: the program's own folder, as the
// cash book has always had it, when the user can write in it (a copy built or unpacked by the
// user) or when an archive already lies there (which the start then opens, or says why it
// cannot); otherwise, as in an install from a package, the user's data folder, made on first
// use. Call it once the application's name is set: the data folder is named after it.
QString CartellaArchivio(const QString &cartellaProgramma);

// The archive ZENTOVO.MDB of `cartella`.
QString PercorsoArchivio(const QString &cartella);
