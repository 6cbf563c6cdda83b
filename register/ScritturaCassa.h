#pragma once

#include "store/ArchivioDati.h"
#include "store/Record.h"

#include <QList>

#include <optional>

// The writes of the entry buttons, each one change of the archive: it completes, or leaves
// the archive as it was.

// The new row and, when given, the totals of the month it is shown in.
void InserisciRegistrazioneConTotali(ArchivioDati &archivio, const RegistrazioneCassa &registrazione,
                                     const std::optional<TotaliMese> &totaliMese);

// Rewrites the row with that number; when the entry moves to another month, the month it left
// gets its stored totals recomputed at once, so the totals brought forward stay right. False
// when there is no such entry.
bool ModificaRegistrazioneConTotali(ArchivioDati &archivio, const RegistrazioneCassa &registrazione);

// Deletes the entries with these numbers; numbers no longer there are passed over.
void EliminaRegistrazioni(ArchivioDati &archivio, const QList<qint32> &numeri);

// The month's totals summed again from its entries, at two decimals each, and stored.
TotaliMese RicalcolaTotaliMese(ArchivioDati &archivio, int anno, int mese);
