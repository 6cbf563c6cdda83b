// The search window as a user meets it: opened with Ctrl+F over the main window, typed into,
// Enter to search, the results walked with the keys and opened in their month.
#include "support/FinestraZentovo.h"

#include "app/MenuGriglia.h"
#include "controls/CampoData.h"
#include "controls/ValutaBox.h"
#include "register/GrigliaMese.h"
#include "ricerca/frmRicerca.h"
#include "store/Registrazioni.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace {

// Entries of three months of two years; March 2004 is the month shown at start.
void treMesi(ArchivioDati &a)
{
    for (const RegistrazioneCassa &r :
         {Registrazione(1, "10/06/2003", "Città vecchia", "100"), Registrazione(2, "11/06/2003", "Altro", {}, "3"),
          Registrazione(3, "12/06/2003", "Ancora", "4"), Registrazione(4, "01/03/2004", "Marzo", "1"),
          Registrazione(5, "20/11/2004", "citta nuova", "7", "0,5")})
        InserisciRegistrazione(a, r);
}

// The main window shown and active, its search window opened with Ctrl+F.
struct Finestra : FinestraZentovo {
    Finestra() : FinestraZentovo(treMesi)
    {
        finestra->show();
        if (!QTest::qWaitForWindowActive(finestra.get()))
            qFatal("the main window never became active");
        griglia()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(griglia(), Qt::Key_F, Qt::ControlModifier);
        ricerca = finestra->ricerca();
        if (!ricerca || !QTest::qWaitForWindowActive(ricerca) ||
            !QTest::qWaitFor([this] { return s().txtTesto->hasFocus(); }))
            qFatal("the search window never took the focus");
    }

    const ControlliRicerca &s() const { return ricerca->controlli(); }
    static void tasto(Qt::Key tasto, Qt::KeyboardModifiers modi = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), tasto, modi);
    }
    // Text typed in the text to search, then Enter, until the search has found everything.
    void cerca(const QString &testo)
    {
        QTRY_VERIFY(s().txtTesto->hasFocus());
        QTest::keyClicks(s().txtTesto, testo);
        tasto(Qt::Key_Return);
        QTRY_VERIFY(!s().lblTrovate->text().startsWith(QStringLiteral("Ricerca in corso")));
    }
    // Tab until the results have the focus.
    void aiRisultati()
    {
        for (int i = 0; i < 12 && !s().grdRisultati->hasFocus(); ++i)
            tasto(Qt::Key_Tab);
        QVERIFY(s().grdRisultati->hasFocus());
    }

    frmRicerca *ricerca = nullptr;
};

// A double click on a row, after the click that a double click begins with.
void doppioClicSullaRiga(QTableView *vista, int riga)
{
    const QPoint punto = vista->visualRect(vista->model()->index(riga, 1)).center();
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, punto);
}

} // namespace

class TestRicercaFinestra : public QObject {
    Q_OBJECT

private slots:
    // Ctrl+F and the grid's menu open the same window, the text to search focused.
    void apertura()
    {
        Finestra f;
        QVERIFY(f.ricerca->isVisible());
        QVERIFY(!f.ricerca->isModal());
        QVERIFY(f.s().txtTesto->hasFocus());
        QCOMPARE(f.ricerca->windowTitle(), QStringLiteral("Cerca registrazioni"));
        QStringList voci;
        for (const QAction *azione : f.griglia()->findChild<QMenu *>()->actions())
            voci << azione->text();
        QVERIFY(voci.contains(QString::fromUtf8("Cerca registrazioni…")));
        QCOMPARE(f.s().lblTrovate->text(), QStringLiteral("0 registrazioni trovate"));
    }

