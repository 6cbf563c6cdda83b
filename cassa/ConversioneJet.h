#pragma once

#include "RapportoConversione.h"
#include "core/ErroreOperazione.h"
#include "store/FileJet.h"

#include <QString>
#include <QStringList>

#include <atomic>

// A conversion that did not complete: nothing was written and the Jet file is as it was. Its
// text names the table, the field and the entry or row at fault, in Italian.
class ErroreConversione : public ErroreOperazione {
public:
    using ErroreOperazione::ErroreOperazione;
};

// The tables of the cash book that the Jet file lacks, in the order they are read.
QStringList TabelleCassaMancanti(const FileJet &file);
// "Nel file manca la tabella 'Zentovo'.", "Nel file mancano le tabelle 'Parametri', 'Zentovo'."
QString TestoTabelleMancanti(const QStringList &mancanti);

// The cash book of the Jet file `jet` (its five tables, values exact) written into a new
// archive that takes the name `archivio` only when whole: built in a temporary file beside it in
// one transaction, checked against the source (rows, each month's entries and sums, VAT codes,
// parameters, first and last date), its month totals that differ from their entries summed
// again, SQLite's quick check passed, flushed, then renamed over `archivio`. Bad data, a failure
// of the disk or `interrompi` raise ErroreConversione and leave nothing behind. The Jet file is
// only read. `millesimi`, when given, follows the work done (0 to 1000). Runs on any thread.
// The new archive takes the permission bits of the file it replaces.
// `conservaOriginaleCome`, when given, is a free name beside `archivio`, which holds the Jet file
// itself: just before the converted archive takes the name, the original gets that second name
// too (a link, or a checked copy), so that a stop at any instant leaves the original or the whole
// new archive under `archivio`, never neither.
RapportoConversione ConvertiArchivioJet(const QString &jet, const QString &archivio,
                                        const std::atomic<bool> *interrompi = nullptr,
                                        std::atomic<int> *millesimi = nullptr,
                                        const QString &conservaOriginaleCome = {});
