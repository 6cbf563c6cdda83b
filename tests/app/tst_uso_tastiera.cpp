/*
 * Drives the main window, the parameters window and the grid's menu with real keys and clicks, and
 * checks where the focus lands, what is shown and what reaches the archive. The fixture seeds an
 * archive, shows the window, waits until it is active and only then makes the messages modal, so
 * that each test starts from a clear message list. Keys are sent to whatever widget has the focus,
 * which is why the tests wait for the focus before typing. Two tests build frmZentovo themselves,
 * because they look at the description list around the first showing. Modal windows and menus are
 * handled by callbacks prepared before the key or click that opens them.
 */
#include "support/FinestraZentovo.h"
// The entry row and the parameters window as a user meets them: real keys, real focus moves,
// message boxes that take the focus from the window and give it back.
#include "support/ArchivioProva.h"
#include "support/DialogoModale.h"
#include "support/MessaggiFinti.h"

#include "app/frmZentovo.h"
#include "controls/CampoData.h"
#include "controls/FormattazioneCampi.h"
#include "controls/ValutaBox.h"
#include "core/Formato.h"
#include "core/Numeri.h"
#include "settings/frmParametri.h"
#include "splash/FRMINFO.h"
#include "store/CodiciIva.h"
#include "store/ContiUtilizzati.h"
#include "store/Parametri.h"
#include "store/Registrazioni.h"
#include "vat/frmCodiciIva.h"
#include "vat/frmRicercaIva.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Only 022 and 007 exist here. The tests use 012 and 999 as codes that cannot be found, so neither
// may be added.
void codiciDiProva(ArchivioDati &a)
{
    SalvaCodiceIva(a, {"022", QString("Ordinaria"), ValoreImporto("22"), false, false, false});
    SalvaCodiceIva(a, {"007", QString("Esempio"), ValoreImporto("22"), false, false, false});
}

// The main window on March 2004, shown and active, its messages real modal windows.
struct Finestra : FinestraZentovo {
    // The callback captures these parameters by reference, so it can be used only while the
    // constructor is running.
    explicit Finestra(bool gestioneIva, const QString &codiceStandard = {}, bool archivioVuoto = false)
        : FinestraZentovo([&](ArchivioDati &a) {
              codiciDiProva(a);
              ScriviParametri(a, {gestioneIva, codiceStandard, false});
              // The seeded registration has number 1, so a row inserted by a test is looked up as
              // number 2. With archivioVuoto set, the archive has codes and parameters but this
              // row is not written.
              if (!archivioVuoto)
                  InserisciRegistrazione(a, Registrazione(1, "01/03/2004", "Prima", "1"));
          })
    {
        finestra->show();
        // Without an active window no widget gets the focus and the key helpers have no target, so
        // the run stops here rather than in a later test.
        if (!QTest::qWaitForWindowActive(finestra.get()))
            qFatal("the main window never became active");
        // Messages from the opening are dropped, so that the tests can count only their own, and
        // the message boxes become real modal windows from here on.
        messaggi.mostrati.clear();
        messaggi.modale = true;
    }

    CampoData *data() const { return r().txtDataRegistrazione; }
    QComboBox *operazione() const { return r().cmbOperazione; }
    QLineEdit *codice() const { return r().iva.txtCodiceIva; }
    ValutaBox *imponibile() const { return r().iva.txtImponibileIva; }
    CampoData *dataIva() const { return r().iva.txtDataDoc; }
    QPushButton *inserisci() const { return r().cmdIns; }

    // Keys go where the focus is, as from the keyboard.
    static void tasto(Qt::Key tasto) { QTest::keyClick(QApplication::focusWidget(), tasto); }
    // focusWidget() is null when nothing has the focus, so a caller must first make sure that some
    // box has it.
    static void digita(const QString &testo) { QTest::keyClicks(QApplication::focusWidget(), testo); }

