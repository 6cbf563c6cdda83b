/*
 * Turns an archive's error code into an Italian reason and shows it in a warning with the path and
 * the code; nothing here touches the archive, so the callers decide whether to offer a copy or
 * end.
 */
#include "ArchivioInutilizzabile.h"

#include "store/ErroreArchivio.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

const QString titolo = QStringLiteral("ZENTOVO");

} // namespace

QString MotivoArchivioInutilizzabile(int codice, const QString &percorso)
{
    switch (codice) {
    case SQLITE_BUSY: return QStringLiteral("L'archivio è in uso da un altro programma.");
    case SQLITE_READONLY: return QStringLiteral("L'archivio è di sola lettura.");
    // The background check passes this code for any damaged file, even when its integrity test
    // failed without an error code of its own.
    case SQLITE_CORRUPT:
        return QStringLiteral("L'archivio è danneggiato. Il file è stato lasciato com'è: ripristinarne una copia "
                              "di sicurezza.");
    case SQLITE_CANTOPEN: return QStringLiteral("Il file non può essere aperto o creato.");
    case SQLITE_FULL: return QStringLiteral("Il disco è pieno: liberare spazio e riavviare il programma.");
    case SQLITE_NOTADB: return QStringLiteral("Il file non è un archivio di dati.");
    case ErroreArchivio::ArchivioNonRiconosciuto: return QStringLiteral("Il file non è un archivio Zentovo.");
    // Only this reason uses the path: it names the target of the link, since the link itself is
    // still there.
    case ErroreArchivio::FileNonTrovato:
        return QStringLiteral("È un collegamento a un file che non esiste:\r%1\rSe l'archivio è su un disco di "
                              "rete, collegare il disco e riavviare il programma.")
            .arg(QDir::toNativeSeparators(QFileInfo(percorso).symLinkTarget()));
    // Other codes get this general reason; the number in the warning still tells them apart.
    default: return QStringLiteral("L'archivio non può essere usato.");
    }
}

void MostraArchivioInutilizzabile(Messaggi &messaggi, const QString &percorso, int codice)
{
    messaggi.avvisa(QStringLiteral("Impossibile usare l'archivio\r%1\r\r%2\r\rCodice errore = %3")
                        .arg(QDir::toNativeSeparators(percorso), MotivoArchivioInutilizzabile(codice, percorso))
                        .arg(codice),
                    titolo, Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
}
