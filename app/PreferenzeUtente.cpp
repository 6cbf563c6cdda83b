/*
 * Reads and writes the user's choices in an INI file, opened anew at each call so that nothing is
 * cached between them; the public methods pair a key with its default and leave the file to leggi
 * and salva.
 */
#include "PreferenzeUtente.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString chiaveVistaModerna = QStringLiteral("Vista/Moderna");
const QString chiaveIngrandimento = QStringLiteral("Vista/Ingrandimento");

} // namespace

QString PreferenzeUtente::percorsoPredefinito()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Zentovo/Preferenze.ini"));
}

PreferenzeUtente::PreferenzeUtente(const QString &percorso) : m_percorso(percorso) {}

QVariant PreferenzeUtente::leggi(const QString &chiave, const QVariant &predefinito) const
{
    const QSettings file(m_percorso, QSettings::IniFormat);
    return file.status() == QSettings::NoError ? file.value(chiave, predefinito) : predefinito;
}

bool PreferenzeUtente::salva(const QString &chiave, const QVariant &valore) const
{
    QSettings file(m_percorso, QSettings::IniFormat);
    // A file that could not be read is left alone rather than written over.
    if (file.status() != QSettings::NoError)
        return false;
    file.setValue(chiave, valore);
    // Writes at once; without it the status below could not tell a failed write.
    file.sync();
    return file.status() == QSettings::NoError;
}

bool PreferenzeUtente::vistaModerna() const
{
    return leggi(chiaveVistaModerna, false).toBool();
}

bool PreferenzeUtente::salvaVistaModerna(bool moderna) const
{
    return salva(chiaveVistaModerna, moderna);
}

int PreferenzeUtente::ingrandimento() const
{
    bool letto = false;
    const int percento = leggi(chiaveIngrandimento, 100).toInt(&letto);
    // Text that is not a number gives 100; a number is returned as stored, whatever its size.
    return letto ? percento : 100;
}

bool PreferenzeUtente::salvaIngrandimento(int percento) const
{
    return salva(chiaveIngrandimento, percento);
}