    // Date, description and receipt typed from the date box on, the focus left in the
    // receipt box.
    void scriviRiga(const QString &giorno, const QString &descrizione, const QString &entrate)
    {
        data()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(data()->hasFocus());
        // Entering the date box proposes today; with that text selected, the typed digits replace
        // it. They go in without separators, 05032004 for 05/03/2004. An empty giorno types
        // nothing and leaves the proposed date in place.
        data()->selectAll();
        digita(giorno);
        tasto(Qt::Key_Tab);
        digita(descrizione);
        tasto(Qt::Key_Tab);
        digita(entrate);
    }
    // An empty result means that no message was shown, which lets a data row or a check ask for
    // silence by comparing with an empty string.
    QString ultimoMessaggio() const { return messaggi.mostrati.isEmpty() ? QString() : messaggi.mostrati.last().testo; }
};

QString oggi()
{
    return FormattaData(QDate::currentDate());
}

} // namespace

class TestUsoTastiera : public QObject {
    Q_OBJECT

private slots:
    void fuocoDopoMessaggio_data();
    void fuocoDopoMessaggio();
    void registrazioneSenzaCodice_data();
    void registrazioneSenzaCodice();
    void codiceInesistenteSelezionato_data();
    void codiceInesistenteSelezionato();
    void codiceStandardInesistenteSalvato_data();
    void codiceStandardInesistenteSalvato();
    void descrizioneVuotaAllAvvio_data();
    void descrizioneVuotaAllAvvio();
    void meseSottoITotali_data();
    void meseSottoITotali();
    void elenchiInOrdineDiLettura();
    void clessidraPerTuttoLInserimento();
    void finestreSullaPrincipale_data();
    void finestreSullaPrincipale();
    void tabulazioneEsceDallaGriglia();
    void menuGrigliaDaTastiera_data();
    void menuGrigliaDaTastiera();
    void menuGrigliaRiaperto();
};

// Each row gives what is typed, the exact message expected and the object name of the field that
// must end up with the focus. The last row expects no message: after a successful insert the focus
// goes back to the date box as well.
void TestUsoTastiera::fuocoDopoMessaggio_data()
{
    QTest::addColumn<QString>("giorno");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<bool>("archivioVuoto");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("campo");
    QTest::newRow("data mancante") << ""
                                   << "Vendita" << false << "La data di registrazione e' un campo obbligatorio!"
                                   << "txtDataRegistrazione";
    QTest::newRow("descrizione mancante") << "05032004"
                                          << "" << false << "La descrizione operazione e' un campo obbligatorio!"
                                          << "cmbOperazione";
    // The typed row is complete and falls in the month shown, so the message can come only from
    // the archive having no registrations.
    QTest::newRow("archivio vuoto") << "05032004"
                                    << "Vendita" << true << "Archivio cassa vuoto!"
                                    << "txtDataRegistrazione";
    // The window is on March 2004, so 10 April is a valid date that belongs to another month.
    QTest::newRow("altro mese") << "10042004"
                                << "Vendita" << false << "Registrazione appartenente ad un altro mese."
                                << "txtDataRegistrazione";
    QTest::newRow("senza messaggi") << "05032004"
                                    << "Vendita" << false << ""
                                    << "txtDataRegistrazione";
}

void TestUsoTastiera::fuocoDopoMessaggio()
{
    QFETCH(QString, giorno);
    QFETCH(QString, descrizione);
    QFETCH(bool, archivioVuoto);
    QFETCH(QString, messaggio);
    QFETCH(QString, campo);
    Finestra f(false, {}, archivioVuoto);
    f.scriviRiga(giorno, descrizione, "30");
    if (giorno.isEmpty()) // the box proposes today when entered: the user empties it
        f.data()->impostaTestoMaschera(DataVuota);
    // The click returns after the message has been closed, so the message is compared at once,
    // while the focus and the colour are awaited because they come back through the event loop.
    QTest::mouseClick(f.inserisci(), Qt::LeftButton);

    QCOMPARE(f.ultimoMessaggio(), messaggio);
    auto *arrivo = f.w<QWidget>(campo.toLatin1().constData());
    QTRY_VERIFY(arrivo->hasFocus());
    // The field is entered as if the user had moved there: yellow, and the date box proposes today.
    QTRY_COMPARE(Sfondo(arrivo), ColoreFuoco());
    // This holds for a refused date too: in the other-month row the typed 10/04/2004 gives way to
    // today's date.
    if (arrivo == f.data())
        QCOMPARE(f.data()->testoMaschera(), oggi());
}

