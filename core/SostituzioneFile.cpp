#include "SostituzioneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

QString FileProvvisorioAccanto(const QString &destinazione, const QString &prefisso, const QString &suffisso)
{
    QTemporaryFile file(
        QFileInfo(destinazione).absoluteDir().filePath(prefisso + QStringLiteral("-XXXXXX") + suffisso));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

bool SostituisciFile(const QString &provvisorio, const QString &destinazione)
{
    {
        QFile file(provvisorio);
        if (!file.open(QIODevice::ReadWrite) || fsync(file.handle()) != 0)
            return false;
    }
    // rename(2) replaces what the name held in one step; QFile::rename would refuse an existing
    // name, and removing it first would leave, for a moment, no file under it at all.
    if (std::rename(QFile::encodeName(provvisorio).constData(), QFile::encodeName(destinazione).constData()) != 0)
        return false;
    // The new name on disk too. The file already stands under it: a folder that cannot be
    // flushed changes nothing of that.
    const int cartella =
        ::open(QFile::encodeName(QFileInfo(destinazione).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (cartella >= 0) {
        fsync(cartella);
        ::close(cartella);
    }
    return true;
}
