#pragma once

#include "store/FileJet.h"
#include "store/RiepilogoArchivio.h"

#include <QDate>
#include <QList>
#include <QString>

// What the conversion of a Jet archive found and did, as its report tells the user.
struct RapportoConversione {
    FormatoJet formato = FormatoJet::Nessuno;
    // The same in the Jet file and in the archive written: the check matched.
    RiepilogoArchivio riepilogo;
    // Dates that carried a time of day, kept as their day.
    qint64 oreTolte = 0;
    // Months whose stored totals differed from their entries, summed again.
    QList<QDate> mesiRicalcolati;
    // The latest year an entry is dated in; 0 without entries.
    int ultimoAnnoRegistrazioni = 0;
    // Set by whoever extended the managed years for those entries: the new last year.
    int anniEstesiFinoAl = 0;
    // Where the Jet file is kept, when it was moved aside.
    QString originale;
};

// The report in Italian, lines ended by "\n": rows per table, dates, what was checked and put
// right; with `perMese`, a line for each month with its entries and sums.
QString TestoRapportoConversione(const RapportoConversione &rapporto, bool perMese);