// Three ways to leave the code empty: nothing proposed, the proposed 022 deleted, and the lookup
// opened and cancelled. The last one has no standard code because a cancelled lookup puts the
// proposed code back, and the box would not stay empty.
void TestUsoTastiera::registrazioneSenzaCodice_data()
{
    QTest::addColumn<QString>("codiceStandard");
    QTest::addColumn<QString>("comeSiSvuota");
    QTest::newRow("codice vuoto") << ""
                                  << "";
    QTest::newRow("codice cancellato") << "022"
                                       << "canc";
    QTest::newRow("ricerca annullata") << ""
                                       << "F4";
}

void TestUsoTastiera::registrazioneSenzaCodice()
{
    QFETCH(QString, codiceStandard);
    QFETCH(QString, comeSiSvuota);
    Finestra f(true, codiceStandard);
    f.scriviRiga("05032004", "Senza Iva", "30");
    // scriviRiga() leaves the focus in the receipt box; two Tabs from there reach the VAT code.
    Finestra::tasto(Qt::Key_Tab);
    Finestra::tasto(Qt::Key_Tab);
    QTRY_VERIFY(f.codice()->hasFocus());
    QCOMPARE(f.codice()->text(), codiceStandard);
    if (comeSiSvuota == "canc") {
        Finestra::tasto(Qt::Key_Delete); // the code is selected on entering
    } else if (comeSiSvuota == "F4") {
        // Prepared before F4 is pressed, since the lookup is opened and closed while that key is
        // being handled.
        MentreAperto<frmRicercaIva>([](frmRicercaIva *) {});
        Finestra::tasto(Qt::Key_F4);
        f.finestra->activateWindow(); // as the window manager does when the lookup closes
        QTRY_VERIFY(f.codice()->hasFocus());
    }
    QCOMPARE(f.codice()->text(), "");
    Finestra::tasto(Qt::Key_Tab);

    // Both VAT boxes passed over, empty and disabled, and the focus on the insert button.
    QTRY_VERIFY(f.inserisci()->hasFocus());
    QCOMPARE(f.imponibile()->Text(), "");
    QVERIFY(!f.imponibile()->Enabled());
    QCOMPARE(f.dataIva()->testoMaschera(), DataVuota);
    QVERIFY(!f.dataIva()->isEnabled());

    // Space presses the button that has the focus, so the insert is done without the mouse.
    Finestra::tasto(Qt::Key_Space);
    QCOMPARE(f.ultimoMessaggio(), "");
    const auto scritta = CercaRegistrazione(f.prova.archivio(), 2);
    QVERIFY(scritta);
    QCOMPARE(scritta->entrate, ValoreImporto("30"));
    // A missing code and an empty one count as the same here; the document date, instead, must be
    // absent.
    QCOMPARE(scritta->codiceIva.value_or(QString()), "");
    QVERIFY(!scritta->dataDocumento);
}

// The same wrong entry is tried in the VAT row and in the standard code box of the parameters
// window, which must react alike.
void TestUsoTastiera::codiceInesistenteSelezionato_data()
{
    QTest::addColumn<bool>("parametri");
    QTest::newRow("riga iva") << false;
    QTest::newRow("finestra parametri") << true;
}

