#include "ErroreArchivio.h"

#include "core/ErroreOperazione.h"
#include "core/Importo.h"

#include <new>

#include <sqlite3.h>

bool FileDanneggiato(int codice)
{
    return codice == SQLITE_CORRUPT || codice == SQLITE_NOTADB;
}

int CodiceErrore(const std::exception &errore)
{
    if (const auto *archivio = dynamic_cast<const ErroreArchivio *>(&errore))
        return archivio->codice();
    if (const auto *operazione = dynamic_cast<const ErroreOperazione *>(&errore))
        return operazione->codice();
    if (dynamic_cast<const ErroreImporto *>(&errore))
        return ErroreImporto::codice;
    if (dynamic_cast<const std::bad_alloc *>(&errore))
        return CodiceMemoriaEsaurita;
    return 0;
}
