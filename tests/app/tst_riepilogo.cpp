/*
 * Tests the year overview against its neighbours: the main window's totals, the PDF, print and CSV
 * files, the chart and the command line. Each window test builds an archive with `riempi`, opens
 * the overview through `conRiepilogo` and works on it inside the callback, because the window is
 * closed when that function returns. The table's texts, read by `celle`, are the common yardstick
 * that files and chart are compared with. The command line tests run the built program as a
 * separate process and judge its exit code, its error output and the files it leaves.
 */
#include "support/FileProva.h"
#include "support/FinestraZentovo.h"

#include "app/MenuGriglia.h"
#include "cassa/ScritturaCassa.h"
#include "core/Formato.h"
#include "core/Numeri.h"
#include "print/GraficoRiepilogo.h"
#include "register/GrigliaMese.h"
#include "riepilogo/frmRiepilogoAnno.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

namespace {

// 2003: entries in November and December, their totals stored as the month view stores them.
// 2004: January pays more than the balance brought forward, so the running balance goes below
// zero; February is empty; March has amounts that round at the cent, a null amount and a large
// one; December closes the year; one entry on the first day of 2005 must not count.
void riempi(ArchivioDati &a)
{
    qint32 numero = 0;
    // Amounts are written as typed in Italian: a point between thousands, a comma before the
    // decimals. Three decimals are there on purpose: 250,505 counts as 250,51, so 2003 closes with
    // 320,40 + 250,51 = 570,91 paid out and a balance of 2.500,00 - 570,91 = 1.929,09.
    const struct {
        const char *data;
        const char *entrate;
        const char *uscite;
    } voci[] = {
        {"15/11/2003", "1.500,00", ""},     {"20/11/2003", "", "320,40"},        {"01/12/2003", "1.000,00", ""},
        {"31/12/2003", "", "250,505"},      {"01/01/2004", "100,00", ""},        {"31/01/2004", "", "3.000,00"},
        {"01/03/2004", "0,004", "0,005"},   {"10/03/2004", "1.234.567,895", ""}, {"10/03/2004", "", ""},
        {"31/03/2004", "", "1.234.000,00"}, {"15/07/2004", "45,67", "12,34"},    {"31/12/2004", "10,00", "3.000,00"},
        {"01/01/2005", "999,99", ""},
    };
    Transazione transazione(a);
    for (const auto &v : voci) {
        // Entries are numbered from 1 in the order of the list, and the number is also part of the
        // description.
        ++numero;
        InserisciRegistrazione(a,
                               Registrazione(numero, QString::fromUtf8(v.data), QStringLiteral("Voce %1").arg(numero),
                                             QString::fromUtf8(v.entrate), QString::fromUtf8(v.uscite)));
    }
    transazione.conferma();
    // The list must name each month that has an entry above. An entry added in another month needs
    // its month here too, or the stored totals that the overview brings forward would not count
    // it.
    RiallineaTotaliMesi(a, {QDate(2003, 11, 1), QDate(2003, 12, 1), QDate(2004, 1, 1), QDate(2004, 3, 1),
                            QDate(2004, 7, 1), QDate(2004, 12, 1), QDate(2005, 1, 1)});
}

// The overview opened from the grid's menu as a keyboard user opens it (Shift+F10, the arrows,
// Enter); `dentro` runs while it is open, then Escape closes it. True when it opened and closed.
bool conRiepilogo(FinestraZentovo &f, const std::function<void(frmRiepilogoAnno *)> &dentro)
{
    // The whole exchange happens inside the key click near the end: menu and overview run their
    // own event loops there, and the timer, firing in those loops, drives them. A check that fails
    // inside `dentro` leaves only the lambda, so Escape still closes the window and the caller
    // carries on after the call.
    auto *griglia = f.griglia();
    griglia->setFocus(Qt::MouseFocusReason);
    bool menuScelto = false;
    bool aperto = false;
    bool chiuso = false;
    QTimer attesa;
    attesa.setInterval(10);
    QObject::connect(&attesa, &QTimer::timeout, griglia, [&] {
        // The flag keeps later ticks from sending the keys a second time while the menu is still
        // open.
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()); menu && !menuScelto) {
            menuScelto = true;
            const QList<QAction *> azioni = menu->actions();
            const auto voce = std::find_if(azioni.cbegin(), azioni.cend(), [](const QAction *a) {
                return a->text() == QString::fromUtf8("Riepilogo dell'anno…");
            });
            const int indice = int(voce - azioni.cbegin());
            // The keys are sent from a separate single shot, not from this handler. Enter opens
            // the overview and does not come back until it is closed, and Qt does not deliver a
            // timer again while its own handler is still running: sent from here, they would keep
            // the branch below from ever seeing the overview.
            QTimer::singleShot(0, menu, [menu, indice] {
                // A menu just opened has no current entry, so the first Down reaches index 0 and
                // index n takes n + 1 presses.
                for (int i = 0; i <= indice; ++i)
                    QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            });
        } else if (auto *finestra = qobject_cast<frmRiepilogoAnno *>(QApplication::activeModalWidget());
                   finestra && !aperto) {
            aperto = true;
            // Stopped before `dentro`, which may run the event loop itself while it waits for
            // focus or clicks on buttons.
            attesa.stop();
            dentro(finestra);
            // Escape goes to the widget with the focus, as from a real keyboard; when the focus is
            // missing or in another window, it goes to the overview itself.
            QWidget *fuoco = QApplication::focusWidget();
            QTest::keyClick(fuoco && fuoco->window() == finestra ? fuoco : finestra, Qt::Key_Escape);
            chiuso = !finestra->isVisible();
        }
    });
    attesa.start();
    QTest::keyClick(griglia, Qt::Key_F10, Qt::ShiftModifier);
    attesa.stop();
    // Read straight after the key click, with no further waiting: an overview that opened only
    // later would count as not opened.
    return aperto && chiuso;
}

