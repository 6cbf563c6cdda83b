#include "ScrittoreCsv.h"

#include "core/SostituzioneFile.h"

bool ScriviCsvIntero(const QString &percorso, const std::function<void(QIODevice &)> &scrivi)
{
    FileProvvisorio provvisorio(percorso, "zentovo-esporta-", QStringLiteral(".csv"));
    if (!provvisorio.valido())
        return false;
    {
        // The rows come in pieces of PezzoCsv: each goes to the disk as it is, its count checked.
        FileScrittoPerIntero file(provvisorio.percorso());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        scrivi(file);
        file.close();
        if (file.guasto() || file.error() != QFileDevice::NoError)
            return false;
    }
    return provvisorio.sostituisci(percorso);
}
