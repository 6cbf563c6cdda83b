/*
 * Uses the copies window as a person does, with shortcut, keys and clicks, on an archive of three
 * entries. conCopie opens the window from the main one, hands it to the test's own steps and
 * closes it, so the tests hold only what happens in between. They cover the list and its keyboard
 * order, a restore accepted or refused, and a copy made on request with its folder opened. Results
 * are checked both on screen and in the files, which are opened again from disk.
 */
#include "support/FinestraZentovo.h"

#include "cassa/CopieArchivio.h"
#include "cassa/ScritturaCassa.h"
#include "copie/frmCopie.h"
#include "register/GrigliaMese.h"
#include "store/Istruzione.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// Fills the archive of FinestraZentovo with entries dated 1, 2 and 3 March 2004, so a whole copy
// shows 3 entries and 03/03/2004 as the last date.
void treVoci(ArchivioDati &a)
{
    for (qint32 n = 1; n <= 3; ++n)
        InserisciRegistrazioneConTotali(a, Registrazione(n, QStringLiteral("0%1/03/2004").arg(n), "Incasso", "10"));
}

// Opens the file by its path, apart from the archive the program holds, so it counts what is
// really on disk.
qint64 vociNelFile(const QString &percorso)
{
    ArchivioDati a(percorso, ArchivioDati::Accesso::SolaLettura);
    Istruzione conta(a, "SELECT count(*) FROM \"Zentovo\"");
    conta.passo();
    return conta.intero(0);
}

