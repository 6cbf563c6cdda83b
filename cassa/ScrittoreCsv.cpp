#include "ScrittoreCsv.h"

#include "core/SostituzioneFile.h"

#include <QFile>

bool ScriviCsvIntero(const QString &percorso, const std::function<void(QIODevice &)> &scrivi)
{
    FileProvvisorio provvisorio(percorso, "zentovo-esporta-", QStringLiteral(".csv"));
    if (!provvisorio.valido())
        return false;
    {
        QFile file(provvisorio.percorso());
        if (!file.open(QIODevice::WriteOnly))
            return false;
        scrivi(file);
        file.close();
        if (file.error() != QFileDevice::NoError)
            return false;
    }
    return provvisorio.sostituisci(percorso);
}
