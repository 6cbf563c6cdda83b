/*
 * Checks how a month of entries is laid out on paper and how a print job ends. DisegnaMese draws
 * on a recording surface, whose boxes and texts are then compared with expected positions in
 * millimetres. StampaMese runs a real QPrinter writing to PDF, with a fake in place of the
 * dialogs, while EseguiStampa is given a surface told to fail partway. Mese supplies the common
 * input, and each test changes its own copy and builds its own surface or printer, so the tests do
 * not depend on their order.
 */
#include "core/Formato.h"
#include "print/StampaMese.h"
#include "print/SuperficieRegistrata.h"
#include "support/MessaggiFinti.h"

#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

using Testo = SuperficieRegistrata::Testo;

// The totals arrive already right-aligned to 14 characters, and the leading blanks are part of the
// expected output.
const QString saldo = QStringLiteral("  1.234.567,89");
const QString entrate = QStringLiteral("  1.250.000,00");
const QString uscite = QStringLiteral("     15.432,11");

// The cell order is fixed: date, operation, income, expense, number. Padding lengthens a short
// operation but does not cut a long one.
QStringList Riga(const QString &data, const QString &operazione, const QString &entrateRiga,
                 const QString &usciteRiga, const QString &numero)
{
    // The grid keeps the operation at its full 100 characters.
    return {data, operazione.leftJustified(100), entrateRiga, usciteRiga, numero};
}

// March 2008 as the window shows it: n entries, then the grid's empty last row.
DatiStampaMese Mese(int registrazioni)
{
    DatiStampaMese dati;
    // Months count from zero here: 2 is March, as the headings and the entry dates confirm.
    dati.mese = 2;
    dati.anno = QStringLiteral("2008");
    // A fixed day keeps the printed "Data:" text the same whenever the test runs.
    dati.oggi = QDate(2008, 4, 2);
    // Days run from 1 to 31 and start again, so entry 32 would be dated 01/03/2008. The number
    // column takes i itself, which lets the page test follow the entries across pages.
    for (int i = 1; i <= registrazioni; ++i)
        dati.righe.append(Riga(FormattaData(QDate(2008, 3, (i - 1) % 31 + 1)), QStringLiteral("Incasso %1").arg(i),
                               QStringLiteral("1.000,00"), QStringLiteral("0,00"), QString::number(i)));
    // This blank row must not be printed, or the line counts and the position of the totals would
    // be off by one.
    dati.righe.append({QString(), QString(), QString(), QString(), QString()});
    dati.saldoFineMese = saldo;
    dati.entrateMese = entrate;
    dati.usciteMese = uscite;
    return dati;
}

// Keeps only the strings, in the order they were recorded, so a comparison also checks the drawing
// order.
QStringList Testi(const QList<Testo> &testi)
{
    QStringList risultato;
    for (const Testo &t : testi)
        risultato.append(t.testo);
    return risultato;
}

// Takes the highest page number found on any text, so a surface without texts gives 0.
int Pagine(const SuperficieRegistrata &s)
{
    int pagine = 0;
    for (const Testo &t : s.testi)
        pagine = std::max(pagine, t.pagina);
    return pagine;
}

// An entry line is three thin boxes below the heading band.
int RigheInPagina(const SuperficieRegistrata &s, int pagina)
{
    // Title and heading boxes start at 7 and 20 mm, entry boxes at 28 or lower. The totals have no
    // boxes, so they do not disturb the count.
    return int(std::count_if(s.riquadri.cbegin(), s.riquadri.cend(),
                             [pagina](const auto &r) { return r.pagina == pagina && r.y1 >= 28; })) /
           3;
}

// Income and expense get one more blank, which brings their 14 characters to the 15 of the entry
// columns; the balance follows its label directly.
QStringList Totali()
{
    return {QStringLiteral("Saldo: ") + saldo, u' ' + entrate, u' ' + uscite};
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT

private slots:
    void primaPagina();
    void pagine_data();
    void pagine();
    void righe_data();
    void righe();
    void ordineDellaGriglia();
    void pdf();
    void errori_data();
    void errori();
    void erroreAMetaLavoro();
};

