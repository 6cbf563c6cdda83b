/*
 * Runs AttendiLavoro with small work functions and looks at the screen while the wait is still
 * going on. Timers started beforehand fire inside the wait, which keeps handling events, and they
 * store what they see for the checks made after it returns. MessaggiFinti records when the
 * hourglass is set and taken back.
 */
#include "support/MessaggiFinti.h"

#include "controls/AttesaLavoro.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

// Work the user waits for, as the user sees it: the hourglass, then a modal progress window that
// Escape cancels where the work can stop and leaves in place where it cannot.
class TestAttesaLavoro : public QObject {
    Q_OBJECT

private slots:
    void finestraDiAvanzamento_data()
    {
        QTest::addColumn<bool>("annullabile");
        QTest::newRow("annullabile") << true;
        QTest::newRow("da attendere") << false;
    }

    void finestraDiAvanzamento()
    {
        QFETCH(bool, annullabile);
        QWidget finestra;
        finestra.show();
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        MessaggiFinti messaggi;
        TestiAttesa testi{QStringLiteral("Prova"), QStringLiteral("Lavoro in corso...")};
        // The rows differ in these two texts alone: with them Escape cancels the work, without
        // them it does not.
        if (annullabile) {
            testi.annulla = QStringLiteral("Annulla");
            testi.annullamento = QStringLiteral("Annullamento...");
        }
        // The delay lies between the two timers: at 20 ms there is just the hourglass, at 400 ms
        // the progress window has taken its place.
        testi.ritardoMs = 100;

        // Atomic because the timer sets it while the work, on another thread, reads it.
        std::atomic<bool> libera = false;
        QProgressDialog *visto = nullptr;
        bool modale = false;
        int valore = -1;
        bool rimastaDopoEscape = false;
        QString testoDopoEscape;
        bool attesaPrima = false;
        QTimer::singleShot(20, [&] { attesaPrima = messaggi.attesa; });
        QTimer::singleShot(400, [&] {
            visto = finestra.findChild<QProgressDialog *>(QStringLiteral("dlgAvanzamento"));
            QVERIFY(visto && visto->isVisible());
            modale = QApplication::activeModalWidget() == visto;
            valore = visto->value();
            QVERIFY(!messaggi.attesa);
            QTest::keyClick(visto, Qt::Key_Escape);
            // Read before `libera` is set, so this is the window's state right after Escape and
            // not after a normal end.
            rimastaDopoEscape = visto->isVisible();
            testoDopoEscape = visto->labelText();
            libera = true;
        });
        const EsitoLavoro<bool> esito =
            AttendiLavoro(&finestra, messaggi, testi, {}, [&libera](LavoroInDisparte::Lavoro &lavoro) {
                *lavoro.millesimi() = 250;
                // Either the timer's release or an interruption ends the loop; the value returned
                // tells whether Escape reached the work.
                while (!libera && !lavoro.interrotto())
                    QThread::msleep(1);
                return lavoro.interrotto();
            });
        QVERIFY(attesaPrima);
        QVERIFY(visto);
        QVERIFY(modale);
        // The 250 thousandths written by the work arrive unchanged as the window's value.
        QCOMPARE(valore, 250);
        // Escape stopped the work only where it can stop; the window stayed until the work ended.
        QCOMPARE(EsitoLavoro<bool>(esito).prendi(), annullabile);
        QVERIFY(rimastaDopoEscape);
        QCOMPARE(testoDopoEscape, annullabile ? testi.annullamento : testi.testo);
        QVERIFY(!finestra.findChild<QProgressDialog *>());
        QVERIFY(!messaggi.attesa);
    }

    // Work done before the delay shows no window at all.
    void lavoroBreveSenzaFinestra()
    {
        QWidget finestra;
        MessaggiFinti messaggi;
        const TestiAttesa testi{QStringLiteral("Prova"), QStringLiteral("Lavoro in corso...")};
        EsitoLavoro<int> esito =
            AttendiLavoro(&finestra, messaggi, testi, {}, [](LavoroInDisparte::Lavoro &) { return 7; });
        QCOMPARE(esito.prendi(), 7);
        // The hourglass is set once and taken back once, also when the work ends before the delay.
        QCOMPARE(messaggi.cronologia, (QStringList{QStringLiteral("attesa"), QStringLiteral("normale")}));
    }
};

QTEST_MAIN(TestAttesaLavoro)
#include "tst_attesa_lavoro.moc"