void TestUsoTastiera::codiceInesistenteSelezionato()
{
    QFETCH(bool, parametri);
    Finestra f(true);
    // Declared after f, so it is destroyed first: the window, archive and messages it was given by
    // f are still there when it goes.
    std::unique_ptr<frmParametri> finestraParametri;
    QLineEdit *codice = f.codice();
    if (parametri) {
        finestraParametri =
            std::make_unique<frmParametri>(f.prova.archivio(), f.messaggi, f.prova.percorso(), f.finestra.get());
        finestraParametri->show();
        QVERIFY(QTest::qWaitForWindowActive(finestraParametri.get()));
        codice = finestraParametri->txtCodiceIvaStd();
    }
    codice->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(codice->hasFocus());
    codice->selectAll();
    // 12 is padded to 012, which is not among the saved codes 007 and 022, so leaving the box
    // brings up the message.
    Finestra::digita("12");
    Finestra::tasto(Qt::Key_Tab);
    QCOMPARE(f.ultimoMessaggio(), "Codice Iva inesistente!");
    QTRY_VERIFY(codice->hasFocus());
    QTRY_COMPARE(codice->selectedText(), "012");
    // Typing the right code replaces the wrong one.
    Finestra::digita("7");
    // Had the wrong code not been selected, the 7 would have been added to 012 instead of taking
    // its place.
    QCOMPARE(codice->text(), "7");
    Finestra::tasto(Qt::Key_Tab);
    QTRY_COMPARE(codice->text(), "007");
    // Still the one message from 012: leaving the box with 007 adds none.
    QCOMPARE(f.messaggi.mostrati.size(), 1);
}

void TestUsoTastiera::codiceStandardInesistenteSalvato_data()
{
    QTest::addColumn<bool>("conInvio");
    QTest::newRow("clic su OK") << false;
    QTest::newRow("Invio") << true;
}

// An unknown standard code stops the first confirmation with a message and the window stays open;
// the second confirmation accepts it. The box must have the focus when the first one comes, by
// Return or by a press on the button.
void TestUsoTastiera::codiceStandardInesistenteSalvato()
{
    QFETCH(bool, conInvio);
    Finestra f(true, "022");
    frmParametri finestra(f.prova.archivio(), f.messaggi, f.prova.percorso(), f.finestra.get());
    finestra.show();
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    QLineEdit *codice = finestra.txtCodiceIvaStd();
    codice->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(codice->hasFocus());
    codice->selectAll();
    Finestra::digita("999");
    if (conInvio)
        Finestra::tasto(Qt::Key_Return);
    else // the button is released over the message box, which takes it
        QTest::mousePress(finestra.cmdOk(), Qt::LeftButton);
    QCOMPARE(f.ultimoMessaggio(), "Codice Iva inesistente!");
    QTRY_VERIFY(codice->hasFocus());
    QVERIFY(finestra.isVisible());
    // Told once: the next confirmation saves the code as typed.
    if (conInvio)
        Finestra::tasto(Qt::Key_Return);
    else
        QTest::mouseClick(finestra.cmdOk(), Qt::LeftButton);
    QTRY_VERIFY(!finestra.isVisible());
    QCOMPARE(finestra.result(), int(QDialog::Accepted));
    // The second confirmation closes the window without repeating the warning, and 999 is saved
    // although no such code exists.
    QCOMPARE(f.messaggi.mostrati.size(), 1);
    QCOMPARE(LeggiParametri(f.prova.archivio())->codiceIvaStandard.value_or(QString()), "999");
}

// The learned descriptions fill the list once the window has been painted; the box stays empty,
// or keeps what the user managed to type before the list came.
void TestUsoTastiera::descrizioneVuotaAllAvvio_data()
{
    QTest::addColumn<QString>("scritto");
    QTest::newRow("niente") << QString();
    // Ban is the start of the learned Banca, so a list that completed or replaced the text on
    // arrival would be noticed.
    QTest::newRow("digitato prima") << QStringLiteral("Ban");
}

