#pragma once

#include "cassa/RiepilogoAnno.h"

#include <QDate>

class Messaggi;
class QPrinter;

// The year overview on paper: one A4 page with a heading, the totals brought forward, the table
// of the months and the year, and the chart below it. The window's print, its PDF file and the
// command line's all draw it here.

// The paper, A4, on a printer made with QPrinter::HighResolution.
void PreparaFoglioRiepilogo(QPrinter &stampante);

// Draws the page and ends the document; raises ErroreStampante when the printer refuses the
// job or fails, and the job is abandoned then. Needs the widget application (the chart).
void DisegnaRiepilogo(QPrinter &stampante, const RiepilogoAnno &riepilogo, QDate oggi = QDate::currentDate());

// The print on a printer already chosen, with the hourglass; a failure is told to the user.
// True when the job went to the printer.
bool EseguiStampaRiepilogo(Messaggi &messaggi, QPrinter &stampante, const RiepilogoAnno &riepilogo);