// The texts of the overview's table, row by row.
QList<QStringList> celle(const frmRiepilogoAnno *finestra)
{
    // Cells are taken as displayed text, so comparisons made with them cover rounding and
    // formatting as well as the amounts.
    const QAbstractItemModel &m = finestra->modello();
    QList<QStringList> righe;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < m.columnCount(); ++c)
            riga << m.index(r, c).data().toString();
        righe << riga;
    }
    return righe;
}

// Text of a PDF through the poppler tools `pdfinfo` and `pdftotext`, which must be on the path.
// The page count is read only when `pagine` is given, and becomes 0 when no count is found in the
// output, so a missing tool fails the comparison with 1.
QString testoPdf(const QString &file, int *pagine = nullptr)
{
    QProcess estrazione;
    if (pagine) {
        estrazione.start(QStringLiteral("pdfinfo"), {file});
        estrazione.waitForFinished();
        *pagine = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                      .match(QString::fromUtf8(estrazione.readAllStandardOutput()))
                      .captured(1)
                      .toInt();
    }
    // `-layout` keeps the cells of a table row on one line of text, which the row patterns of
    // `fileComeLaTabella` rely on; the final dash sends the text to standard output.
    estrazione.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    estrazione.waitForFinished();
    return QString::fromUtf8(estrazione.readAllStandardOutput());
}

// Runs the built program, whose path the build supplies as a string literal, and waits for its
// outcome.
EsitoProgramma zentovo(const QStringList &argomenti)
{
    return EseguiProgramma(QStringLiteral(ZENTOVO_PROGRAMMA), argomenti);
}

} // namespace

// Qt Test runs the private slots in the order declared here; a slot ending in `_data` supplies the
// rows for the test of the same name, which runs once per row with a new archive.
class TestRiepilogo : public QObject {
    Q_OBJECT

private slots:
    void figureComeLaFinestra_data();
    void figureComeLaFinestra();
    void fileComeLaTabella();
    void fileNonScritti();
    void graficoComeLaTabella();
    void graficoCaricatoSoloQuandoServe();
    void tastiera();
    void rigaDiComando_data();
    void rigaDiComando();
};

