#include "PreferenzeUtente.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString chiaveVistaModerna = QStringLiteral("Vista/Moderna");

} // namespace

QString PreferenzeUtente::percorsoPredefinito()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Zentovo/Preferenze.ini"));
}

PreferenzeUtente::PreferenzeUtente(const QString &percorso) : m_percorso(percorso) {}

bool PreferenzeUtente::vistaModerna() const
{
    const QSettings file(m_percorso, QSettings::IniFormat);
    return file.status() == QSettings::NoError && file.value(chiaveVistaModerna, false).toBool();
}

bool PreferenzeUtente::salvaVistaModerna(bool moderna) const
{
    QSettings file(m_percorso, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return false;
    file.setValue(chiaveVistaModerna, moderna);
    file.sync();
    return file.status() == QSettings::NoError;
}
