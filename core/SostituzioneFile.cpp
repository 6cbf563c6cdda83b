#include "SostituzioneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <sys/file.h>
#include <unistd.h>

namespace {

// flock(2) locks belong to the open file, not to the process, and are independent of the
// record locks SQLite takes on the same file: closing this descriptor never drops SQLite's.
int blocca(const QString &percorso)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void rimuovi(const QString &percorso)
{
    QFile::remove(percorso);
    QFile::remove(percorso + QStringLiteral("-journal"));
}

} // namespace

FileProvvisorio::FileProvvisorio(const QString &destinazione, const char *prefisso, const QString &suffisso)
{
    QTemporaryFile file(QFileInfo(destinazione)
                            .absoluteDir()
                            .filePath(QString::fromUtf8(prefisso) + QStringLiteral("XXXXXX") + suffisso));
    file.setAutoRemove(false);
    if (!file.open()) {
        m_errore = file.errorString();
        return;
    }
    m_percorso = file.fileName();
    m_blocco = blocca(m_percorso);
}

FileProvvisorio::~FileProvvisorio()
{
    if (!m_tenuto && valido())
        rimuovi(m_percorso);
    if (m_blocco >= 0)
        ::close(m_blocco);
}

bool FileProvvisorio::sostituisci(const QString &destinazione)
{
    {
        QFile file(m_percorso);
        if (!file.open(QIODevice::ReadWrite) || fsync(file.handle()) != 0)
            return false;
    }
    // rename(2) replaces what the name held in one step; QFile::rename would refuse an existing
    // name, and removing it first would leave, for a moment, no file under it at all.
    if (std::rename(QFile::encodeName(m_percorso).constData(), QFile::encodeName(destinazione).constData()) != 0)
        return false;
    m_tenuto = true;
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

void RimuoviFileProvvisoriAbbandonati(const QString &cartella)
{
    const auto provvisorio = [](const QString &nome) {
        return std::any_of(std::begin(PrefissiFileProvvisori), std::end(PrefissiFileProvvisori),
                           [&nome](const char *prefisso) {
                               return nome.startsWith(QLatin1StringView(prefisso), Qt::CaseInsensitive);
                           });
    };
    const QDir dir(cartella);
    // The prefixes compared directly: name filters would compile a pattern each, at every start.
    for (const QString &nome : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!provvisorio(nome))
            continue;
        if (nome.endsWith(QStringLiteral("-journal"))) {
            // A journal outlives its file only when a run died between the two removals.
            if (!QFileInfo::exists(dir.filePath(nome.chopped(8))))
                QFile::remove(dir.filePath(nome));
            continue;
        }
        const QString percorso = dir.filePath(nome);
        // A file still locked is being written by a run that is alive.
        const int fd = blocca(percorso);
        if (fd < 0)
            continue;
        rimuovi(percorso);
        ::close(fd);
    }
}