// `riportato` is the whole text of the label. In the second row December counts 7,00 in and
// nothing out, so the year brings forward 1.500,00 + 7,00 = 1.507,00 in, 320,40 out and 1.186,60
// of balance.
void TestRiepilogo::figureComeLaFinestra_data()
{
    QTest::addColumn<int>("anno");
    QTest::addColumn<bool>("dicembreFuoriPasso");
    QTest::addColumn<QString>("riportato");
    QTest::newRow("riporto da dicembre, saldo sotto zero")
        << 2004 << false << "Riportato dagli anni precedenti: entrate 2.500,00, uscite 570,91, saldo 1.929,09";
    // December 2003 stored with other totals than its entries', as after a change never
    // followed by its load: the main window brings forward what is stored.
    QTest::newRow("dicembre salvato fuori passo")
        << 2004 << true << "Riportato dagli anni precedenti: entrate 1.507,00, uscite 320,40, saldo 1.186,60";
    // The first entry is in November 2003, so nothing comes before that year.
    QTest::newRow("nulla da riportare") << 2003 << false
                                        << "Riportato dagli anni precedenti: entrate 0,00, uscite 0,00, saldo 0,00";
}

// Every cell of the overview is what the main window's totals show for that month, the months
// chosen one after the other with the mouse on their tabs; the year's row sums them.
void TestRiepilogo::figureComeLaFinestra()
{
    QFETCH(int, anno);
    QFETCH(bool, dicembreFuoriPasso);
    QFETCH(QString, riportato);
    // December is overwritten after `riempi`, which ends by realigning the stored totals and would
    // otherwise undo the difference.
    const auto prepara = [dicembreFuoriPasso](ArchivioDati &a) {
        riempi(a);
        if (dicembreFuoriPasso)
            SalvaTotaliMese(a, {2003, 12, Importo::daUnita(7), Importo()});
    };
    // The window starts in June, so the first click, on January, is a real change of month.
    FinestraZentovo f(prepara, QDate(anno, 6, 15));
    f.finestra->show();
    // The texts are copied out while the overview is open. It is modal, so the month tabs of the
    // main window can be clicked only after it has closed.
    QList<QStringList> tabella;
    QString etichetta;
    QVERIFY(conRiepilogo(f, [&](frmRiepilogoAnno *finestra) {
        tabella = celle(finestra);
        etichetta = finestra->controlli().lblRiportato->text();
    }));
    QCOMPARE(etichetta, riportato);
    // Twelve months and the year's row. Checked before the loop, since the rows are then read by
    // index without further tests.
    QCOMPARE(tabella.size(), 13);

    QTabBar *tab = f.c().mese.tabMesi;
    const auto &box = f.c().mese.totali;
    Importo entrate, uscite;
    for (int m = 0; m < 12; ++m) {
        QTest::mouseClick(tab, Qt::LeftButton, {}, tab->tabRect(m).center());
        QCOMPARE(f.finestra->vista().MeseCorrente(), QDate(anno, m + 1, 1));
        const QStringList &riga = tabella[m];
        QCOMPARE(riga[0], NomeMese(m + 1));
        QCOMPARE(riga[1], box[0]->text().trimmed()); // txtEntrateMese
        QCOMPARE(riga[2], box[1]->text().trimmed()); // txtUsciteMese
        QCOMPARE(riga[3], box[2]->text().trimmed()); // txtSaldoFineMese
        QCOMPARE(riga[4], box[7]->text().trimmed()); // txtSaldo
        // What a month brings forward is compared for January alone, the one month where it is
        // what the whole year brings forward.
        if (m == 0)
            QVERIFY(riportato.contains(
                QStringLiteral("entrate %1, uscite %2").arg(box[3]->text().trimmed(), box[4]->text().trimmed())));
        // The sums start from the amounts as shown, already rounded to the cent, so the year's row
        // must agree with the column a reader would add up.
        entrate += ValoreImporto(box[0]->text());
        uscite += ValoreImporto(box[1]->text());
    }
    const QStringList totale = tabella[12];
    QCOMPARE(totale[0], QStringLiteral("Totale anno"));
    // The pattern uses the comma for grouping and the point for decimals, while the text comes out
    // in Italian form. For 2004 the rows give 1.234.723,57 in and 1.240.012,35 out, hence
    // -5.288,78; added to the 1.929,09 brought forward, the year closes at -3.359,69.
    QCOMPARE(totale[1], FormattaNumero(entrate, u"##,###,###,##0.00"));
    QCOMPARE(totale[2], FormattaNumero(uscite, u"##,###,###,##0.00"));
    QCOMPARE(totale[3], FormattaNumero(entrate - uscite, u"##,###,###,##0.00"));
    // December is still the month shown after the loop, so its running balance is the one that
    // closes the year.
    QCOMPARE(totale[4], box[7]->text().trimmed());
    // Guards the data itself: January must end below zero (1.929,09 + 100,00 - 3.000,00 = -970,91)
    // and so must December, or the negative case would no longer be exercised.
    if (anno == 2004)
        QVERIFY(tabella[0][4].startsWith(u'-') && tabella[11][4].startsWith(u'-'));
}

