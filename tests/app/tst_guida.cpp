// The guide as a user reaches it: F1 in the main window and in each window it opens shows the
// guide at that window's section, beside it, not modal; its links, pictures and keys are those
// of the program.
#include "support/FinestraZentovo.h"

#include "app/AzioniZentovo.h"
#include "app/GuidaZentovo.h"
#include "app/frmZentovo.h"
#include "controls/CampiUnaRiga.h"
#include "controls/CampoData.h"
#include "controls/FinestraGuida.h"
#include "controls/MessaggiQt.h"
#include "store/Parametri.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

// The main window with the VAT row, shown and active.
struct Finestra : FinestraZentovo {
    Finestra() : FinestraZentovo([](ArchivioDati &a) { ScriviParametri(a, {true, QString(), false}); })
    {
        finestra->show();
        if (!QTest::qWaitForWindowActive(finestra.get()))
            qFatal("the main window never became active");
    }
    FinestraGuida *guida() const { return finestra->guida().finestra(); }
    QString sezione() const { return guida() ? guida()->testo()->source().fragment() : QString(); }
};

QString TestoGuida()
{
    QFile file(PercorsoGuida());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestGuida : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { CampiSuUnaRiga(*qApp); }
    void f1NellaFinestra_data();
    void f1NellaFinestra();
    void finestraDellaGuida();
    void collegamentiImmaginiETasti();
};

void TestGuida::f1NellaFinestra_data()
{
    // What opens the window, as the user does: "pulsante:" its button clicked, "tasto:" its key
    // pressed in the grid, "menu:" its entry of the grid's menu; nothing for the main window.
    QTest::addColumn<QString>("apri");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("sezione");
    QTest::newRow("finestra principale") << QString() << "frmZentovo"
                                         << "registrare";
    QTest::newRow("ricerca") << "tasto:Ctrl+F"
                             << "frmRicerca"
                             << "ricerca";
    QTest::newRow("copie di sicurezza") << "tasto:Ctrl+Shift+B"
                                        << "frmCopie"
                                        << "copie";
    QTest::newRow("codici Iva") << "pulsante:cmdCodiciIva"
                                << "frmCodiciIva"
                                << "codici-iva";
    QTest::newRow("situazione Iva") << "pulsante:cmdSituazioneIva"
                                    << "frmSituazioneIva"
                                    << "situazione-iva";
    QTest::newRow("parametri") << "pulsante:cmdServizi"
                               << "frmParametri"
                               << "parametri";
    QTest::newRow("informazioni") << "pulsante:cmdInfo"
                                  << "FRMINFO"
                                  << "informazioni";
    QTest::newRow("riepilogo dell'anno") << "menu:actRiepilogo"
                                         << "frmRiepilogoAnno"
                                         << "riepilogo";
    QTest::newRow("anteprima di stampa") << "menu:actAnteprima"
                                         << "dlgAnteprima"
                                         << "stampa";
    // The program's own message box, as MessaggiQt shows it.
    QTest::newRow("un messaggio") << "messaggio:Data non valida"
                                  << ""
                                  << "messaggi";
}

// F1 shows the guide at the section of the window in use, over it; Escape closes the guide and
// leaves the window as it was.
void TestGuida::f1NellaFinestra()
{
    QFETCH(QString, apri);
    QFETCH(QString, finestra);
    QFETCH(QString, sezione);
    Finestra f;
    QString vista;
    bool finestraAncoraAperta = false;
    const auto premiF1 = [&](QWidget *aperta) {
        aperta->activateWindow(); // as the window manager does with a window just opened
        QVERIFY(QTest::qWaitFor([aperta] { return QApplication::activeWindow() == aperta; }));
        QWidget *fuoco = aperta->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : aperta;
        QTest::keyClick(fuoco, Qt::Key_F1);
        vista = f.sezione();
        if (FinestraGuida *guida = f.guida()) {
            QVERIFY(guida->isVisible());
            QVERIFY(!guida->isModal());
            QTest::keyClick(guida->testo(), Qt::Key_Escape);
            QVERIFY(!guida->isVisible());
        }
        finestraAncoraAperta = aperta->isVisible();
    };
    // The window, once it is open and shown, whether it waits modal or not.
    QTimer attesa;
    attesa.setInterval(10);
    connect(&attesa, &QTimer::timeout, &attesa, [&] {
        QWidget *aperta =
            QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        if (!aperta || !aperta->isVisible() ||
            (finestra.isEmpty() ? !qobject_cast<QMessageBox *>(aperta) : aperta->objectName() != finestra))
            return;
        attesa.stop();
        premiF1(aperta);
        if (auto *dialogo = qobject_cast<QDialog *>(aperta))
            dialogo->reject();
    });
    const QString come = apri.section(u':', 0, 0);
    const QString cosa = apri.section(u':', 1);
    f.griglia()->setFocus(Qt::MouseFocusReason);
    attesa.start();
    if (come == QLatin1String("pulsante"))
        f.w<QPushButton>(qPrintable(cosa))->click();
    else if (come == QLatin1String("tasto"))
        QTest::keySequence(f.griglia(), QKeySequence(cosa));
    else if (come == QLatin1String("menu"))
        f.finestra->findChild<QAction *>(cosa)->trigger();
    else if (come == QLatin1String("messaggio"))
        MessaggiQt().avvisa(cosa, QStringLiteral("ZENTOVO"));
    QTRY_VERIFY(!attesa.isActive());
    QCOMPARE(vista, sezione);
    QVERIFY(finestraAncoraAperta);
}

