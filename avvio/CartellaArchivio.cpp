#include "CartellaArchivio.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString CartellaArchivio(const QString &cartellaProgramma)
{
    // A link counts even when its target is missing: the start says where the archive was.
    const QFileInfo archivio(PercorsoArchivio(cartellaProgramma));
    if (QFileInfo(cartellaProgramma).isWritable() || archivio.exists() || archivio.isSymLink())
        return cartellaProgramma;
    const QString dati = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A folder that cannot be made is said by the start, when the lock cannot be taken in it.
    QDir().mkpath(dati);
    return dati;
}

QString PercorsoArchivio(const QString &cartella)
{
    return QDir(cartella).filePath(QStringLiteral("ZENTOVO.MDB"));
}