// The PDF file saved from the window, the print into a PDF file through the print dialog and the
// command line's PDF all hold the window's table, on one page; the CSV holds it in the export's
// format. Every file took its name whole.
void TestRiepilogo::fileComeLaTabella()
{
    FinestraZentovo f(riempi);
    // `messaggi` answers in place of the file and printer dialogs and records what was proposed
    // and shown. It is put in place before the overview is opened from this same menu.
    f.finestra->menuGriglia().impostaSceltaFile(f.messaggi);
    f.finestra->menuGriglia().impostaSceltaStampante(f.messaggi);
    f.finestra->show();
    const QDir cartella(f.prova.cartella());
    QList<QStringList> tabella;
    QVERIFY(conRiepilogo(f, [&](frmRiepilogoAnno *finestra) {
        tabella = celle(finestra);
        // The answer is set before each click, because the click asks for the file and writes it
        // at once.
        f.messaggi.fileScelto = cartella.filePath(QStringLiteral("salvato.pdf"));
        QTest::mouseClick(finestra->controlli().cmdPdf, Qt::LeftButton);
        f.messaggi.filePdf = cartella.filePath(QStringLiteral("stampato.pdf"));
        QTest::mouseClick(finestra->controlli().cmdStampa, Qt::LeftButton);
        f.messaggi.fileScelto = cartella.filePath(QStringLiteral("tabella.csv"));
        QTest::mouseClick(finestra->controlli().cmdCsv, Qt::LeftButton);
    }));
    QVERIFY(f.messaggi.mostrati.isEmpty());
    // Only printing asks for a printer; saving the PDF goes through the file choice alone.
    QCOMPARE(f.messaggi.dialoghiStampante, 1);
    // The names proposed follow the order of the clicks: first the PDF, last the CSV.
    QVERIFY(f.messaggi.fileProposti.first().endsWith(QStringLiteral("/Riepilogo-2004.pdf")));
    QVERIFY(f.messaggi.fileProposti.last().endsWith(QStringLiteral("/Riepilogo-2004.csv")));
    const QString riga = cartella.filePath(QStringLiteral("riga.pdf"));
    const EsitoProgramma esito = zentovo({"--archivio", f.prova.percorso(), "--riepilogo", "2004", riga});
    QVERIFY2(esito.codice == 0, qPrintable(esito.errori));

    int pagine = 0;
    const QString testo = testoPdf(cartella.filePath(QStringLiteral("salvato.pdf")), &pagine);
    QCOMPARE(pagine, 1);
    QVERIFY(testo.contains(QStringLiteral("RIEPILOGO DELL'ANNO 2004")));
    QVERIFY(testo.contains(QStringLiteral("Riportato dagli anni precedenti: entrate 2.500,00")));
    // Each row must fill a line of the text by itself. Cells are escaped so that the points of an
    // amount match only points, the gaps may be of any width, and the anchors work per line thanks
    // to the multiline option, so an extra or missing column fails.
    for (const QStringList &r : tabella) {
        QStringList parti;
        for (const QString &cella : r)
            parti << QRegularExpression::escape(cella);
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\s*") + parti.join(QStringLiteral("\\s+")) + QStringLiteral("\\s*$"),
                               QRegularExpression::MultilineOption)
                .match(testo)
                .hasMatch(),
            qPrintable(r.join(u' ')));
    }
    // The other two PDFs are compared with the saved one as whole text, so the row check above
    // holds for them too. The bars and the line of the chart are not part of this comparison.
    for (const QString &altro : {QStringLiteral("stampato.pdf"), QStringLiteral("riga.pdf")}) {
        int altrePagine = 0;
        QCOMPARE(testoPdf(cartella.filePath(altro), &altrePagine), testo);
        QCOMPARE(altrePagine, 1);
    }

    QFile csv(cartella.filePath(QStringLiteral("tabella.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QStringList attese{QStringLiteral("Mese;Entrate;Uscite;Saldo del mese;Saldo progressivo")};
    // The export writes amounts without grouping points: 1.234.567,90 becomes 1234567,90. The row
    // is copied first, because `replaceInStrings` changes the list it is called on.
    for (const QStringList &r : tabella)
        attese << QStringList(r).replaceInStrings(QStringLiteral("."), QString()).join(u';');
    // Compared byte for byte: the UTF-8 byte order mark at the start, and CR LF after every line,
    // the last one included.
    QCOMPARE(csv.readAll(), "\xEF\xBB\xBF" + (attese.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    // No working file may remain beside the finished ones, hidden ones included.
    QCOMPARE(cartella.entryList({QStringLiteral("zentovo-*")}, QDir::Files | QDir::Hidden), QStringList());
}

// A file that cannot be written is said once, and nothing is left under its name; a dialog
// cancelled writes nothing and says nothing.
void TestRiepilogo::fileNonScritti()
{
    FinestraZentovo f(riempi);
    f.finestra->menuGriglia().impostaSceltaFile(f.messaggi);
    f.finestra->menuGriglia().impostaSceltaStampante(f.messaggi);
    f.finestra->show();
    // The folder `manca` is never created, so writing there fails whatever rights the user running
    // the tests has.
    const QString manca = f.prova.cartella() + QStringLiteral("/manca/riepilogo");
    QVERIFY(conRiepilogo(f, [&](frmRiepilogoAnno *finestra) {
        // An empty name stands for a cancelled file dialog and `stampanteScelta` false for a
        // cancelled print dialog. These come before the failures, while the list of messages must
        // still be empty.
        f.messaggi.fileScelto.clear();
        QTest::mouseClick(finestra->controlli().cmdCsv, Qt::LeftButton);
        QTest::mouseClick(finestra->controlli().cmdPdf, Qt::LeftButton);
        f.messaggi.stampanteScelta = false;
        QTest::mouseClick(finestra->controlli().cmdStampa, Qt::LeftButton);
        QVERIFY(f.messaggi.mostrati.isEmpty());

        f.messaggi.fileScelto = manca + QStringLiteral(".csv");
        QTest::mouseClick(finestra->controlli().cmdCsv, Qt::LeftButton);
        f.messaggi.fileScelto = manca + QStringLiteral(".pdf");
        QTest::mouseClick(finestra->controlli().cmdPdf, Qt::LeftButton);
    }));
    // Two failures, two messages, in the order of the clicks. The CSV reports a file that cannot
    // be written, the PDF a printer error.
    QCOMPARE(f.messaggi.mostrati.size(), 2);
    QVERIFY(f.messaggi.mostrati[0].testo.startsWith(QStringLiteral("Impossibile scrivere il file\r")));
    QCOMPARE(f.messaggi.mostrati[1].testo, QStringLiteral("Errore sulla stampante!"));
    QVERIFY(!QFile::exists(manca + QStringLiteral(".csv")) && !QFile::exists(manca + QStringLiteral(".pdf")));
    QCOMPARE(QDir(f.prova.cartella()).entryList({QStringLiteral("zentovo-*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

// The chart draws what the table shows: a pair of bars and a point of the line per month.
void TestRiepilogo::graficoComeLaTabella()
{
    FinestraZentovo f(riempi);
    f.finestra->show();
    QVERIFY(conRiepilogo(f, [&](frmRiepilogoAnno *finestra) {
        const QList<QStringList> tabella = celle(finestra);
        // The chart view is looked up among the children of the holder widget, and lives only as
        // long as the overview: the checks have to stay inside the callback.
        auto *vista = finestra->controlli().grfRiepilogo->findChild<QChartView *>();
        QVERIFY(vista);
        QChart *grafico = vista->chart();
        // The order of the series matters to the casts that follow: the bars first, the line
        // second.
        QCOMPARE(grafico->series().size(), 2);
        auto *barre = qobject_cast<QBarSeries *>(grafico->series()[0]);
        auto *linea = qobject_cast<QLineSeries *>(grafico->series()[1]);
        QVERIFY(barre && linea);
        QCOMPARE(barre->count(), 2);
        QCOMPARE(barre->barSets()[0]->label(), QStringLiteral("Entrate"));
        QCOMPARE(barre->barSets()[1]->label(), QStringLiteral("Uscite"));
        QCOMPARE(linea->name(), QStringLiteral("Saldo progressivo"));
        QCOMPARE(linea->count(), 12);
        // `value(0)` gives null when the chart has no axis in that direction, so the next check
        // fails cleanly where an index would go out of range.
        auto *mesi = qobject_cast<QBarCategoryAxis *>(grafico->axes(Qt::Horizontal).value(0));
        QVERIFY(mesi);
        QCOMPARE(mesi->categories().first(), QStringLiteral("Gen"));
        QCOMPARE(mesi->categories().last(), QStringLiteral("Dic"));
        auto *importi = qobject_cast<QValueAxis *>(grafico->axes(Qt::Vertical).value(0));
        QVERIFY(importi);
        QCOMPARE(importi->titleText(), QStringLiteral("Importo"));
        for (int m = 0; m < 12; ++m) {
            // The chart holds doubles; turning them back into `Importo` compares amounts and not
            // binary fractions. Columns 1, 2 and 4 of the table are drawn, while column 3, the
            // month's own balance, is not.
            QCOMPARE(Importo::daDouble(barre->barSets()[0]->at(m)), ValoreImporto(tabella[m][1]));
            QCOMPARE(Importo::daDouble(barre->barSets()[1]->at(m)), ValoreImporto(tabella[m][2]));
            QCOMPARE(Importo::daDouble(linea->at(m).y()), ValoreImporto(tabella[m][4]));
            // Qt centres category n of the axis on the value n, so x from 0 to 11 puts each point
            // over the bars of its own month.
            QCOMPARE(linea->at(m).x(), double(m));
            // The amount axis must reach below zero as well, as January's -970,91 requires.
            QVERIFY(importi->min() <= linea->at(m).y() && linea->at(m).y() <= importi->max());
        }
    }));
}

// The program starts without Qt Charts, which only the chart module beside it needs. Without the
// module the overview is printed all the same, saying why its chart is missing.
void TestRiepilogo::graficoCaricatoSoloQuandoServe()
{
    // `readelf -d` prints the dynamic section, where the libraries a binary loads at start are
    // listed.
    const auto librerie = [](const QString &file) {
        QProcess lettura;
        lettura.start(QStringLiteral("readelf"), {QStringLiteral("-d"), file});
        lettura.waitForFinished();
        return QString::fromUtf8(lettura.readAllStandardOutput());
    };
    const QString programma = QStringLiteral(ZENTOVO_PROGRAMMA);
    const QString modulo = QFileInfo(programma).dir().filePath(QStringLiteral("moduli/libzentovo_grafico.so"));
    // The positive checks, here and for Widgets below, also prove that `readelf` ran: with empty
    // output the two negative checks would pass without having tested anything.
    QVERIFY(librerie(modulo).contains(QStringLiteral("libQt6Charts")));
    const QString dipendenze = librerie(programma);
    QVERIFY(dipendenze.contains(QStringLiteral("libQt6Widgets")));
    QVERIFY(!dipendenze.contains(QStringLiteral("libQt6Charts")));
    QVERIFY(!dipendenze.contains(QStringLiteral("libQt6OpenGL")));

    ArchivioProva prova;
    RiempiArchivio(prova.percorso(), 3);
    // Only the program is copied into this folder, without the `moduli` folder beside it, so the
    // copy has no chart module to find. `QFile::copy` keeps the permissions, so the copy can be
    // run.
    const QTemporaryDir solo;
    const QString copia = QDir(solo.path()).filePath(QStringLiteral("zentovo"));
    QVERIFY(QFile::copy(programma, copia));
    const QString pdf = QDir(solo.path()).filePath(QStringLiteral("riepilogo.pdf"));
    const EsitoProgramma esito = EseguiProgramma(copia, {"--archivio", prova.percorso(), "--riepilogo", "2004", pdf});
    // A missing chart is not an error: the exit code stays 0 and the notice is in the document.
    QVERIFY2(esito.codice == 0, qPrintable(esito.errori));
    const QString testo = testoPdf(pdf);
    QVERIFY(testo.contains(QStringLiteral("RIEPILOGO DELL'ANNO 2004")));
    QVERIFY(testo.contains(QStringLiteral("Il grafico non è disponibile")));
}

// Every control has a name for screen readers and an Italian caption; Tab goes from the table
// through the buttons and back; the window opens centred over the main one; Escape closes it.
void TestRiepilogo::tastiera()
{
    FinestraZentovo f(riempi);
    // Shown in its normal state and with a fixed geometry, so that the centring below is measured
    // against a known rectangle, not a maximised window.
    f.finestra->showNormal();
    f.finestra->setGeometry(50, 20, 700, 560);
    QVERIFY(conRiepilogo(f, [&](frmRiepilogoAnno *finestra) {
        const ControlliRiepilogo &c = finestra->controlli();
        QCOMPARE(finestra->windowTitle(), QStringLiteral("Riepilogo dell'anno 2004"));
        // The label is in this list because a screen reader reads it, though it is not among the
        // stops of the Tab walk below.
        const QList<QWidget *> controlli{c.lblRiportato, c.grdRiepilogo, c.cmdStampa, c.cmdPdf, c.cmdCsv, c.cmdChiudi};
        for (QWidget *w : controlli)
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        QCOMPARE(c.cmdStampa->accessibleName(), QString::fromUtf8("Stampa…"));
        QCOMPARE(c.cmdChiudi->text(), QStringLiteral("C&hiudi"));
        QVERIFY(c.grdRiepilogo->accessibleName().startsWith(QStringLiteral("Mesi dell'anno 2004")));
        QVERIFY(c.grfRiepilogo->findChild<QChartView *>()->accessibleName().startsWith(
            QStringLiteral("Grafico dell'anno 2004")));
        QCOMPARE(c.grdRiepilogo->model()->headerData(4, Qt::Horizontal).toString(),
                 QStringLiteral("Saldo progressivo"));

        // Two pixels of tolerance leave room for the rounding of a centre when a side is even.
        const QPoint scarto = finestra->geometry().center() - f.finestra->geometry().center();
        QVERIFY2(qAbs(scarto.x()) <= 2 && qAbs(scarto.y()) <= 2,
                 qPrintable(QString("%1,%2").arg(scarto.x()).arg(scarto.y())));

        // The focus arrives with the activation of the window, which may come some events later,
        // hence the check that waits.
        QTRY_COMPARE(QApplication::focusWidget(), c.grdRiepilogo);
        // The table closes the list as it opened the walk, so the fifth Tab proves that the order
        // is a ring. The casts give the elements one type, without which the list in braces has
        // none to deduce.
        for (QWidget *prossimo :
             {static_cast<QWidget *>(c.cmdStampa), static_cast<QWidget *>(c.cmdPdf), static_cast<QWidget *>(c.cmdCsv),
              static_cast<QWidget *>(c.cmdChiudi), static_cast<QWidget *>(c.grdRiepilogo)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), prossimo);
        }
    }));
    QVERIFY(f.messaggi.mostrati.isEmpty());
}

// Exit code 1 is for a request that is well formed but refused (a wrong year, the archive as
// target), 2 for a wrong use of the options, 0 for success. The placeholders in braces are filled
// in by the test, since the archive of a row does not exist yet here.
void TestRiepilogo::rigaDiComando_data()
{
    QTest::addColumn<QStringList>("argomenti"); // {archivio}, {cartella}
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("errore");
    const QString a = QStringLiteral("--archivio");
    const QString archivio = QStringLiteral("{archivio}");
    const QString r = QStringLiteral("--riepilogo");
    const QString pdf = QStringLiteral("{cartella}/r.pdf");
    QTest::newRow("mese invece dell'anno") << QStringList{a, archivio, r, "2004-03", pdf} << 1
                                           << "zentovo: anno non valido: «2004-03»; si attende ANNO, per esempio 2004.";
    QTest::newRow("anno non gestito") << QStringList{a, archivio, r, "1990", pdf} << 1
                                      << "zentovo: l'anno 1990 non è tra gli anni gestiti (dal 1996 al 2008).";
    QTest::newRow("file mancante") << QStringList{a, archivio, r, "2004"} << 2
                                   << "zentovo: --riepilogo vuole il periodo e poi un solo file da scrivere. "
                                      "Vedere zentovo --help.";
    QTest::newRow("con un altro comando")
        << QStringList{a, archivio, r, "2004", "--stampa-pdf", "2004-03", pdf} << 2
        << "zentovo: un solo comando alla volta: --stampa-pdf, --riepilogo. Vedere zentovo --help.";
    QTest::newRow("nell'archivio stesso") << QStringList{a, archivio, r, "2004", archivio} << 1
                                          << "zentovo: il file da scrivere {archivio} è l'archivio stesso.";
    QTest::newRow("senza display") << QStringList{a, archivio, r, "2004", pdf} << 0 << QString();
}

// The verb as a user runs it: mistakes in one Italian line, nothing written; without a display
// the PDF is still written. The help names it.
void TestRiepilogo::rigaDiComando()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, codice);
    QFETCH(QString, errore);
    ArchivioProva prova;
    riempi(prova.archivio());
    for (QString &argomento : argomenti)
        argomento.replace("{archivio}", prova.percorso()).replace("{cartella}", prova.cartella());
    errore.replace("{archivio}", prova.percorso());
    // The fingerprint is compared after the run in every row: neither a mistake nor a successful
    // print may change the archive, not even when it is named as the file to write.
    const QByteArray prima = ImprontaFile(prova.percorso());
    const QByteArray piattaforma = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    // Asks for the X11 platform and takes its display away, so the program cannot count on a
    // screen. This holds for all the rows, not only for the one named after it.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("DISPLAY");
    const EsitoProgramma esito = zentovo(argomenti);
    // The environment is put back before the first check, because a failed check leaves the
    // function at once and the changed variables would stay for whatever runs next in this
    // process.
    qputenv("QT_QPA_PLATFORM", piattaforma);
    // A variable that was not set stays unset: an empty `DISPLAY` would not be the same thing.
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    QCOMPARE(esito.codice, codice);
    // The whole error output is compared: exactly one line on a mistake, nothing at all on
    // success.
    QCOMPARE(esito.errori, errore.isEmpty() ? QString() : errore + u'\n');
    QCOMPARE(ImprontaFile(prova.percorso()), prima);
    // The PDF exists exactly when the command succeeded, so a refused command leaves no partial
    // file under that name.
    QCOMPARE(QFile::exists(prova.cartella() + QStringLiteral("/r.pdf")), codice == 0);

    // The help does not depend on the row, so the one row that succeeds is enough to check it.
    if (codice == 0)
        QVERIFY(zentovo({QStringLiteral("--help")}).uscita.contains(QStringLiteral("--riepilogo <ANNO>")));
}

// With Qt Widgets in use, this macro creates the `QApplication` that the windows need. The moc
// output is included below because the class with `Q_OBJECT` is defined in a source file, not in a
// header.
QTEST_MAIN(TestRiepilogo)
#include "tst_riepilogo.moc"