// The shared fixture shows its window in the constructor, too late for this test: the list has to
// be seen empty before the first showing. Hence the window is built and started by hand, on a
// fixed date.
void TestUsoTastiera::descrizioneVuotaAllAvvio()
{
    QFETCH(QString, scritto);
    ArchivioProva prova;
    AggiungiContoUtilizzato(prova.archivio(), "Affitto");
    AggiungiContoUtilizzato(prova.archivio(), "Banca");
    MessaggiFinti messaggi;
    frmZentovo finestra(prova.archivio(), messaggi);
    finestra.avvia(QDate(2004, 3, 15));
    QComboBox *operazione = finestra.controlli().registrazione.cmbOperazione;
    QCOMPARE(operazione->count(), 0);
    finestra.show();
    // The keys go straight to the combo box, before the event loop has had a chance to paint the
    // window and fill the list; the wait below then lets both happen.
    QTest::keyClicks(operazione, scritto);
    QTRY_COMPARE(operazione->count(), 2);
    QCOMPARE(operazione->currentText(), scritto);
    // The cursor must stay after the typed text, at 3 for Ban and at 0 when nothing was typed.
    QCOMPARE(operazione->lineEdit()->cursorPosition(), scritto.size());
}

void TestUsoTastiera::meseSottoITotali_data()
{
    QTest::addColumn<bool>("massimizzata");
    QTest::newRow("misura di progetto") << false;
    QTest::newRow("massimizzata") << true;
}

void TestUsoTastiera::meseSottoITotali()
{
    QFETCH(bool, massimizzata);
    Finestra f(false);
    if (massimizzata)
        f.finestra->showMaximized();
    // Gives the layout time to settle at the new size before positions are measured.
    QTest::qWait(20);
    auto *area = f.c().vsSfondo;
    // Turns a widget's area into coordinates of the scroll area's viewport, so that widgets with
    // different parents can be compared.
    const auto rettangolo = [&](QWidget *w) { return QRect(w->mapTo(area->viewport(), QPoint()), w->size()); };
    const QRect mesi = rettangolo(f.c().mese.tabMesi);
    for (const char *nome : {"txtEntrateMese", "txtUsciteMese", "txtSaldoFineMese", "txtEntrateMeseP", "txtUsciteMeseP",
                             "txtEntrateGenerali", "txtUsciteGenerali", "txtSaldo"}) {
        const QRect totale = rettangolo(f.w<QLineEdit>(nome));
        QVERIFY2(!totale.intersects(mesi), nome);
        // Inside the viewport means readable without scrolling, a stricter demand than just not
        // overlapping the months.
        QVERIFY2(area->viewport()->rect().contains(totale), nome);
    }
    // The strip stays whole inside its frame.
    QVERIFY(f.c().Frame2->rect().contains(
        QRect(f.c().mese.tabMesi->mapTo(f.c().Frame2, QPoint()), f.c().mese.tabMesi->size())));
}

// The list is sorted as a reader expects, ignoring case and placing an accented letter next to its
// plain one: banca comes before erba, erba before Èrba, and Escluso before ESENTE because c
// precedes e. Plain character order would put ESENTE and Escluso ahead of banca, and Èrba last.
void TestUsoTastiera::elenchiInOrdineDiLettura()
{
    ArchivioProva prova;
    for (const char *conto : {"ESENTE", "banca", "Escluso", "Èrba", "Affitto", "erba"})
        AggiungiContoUtilizzato(prova.archivio(), QString::fromUtf8(conto));
    MessaggiFinti messaggi;
    frmZentovo finestra(prova.archivio(), messaggi);
    finestra.avvia(QDate(2004, 3, 15));
    finestra.show();
    QComboBox *operazione = finestra.controlli().registrazione.cmbOperazione;
    // The six saved descriptions must have arrived before a seventh is added, as the list is
    // filled only after the window is shown.
    QTRY_COMPARE(operazione->count(), 6);
    operazione->setEditText("cassa");
    // A description added later has to find its place too: cassa goes between banca and erba, not
    // at the end.
    finestra.area().AggiungiConto();
    QStringList elenco;
    for (int i = 0; i < operazione->count(); ++i)
        elenco << operazione->itemText(i);
    QCOMPARE(elenco,
             (QStringList{"Affitto", "banca", "cassa", "erba", QString::fromUtf8("Èrba"), "Escluso", "ESENTE"}));
}

