#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Messaggi;
class QPrinter;
class SceltaStampante;
class SuperficieStampa;

// What the print takes from the main window, as the window shows it.
struct DatiStampaMese {
    int mese = 0; // tab index of tabMesi: 0 is January
    QString anno; // text of cmbAnno
    // The rows of grdGesca below the heading, in grid order, each with the texts of its five
    // cells: date, operation, receipts, payments, number. Rows without a number (the grid's
    // trailing empty row) are not printed.
    QList<QStringList> righe;
    QString saldoFineMese;             // txtSaldoFineMese
    QString entrateMese;               // txtEntrateMese
    QString usciteMese;                // txtUsciteMese
    QDate oggi = QDate::currentDate(); // the print date in the heading
};

// The paper the month print is laid out for, A4, on a printer made with QPrinter::HighResolution:
// the print, its preview and its PDF file all start from it, so they have the same pages.
void PreparaFoglioMese(QPrinter &stampante);

// Draws the whole job on the surface and ends the document; raises ErroreStampante.
void DisegnaMese(SuperficieStampa &superficie, const DatiStampaMese &dati);

// The print on a surface already chosen: hourglass, pages, end of document. On any failure the
// job is abandoned and the user is told. True when the job went to the printer.
bool EseguiStampa(Messaggi &messaggi, SuperficieStampa &superficie, const DatiStampaMese &dati);

// cmdStampa: the print dialog, then the month on the printer chosen in it. Cancel counts as a
// printer failure. True when the job went to the printer.
bool StampaMese(Messaggi &messaggi, SceltaStampante &scelta, const DatiStampaMese &dati);
// The same on a printer set up by the caller (its output file, for example).
bool StampaMese(Messaggi &messaggi, SceltaStampante &scelta, const DatiStampaMese &dati, QPrinter &stampante);

// How a print that failed is told to the user.
void AvvisaErroreStampante(Messaggi &messaggi);

// Runs `stampa`, a job on `stampante`. Into a PDF file, the file takes its name only when whole:
// the job writes a temporary file beside it. False when the job failed (it has said so) or the
// file could not take its name (said here).
bool StampaNelFileIntero(Messaggi &messaggi, QPrinter &stampante, const std::function<bool()> &stampa);

// Whether the PDF file was written to its end (its trailer is there): Qt's PDF writer does not
// report a disk that filled up under it.
bool PdfIntero(const QString &percorso);
