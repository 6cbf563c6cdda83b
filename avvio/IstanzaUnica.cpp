#include "IstanzaUnica.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

IstanzaUnica::IstanzaUnica(const QString &cartella)
    : m_percorso(QDir(cartella).filePath(QStringLiteral("zentovo.lock")))
{}

IstanzaUnica::~IstanzaUnica()
{
    // Removed while still locked: a start that opened it meanwhile finds it gone once it has the
    // lock, and tries again on a new one.
    if (m_fd >= 0) {
        ::unlink(QFile::encodeName(m_percorso).constData());
        ::close(m_fd);
    }
}

IstanzaUnica::Esito IstanzaUnica::acquisisci()
{
    if (m_fd >= 0)
        return Esito::Acquisita;
    const QByteArray percorso = QFile::encodeName(m_percorso);
    for (;;) {
        const int fd = ::open(percorso.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            m_errore = errno;
            return Esito::Impossibile;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            m_errore = errno;
            ::close(fd);
            return m_errore == EWOULDBLOCK ? Esito::AltraCopia : Esito::Impossibile;
        }
        // The file locked must still be the one under the name: the copy that held it may have
        // removed it on its way out.
        struct stat bloccato;
        struct stat nome;
        if (fstat(fd, &bloccato) == 0 && ::stat(percorso.constData(), &nome) == 0 && bloccato.st_dev == nome.st_dev &&
            bloccato.st_ino == nome.st_ino) {
            m_fd = fd;
            break;
        }
        ::close(fd);
    }
    // Who holds it, for whoever looks at the file: only information, the lock alone decides, and
    // a full disk does not keep the program from running.
    const QByteArray chi = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (ftruncate(m_fd, 0) == 0) [[maybe_unused]]
        const ssize_t scritti = ::write(m_fd, chi.constData(), size_t(chi.size()));
    return Esito::Acquisita;
}

QString IstanzaUnica::motivo() const
{
    if (m_errore == ENOLCK)
        return QStringLiteral("La cartella non permette di bloccare i file, come il programma fa per essere sicuro "
                              "di essere aperto una volta sola sull'archivio (una cartella di rete senza blocchi).");
    if (m_errore == EACCES || m_errore == EPERM || m_errore == EROFS)
        return QStringLiteral("Non si hanno i permessi per scrivere nella cartella: è di sola lettura o appartiene "
                              "a un altro utente.");
    return QStringLiteral("La cartella non esiste, non è raggiungibile oppure il disco è pieno o di sola lettura.");
}