void TestUsoTastiera::clessidraPerTuttoLInserimento()
{
    Finestra f(false);
    f.messaggi.modale = false;
    f.scriviRiga("05032004", "Descrizione nuova", "30");
    // The totals are shown after the new description was learnt, still inside the insert.
    QList<bool> attese;
    // Each change of the first total records whether the busy state was on at that moment, which
    // cannot be seen from outside once the click has returned.
    connect(f.c().mese.totali[0], &QLineEdit::textChanged, this, [&] { attese << f.messaggi.attesa; });
    QTest::mouseClick(f.inserisci(), Qt::LeftButton);
    QVERIFY(CercaRegistrazione(f.prova.archivio(), 2));
    // Without a recorded change there would be nothing to judge, and first() needs a list that is
    // not empty.
    QVERIFY(!attese.isEmpty());
    QVERIFY(attese.first());
    QVERIFY(!f.messaggi.attesa);
}

void TestUsoTastiera::finestreSullaPrincipale_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::newRow("parametri") << "frmParametri";
    QTest::newRow("codici iva") << "frmCodiciIva";
    QTest::newRow("informazioni") << "FRMINFO";
}

void TestUsoTastiera::finestreSullaPrincipale()
{
    QFETCH(QString, finestra);
    Finestra f(true);
    // The main window away from the middle of the screen: the windows it opens follow it.
    f.finestra->showNormal();
    f.finestra->setGeometry(20, 30, 700, 500);
    QTest::qWait(20);
    std::unique_ptr<QDialog> dialogo;
    if (finestra == "frmParametri")
        dialogo = std::make_unique<frmParametri>(f.prova.archivio(), f.messaggi, f.prova.percorso(), f.finestra.get());
    else if (finestra == "frmCodiciIva")
        dialogo = std::make_unique<frmCodiciIva>(f.prova.archivio(), f.messaggi, f.finestra.get());
    else
        dialogo = std::make_unique<FRMINFO>(f.finestra.get());
    // The dialogs are measured without being shown, so their position must already be set when the
    // constructor ends.
    const QPoint scarto = dialogo->frameGeometry().center() - f.finestra->frameGeometry().center();
    // The horizontal and vertical offsets are added together: 1 and 1 pass, 2 and 1 do not. A
    // small difference is allowed because centres are whole pixels.
    QVERIFY2(scarto.manhattanLength() <= 2, qPrintable(QString("%1,%2").arg(scarto.x()).arg(scarto.y())));
}

void TestUsoTastiera::tabulazioneEsceDallaGriglia()
{
    Finestra f(false);
    auto *griglia = f.c().mese.grdGesca;
    griglia->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(griglia->hasFocus());
    // In a table Tab can step from cell to cell; in this grid it has to leave, and the next stop
    // is the date box.
    Finestra::tasto(Qt::Key_Tab);
    QTRY_VERIFY(f.data()->hasFocus());
}

void TestUsoTastiera::menuGrigliaDaTastiera_data()
{
    QTest::addColumn<bool>("tastoMenu");
    QTest::newRow("tasto Menu") << true;
    QTest::newRow("Maiusc+F10") << false;
}

