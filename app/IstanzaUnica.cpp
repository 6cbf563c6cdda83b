#include "IstanzaUnica.h"

#include <QDir>

IstanzaUnica::IstanzaUnica(const QString &cartella) : m_blocco(QDir(cartella).filePath(QStringLiteral("zentovo.lock")))
{
    // Never stale by age: only a lock whose process is gone is taken over.
    m_blocco.setStaleLockTime(0);
}

bool IstanzaUnica::acquisisci()
{
    return m_blocco.tryLock(0);
}
