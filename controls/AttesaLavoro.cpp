#include "AttesaLavoro.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

void AttendiConclusione(QWidget *genitore, Messaggi &messaggi, const TestiAttesa &testi, LavoroInDisparte &lavoro)
{
    if (!lavoro.inCorso())
        return;
    CursoreAttesa attesa(messaggi);
    // Events are handled here rather than in an event loop of their own, which returns at once
    // once the program has been asked to end: the work is waited for all the same.
    QElapsedTimer trascorso;
    trascorso.start();
    QTimer sveglia;
    sveglia.setSingleShot(true);
    sveglia.start(testi.ritardoMs);
    while (lavoro.inCorso() && trascorso.elapsed() < testi.ritardoMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (!lavoro.inCorso())
        return;

    attesa.termina();
    QProgressDialog avanzamento(testi.testo, testi.annulla, 0, 0, genitore);
    avanzamento.setObjectName(QStringLiteral("dlgAvanzamento"));
    avanzamento.setWindowTitle(testi.titolo);
    avanzamento.setWindowModality(Qt::ApplicationModal);
    avanzamento.setAutoClose(false);
    avanzamento.setAutoReset(false);
    if (testi.annulla.isEmpty())
        avanzamento.setCancelButton(nullptr);
    // Escape or closing the window cancel, where the work can stop; the window stays until
    // the work has ended either way, so that nothing else is used meanwhile.
    const auto annullaORimani = [&] {
        if (!testi.annulla.isEmpty()) {
            lavoro.interrompi();
            avanzamento.setLabelText(testi.annullamento);
        }
        if (avanzamento.isHidden())
            avanzamento.show();
    };
    QObject::connect(&avanzamento, &QProgressDialog::canceled, &avanzamento, annullaORimani);
    QObject::connect(&avanzamento, &QDialog::rejected, &avanzamento, annullaORimani);
    const auto mostraAvanzamento = [&avanzamento](int millesimi) {
        if (millesimi < 0)
            return; // the work does not say: the bar only shows that it goes on
        avanzamento.setMaximum(1000);
        avanzamento.setValue(millesimi);
    };
    mostraAvanzamento(lavoro.millesimi());
    QObject::connect(&lavoro, &LavoroInDisparte::avanzamento, &avanzamento, mostraAvanzamento);
    avanzamento.show();
    while (lavoro.inCorso())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