// The grid's menu opened from the keyboard, its preview chosen with the arrows: the preview
// opens centred over the main window, and the focus comes back to the grid when it closes.
void TestUsoTastiera::menuGrigliaDaTastiera()
{
    QFETCH(bool, tastoMenu);
    Finestra f(false);
    f.finestra->showNormal();
    f.finestra->setGeometry(20, 30, 700, 500);
    auto *griglia = f.c().mese.grdGesca;
    griglia->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(griglia->hasFocus());

    QStringList voci;
    // Stays empty if the preview never opens or is never exposed, so it is checked before its
    // value is read.
    std::optional<QPoint> scarto; // of the preview's centre from the main window's
    // The menu, then the preview, each handled once it is open.
    QTimer attesa;
    // The menu and the preview keep control inside the key or event sent below, so a timer has to
    // act on them from within, looking every 10 ms for whichever is open.
    attesa.setInterval(10);
    connect(&attesa, &QTimer::timeout, griglia, [&] {
        // voci is filled the first time the menu is seen, which keeps later ticks from handling
        // the same menu again.
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()); menu && voci.isEmpty()) {
            for (const QAction *azione : menu->actions())
                voci << azione->text();
            // The keys are sent from an event of their own, so this callback has returned before
            // Return opens the preview. Sent from here, they would keep the callback busy while
            // the preview is open, and the timer could not go on to find it.
            QTimer::singleShot(0, menu, [menu] {
                // Up from the top of the menu wraps to the last entry, so three presses go through
                // the ninth and eighth to the seventh, the print preview. A change in the entries
                // below it changes this count.
                for (int volte = 0; volte < 3; ++volte)
                    QTest::keyClick(menu, Qt::Key_Up);
                QTest::keyClick(menu, Qt::Key_Return);
            });
        } else if (auto *anteprima = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            // Stopped before the wait below, which runs the event loop and would otherwise let the
            // timer enter this branch again.
            attesa.stop();
            // Where it stays once on the screen, laid out and framed.
            if (QTest::qWaitForWindowExposed(anteprima))
                scarto = anteprima->frameGeometry().center() - f.finestra->frameGeometry().center();
            // Sent even when the preview was not exposed in time, since the test cannot go on
            // until the preview closes.
            QTest::keyClick(anteprima, Qt::Key_Escape);
        }
    });
    attesa.start();
    if (tastoMenu) {
        // What the system sends for the Menu key.
        const QPoint punto = griglia->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent evento(QContextMenuEvent::Keyboard, punto, griglia->mapToGlobal(punto));
        QApplication::sendEvent(griglia, &evento);
    } else {
        QTest::keyClick(griglia, Qt::Key_F10, Qt::ShiftModifier);
    }
    attesa.stop();

    // Texts and order are both compared, so a new, moved or renamed entry has to be entered here
    // as well.
    QCOMPARE(voci, QStringList({QString::fromUtf8("Cerca registrazioni…"), QString::fromUtf8("Copie di sicurezza…"),
                                QString::fromUtf8("Esporta il mese in CSV…"),
                                QString::fromUtf8("Esporta l'anno in CSV…"), QString::fromUtf8("Importa da CSV…"),
                                QString::fromUtf8("Riepilogo dell'anno…"), QString::fromUtf8("Anteprima di stampa…"),
                                QStringLiteral("Vista moderna"), QStringLiteral("Guida di Zentovo")}));
    QVERIFY(scarto);
    QVERIFY2(qAbs(scarto->x()) <= 1 && qAbs(scarto->y()) <= 1,
             qPrintable(QString("%1,%2").arg(scarto->x()).arg(scarto->y())));
    f.finestra->activateWindow(); // as the window manager does when the preview closes
    QTRY_VERIFY(griglia->hasFocus());
}

// Opened a second time, the grid's menu is the same one, whole: a screen reader that followed it
// the first time follows it again.
void TestUsoTastiera::menuGrigliaRiaperto()
{
    Finestra f(false);
    f.finestra->show();
    auto *griglia = f.c().mese.grdGesca;
    griglia->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(griglia->hasFocus());
    // A QPointer turns null when its menu is deleted. This shows that the first menu is still
    // alive, and that a new one at the same address is not taken for it.
    QList<QPointer<QMenu>> aperti;
    QTimer attesa;
    attesa.setInterval(10);
    connect(&attesa, &QTimer::timeout, griglia, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            aperti << menu;
            // Escape closes the menu at the tick that finds it, so each opening adds one entry to
            // the list and lets the key press below return.
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    attesa.start();
    for (int volta = 0; volta < 2; ++volta)
        QTest::keyClick(griglia, Qt::Key_F10, Qt::ShiftModifier);
    attesa.stop();
    QCOMPARE(aperti.size(), 2);
    QVERIFY(aperti[0]);
    QCOMPARE(aperti[0], aperti[1]);
    // The same nine entries that the keyboard test lists: reopening must neither add them a second
    // time nor lose some.
    QCOMPARE(aperti[1]->actions().size(), 9);
}

// The class with Q_OBJECT is declared in this source, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestUsoTastiera)
#include "tst_uso_tastiera.moc"
