#pragma once

#include "store/ArchivioDati.h"
#include "store/Record.h"

#include <QDate>
#include <QList>

// The writes of the cash book, each one change of the archive: it completes, or leaves the
// archive as it was. Every month whose entries change has its stored totals brought up to date
// inside the same change, so a stop at any moment never leaves them out of step.

// The new row; returns the totals stored for its month.
TotaliMese InserisciRegistrazioneConTotali(ArchivioDati &archivio, const RegistrazioneCassa &registrazione);

// Rewrites the row with that number, with the totals of the month it was in and of the month
// it is in now. False when there is no such entry.
bool ModificaRegistrazioneConTotali(ArchivioDati &archivio, const RegistrazioneCassa &registrazione);

// Deletes the entries with these numbers, with the totals of every month they were in; numbers
// no longer there are passed over.
void EliminaRegistrazioni(ArchivioDati &archivio, const QList<qint32> &numeri);

// The month's totals summed again from its entries, at two decimals each as the month view
// counts them, and stored.
TotaliMese RicalcolaTotaliMese(ArchivioDati &archivio, int anno, int mese);

// The totals of the months of these days summed again and stored, as one change.
void RiallineaTotaliMesi(ArchivioDati &archivio, const QList<QDate> &giorni);
