#include "CopiaArchivio.h"

#include "ArchivioDati.h"
#include "ControlloIntegrita.h"
#include "core/SostituzioneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// Pages copied under one read lock: a write of the program waits for one step at most.
constexpr int paginePerPasso = 4096;
// How long a step waits for a writer holding the file before the copy gives up.
constexpr int attesaMassimaMs = 10000;
constexpr int pausaMs = 10;

ErroreArchivio erroreCopia(sqlite3 *db, int codice)
{
    return ErroreArchivio(codice & 0xff, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(codice)));
}

void copiaPagine(sqlite3 *origine, const QString &percorso, const std::atomic<bool> *interrompi)
{
    sqlite3 *copia = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(percorso).constData(), &copia, SQLITE_OPEN_READWRITE, nullptr);
    // A file of its own that nobody else reads needs no rollback journal, nor a flush to disk at
    // every step: a copy broken off is removed whole, and the one kept is flushed once, at the
    // end, while the disk has had the time of its check to write most of it.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(copia, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup *backup = sqlite3_backup_init(copia, "main", origine, "main");
        if (!backup) {
            rc = sqlite3_errcode(copia);
        } else {
            int attesa = 0;
            do {
                if (interrompi && interrompi->load()) {
                    rc = SQLITE_INTERRUPT;
                    break;
                }
                rc = sqlite3_backup_step(backup, paginePerPasso);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                    attesa += pausaMs;
                    sqlite3_sleep(pausaMs);
                } else {
                    attesa = 0;
                }
            } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && attesa < attesaMassimaMs);
            const int fine = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE)
                rc = fine;
        }
    }
    const ErroreArchivio errore = erroreCopia(copia, rc);
    const int chiusura = sqlite3_close(copia);
    if (rc != SQLITE_OK)
        throw errore;
    if (chiusura != SQLITE_OK)
        throw erroreCopia(nullptr, chiusura);
}

} // namespace

void CopiaArchivio(const QString &sorgente, const QString &destinazione, const std::atomic<bool> *interrompi)
{
    ArchivioDati origine(sorgente, ArchivioDati::Accesso::SolaLettura);
    FileProvvisorio file(destinazione, "copia-in-corso-");
    if (!file.valido())
        throw ErroreArchivio(SQLITE_CANTOPEN,
                             QStringLiteral("Impossibile scrivere nella cartella %1: %2")
                                 .arg(QDir::toNativeSeparators(QFileInfo(destinazione).absolutePath()), file.errore()));
    copiaPagine(origine.connessione(), file.percorso(), interrompi);
    {
        // Read through SQLite's own small page cache: a memory map would make the whole copy
        // resident in the program, beside the window being used.
        ArchivioDati copia(file.percorso(), ArchivioDati::Accesso::SolaLettura);
        if (!ArchivioIntegro(copia))
            throw ErroreArchivio(
                SQLITE_CORRUPT,
                QStringLiteral("La copia %1 non ha superato la verifica").arg(QDir::toNativeSeparators(destinazione)));
    }
    // Only a checked copy, on disk, takes the place of what the destination held, in one step.
    if (!file.sostituisci(destinazione))
        throw ErroreArchivio(SQLITE_CANTOPEN,
                             QStringLiteral("Impossibile scrivere %1").arg(QDir::toNativeSeparators(destinazione)));
}
