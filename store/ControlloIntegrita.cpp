#include "ControlloIntegrita.h"

#include "Istruzione.h"

bool ArchivioIntegro(ArchivioDati &archivio)
{
    try {
        // One row "ok", or one row per fault found.
        Istruzione q(archivio, "PRAGMA quick_check");
        return q.passo() && q.testo(0) == QStringLiteral("ok") && !q.passo();
    } catch (const ErroreArchivio &errore) {
        if (FileDanneggiato(errore.codice()))
            return false;
        throw;
    }
}