    void cercaEMostra_data()
    {
        QTest::addColumn<bool>("doppioClic");
        QTest::newRow("invio") << false;
        QTest::newRow("doppio clic") << true;
    }
    // Newest first, counted and summed; the second result opened shows June 2003, its row
    // selected, as choosing the year and the month would.
    void cercaEMostra()
    {
        QFETCH(bool, doppioClic);
        Finestra f;
        f.cerca(QStringLiteral("CITTA"));
        QCOMPARE(f.s().lblTrovate->text(), QStringLiteral("2 registrazioni trovate"));
        QCOMPARE(f.s().lblTotaleEntrate->text(), QStringLiteral("Entrate: 107,00"));
        QCOMPARE(f.s().lblTotaleUscite->text(), QStringLiteral("Uscite: 0,50"));
        QTableView *risultati = f.s().grdRisultati;
        QCOMPARE(risultati->model()->index(0, 1).data().toString(), QStringLiteral("citta nuova"));
        QCOMPARE(risultati->model()->index(1, 5).data().toString(), QStringLiteral("1"));
        if (doppioClic) {
            doppioClicSullaRiga(risultati, 1);
        } else {
            f.aiRisultati();
            f.tasto(Qt::Key_Down);
            f.tasto(Qt::Key_Return);
        }
        QCOMPARE(f.c().mese.cmbAnno->currentText(), QStringLiteral("2003"));
        QCOMPARE(f.c().mese.tabMesi->currentIndex(), 5);
        QCOMPARE(f.griglia()->numeriSelezionati(), QList<qint32>{1});
        QCOMPARE(f.griglia()->rigaCorrente(), 1);
        QCOMPARE(f.messaggi.beep_, 0);
        // The same again from the first result: November 2004, the month loaded by the choice.
        if (doppioClic) {
            doppioClicSullaRiga(risultati, 0);
        } else {
            f.tasto(Qt::Key_Up);
            f.tasto(Qt::Key_Enter, Qt::KeypadModifier);
        }
        QCOMPARE(f.c().mese.cmbAnno->currentText(), QStringLiteral("2004"));
        QCOMPARE(f.c().mese.tabMesi->currentIndex(), 10);
        QCOMPARE(f.griglia()->numeriSelezionati(), QList<qint32>{5});
    }

