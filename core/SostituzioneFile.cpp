#include "SostituzioneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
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
    SalvaCartella(QFileInfo(destinazione).absolutePath());
    return true;
}

void SalvaCartella(const QString &cartella)
{
    const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

bool CopiaPermessi(const QString &da, const QString &a)
{
    struct stat origine;
    return ::stat(QFile::encodeName(da).constData(), &origine) == 0 &&
           ::chmod(QFile::encodeName(a).constData(), origine.st_mode & 07777) == 0;
}

namespace {

// Copies `file` into `copia`, flushed, and reads both back to compare them.
QString copiaControllata(const QString &file, const QString &copia)
{
    const QString illeggibile = QStringLiteral("il file non può essere letto.");
    const QString nonScritta = QStringLiteral("la copia non può essere scritta: il disco è pieno o di sola lettura.");
    QFile origine(file);
    if (!origine.open(QIODevice::ReadOnly))
        return illeggibile;
    FileProvvisorio provvisorio(copia, "copia-in-corso-");
    QFile scritta(provvisorio.percorso());
    if (!provvisorio.valido() || !scritta.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return nonScritta;
    constexpr qint64 pezzo = 1 << 20;
    while (!origine.atEnd()) {
        const QByteArray dati = origine.read(pezzo);
        if (dati.isEmpty())
            return illeggibile;
        if (scritta.write(dati) != dati.size())
            return nonScritta;
    }
    if (fsync(scritta.handle()) != 0)
        return nonScritta;
    origine.seek(0);
    scritta.seek(0);
    while (!origine.atEnd() || !scritta.atEnd())
        if (origine.read(pezzo) != scritta.read(pezzo))
            return QStringLiteral("la copia scritta non è uguale al file.");
    scritta.close();
    if (!CopiaPermessi(file, provvisorio.percorso()) || !provvisorio.sostituisci(copia))
        return nonScritta;
    return {};
}

} // namespace

QString AggiungiNome(const QString &file, const QString &nome)
{
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(nome).constData()) == 0) {
        SalvaCartella(QFileInfo(nome).absolutePath());
        return {};
    }
    if (errno == EEXIST)
        return QStringLiteral("il nome è già in uso.");
    // A file system without links (FAT, some network shares) gets a copy.
    return copiaControllata(file, nome);
}

namespace {

bool nomeFileProvvisorio(const QString &nome)
{
    // The six characters QTemporaryFile puts in place of XXXXXX.
    constexpr int unici = 6;
    return std::any_of(
        std::begin(FormeFileProvvisori), std::end(FormeFileProvvisori), [&nome](const FormaFileProvvisorio &forma) {
            const QLatin1StringView prefisso(forma.prefisso);
            const QLatin1StringView suffisso(forma.suffisso);
            if (nome.size() != prefisso.size() + unici + suffisso.size() ||
                !nome.startsWith(prefisso, Qt::CaseInsensitive) || !nome.endsWith(suffisso, Qt::CaseInsensitive))
                return false;
            const QStringView parte = QStringView(nome).mid(prefisso.size(), unici);
            return std::all_of(parte.begin(), parte.end(),
                               [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
        });
}

} // namespace

void RimuoviFileProvvisoriAbbandonati(const QString &cartella)
{
    const QDir dir(cartella);
    // The names compared directly: name filters would compile a pattern each, at every start.
    for (const QString &nome : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (nome.endsWith(QStringLiteral("-journal"))) {
            // A journal outlives its file only when a run died between the two removals.
            if (nomeFileProvvisorio(nome.chopped(8)) && !QFileInfo::exists(dir.filePath(nome.chopped(8))))
                QFile::remove(dir.filePath(nome));
            continue;
        }
        if (!nomeFileProvvisorio(nome))
            continue;
        const QString percorso = dir.filePath(nome);
        // A file still locked is being written by a run that is alive.
        const int fd = blocca(percorso);
        if (fd < 0)
            continue;
        rimuovi(percorso);
        ::close(fd);
    }
}