// The guide is a window of its own: the main window is used while it is open; Ctrl+F searches
// it, its links move between sections and back and forward return along them; every control
// has its name.
void TestGuida::finestraDellaGuida()
{
    Finestra f;
    f.griglia()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f.griglia(), Qt::Key_F1);
    FinestraGuida *guida = f.guida();
    QVERIFY(guida);
    QVERIFY(QTest::qWaitForWindowExposed(guida));
    QCOMPARE(guida->windowTitle(), QStringLiteral("Guida di Zentovo"));

    QTest::keyClick(guida->testo(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(guida->ricerca()->hasFocus());
    QTest::keyClicks(guida->ricerca(), QStringLiteral("Copie di sicurezza"));
    QTest::keyClick(guida->ricerca(), Qt::Key_Return);
    QCOMPARE(guida->testo()->textCursor().selectedText().toLower(), QStringLiteral("copie di sicurezza"));

    guida->mostraSezione(QStringLiteral("indice"));
    guida->mostraSezione(QStringLiteral("copie"));
    auto *indietro = guida->findChild<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(indietro && indietro->isEnabled());
    indietro->click();
    QCOMPARE(f.sezione(), QStringLiteral("indice"));
    for (const QWidget *w : guida->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->focusPolicy() != Qt::NoFocus)
            QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());

    // Not modal: the main window takes the keys meanwhile.
    f.finestra->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), f.finestra.get());
    f.r().txtDataRegistrazione->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(f.r().txtDataRegistrazione->hasFocus());
    QVERIFY(guida->isVisible());
}

// Every link of the guide leads to a section of it, every picture is there, and every key the
// guide names is the key of a command of the program.
void TestGuida::collegamentiImmaginiETasti()
{
    const QString testo = TestoGuida();
    QVERIFY2(!testo.isEmpty(), qPrintable(PercorsoGuida()));
    QStringList ancore;
    for (const auto &trovata : QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\"")).globalMatch(testo))
        ancore << trovata.captured(1);
    int collegamenti = 0;
    for (const auto &trovato : QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(testo)) {
        ++collegamenti;
        QVERIFY2(ancore.contains(trovato.captured(1)), qPrintable(trovato.captured(1)));
    }
    QVERIFY(collegamenti > 15);
    const QString cartella = QFileInfo(PercorsoGuida()).absolutePath();
    for (const auto &immagine : QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(testo))
        QVERIFY2(QFileInfo::exists(cartella + u'/' + immagine.captured(1)), qPrintable(immagine.captured(1)));

    Finestra f;
    QStringList tasti;
    for (const QAction *azione : f.finestra->actions())
        tasti << azione->shortcut().toString(QKeySequence::NativeText);
    // A key named with Ctrl is a command's; the others are the fields' own (F4, Tab, Invio).
    for (const auto &tasto : QRegularExpression(QStringLiteral("<b>(Ctrl\\+[^<]+)</b>")).globalMatch(testo))
        QVERIFY2(tasti.contains(tasto.captured(1)), qPrintable(tasto.captured(1)));
    // The list of commands is the table of actions.
    const QString elenco = f.finestra->azioni().elencoHtml();
    for (const QAction *azione : f.finestra->actions())
        QVERIFY2(elenco.contains(azione->text().toHtmlEscaped()), qPrintable(azione->text()));
}

QTEST_MAIN(TestGuida)
#include "tst_guida.moc"
