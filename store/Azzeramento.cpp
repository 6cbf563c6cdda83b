/*
 * Runs the three deletions inside one Transazione; one that throws leaves before conferma, so the
 * destructor undoes them all.
 */
#include "Azzeramento.h"

#include "Istruzione.h"

void AzzeraArchivio(ArchivioDati &archivio)
{
    Transazione transazione(archivio);
    for (const char *sql :
         {"DELETE FROM \"Conti Utilizzati\"", "DELETE FROM \"Zentovo\"", "DELETE FROM \"Totali di Cassa\""})
        Istruzione(archivio, sql).esegui();
    transazione.conferma();
}
