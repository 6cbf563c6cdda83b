/*
 * Plays the user in front of messages and the print dialog, recording what was shown and giving
 * prepared answers.
 */
#include "MessaggiFinti.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPrinter>
#include <QTimer>

namespace {

void mostraModale()
{
    QPointer<QWidget> attiva = QApplication::activeWindow();
    QDialog box(attiva);
    QTimer chiusura;
    // Closes the box only once it is the active window, so the focus has really left the window
    // behind it.
    QObject::connect(&chiusura, &QTimer::timeout, &box, [&box] {
        if (box.isActiveWindow())
            box.accept();
    });
    chiusura.start(5);
    box.exec();
    // Queued, so the caller runs on before the focus returns; the QPointer covers a window
    // destroyed meanwhile.
    QTimer::singleShot(0, [attiva] {
        if (attiva)
            attiva->activateWindow();
    });
}

} // namespace

Messaggi::Risposta MessaggiFinti::mostraFinestra(const QString &testo, const QString &titolo, Icona icona,
                                                 Pulsanti pulsanti)
{
    mostrati.append({testo, titolo, icona, pulsanti});
    cronologia << (attesa ? QStringLiteral("messaggio in attesa") : QStringLiteral("messaggio"));
    if (modale)
        mostraModale();
    // A message with only an Ok button takes nothing from the script, so `risposte` must list
    // answers to questions alone.
    if (pulsanti == Pulsanti::Ok)
        return Risposta::Ok;
    return risposte.isEmpty() ? Risposta::Si : risposte.takeFirst();
}

bool MessaggiFinti::scegliStampante(QPrinter &stampante)
{
    ++dialoghiStampante;
    if (!filePdf.isEmpty()) {
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(filePdf);
    }
    return stampanteScelta;
}
