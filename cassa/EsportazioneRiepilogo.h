#pragma once

#include "RiepilogoAnno.h"

#include <QString>

class QIODevice;

// The table of the year overview as CSV, in the format of the entries' export (ScrittoreCsv),
// UTF-8 with a byte-order mark: a heading row, then a row per month and the year's row, each with
// the month's name and its four amounts; an amount beyond the currency range is written
// "Overflow", as the table shows it.
void ScriviRiepilogoCsv(const RiepilogoAnno &riepilogo, QIODevice &uscita);

// The same into the file `percorso`, written whole or not at all. False when it could not be
// written.
bool EsportaRiepilogoCsv(const RiepilogoAnno &riepilogo, const QString &percorso);
