#include "IstanzaUnica.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

IstanzaUnica::IstanzaUnica(const QString &cartella)
    : m_percorso(QDir(cartella).filePath(QStringLiteral("zentovo.lock"))), m_blocco(m_percorso)
{
    // Never stale by age: only a lock whose process is gone is taken over.
    m_blocco.setStaleLockTime(0);
}

IstanzaUnica::Esito IstanzaUnica::acquisisci()
{
    if (m_blocco.tryLock(0))
        return Esito::Acquisita;
    // A copy stopped dead while writing its lock leaves a file that names no process, which no
    // later start could ever take over: once it has been left so for a while, nobody holds it.
    qint64 processo = 0;
    QString macchina;
    QString programma;
    if (m_blocco.error() == QLockFile::LockFailedError && !m_blocco.getLockInfo(&processo, &macchina, &programma) &&
        QFileInfo(m_percorso).lastModified().msecsTo(QDateTime::currentDateTime()) > 2000) {
        m_blocco.removeStaleLockFile();
        if (m_blocco.tryLock(0))
            return Esito::Acquisita;
    }
    // Only a lock held by someone else means another copy: a folder the program cannot write
    // in is a different trouble, with a different remedy.
    return m_blocco.error() == QLockFile::LockFailedError ? Esito::AltraCopia : Esito::Impossibile;
}

QString IstanzaUnica::motivo() const
{
    if (m_blocco.error() == QLockFile::PermissionError)
        return QStringLiteral("Non si hanno i permessi per scrivere nella cartella: è di sola lettura o appartiene "
                              "a un altro utente.");
    return QStringLiteral("La cartella non esiste, non è raggiungibile oppure il disco è pieno o di sola lettura.");
}
