#pragma once

#include "DatiGrafico.h"
#include "cassa/RiepilogoAnno.h"

#include <QString>

// The chart of the year overview, as the window shows it and the print draws it. It comes from
// the chart module beside the program, loaded the first time a chart is asked for.

// The figures the chart plots; one beyond the currency range, which the table shows as
// "Overflow", is left out as 0.
DatiGrafico DatiGraficoRiepilogo(const RiepilogoAnno &riepilogo);

// The chart as a widget of `genitore`; nullptr when the module cannot be loaded.
QWidget *CreaVistaGraficoRiepilogo(const RiepilogoAnno &riepilogo, QWidget *genitore);
// The chart laid out at `dimensione` and painted into `destinazione`; false, with nothing drawn,
// when the module cannot be loaded.
bool DisegnaGraficoRiepilogo(const RiepilogoAnno &riepilogo, QPainter &pittore, const QRectF &destinazione,
                             const QSizeF &dimensione);
// Why the chart cannot be shown, for the user; empty once the module has been loaded.
QString MotivoGraficoNonDisponibile();