// The whole first page of a one-entry month, box by box and text by text.
void TestPrint::primaPagina()
{
    DatiStampaMese dati = Mese(0);
    // The entry goes in front so that the blank row stays last, as in the grid.
    dati.righe.prepend(Riga(QStringLiteral("07/03/2008"), QStringLiteral("Affitto"), QStringLiteral("0,00"),
                            QStringLiteral("850,00"), QStringLiteral("1")));
    SuperficieRegistrata s;
    DisegnaMese(s, dati);

    using R = SuperficieRegistrata::Riquadro;
    // Values are page, two opposite corners and pen width. Three boxes make five columns: the
    // outer one spans 5 to 202, and the inner ones supply the edges at 30, 120, 154 and 187.
    // Headings use pen 4 and entries pen 1 on the same edges.
    const QList<R> riquadri = {{1, 5, 7, 202, 18, 4},   {1, 141, 7, 202, 11, 1},  {1, 5, 20, 202, 27, 4},
                               {1, 30, 20, 120, 27, 4}, {1, 154, 20, 187, 27, 4}, {1, 5, 28, 202, 35, 1},
                               {1, 30, 28, 120, 35, 1}, {1, 154, 28, 187, 35, 1}};
    // The sizes are compared first because the loop indexes both lists; a mismatch ends the test
    // here.
    QCOMPARE(s.riquadri.size(), riquadri.size());
    for (int i = 0; i < riquadri.size(); ++i) {
        const R &r = s.riquadri.at(i), &a = riquadri.at(i);
        QVERIFY2(r.pagina == a.pagina && r.x1 == a.x1 && r.y1 == a.y1 && r.x2 == a.x2 && r.y2 == a.y2 &&
                     r.penna == a.penna,
                 qPrintable(QStringLiteral("riquadro %1").arg(i)));
    }

    struct T {
        double x, y;
        QString testo;
        double punti;
    };
    // Texts start 2 mm below the top of their box, so the entry box at 28 has its text at 30.
    // Lines are 8 mm apart, which puts the totals of a one-entry month at 38. The operation is
    // fitted to 46 characters, amounts to 15 and the number to 6.
    const QList<T> testi = {
        {5, 10, QStringLiteral(" ZENTOVO DEL MESE DI MARZO 2008"), 20},
        {142, 7.5, QStringLiteral("Data: 02/04/2008  Pag.    1"), 10},
        {6, 22, QStringLiteral("Data reg."), 10},
        {31, 22, QStringLiteral("Operazione"), 10},
        {121, 22, QStringLiteral(" Entrate"), 10},
        {154, 22, QStringLiteral(" Uscite"), 10},
        {189, 22, QStringLiteral("Prot."), 10},
        {6, 30, QStringLiteral("07/03/2008"), 10},
        {31, 30, QStringLiteral("Affitto").leftJustified(46), 10},
        {121, 30, QStringLiteral("0,00").rightJustified(15), 10},
        {154, 30, QStringLiteral("850,00").rightJustified(15), 10},
        {189, 30, QStringLiteral("1     "), 10},
        {50, 38, QStringLiteral("Saldo: ") + saldo, 10},
        {121, 38, u' ' + entrate, 10},
        {154, 38, u' ' + uscite, 10},
    };
    QCOMPARE(s.testi.size(), testi.size());
    for (int i = 0; i < testi.size(); ++i) {
        const Testo &t = s.testi.at(i);
        QCOMPARE(t.pagina, 1);
        // QCOMPARE allows doubles a small relative difference, so positions need not match to the
        // last bit.
        QCOMPARE(t.x, testi.at(i).x);
        QCOMPARE(t.y, testi.at(i).y);
        QCOMPARE(t.testo, testi.at(i).testo);
        QCOMPARE(t.punti, testi.at(i).punti);
        QCOMPARE(t.carattere, QStringLiteral("Courier New"));
        QVERIFY(t.grassetto);
        QVERIFY(t.trasparente);
    }
    // A completed job must be ended and not abandoned; the test of a failing surface expects the
    // opposite pair.
    QVERIFY(s.finito);
    QVERIFY(!s.abbandonato);
}

void TestPrint::pagine_data()
{
    QTest::addColumn<int>("registrazioni");
    QTest::addColumn<QList<int>>("righePerPagina");
    QTest::addColumn<double>("yTotali");
    // The totals stand at 30 + 8 * lines on the last page: 30 with no lines, 38 with one.
    QTest::newRow("mese vuoto") << 0 << QList<int>{0} << 30.0;
    QTest::newRow("una riga") << 1 << QList<int>{1} << 38.0;
    // Thirty lines fill a page. The totals then move to a further page that has headings but no
    // entries, hence the 0 in the list.
    QTest::newRow("pagina piena") << 30 << QList<int>{30, 0} << 30.0;
    QTest::newRow("una riga oltre") << 31 << QList<int>{30, 1} << 38.0;
    QTest::newRow("due pagine piene") << 60 << QList<int>{30, 30, 0} << 30.0;
}

