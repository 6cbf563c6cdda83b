#pragma once

#include "ArchivioDati.h"
#include "Record.h"

#include <functional>
#include <optional>

// Access paths of "Codici Iva".

std::optional<CodiceIvaRecord> CercaCodiceIva(ArchivioDati &archivio, const QString &codice);
std::optional<CodiceIvaRecord> PrimoCodiceIva(ArchivioDati &archivio);
std::optional<CodiceIvaRecord> UltimoCodiceIva(ArchivioDati &archivio);
// The neighbours of a code in code order; nothing past either end.
std::optional<CodiceIvaRecord> CodiceIvaPrecedente(ArchivioDati &archivio, const QString &codice);
std::optional<CodiceIvaRecord> CodiceIvaSuccessivo(ArchivioDati &archivio, const QString &codice);

// Writes the row of that code, adding it when it is not there yet.
void SalvaCodiceIva(ArchivioDati &archivio, const CodiceIvaRecord &codice);
// False when there was no such code.
bool EliminaCodiceIva(ArchivioDati &archivio, const QString &codice);

enum class OrdineCodiciIva { PerCodice, PerDescrizione };
// The rows whose key (code or description) is `daChiave` or later, in that key's order,
// until `riga` answers false.
void PercorriCodiciIva(ArchivioDati &archivio, OrdineCodiciIva ordine, const QString &daChiave,
                       const std::function<bool(const CodiceIvaRecord &)> &riga);
