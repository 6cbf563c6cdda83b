#include "AttesaLavoro.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

void AttendiConclusione(QWidget *genitore, Messaggi &messaggi, const TestiAttesa &testi, LavoroInDisparte &lavoro)
{
    if (!lavoro.inCorso())
        return;
    CursoreAttesa attesa(messaggi);
    {
        QEventLoop primaAttesa;
        QObject::connect(&lavoro, &LavoroInDisparte::concluso, &primaAttesa, &QEventLoop::quit);
        QTimer::singleShot(testi.ritardoMs, &primaAttesa, &QEventLoop::quit);
        if (testi.ritardoMs > 0)
            primaAttesa.exec(QEventLoop::ExcludeUserInputEvents);
    }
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
    QEventLoop fine;
    QObject::connect(&lavoro, &LavoroInDisparte::concluso, &fine, &QEventLoop::quit);
    avanzamento.show();
    if (lavoro.inCorso())
        fine.exec();
}