// Opens the copies window with its shortcut on the main window, runs `dentro` on it once every
// copy has been read, then closes it with Escape. False when it did not open or close.
bool conCopie(FinestraZentovo &f, const std::function<void(frmCopie *)> &dentro)
{
    f.finestra->show();
    // The shortcut reaches only an active window, so without this wait the key could be lost.
    if (!QTest::qWaitForWindowActive(f.finestra.get()))
        return false;
    bool aperta = false;
    bool chiusa = false;
    // The copies window is modal and keeps the key press below from returning until it closes. The
    // steps therefore run from this timer, inside the window's own event loop.
    QTimer attesa;
    attesa.setInterval(10);
    QObject::connect(&attesa, &QTimer::timeout, f.finestra.get(), [&] {
        auto *finestra = qobject_cast<frmCopie *>(QApplication::activeModalWidget());
        if (!finestra || !finestra->letturaConclusa())
            return;
        // Stopped before the steps run, because they may wait on the event loop themselves, and
        // the timer would then start them a second time.
        attesa.stop();
        aperta = true;
        dentro(finestra);
        // Reached even when a check in `dentro` fails, since QVERIFY and QCOMPARE return only from
        // that function. The window is closed and the test does not hang.
        QTest::keyClick(finestra, Qt::Key_Escape);
        chiusa = !finestra->isVisible();
    });
    attesa.start();
    QTest::keyClick(f.finestra.get(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    // If the window never opened, the key press returns at once with the timer still running; both
    // flags stay as they were and the result is false.
    attesa.stop();
    return aperta && chiusa;
}

// The texts of one row as the user reads them, left to right; the last is the copy's state.
QStringList riga(const frmCopie *finestra, int r)
{
    QStringList celle;
    for (int c = 0; c < finestra->controlli().grdCopie->columnCount(); ++c)
        celle << finestra->controlli().grdCopie->item(r, c)->text();
    return celle;
}

} // namespace

// Stands for the desktop's file manager.
class Apertura : public QObject {
    Q_OBJECT

public:
    // Empty until a folder is opened, so a click that did nothing fails the comparison in
    // creaEApri.
    QUrl aperta;

public slots:
    // Must stay a slot of this name: QDesktopServices calls it by the name "apri" given to
    // setUrlHandler.
    void apri(const QUrl &url) { aperta = url; }
};

class TestFinestraCopie : public QObject {
    Q_OBJECT

private slots:
    // Newest first, each read and checked; a damaged one is marked and cannot be restored; the
    // keyboard reaches every button, each named for a screen reader.
    void elenco()
    {
        FinestraZentovo f(treVoci);
        const CopieArchivio copie(f.prova.percorso());
        copie.copia(QDateTime(QDate(2004, 3, 10), QTime(9, 30)));
        copie.copia(QDateTime(QDate(2004, 3, 12), QTime(18, 5)));
        // Dated between the two whole copies but written last, so the order expected below follows
        // the date in the name and not the order of creation.
        QFile guasta(QDir(copie.cartella()).filePath(QStringLiteral("ZENTOVO-2004-03-11-1200.MDB")));
        QVERIFY(guasta.open(QIODevice::WriteOnly));
        // A name that fits with content that is no SQLite database: it has to be listed, then
        // found damaged when read.
        guasta.write(QByteArray(8192, 'x'));
        guasta.close();

        QVERIFY(conCopie(f, [&](frmCopie *finestra) {
            const ControlliCopie &c = finestra->controlli();
            QCOMPARE(c.grdCopie->rowCount(), 3);
            QCOMPARE(riga(finestra, 0).mid(0, 3), QStringList({"12/03/2004 18:05", "3", "03/03/2004"}));
            QCOMPARE(riga(finestra, 0).last(), QStringLiteral("Integra"));
            QCOMPARE(riga(finestra, 1).first(), QStringLiteral("11/03/2004 12:00"));
            QCOMPARE(riga(finestra, 1).last(), QStringLiteral("Danneggiata: non si può ripristinare"));
            QCOMPARE(riga(finestra, 2).first(), QStringLiteral("10/03/2004 09:30"));
            QTRY_COMPARE(QApplication::focusWidget(), c.grdCopie);
            QVERIFY(c.cmdRipristina->isEnabled());
            // Row 0 is current when the window opens; Down goes to the damaged copy, and the next
            // Down to a whole one, where the button must come back.
            QTest::keyClick(c.grdCopie, Qt::Key_Down);
            QVERIFY(!c.cmdRipristina->isEnabled());
            QTest::keyClick(c.grdCopie, Qt::Key_Down);
            QVERIFY(c.cmdRipristina->isEnabled());
            // Five Tabs, from the grid through the four buttons and back to the grid. The current
            // row must be a whole copy here, since Tab skips a disabled button.
            for (QWidget *prossimo : {static_cast<QWidget *>(c.cmdCrea), static_cast<QWidget *>(c.cmdRipristina),
                                      static_cast<QWidget *>(c.cmdApri), static_cast<QWidget *>(c.cmdChiudi),
                                      static_cast<QWidget *>(c.grdCopie)}) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), prossimo);
                QVERIFY(!prossimo->accessibleName().isEmpty());
            }
        }));
        QVERIFY(f.messaggi.mostrati.isEmpty());
    }

    // Sì: the archive as it stood is kept among the copies, the copy takes its place and the
    // main window shows it at once. No: nothing changes.
    void ripristino_data()
    {
        QTest::addColumn<bool>("si");
        QTest::newRow("Sì") << true;
        QTest::newRow("No") << false;
    }

    void ripristino()
    {
        QFETCH(bool, si);
        FinestraZentovo f(treVoci);
        const QString copia = CopieArchivio(f.prova.percorso()).copia(QDateTime(QDate(2004, 3, 10), QTime(9, 30)));
        // Added after the copy, so the two differ: 3 entries in the copy, 5 in the archive.
        for (qint32 n = 4; n <= 5; ++n)
            InserisciRegistrazioneConTotali(f.prova.archivio(), Registrazione(n, "20/03/2004", "Dopo la copia", "1"));
        f.finestra->vista().CaricaMese(QDate(2004, 3, 1));
        // The grid has two rows more than the entries: 7 for five, and 5 for the three left after
        // a restore.
        QCOMPARE(f.griglia()->righe(), 7);
        f.messaggi.risposte = {si ? Messaggi::Risposta::Si : Messaggi::Risposta::No};

        QVERIFY(conCopie(
            f, [&](frmCopie *finestra) { QTest::mouseClick(finestra->controlli().cmdRipristina, Qt::LeftButton); }));
        QCOMPARE(f.messaggi.mostrati.first().testo,
                 QStringLiteral("Ripristinare la copia di sicurezza del 10/03/2004 09:30 (3 registrazioni, l'ultima "
                                "del 03/03/2004)?\r\rLa copia prende il posto dell'archivio attuale, che ha 5 "
                                "registrazioni. L'archivio attuale viene prima conservato tra le copie."));
        QCOMPARE(vociNelFile(f.prova.percorso()), si ? 3 : 5);
        QCOMPARE(f.griglia()->righe(), si ? 5 : 7);
        const QStringList copie = CopieArchivio(f.prova.percorso()).copie();
        // After a restore there are two: the copy it came from, which is not used up, and the
        // archive as it was before.
        QCOMPARE(copie.size(), si ? 2 : 1);
        QVERIFY(QFile::exists(copia));
        if (si) {
            // The archive kept a moment ago is listed after the copy of 2004, and it holds the two
            // later entries that the restore took away.
            QCOMPARE(vociNelFile(QDir(CopieArchivio(f.prova.percorso()).cartella()).filePath(copie.last())), 5);
            QCOMPARE(f.messaggi.mostrati.size(), 2);
            QVERIFY(f.messaggi.mostrati[1].testo.startsWith(
                QStringLiteral("L'archivio è stato ripristinato dalla copia del 10/03/2004 09:30.")));
            // The archive restored is the one written to from now on.
            InserisciRegistrazioneConTotali(f.prova.archivio(), Registrazione(4, "21/03/2004", "Dopo", "2"));
            // Three restored entries and a new one. An archive object still writing to the
            // replaced file would leave 3 here.
            QCOMPARE(vociNelFile(f.prova.percorso()), 4);
        }
    }

    // A copy made now comes at the top of the list; the folder is handed to the desktop.
    void creaEApri()
    {
        FinestraZentovo f(treVoci);
        Apertura apertura;
        // Catches the opening of local folders, so no file manager starts during the test.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &apertura, "apri");
        QVERIFY(conCopie(f, [&](frmCopie *finestra) {
            QCOMPARE(finestra->controlli().grdCopie->rowCount(), 0);
            QVERIFY(!finestra->controlli().cmdRipristina->isEnabled());
            QTest::mouseClick(finestra->controlli().cmdCrea, Qt::LeftButton);
            // Making a copy starts a new reading of the list, so the row is there to check only
            // once that has finished.
            QTRY_VERIFY(finestra->letturaConclusa());
            QCOMPARE(finestra->controlli().grdCopie->rowCount(), 1);
            QCOMPARE(riga(finestra, 0).last(), QStringLiteral("Integra"));
            QTest::mouseClick(finestra->controlli().cmdApri, Qt::LeftButton);
        }));
        // Removed before the comparisons, which may return early: the handler points to a local
        // object that ends with this function.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(apertura.aperta, QUrl::fromLocalFile(CopieArchivio(f.prova.percorso()).cartella()));
        QVERIFY(f.messaggi.mostrati.isEmpty());
    }
};

QTEST_MAIN(TestFinestraCopie)
#include "tst_finestra_copie.moc"
