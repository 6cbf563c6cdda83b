/*
 * Reads and writes the user's choices for one archive through an INI file named after it. Each
 * call opens the file anew, so nothing is cached between a save and the next read.
 */
#include "ImpostazioniArchivio.h"

#include "core/Calendario.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString chiaveUltimoAnno = QStringLiteral("AnniGestiti/UltimoAnno");
const QString chiaveFormaCsv = QStringLiteral("ImportaCsv/Colonne");
// QDate's own limit is far beyond; a larger number is a damaged file, not a year.
constexpr int annoMassimo = 9999;

} // namespace

ImpostazioniArchivio::ImpostazioniArchivio(const QString &percorsoArchivio)
{
    const QFileInfo archivio(percorsoArchivio);
    // Just the last suffix is replaced: "A.B.MDB" gives "A.B.ini".
    m_percorso = archivio.dir().filePath(archivio.completeBaseName() + QStringLiteral(".ini"));
}

int ImpostazioniArchivio::ultimoAnnoGestito() const
{
    const QSettings file(m_percorso, QSettings::IniFormat);
    bool letto = false;
    const int anno = file.value(chiaveUltimoAnno).toInt(&letto);
    // A year not later than the default, or above 9999, counts as not stored, so the result stays
    // between the two.
    return letto && anno > UltimoAnnoPredefinito && anno <= annoMassimo ? anno : UltimoAnnoPredefinito;
}

bool ImpostazioniArchivio::salvaUltimoAnnoGestito(int anno) const
{
    QSettings file(m_percorso, QSettings::IniFormat);
    file.setValue(chiaveUltimoAnno, anno);
    // Writes now instead of at destruction, so that status() can tell whether the write succeeded.
    file.sync();
    return file.status() == QSettings::NoError;
}

QString ImpostazioniArchivio::formaImportazioneCsv() const
{
    return QSettings(m_percorso, QSettings::IniFormat).value(chiaveFormaCsv).toString();
}

bool ImpostazioniArchivio::salvaFormaImportazioneCsv(const QString &forma) const
{
    QSettings file(m_percorso, QSettings::IniFormat);
    file.setValue(chiaveFormaCsv, forma);
    file.sync();
    return file.status() == QSettings::NoError;
}
