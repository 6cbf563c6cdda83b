#pragma once

#include "ArchivioDati.h"
#include "Record.h"

#include <functional>
#include <optional>

// Access paths of the cash book "Zentovo".

// The entries of the month that starts at `primoGiorno`, in date order (entries of one day
// by number), handed one at a time to `riga` with all their fields.
void PercorriMese(ArchivioDati &archivio, QDate primoGiorno,
                  const std::function<void(const RegistrazioneCassa &)> &riga);

std::optional<RegistrazioneCassa> CercaRegistrazione(ArchivioDati &archivio, qint32 numero);

// The highest progressive number; nothing when the cash book is empty.
std::optional<qint32> UltimoNumeroProgressivo(ArchivioDati &archivio);

void InserisciRegistrazione(ArchivioDati &archivio, const RegistrazioneCassa &registrazione);
// Rewrites the entry with the same number; false when there is none.
bool ModificaRegistrazione(ArchivioDati &archivio, const RegistrazioneCassa &registrazione);
// False when there is no entry with that number.
bool EliminaRegistrazione(ArchivioDati &archivio, qint32 numero);

// The entries whose VAT competence date is `dal` or later, in that date's order, until
// `riga` answers false. Entries without a competence date are not walked.
void PercorriDatiIva(ArchivioDati &archivio, QDate dal, const std::function<bool(const RegistrazioneCassa &)> &riga);