    // Each criterion typed in its field, with keys only.
    void criteriDallaFinestra()
    {
        Finestra f;
        f.tasto(Qt::Key_Tab);
        f.tasto(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        f.tasto(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        f.tasto(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.s().cmbLato);
        f.tasto(Qt::Key_Down);
        f.tasto(Qt::Key_Down);
        QCOMPARE(f.s().cmbLato->currentText(), QStringLiteral("Uscite"));
        f.tasto(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01012003"));
        f.tasto(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3112"));
        QCOMPARE(f.s().txtAl->testoMaschera(), QStringLiteral("31/12/____"));
        // A date half typed is said, and nothing is searched.
        f.tasto(Qt::Key_Return);
        QCOMPARE(f.messaggi.mostrati.size(), 1);
        QCOMPARE(f.messaggi.mostrati.first().testo, QStringLiteral("Data non valida"));
        QVERIFY(f.s().txtAl->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2003"));
        f.tasto(Qt::Key_Return);
        QTRY_COMPARE(f.s().lblTrovate->text(), QStringLiteral("1 registrazione trovata"));
        QCOMPARE(f.s().grdRisultati->model()->index(0, 5).data().toString(), QStringLiteral("2"));
        QCOMPARE(f.s().lblTotaleUscite->text(), QStringLiteral("Uscite: 3,00"));
    }

    // The amount boxes passed over with Tab stay empty and set no bound; a screen reader hears the
    // count and the sums the labels show.
    void importiVuotiEsitoUdibile()
    {
        Finestra f;
        QTest::keyClicks(f.s().txtTesto, QStringLiteral("citta"));
        while (!f.s().cmdCerca->hasFocus())
            f.tasto(Qt::Key_Tab);
        QCOMPARE(f.s().txtImportoDa->Text(), QString());
        QCOMPARE(f.s().txtImportoA->Text(), QString());
        f.tasto(Qt::Key_Return);
        QTRY_COMPARE(f.s().lblTrovate->text(), QStringLiteral("2 registrazioni trovate"));
        QCOMPARE(f.s().lblTrovate->accessibleName(), QStringLiteral("2 registrazioni trovate"));
        QCOMPARE(f.s().lblTotaleEntrate->accessibleName(), QStringLiteral("Entrate: 107,00"));
        QCOMPARE(f.s().lblTotaleUscite->accessibleName(), QStringLiteral("Uscite: 0,50"));
    }

    // While an entry is being modified the month cannot be changed: the result is not shown.
    void nonMostraDuranteLaModifica()
    {
        Finestra f;
        f.cerca(QStringLiteral("citta"));
        f.finestra->activateWindow();
        QTRY_VERIFY(f.finestra->isActiveWindow());
        const QRect riga = f.griglia()->visualRect(f.griglia()->model()->index(0, 1));
        QTest::mouseClick(f.griglia()->viewport(), Qt::LeftButton, {}, riga.center());
        QTest::mouseDClick(f.griglia()->viewport(), Qt::LeftButton, {}, riga.center());
        QVERIFY(!f.c().mese.tabMesi->isEnabled());
        f.ricerca->activateWindow();
        QTRY_VERIFY(f.ricerca->isActiveWindow());
        f.aiRisultati();
        f.tasto(Qt::Key_Return);
        QCOMPARE(f.messaggi.beep_, 1);
        QCOMPARE(f.c().mese.cmbAnno->currentText(), QStringLiteral("2004"));
        QCOMPARE(f.c().mese.tabMesi->currentIndex(), 2);
    }

    // Copied as the grid copies, written as the export writes.
    void copiaEdEsporta()
    {
        Finestra f;
        f.cerca(QStringLiteral("citt"));
        f.aiRisultati();
        f.tasto(Qt::Key_A, Qt::ControlModifier);
        f.tasto(Qt::Key_C, Qt::ControlModifier);
        const QString attesa = QStringLiteral("20/11/2004\t%1\t7,00\t0,50\t   \t5     \r"
                                              "10/06/2003\t%2\t100,00\t0,00\t   \t1     ")
                                   .arg(QStringLiteral("citta nuova").leftJustified(100),
                                        QStringLiteral("Città vecchia").leftJustified(100));
        QCOMPARE(QGuiApplication::clipboard()->text(), attesa);

        f.ricerca->impostaSceltaFile(f.messaggi);
        f.messaggi.fileScelto = f.prova.cartella() + QStringLiteral("/trovate.csv");
        QTest::mouseClick(f.s().cmdEsporta, Qt::LeftButton);
        QFile file(f.messaggi.fileScelto);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> righe = file.readAll().split('\n');
        QCOMPARE(righe.size(), 4);
        QCOMPARE(righe[1], QByteArray("5;20/11/2004;citta nuova;7,00;0,50;;0,00;\r"));
        QVERIFY(f.messaggi.mostrati.isEmpty());
    }

    // Every control that takes the focus is named, in the order Tab walks; Escape closes.
    void tastieraEAccessibilita()
    {
        Finestra f;
        const ControlliRicerca &s = f.s();
        const QList<QWidget *> ordine = {s.txtTesto,
                                         s.txtCodiceIva,
                                         s.txtImportoDa->txtValuta(),
                                         s.txtImportoA->txtValuta(),
                                         s.cmbLato,
                                         s.txtDal,
                                         s.txtAl,
                                         s.cmdCerca,
                                         s.grdRisultati,
                                         s.cmdCopia,
                                         s.cmdEsporta,
                                         s.cmdChiudi};
        QStringList nomi;
        for (QWidget *w : ordine) {
            QCOMPARE(QApplication::focusWidget(), w);
            nomi << w->accessibleName();
            f.tasto(Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), s.txtTesto);
        QCOMPARE(nomi,
                 QStringList({"Testo", "Codice Iva", "Importo da", "Importo fino a", "Importo in", "Date dal",
                              "Date fino al", "Cerca", "Registrazioni trovate", "Copia", "Esporta in CSV…", "Chiudi"}));
        f.tasto(Qt::Key_Escape);
        QVERIFY(!f.ricerca->isVisible());
        // Opened again, it is the same window, the text to search focused.
        f.finestra->activateWindow();
        QTRY_VERIFY(f.finestra->isActiveWindow());
        f.tasto(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(f.finestra->ricerca(), f.ricerca);
        QTRY_VERIFY(f.s().txtTesto->hasFocus());
    }
};

QTEST_MAIN(TestRicercaFinestra)
#include "tst_ricerca.moc"