void TestPrint::pagine()
{
    QFETCH(int, registrazioni);
    QFETCH(QList<int>, righePerPagina);
    QFETCH(double, yTotali);
    SuperficieRegistrata s;
    DisegnaMese(s, Mese(registrazioni));

    const int pagine = int(righePerPagina.size());
    QCOMPARE(Pagine(s), pagine);
    // Runs on across the pages, so an entry lost, repeated or out of order at a page break shows
    // up as a wrong number.
    int numero = 0;
    for (int p = 1; p <= pagine; ++p) {
        // Every page carries its own headings and its number right-aligned in 4 characters.
        QCOMPARE(Testi(s.testiA(p, 10)), QStringList{QStringLiteral(" ZENTOVO DEL MESE DI MARZO 2008")});
        QCOMPARE(Testi(s.testiA(p, 7.5)),
                 QStringList{QStringLiteral("Data: 02/04/2008  Pag. ") + QString::number(p).rightJustified(4)});
        QCOMPARE(Testi(s.testiA(p, 22)).size(), 5);
        QCOMPARE(RigheInPagina(s, p), righePerPagina.at(p - 1));
        // Line k has its texts at 30 + 8 * k, from 30 for the first to 262 for the thirtieth. Cell
        // 4 is the number, left-aligned in 6 characters.
        for (int k = 0; k < righePerPagina.at(p - 1); ++k)
            QCOMPARE(s.testiA(p, 30 + 8 * k).at(4).testo, QString::number(++numero).leftJustified(6));
    }
    QCOMPARE(numero, registrazioni);
    // The totals close the last page, just below its last line, and nowhere else.
    QCOMPARE(Testi(s.testiA(pagine, yTotali)), Totali());
    // Only the balance text is drawn at x 50, so counting that position finds totals repeated on
    // an earlier page.
    QCOMPARE(std::count_if(s.testi.cbegin(), s.testi.cend(), [](const Testo &t) { return t.x == 50; }), 1);
    QVERIFY(s.finito);
}

void TestPrint::righe_data()
{
    QTest::addColumn<QStringList>("riga");
    QTest::addColumn<QStringList>("stampata");
    // At 61 characters this exceeds the printed width; the first 46 end inside "fornitore", after
    // "forni". The cut is by characters, not by words.
    const QString lunga = QStringLiteral("Pagamento fattura n. 1234 del 28/02/2008 fornitore Rossi & C.");
    QTest::newRow("descrizione tagliata a 46")
        << Riga(QStringLiteral("01/03/2008"), lunga, QStringLiteral("0,00"), QStringLiteral("12,50"),
                QStringLiteral("7"))
        << QStringList{QStringLiteral("01/03/2008"), lunga.left(46), QStringLiteral("0,00").rightJustified(15),
                       QStringLiteral("12,50").rightJustified(15), QStringLiteral("7     ")};
    // Amounts are printed as text. Outer blanks go before the alignment, so " 0,00 " ends flush
    // right, and a 14-character amount gets a single blank.
    QTest::newRow("importi come nella griglia")
        << Riga(QStringLiteral("31/03/2008"), QStringLiteral("Vendita"), QStringLiteral("123.456.789,00"),
                QStringLiteral(" 0,00 "), QStringLiteral("99999"))
        << QStringList{QStringLiteral("31/03/2008"), QStringLiteral("Vendita").leftJustified(46),
                       QStringLiteral(" 123.456.789,00"), QStringLiteral("0,00").rightJustified(15),
                       QStringLiteral("99999 ")};
    // A short date is neither checked nor completed, only padded to 10 characters. Empty cells are
    // still drawn as blanks of their full width, so the line keeps its five texts.
    QTest::newRow("celle mancanti") << QStringList{QStringLiteral("1/3/08"), QString(), QString(), QString(),
                                                   QStringLiteral("123")}
                                    << QStringList{QStringLiteral("1/3/08    "), QString(46, u' '), QString(15, u' '),
                                                   QString(15, u' '), QStringLiteral("123   ")};
}

void TestPrint::righe()
{
    QFETCH(QStringList, riga);
    QFETCH(QStringList, stampata);
    DatiStampaMese dati = Mese(0);
    dati.righe.prepend(riga);
    SuperficieRegistrata s;
    DisegnaMese(s, dati);
    // Mese(0) contributes only its blank row, so the entry put before it is the first line, at 30.
    QCOMPARE(Testi(s.testiA(1, 30)), stampata);
}

// An entry appended by an insert stays where the grid has it, even with an earlier day.
void TestPrint::ordineDellaGriglia()
{
    DatiStampaMese dati = Mese(0);
    // The third row is blank, its number being two spaces. It takes no place on paper: the entry
    // after it prints at 46, right below the one at 38, and the totals follow at 54. Sorting by
    // date would put 05/03/2008 first.
    dati.righe = {Riga(QStringLiteral("10/03/2008"), QStringLiteral("Primo"), {}, {}, QStringLiteral("1")),
                  Riga(QStringLiteral("20/03/2008"), QStringLiteral("Secondo"), {}, {}, QStringLiteral("2")),
                  {QString(), QString(), QString(), QString(), QStringLiteral("  ")},
                  Riga(QStringLiteral("05/03/2008"), QStringLiteral("Inserito ora"), {}, {}, QStringLiteral("3"))};
    SuperficieRegistrata s;
    DisegnaMese(s, dati);
    QCOMPARE(s.testiA(1, 30).at(0).testo, QStringLiteral("10/03/2008"));
    QCOMPARE(s.testiA(1, 38).at(0).testo, QStringLiteral("20/03/2008"));
    QCOMPARE(s.testiA(1, 46).at(0).testo, QStringLiteral("05/03/2008"));
    QCOMPARE(Testi(s.testiA(1, 54)), Totali());
}

// A real job through QPrinter into a PDF file.
void TestPrint::pdf()
{
    // Removes the folder and the PDF in it when the test returns, also after a failed check.
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString file = cartella.filePath(QStringLiteral("marzo.pdf"));
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(file);
    // Sets the paper explicitly so that the page does not depend on the defaults of the machine.
    stampante.setPageSize(QPageSize(QPageSize::A4));

    MessaggiFinti messaggi;
    // The fake fills both of the first two parameters, so the printer dialog and the messages are
    // recorded in one object. With 31 entries the job needs a second page.
    QVERIFY(StampaMese(messaggi, messaggi, Mese(31), stampante));
    QVERIFY(messaggi.mostrati.isEmpty());
    QCOMPARE(messaggi.dialoghiStampante, 1);
    QVERIFY(!messaggi.attesa);

    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray contenuto = pdf.readAll();
    QVERIFY(contenuto.startsWith("%PDF-"));
    // Latin-1 maps every byte to one character, so a binary file can be searched with regular
    // expressions. The lookahead in the page pattern leaves out /Pages, the node that groups the
    // pages.
    const QString grezzo = QString::fromLatin1(contenuto);
    QCOMPARE(grezzo.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 2);
    // Bold fixed pitch, Courier New or its metric twin.
    QVERIFY(grezzo.contains(
        QRegularExpression(QStringLiteral("/BaseFont\\s*/\\w*\\+?(CourierNew|LiberationMono)[-,]Bold"))));

    // The tool is optional. Without it the test is reported as skipped from here on, after the
    // checks on the file itself have run.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed: the texts of the PDF are not checked");
    QProcess estrazione;
    // The final "-" sends the text to standard output, and -layout keeps the columns side by side,
    // so that one entry can be matched on one line.
    estrazione.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QVERIFY(estrazione.waitForFinished());
    // A form feed closes each page, so the split can leave an empty piece after the last one;
    // hence at least 2, not exactly 2.
    const QStringList pagine = QString::fromUtf8(estrazione.readAllStandardOutput()).split(u'\f');
    QVERIFY(pagine.size() >= 2);
    for (int p = 0; p < 2; ++p) {
        QVERIFY(pagine.at(p).contains(QStringLiteral("ZENTOVO DEL MESE DI MARZO 2008")));
        QVERIFY(
            pagine.at(p).contains(QRegularExpression(QStringLiteral("Data: 02/04/2008\\s+Pag\\.\\s+%1").arg(p + 1))));
        QVERIFY(pagine.at(p).contains(QStringLiteral("Operazione")));
    }
    QVERIFY(pagine.at(0).contains(QStringLiteral("Incasso 30")));
    QVERIFY(!pagine.at(0).contains(QStringLiteral("Saldo:")));
    QVERIFY(pagine.at(1).contains(
        QRegularExpression(QStringLiteral("31/03/2008\\s+Incasso 31\\s+1\\.000,00\\s+0,00\\s+31"))));
    QVERIFY(pagine.at(1).contains(
        QRegularExpression(QStringLiteral("Saldo:\\s+1\\.234\\.567,89\\s+1\\.250\\.000,00\\s+15\\.432,11"))));

    // Placed in millimetres from the printable corner, text by the top of its cell.
    estrazione.start(pdftotext,
                     {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("2"), file, QStringLiteral("-")});
    QVERIFY(estrazione.waitForFinished());
    // The second page alone was requested, where the totals are. The captures are the left and top
    // edges of the word, in points from the corner of the sheet.
    const auto parola = QRegularExpression(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>Saldo:<"))
                            .match(QString::fromUtf8(estrazione.readAllStandardOutput()));
    QVERIFY(parola.hasMatch());
    // The layout measures from the printable area while the tool measures from the sheet, so this
    // margin has to be subtracted before comparing.
    const QPointF angolo = stampante.pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    // A PDF point is 1/72 inch and an inch is 25.4 mm.
    const double mmPerPunto = 25.4 / 72;
    // The balance is expected at x 50 and, after the single line on page 2, at y 38. Half a
    // millimetre is allowed for font metrics and rounding.
    QVERIFY(qAbs(parola.captured(1).toDouble() * mmPerPunto - angolo.x() - 50) < 0.5);
    QVERIFY(qAbs(parola.captured(2).toDouble() * mmPerPunto - angolo.y() - 38) < 0.5);
}

void TestPrint::errori_data()
{
    QTest::addColumn<bool>("annulla");
    QTest::addColumn<bool>("fileScrivibile");
    // The file could be written in this row, so its absence afterwards shows that cancelling
    // stopped the job before any output.
    QTest::newRow("dialogo annullato") << true << true;
    QTest::newRow("stampante che rifiuta il lavoro") << false << false;
}

// Cancel and a printer that refuses the job end the same way: nothing printed, one message.
void TestPrint::errori()
{
    QFETCH(bool, annulla);
    QFETCH(bool, fileScrivibile);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    // The folder "manca" is never created, so the printer cannot open its output and the painter
    // fails to begin.
    const QString file =
        cartella.filePath(fileScrivibile ? QStringLiteral("marzo.pdf") : QStringLiteral("manca/marzo.pdf"));
    QPrinter stampante;
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(file);

    MessaggiFinti messaggi;
    messaggi.stampanteScelta = !annulla;
    // The painter's warning is announced only for the row that causes it: Qt Test fails a test
    // when an announced message does not arrive.
    if (!fileScrivibile)
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY(!StampaMese(messaggi, messaggi, Mese(3), stampante));
    QVERIFY(!QFile::exists(file));
    // The dialog is opened once in both rows; a refused job does not bring it up again.
    QCOMPARE(messaggi.dialoghiStampante, 1);
    QCOMPARE(messaggi.beep_, 1);
    QVERIFY(!messaggi.attesa);
    // Checked before first() is called, and it also rules out a second message for the same
    // failure.
    QCOMPARE(messaggi.mostrati.size(), 1);
    const MessaggiFinti::Messaggio &m = messaggi.mostrati.first();
    QCOMPARE(m.testo, QStringLiteral("Errore sulla stampante!"));
    QCOMPARE(m.titolo, QStringLiteral("STAMPA"));
    QCOMPARE(m.icona, Messaggi::Icona::Esclamazione);
    QCOMPARE(m.pulsanti, Messaggi::Pulsanti::Ok);
}

// A printer failing in the middle of the job: the job is abandoned, not ended.
void TestPrint::erroreAMetaLavoro()
{
    SuperficieRegistrata s;
    // The failure is set on page 2, so the month must be long enough to reach it: 31 entries put
    // one line there.
    s.paginaInErrore = 2;
    MessaggiFinti messaggi;
    // EseguiStampa takes the surface directly, which lets the recording one stand in for a
    // printer; no dialog is involved.
    QVERIFY(!EseguiStampa(messaggi, s, Mese(31)));
    QVERIFY(s.abbandonato);
    QVERIFY(!s.finito);
    QVERIFY(!messaggi.attesa);
    QCOMPARE(messaggi.beep_, 1);
    QCOMPARE(messaggi.mostrati.size(), 1);
    QCOMPARE(messaggi.mostrati.first().testo, QStringLiteral("Errore sulla stampante!"));
}

// Unlike the core tests this needs a GUI application, because QPrinter and text drawing rely on
// the font system.
QTEST_MAIN(TestPrint)
#include "tst_print.moc"
