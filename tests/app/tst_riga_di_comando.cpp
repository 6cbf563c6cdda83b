/*
 * Runs the built zentovo program as a child process and judges it by what it leaves behind: exit
 * code, stdout, stderr, files written and the bytes of the archive. The usual path is to fill an
 * archive with riempi, take its bytes, start the program through zentovo() and compare afterwards,
 * so the bytes must be taken after the last preparation and before the command. CSV and PDF
 * results are read back with python3, pdfinfo and pdftotext rather than with the program's own
 * code. Two tests also work inside this process: one builds RigaDiComando directly to see how
 * arguments are read, the other drives the real window to compare its output with the command
 * line's.
 */
#include "support/ArchivioProva.h"
#include "support/FileProva.h"
#include "support/MessaggiFinti.h"

#include "app/MenuGriglia.h"
#include "app/frmZentovo.h"
#include "avvio/IstanzaUnica.h"
#include "cassa/CopieArchivio.h"
#include "cassa/ScritturaCassa.h"
#include "register/GrigliaMese.h"
#include "riga/RigaDiComando.h"
#include "store/ControlloIntegrita.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

namespace {

// The built program, started as a user starts it from a shell.
EsitoProgramma zentovo(const QStringList &argomenti)
{
    // QStringLiteral accepts only a literal, so the build must define ZENTOVO_PROGRAMMA as a
    // quoted string.
    return EseguiProgramma(QStringLiteral(ZENTOVO_PROGRAMMA), argomenti);
}

// Descriptions a spreadsheet or a careless writer would split, merge or garble.
const QStringList descrizioniOstili = {
    QStringLiteral("Fattura \"Rossi\"; saldo"),
    QStringLiteral("riga uno\r\nriga due"),
    QStringLiteral("solo LF\nin mezzo"),
    QStringLiteral("  spazi intorno  "),
    QStringLiteral("Ünïcödé 日本語 Ελληνικά Кириллица 🙂"),
    QStringLiteral("\""),
    QStringLiteral(";"),
    QStringLiteral("=SOMMA(A1:A2)"),
    QStringLiteral("+39 0543 123456"),
    QStringLiteral("-10% sconto; @cliente"),
    QStringLiteral("@cliente"),
    QString(),
};

// March 2004 with the hostile descriptions, odd amounts and VAT data, then plain entries enough
// for a second printed page; a few entries in other months of 2004 and in 2003; every month's
// totals stored as the month view stores them.
void riempi(ArchivioDati &a)
{
    // One counter runs through all three groups, so no number repeats: the 12 hostile descriptions
    // get 1 to 12, the plain entries 13 to 42, the boundary dates 43 to 47. Other tests rely on
    // this, for instance looking up entry 5 as the fifth hostile description.
    qint32 numero = 0;
    {
        // The block ends the transaction before the totals are realigned below, so they are worked
        // out on confirmed entries.
        Transazione transazione(a);
        for (const QString &descrizione : descrizioniOstili) {
            RegistrazioneCassa r = Registrazione(++numero, QStringLiteral("05/03/2004"), descrizione);
            // The last description is a null QString, not merely an empty one. Emptying the
            // optional gives entry 12 no description at all, a case that differs from an empty
            // text.
            if (descrizione.isNull())
                r.operazione.reset();
            // Odd entries take in 1234.5678, with all four decimals in use; even ones have no
            // amount here, so both a full and a missing value reach the exports.
            r.entrate = numero % 2 ? std::optional(Importo::daDecimillesimi(12345678)) : std::nullopt;
            // Negative and different for each entry: number 1 gives -123451 ten-thousandths, that
            // is -12.3451.
            r.uscite = Importo::daDecimillesimi(-123450 - numero);
            r.codiceIva = QStringLiteral("004");
            // Entry 3 gives 3000050 ten-thousandths, 300.0050: zeros inside the decimals that a
            // careless formatter would lose.
            r.imponibileIva = Importo::daDecimillesimi(1000000 * numero + 50);
            // The document is dated in the month before the entry, so a mix-up of the two dates
            // would show.
            r.dataDocumento = QDate(2004, 2, 28);
            InserisciRegistrazione(a, r);
        }
        // The day stays between 01 and 28: i = 27 gives 28, i = 28 starts again from 01. Entry 41
        // is therefore dated 01/03/2004, earlier than entries with lower numbers, so number order
        // and date order differ.
        for (int i = 0; i < 30; ++i)
            InserisciRegistrazione(
                a, Registrazione(++numero, QStringLiteral("%1/03/2004").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("Incasso %1").arg(i), QStringLiteral("100,50")));
        // These dates sit at the edges of the year: 31/12/2003 and 01/01/2005 must stay out of an
        // export of 2004, while 01/01/2004 and 31/12/2004 must be in it.
        for (const QString &data :
             {QStringLiteral("31/12/2003"), QStringLiteral("01/01/2004"), QStringLiteral("30/04/2004"),
              QStringLiteral("31/12/2004"), QStringLiteral("01/01/2005")})
            InserisciRegistrazione(
                a, Registrazione(++numero, data, QStringLiteral("Confine ") + data, {}, QStringLiteral("7")));
        transazione.conferma();
    }
    // The list holds each month that received an entry above. An entry added in another month
    // needs its month here too, or the check of the totals, which tests expect to succeed, would
    // find that month out of step.
    RiallineaTotaliMesi(a, {QDate(2003, 12, 1), QDate(2004, 1, 1), QDate(2004, 3, 1), QDate(2004, 4, 1),
                            QDate(2004, 12, 1), QDate(2005, 1, 1)});
}

// An archive with pages enough that a change of all its entries cannot stay in the writer's
// memory; returns the description of entry 1.
QString archivioDaInterrompere(const QString &percorso)
{
    // A local object, so this process no longer has the archive open when the caller starts the
    // writer to be killed.
    ArchivioDati archivio(percorso);
    riempi(archivio);
    Transazione transazione(archivio);
    // Two thousand entries of 200 characters make some 400,000 characters of descriptions. Their
    // numbers, 1000 to 2999, keep clear of the 1 to 47 of riempi and of the 5000 that ripristino
    // adds later.
    for (qint32 n = 1000; n < 3000; ++n)
        InserisciRegistrazione(archivio, Registrazione(n, QStringLiteral("10/06/2004"), QString(200, u'x')));
    transazione.conferma();
    // June 2004 is not among the months riempi realigns. Without this, the --verifica that follows
    // a recovery would end with an error for the totals, not for the crash.
    RiallineaTotaliMesi(archivio, {QDate(2004, 6, 1)});
    // The killed writer replaces this text with "persa" in its unfinished change, so finding it
    // again shows that the change was undone.
    return *CercaRegistrazione(archivio, 1)->operazione;
}

// A writer killed in the middle of a change of every entry: the archive half written, its journal
// left beside it.
void interrompiUnaScrittura(const QString &percorso)
{
    QProcess scrittore;
    // With isolation_level=None Python leaves transactions alone, so the explicit BEGIN stays
    // open. A cache of one page makes SQLite write changed pages to the archive before any commit,
    // after saving the old ones in the journal. os._exit skips the normal shutdown, which would
    // close the connection and roll back.
    scrittore.start(QStringLiteral("python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import os, sqlite3, sys\n"
                                    "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                    "db.execute('PRAGMA cache_size = 1')\n"
                                    "db.execute('BEGIN')\n"
                                    "db.execute('UPDATE \"Zentovo\" SET \"Operazione\" = \\'persa\\'')\n"
                                    "os._exit(0)\n"),
                     percorso});
    QVERIFY(scrittore.waitForFinished());
    // SQLite's default journal mode deletes this file on commit and on rollback, so its presence
    // shows that the change was really cut short.
    QVERIFY(QFileInfo::exists(percorso + QStringLiteral("-journal")));
}

// The CSV read back with Python's own csv reader and compared field by field with the archive,
// read with Python's sqlite3.
void confrontaConPython(const QString &csv, const QString &archivio, const QString &dal, const QString &al)
{
    // An empty result means python3 is not on the PATH; saying so here is clearer than a process
    // that fails to start.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QVERIFY2(!python.isEmpty(), "python3 is needed to read the CSV back");
    QProcess lettura;
    // `al` is the first day after the period, not its last: March is passed as 2004-03-01 and
    // 2004-04-01, the whole year as 2004-01-01 and 2005-01-01.
    lettura.start(python, {QStringLiteral(ZENTOVO_LEGGI_CSV), csv, archivio, dal, al});
    QVERIFY(lettura.waitForFinished(60000));
    // What the script wrote on stderr becomes the failure message, so the field that differs can
    // be read in the test's own log.
    QVERIFY2(lettura.exitCode() == 0, lettura.readAllStandardError().constData());
}

// What two PDFs are compared by: number of pages and extracted text. The default of 0 pages cannot
// pass for a real print.
struct Pdf {
    int pagine = 0;
    QString testo;
};

// Takes the page count from the "Pages:" line of pdfinfo and the text from pdftotext, running the
// two one after the other on the same QProcess. If the line is not found, captured(1) is empty and
// toInt gives 0, which the caller's comparison with 2 pages rejects.
Pdf leggiPdf(const QString &file)
{
    Pdf pdf;
    QProcess estrazione;
    estrazione.start(QStringLiteral("pdfinfo"), {file});
    estrazione.waitForFinished();
    const auto pagine = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                            .match(QString::fromUtf8(estrazione.readAllStandardOutput()));
    pdf.pagine = pagine.captured(1).toInt();
    // -layout keeps the text where it stands on the page, so a shifted column counts as a
    // difference too; the final "-" sends the text to stdout instead of a file.
    estrazione.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    estrazione.waitForFinished();
    pdf.testo = QString::fromUtf8(estrazione.readAllStandardOutput());
    return pdf;
}

// Chooses `voce` in the grid's context menu, opened as a right click opens it; `poi` runs once
// the action has started (inside any dialog it opens).
void menuContestuale(GrigliaMese *griglia, const QString &voce, const std::function<void()> &poi = {})
{
    // Queued before the event is sent, because the open menu holds control inside sendEvent. The
    // timer then fires in the menu's own event loop, when the menu is the active popup.
    QTimer::singleShot(0, griglia, [voce] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction *> azioni = menu->actions();
        const int indice =
            int(std::find_if(azioni.cbegin(), azioni.cend(), [&voce](QAction *a) { return a->text() == voce; }) -
                azioni.cbegin());
        // A menu just opened has no current item, so the first Down lands on index 0 and reaching
        // `indice` takes indice + 1 presses: three for index 2. This counts on Down stopping at
        // each action that comes before the wanted one.
        for (int i = 0; i <= indice; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Later than the choice made at 0 ms, so that the dialog opened by the action is already
    // running its own loop when `poi` looks for it.
    if (poi)
        QTimer::singleShot(50, griglia, poi);
    const QPoint punto = griglia->viewport()->rect().center();
    QContextMenuEvent evento(QContextMenuEvent::Mouse, punto, griglia->viewport()->mapToGlobal(punto));
    // sendEvent is synchronous: it comes back once the menu, and any modal dialog opened from it,
    // is closed. That is why callers can look at the written file on the next line, and why `poi`
    // may refer to their local variables.
    QApplication::sendEvent(griglia->viewport(), &evento);
}

} // namespace

// Qt Test calls the private slots one by one; a slot with a twin ending in _data runs once for
// each row of that twin, reading the columns with QFETCH. The class has no fields, so nothing
// passes from one test to the next except what a test changes in the process's environment, which
// it must put back.
class TestRigaDiComando : public QObject {
    Q_OBJECT

private slots:
    void aiuto();
    void archivioDaAprire_data();
    void archivioDaAprire();
    void argomentiSbagliati_data();
    void argomentiSbagliati();
    void comandiConLaFinestraAperta();
    void dopoUnArresto_data();
    void dopoUnArresto();
    void ripristino();
    void ripristinoDellaCopiaPiuVecchia();
    void ripristinoRifiutato_data();
    void ripristinoRifiutato();
    void cartellaSenzaBlocchi();
    void verificaDiTotaliFuoriPasso();
    void comeDallaFinestra();
    void senzaDisplay_data();
    void senzaDisplay();
};

void TestRigaDiComando::aiuto()
{
    // No archive is named: the help must come without one, on stdout and with code 0.
    const EsitoProgramma esito = zentovo({QStringLiteral("--help")});
    QCOMPARE(esito.codice, 0);
    QVERIFY(esito.errori.isEmpty());
    // Only headings and option spellings are fixed here, so the explanations around them may be
    // reworded freely. On failure the missing text itself is the message.
    for (const char *testo :
         {"Uso:", "Opzioni:", "--archivio <FILE>", "--esporta-csv <ANNO[-MESE]>", "--stampa-pdf <ANNO-MESE>",
          "--copia <FILE>", "--verifica", "--importa-jet <FILE>", "--importa-csv <FILE>"})
        QVERIFY2(esito.uscita.contains(QString::fromUtf8(testo)), testo);
}

// The files named here need not exist, since the test only asks how the arguments are understood.
void TestRigaDiComando::archivioDaAprire_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<bool>("finestra");
    QTest::addColumn<QString>("archivio"); // empty: the program's own
    QTest::newRow("nessuno") << QStringList{} << true << QString();
    QTest::newRow("--archivio") << QStringList{"--archivio", "/clienti/ROSSI.MDB"} << true << "/clienti/ROSSI.MDB";
    // As the desktop starts it on the file opened with it.
    QTest::newRow("il file da solo") << QStringList{"/clienti/ROSSI.MDB"} << true << "/clienti/ROSSI.MDB";
    QTest::newRow("due file") << QStringList{"/clienti/ROSSI.MDB", "/clienti/BIANCHI.MDB"} << false << QString();
    QTest::newRow("--archivio e un file")
        << QStringList{"--archivio", "/clienti/ROSSI.MDB", "/clienti/BIANCHI.MDB"} << false << QString();
    // The third argument is also a bare file name, but after a command it is the file to write,
    // not an archive to open.
    QTest::newRow("un comando e il suo file")
        << QStringList{"--esporta-csv", "2004", "/tmp/anno.csv"} << false << QString();
}

// The window opens on the archive named alone or with --archivio; anything more is a command
// line to deal with, or a mistake to say, without a window.
void TestRigaDiComando::archivioDaAprire()
{
    QFETCH(QStringList, argomenti);
    QFETCH(bool, finestra);
    QFETCH(QString, archivio);
    // Owns the bytes that argv points to, so it must outlive `riga`. The pointers are collected in
    // a second loop, once the list has stopped growing. The first element stands for the program's
    // name, as in a real argv.
    QList<QByteArray> testi{"zentovo"};
    for (const QString &argomento : argomenti)
        testi << argomento.toLocal8Bit();
    QList<char *> argv;
    for (QByteArray &testo : testi)
        argv << testo.data();
    // The count includes the program's name: "--archivio" with its file makes 3.
    const RigaDiComando riga(int(argv.size()), argv.data());
    QCOMPARE(!riga.senzaFinestra(), finestra);
    // An empty column means the program chooses its own archive, whose path is not fixed by this
    // test.
    if (finestra && !archivio.isEmpty())
        QCOMPARE(riga.percorsoArchivio(), archivio);
}

void TestRigaDiComando::argomentiSbagliati_data()
{
    // {archivio} the archive, {cartella} its folder, {estraneo} a file that is no archive,
    // {sqlite} a database of another program.
    QTest::addColumn<QStringList>("argomenti");
    // Code 2 goes with a command line of the wrong shape, and its message ends by pointing to
    // --help. Code 1 goes with a well-formed line whose values or files cannot be used, such as
    // month 13 or an archive that does not exist.
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("errore");
    const QString a = QStringLiteral("--archivio");
    const QString archivio = QStringLiteral("{archivio}");
    const QString uscita = QStringLiteral("{cartella}/uscita");
    const QString csv = QStringLiteral("--esporta-csv");
    QTest::newRow("opzione sconosciuta") << QStringList{a, archivio, "--stampa"} << 2
                                         << "zentovo: opzione sconosciuta: --stampa. Vedere zentovo --help.";
    QTest::newRow("valore mancante") << QStringList{a, archivio, "--copia"} << 2
                                     << "zentovo: manca il valore dell'opzione --copia. Vedere zentovo --help.";
    // The message does not follow the order typed: --verifica comes first in the arguments,
    // --copia first in the answer.
    QTest::newRow("due comandi") << QStringList{a, archivio, "--verifica", "--copia", uscita} << 2
                                 << "zentovo: un solo comando alla volta: --copia, --verifica. Vedere zentovo --help.";
    QTest::newRow("argomento senza comando")
        << QStringList{a, archivio, uscita} << 2
        << "zentovo: argomento inatteso: {cartella}/uscita. Vedere zentovo --help.";
    // "2004" is taken as the period, which leaves no file to write.
    QTest::newRow("file mancante") << QStringList{a, archivio, csv, "2004"} << 2
                                   << "zentovo: --esporta-csv vuole il periodo e poi un solo file da scrivere. "
                                      "Vedere zentovo --help.";
    QTest::newRow("mese impossibile")
        << QStringList{a, archivio, csv, "2004-13", uscita} << 1
        << "zentovo: periodo non valido: «2004-13»; si attende ANNO oppure ANNO-MESE, per esempio 2004 o 2004-03.";
    QTest::newRow("stampa senza mese") << QStringList{a, archivio, "--stampa-pdf", "2004", uscita} << 1
                                       << "zentovo: periodo non valido: «2004»; si attende ANNO-MESE, per esempio "
                                          "2004-03.";
    // The limits 1996 and 2008 are part of the expected text, so a change of the years handled
    // must be made here as well.
    QTest::newRow("anno non gestito") << QStringList{a, archivio, csv, "1990", uscita} << 1
                                      << "zentovo: l'anno 1990 non è tra gli anni gestiti (dal 1996 al 2008).";
    QTest::newRow("archivio mancante") << QStringList{a, "{cartella}/ALTRO.MDB", "--verifica"} << 1
                                       << "zentovo: l'archivio {cartella}/ALTRO.MDB non esiste.";
    // 26 is SQLite's own code for a file that is not a database (SQLITE_NOTADB).
    QTest::newRow("file che non è un archivio")
        << QStringList{a, "{estraneo}", "--verifica"} << 1
        << "zentovo: impossibile usare l'archivio {estraneo}: Il file non è un archivio di dati. (codice errore 26)";
    // This file is a sound SQLite database, so it gets past the error of the row above and must be
    // refused for what it contains.
    QTest::newRow("archivio di un altro programma")
        << QStringList{a, "{sqlite}", "--copia", uscita} << 1
        << "zentovo: impossibile usare l'archivio {sqlite}: Il file non è un archivio Zentovo. (codice errore 3343)";
    const QString motivo =
        QStringLiteral(": La cartella non esiste, non si hanno i permessi per scriverci oppure il disco è pieno.");
    // The three commands that write a file, each tried with three impossible destinations, make
    // nine rows. The destination is the last argument of all three, so it can simply be appended.
    for (const QStringList &comando :
         {QStringList{csv, "2004"}, QStringList{"--stampa-pdf", "2004-03"}, QStringList{"--copia"}}) {
        QTest::addRow("%s nell'archivio stesso", qPrintable(comando.first()))
            << (QStringList{a, archivio} + comando + QStringList{archivio}) << 1
            << "zentovo: il file da scrivere {archivio} è l'archivio stesso.";
        QTest::addRow("%s in una cartella", qPrintable(comando.first()))
            << (QStringList{a, archivio} + comando + QStringList{"{cartella}"}) << 1
            << "zentovo: il file da scrivere {cartella} è una cartella.";
        // The folder "manca" does not exist, and the command must not create it: the test compares
        // the folder's listing before and after.
        QTest::addRow("%s in una cartella che non c'è", qPrintable(comando.first()))
            << (QStringList{a, archivio} + comando + QStringList{"{cartella}/manca/uscita"}) << 1
            << "zentovo: impossibile scrivere il file {cartella}/manca/uscita" + motivo;
    }
}

// Every mistake is one Italian line on stderr and an exit code other than 0; the archive stays as
// it was and nothing is written.
void TestRigaDiComando::argomentiSbagliati()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, codice);
    QFETCH(QString, errore);
    ArchivioProva prova;
    riempi(prova.archivio());
    const QString estraneo = prova.cartella() + QStringLiteral("/note.txt");
    QFile note(estraneo);
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write(QByteArray(4096, 'x'));
    note.close();
    const QString sqlite = prova.cartella() + QStringLiteral("/altro.db");
    {
        // SQLite writes nothing to a new file until something is stored in it, so the table is
        // what gives this one a database header. The connection is closed before the folder is
        // listed, leaving no side files in the listing.
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(sqlite).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Applied to the arguments and to the expected message alike, since the real paths are known
    // only once the test runs.
    auto sostituisci = [&](QString testo) {
        return testo.replace("{archivio}", prova.percorso())
            .replace("{cartella}", prova.cartella())
            .replace("{estraneo}", estraneo)
            .replace("{sqlite}", sqlite);
    };
    for (QString &argomento : argomenti)
        argomento = sostituisci(argomento);
    // Both the bytes and the listing are taken after all the helper files are in place; taken
    // earlier, the test's own files would count as written by the program.
    const QByteArray prima = ContenutoFile(prova.percorso());
    const QStringList file = QDir(prova.cartella()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const EsitoProgramma esito = zentovo(argomenti);
    QCOMPARE(esito.codice, codice);
    // The whole of stderr is compared, so one extra line, even a warning from a library, fails the
    // test.
    QCOMPARE(esito.errori, sostituisci(errore) + u'\n');
    QVERIFY(esito.uscita.isEmpty());
    QCOMPARE(ContenutoFile(prova.percorso()), prima);
    QCOMPARE(QDir(prova.cartella()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), file);
}

void TestRigaDiComando::dopoUnArresto_data()
{
    QTest::addColumn<bool>("finestraAperta");
    QTest::newRow("programma chiuso") << false;
    QTest::newRow("programma aperto") << true;
}

// A writer killed in the middle of a change leaves its journal, and pages of the archive already
// changed. With the program closed, the command line first puts the archive back as it was, then
// works; with the program open it says so, and the files stay as they are.
void TestRigaDiComando::dopoUnArresto()
{
    QFETCH(bool, finestraAperta);
    QTemporaryDir cartella;
    const QString a = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
    const QString operazione = archivioDaInterrompere(a);
    interrompiUnaScrittura(a);
    // Built in both cases but acquired only in one. Holding it in this process plays the part of
    // the open window while the child runs, so it must live until the end of the test.
    IstanzaUnica finestra(cartella.path());
    if (finestraAperta)
        QCOMPARE(finestra.acquisisci(), IstanzaUnica::Esito::Acquisita);
    // Taken after the interruption: for the open program, "as it was" means the half-written
    // archive, not the one before the writer.
    const QByteArray prima = ContenutoFile(a);

    const EsitoProgramma esito = zentovo({"--archivio", a, "--verifica"});
    if (finestraAperta) {
        QCOMPARE(esito.codice, 1);
        QCOMPARE(esito.errori, QStringLiteral("zentovo: il programma è aperto sull'archivio %1, che ha una modifica "
                                              "interrotta: chiudere il programma e riprovare.\n")
                                   .arg(a));
        QCOMPARE(ContenutoFile(a), prima);
        // Undoing the change would mean writing the archive and removing the journal. With the
        // program open neither may happen, so both files are looked at, not just the message.
        QVERIFY(QFileInfo::exists(a + QStringLiteral("-journal")));
        return;
    }
    // Code 0 also says that the totals agree with the entries again, which "persa" alone in the
    // descriptions would not tell.
    QVERIFY2(esito.codice == 0, qPrintable(esito.errori));
    QVERIFY(!QFileInfo::exists(a + QStringLiteral("-journal")));
    ArchivioDati letta(a, ArchivioDati::Accesso::SolaLettura);
    QCOMPARE(*CercaRegistrazione(letta, 1)->operazione, operazione);
}

// A copy put back after a crash: the journal the crash left is played onto the archive it
// belongs to, which is kept among the copies, and never onto the copy put back.
void TestRigaDiComando::ripristino()
{
    QTemporaryDir cartella;
    const QString a = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
    const QString operazione = archivioDaInterrompere(a);
    const QString copia = cartella.filePath(QStringLiteral("copia di ieri.mdb"));
    // The copy comes before entry 5000 and before the interruption. This order gives three
    // distinguishable states: the copy without 5000, the archive with it, and the archive half
    // overwritten with "persa".
    QCOMPARE(zentovo({"--archivio", a, "--copia", copia}).codice, 0);
    const QByteArray copiaPrima = ContenutoFile(copia);
    {
        // The block closes the archive before the writer to be killed opens it.
        ArchivioDati archivio(a);
        InserisciRegistrazioneConTotali(archivio, Registrazione(5000, "01/07/2004", "dopo la copia", "1,00"));
    }
    interrompiUnaScrittura(a);

    const EsitoProgramma esito = zentovo({"--archivio", a, "--ripristina", copia});
    QVERIFY2(esito.codice == 0, qPrintable(esito.errori));
    QVERIFY(esito.uscita.contains(QStringLiteral("ripristinato dalla copia %1.").arg(copia)));
    QCOMPARE(ContenutoFile(copia), copiaPrima);
    // SQLite finds a journal by the archive's name alone. One left here would be played onto the
    // restored copy at the next opening and spoil it.
    QVERIFY(!QFileInfo::exists(a + QStringLiteral("-journal")));
    {
        ArchivioDati letta(a, ArchivioDati::Accesso::SolaLettura);
        QVERIFY(ArchivioIntegro(letta));
        // Entry 1 reads the same in the copy and in the archive before the crash; it is the
        // absence of 5000 that shows the copy has taken the archive's place.
        QVERIFY(!CercaRegistrazione(letta, 5000));
        QCOMPARE(*CercaRegistrazione(letta, 1)->operazione, operazione);
    }
    const QStringList conservati = CopieArchivio(a).copie();
    QCOMPARE(conservati.size(), 1);
    {
        ArchivioDati conservato(QDir(CopieArchivio(a).cartella()).filePath(conservati.first()),
                                ArchivioDati::Accesso::SolaLettura);
        // Entry 5000 shows that the file kept is the archive that was replaced, and entry 1 with
        // its old text shows that the journal was played onto it before it was put away.
        QCOMPARE(*CercaRegistrazione(conservato, 5000)->operazione, QStringLiteral("dopo la copia"));
        QCOMPARE(*CercaRegistrazione(conservato, 1)->operazione, operazione);
    }
    QCOMPARE(zentovo({"--archivio", a, "--verifica"}).codice, 0);
}

// With the folder of copies full, the oldest is the one going back a month needs: keeping the
// archive before the restore never prunes it, and pruning afterwards spares both.
void TestRigaDiComando::ripristinoDellaCopiaPiuVecchia()
{
    QTemporaryDir cartella;
    const QString a = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
    {
        ArchivioDati archivio(a);
        InserisciRegistrazioneConTotali(archivio, Registrazione(1, "01/03/2004", "nella copia", "1,00"));
    }
    const QDir copie(CopieArchivio(a).cartella());
    QVERIFY(QDir().mkpath(copie.path()));
    // The date in the name makes this the oldest of the copies, whatever the time the file is
    // really written.
    const QString piuVecchia = copie.filePath(QStringLiteral("ZENTOVO-2003-01-01-1200.MDB"));
    QCOMPARE(zentovo({"--archivio", a, "--copia", piuVecchia}).codice, 0);
    const QByteArray copiaPrima = ContenutoFile(piuVecchia);
    // Starting from 2, the loop adds tenute - 1 files to the one of day 01, so the folder is
    // exactly full and one more copy forces a removal. These files are empty: only their names and
    // number matter, while the oldest is a real archive.
    for (int giorno = 2; giorno <= CopieArchivio::tenute; ++giorno) {
        QFile altra(copie.filePath(QStringLiteral("ZENTOVO-2003-01-%1-1200.MDB").arg(giorno, 2, 10, QLatin1Char('0'))));
        QVERIFY(altra.open(QIODevice::WriteOnly));
    }
    {
        // Entry 2 is in the archive but not in the copy, so it tells the two apart after the
        // restore.
        ArchivioDati archivio(a);
        InserisciRegistrazioneConTotali(archivio, Registrazione(2, "02/03/2004", "dopo la copia", "1,00"));
    }

    const EsitoProgramma esito = zentovo({"--archivio", a, "--ripristina", piuVecchia});
    QVERIFY2(esito.codice == 0, qPrintable(esito.errori));
    QCOMPARE(ContenutoFile(piuVecchia), copiaPrima);
    {
        ArchivioDati letta(a, ArchivioDati::Accesso::SolaLettura);
        QVERIFY(CercaRegistrazione(letta, 1));
        QVERIFY(!CercaRegistrazione(letta, 2));
    }
    const QStringList dopo = CopieArchivio(a).copie();
    // Keeping the replaced archive brings the folder to tenute + 1 files, so one had to go. The
    // restored copy is still the first of the list, which means that another was removed in its
    // place.
    QCOMPARE(dopo.size(), CopieArchivio::tenute);
    QCOMPARE(dopo.first(), QFileInfo(piuVecchia).fileName());
    // The archive kept is the newest, with the entry written after the copy.
    ArchivioDati conservato(copie.filePath(dopo.last()), ArchivioDati::Accesso::SolaLettura);
    QVERIFY(CercaRegistrazione(conservato, 2));
}

void TestRigaDiComando::ripristinoRifiutato_data()
{
    // A key word the test branches on to prepare the files, not a text shown to anyone.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("errore");
    QTest::newRow("programma aperto") << "aperto"
                                      << "il programma è aperto sull'archivio {archivio}: chiuderlo e riprovare.";
    QTest::newRow("copia mancante") << "mancante"
                                    << "la copia {copia} non esiste.";
    // Unlike the next row, this copy still opens as an archive, so only the check of its contents
    // can turn it down.
    QTest::newRow("copia danneggiata") << "danneggiata"
                                       << "la copia {copia} è danneggiata: non ha superato la verifica. L'archivio "
                                          "non è stato toccato.";
    QTest::newRow("file che non è un archivio")
        << "estraneo"
        << "impossibile usare la copia {copia}: Il file non è un archivio di dati. (codice errore 26) L'archivio non "
           "è stato toccato.";
}

// One line, and the archive and its folder exactly as they were.
void TestRigaDiComando::ripristinoRifiutato()
{
    QFETCH(QString, caso);
    QFETCH(QString, errore);
    ArchivioProva prova;
    riempi(prova.archivio());
    const QString a = prova.percorso();
    const QString copia = prova.cartella() + QStringLiteral("/copia.mdb");
    if (caso == QStringLiteral("estraneo")) {
        QFile file(copia);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    } else if (caso != QStringLiteral("mancante")) {
        // Also done for "aperto", so that there the copy is good and the lock is the only reason
        // left to refuse.
        QCOMPARE(zentovo({"--archivio", a, "--copia", copia}).codice, 0);
    }
    if (caso == QStringLiteral("danneggiata")) {
        QFile file(copia);
        // ReadWrite keeps the contents, whereas WriteOnly alone would empty the file. Only the
        // last 4096 bytes are overwritten: the header at the start stays readable and the damage
        // has to be found by the check.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(file.size() - 4096));
        file.write(QByteArray(4096, '\xff'));
    }
    IstanzaUnica finestra(prova.cartella());
    if (caso == QStringLiteral("aperto"))
        QCOMPARE(finestra.acquisisci(), IstanzaUnica::Esito::Acquisita);
    const QByteArray prima = ContenutoFile(a);
    const QStringList file = QDir(prova.cartella()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const EsitoProgramma esito = zentovo({"--archivio", a, "--ripristina", copia});
    QCOMPARE(esito.codice, 1);
    QCOMPARE(esito.errori,
             QStringLiteral("zentovo: %1\n").arg(QString(errore).replace("{archivio}", a).replace("{copia}", copia)));
    QCOMPARE(ContenutoFile(a), prima);
    // A refused restore must leave no trace in the folder: neither a temporary file nor an archive
    // put aside before the refusal.
    QCOMPARE(QDir(prova.cartella()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), file);
}

// While the program's window holds the archive and its lock, the command line reads it: the CSV of
// a month and of a year, read back by another reader; a copy; the check. Not a byte of the archive
// changes.
void TestRigaDiComando::comandiConLaFinestraAperta()
{
    ArchivioProva prova;
    riempi(prova.archivio());
    IstanzaUnica finestraAperta(prova.cartella());
    // The archive is open in this process and the lock is held here, so the child meets the same
    // conditions as beside a running window.
    QCOMPARE(finestraAperta.acquisisci(), IstanzaUnica::Esito::Acquisita);
    const QByteArray prima = ContenutoFile(prova.percorso());
    const QString a = prova.percorso();
    const QDir cartella(prova.cartella());

    // The period as the user types it, then the bounds for the Python reader, the second being the
    // first day left out.
    for (const auto &[periodo, dal, al] :
         {std::tuple{"2004-03", "2004-03-01", "2004-04-01"}, std::tuple{"2004", "2004-01-01", "2005-01-01"}}) {
        const QString csv = cartella.filePath(QStringLiteral("zentovo-%1.csv").arg(periodo));
        const EsitoProgramma esito = zentovo({"--archivio", a, "--esporta-csv", periodo, csv});
        QCOMPARE(esito.codice, 0);
        QVERIFY2(esito.errori.isEmpty(), qPrintable(esito.errori));
        confrontaConPython(csv, a, dal, al);
    }

    const QString copia = cartella.filePath(QStringLiteral("copia.mdb"));
    QCOMPARE(zentovo({"--archivio", a, "--copia", copia}).codice, 0);
    {
        ArchivioDati letta(copia, ArchivioDati::Accesso::SolaLettura);
        QVERIFY(MesiFuoriPasso(letta).isEmpty());
        // riempi numbers from 1 and the list counts from 0, so entry 5 is element 4: the text in
        // several alphabets with an emoji, the likeliest to be garbled on the way.
        QCOMPARE(CercaRegistrazione(letta, 5)->operazione, descrizioniOstili.at(4));
        QCOMPARE(UltimoNumeroProgressivo(letta), UltimoNumeroProgressivo(prova.archivio()));
    }

    const EsitoProgramma verifica = zentovo({"--archivio", a, "--verifica"});
    QCOMPARE(verifica.codice, 0);
    // The full output is compared, so this also fixes the order of the lines and the final
    // newline.
    QCOMPARE(verifica.uscita, QStringLiteral("Archivio: %1\nControllo di integrità (quick_check): superato\n"
                                             "Totali dei mesi: in ordine\n")
                                  .arg(a));
    // Compared once at the end, covering the two exports, the copy and the check together.
    QCOMPARE(ContenutoFile(prova.percorso()), prima);
}

// Totals out of step are a fault the check reports, without putting them right.
// On a share whose files cannot be locked, a command that writes the archive is refused, naming
// that reason, not a folder missing or a disk full; the archive stays as it was.
void TestRigaDiComando::cartellaSenzaBlocchi()
{
    QTemporaryDir cartella;
    const QString a = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
    RiempiArchivio(a, 3);
    const QString copia = cartella.filePath(QStringLiteral("copia.mdb"));
    // Made before the variable below is set, so the copy command runs with ordinary locks and only
    // the restore is affected.
    QCOMPARE(zentovo({"--archivio", a, "--copia", copia}).codice, 0);
    const QByteArray prima = ContenutoFile(a);
    // The dynamic loader reads LD_PRELOAD when a program starts. Setting it here leaves this
    // process as it is and reaches the child, which inherits the environment.
    qputenv("LD_PRELOAD", ZENTOVO_SENZA_BLOCCHI);
    const EsitoProgramma esito = zentovo({"--archivio", a, "--ripristina", copia});
    // Cleared before the comparisons: a failed QCOMPARE leaves the function at once, and the
    // variable would then reach the programs started by later tests.
    qunsetenv("LD_PRELOAD");
    QCOMPARE(esito.codice, 1);
    QCOMPARE(esito.errori,
             QStringLiteral("zentovo: impossibile usare la cartella %1: La cartella non permette di bloccare i file, "
                            "come il programma fa per essere sicuro di essere aperto una volta sola sull'archivio "
                            "(una cartella di rete senza blocchi).\n")
                 .arg(cartella.path()));
    QCOMPARE(ContenutoFile(a), prima);
}

void TestRigaDiComando::verificaDiTotaliFuoriPasso()
{
    ArchivioProva prova;
    riempi(prova.archivio());
    // Two different faults. March is stored as 1 and 0, while its takings alone come to 10422.4068
    // (six times 1234.5678 plus thirty times 100.50); April loses its row although it has an entry
    // on the 30th. A wrong total and a missing one must both be counted, hence 2 months.
    SalvaTotaliMese(prova.archivio(), {2004, 3, Importo::daUnita(1), Importo()});
    Istruzione(prova.archivio(), "DELETE FROM \"Totali di Cassa\" WHERE \"Anno\" = 2004 AND \"mese\" = 4").esegui();
    const QByteArray prima = ContenutoFile(prova.percorso());
    const EsitoProgramma esito = zentovo({"--archivio", prova.percorso(), "--verifica"});
    QCOMPARE(esito.codice, 1);
    QVERIFY2(esito.uscita.contains("Totali dei mesi: fuori passo in 2 mesi: 03/2004, 04/2004"),
             qPrintable(esito.uscita));
    // The same bytes as before show that the two months were reported and not corrected.
    QCOMPARE(ContenutoFile(prova.percorso()), prima);
}

// The command line gives what the window gives: the month's CSV of the grid's menu byte for byte,
// and the PDF of the print with the same pages and texts as the print to a PDF file and as the
// preview, printed from the preview.
void TestRigaDiComando::comeDallaFinestra()
{
    ArchivioProva prova;
    riempi(prova.archivio());
    const QDir cartella(prova.cartella());
    // Passed to the window for its messages, for the choice of printer and for the choice of file,
    // so that no real dialog waits for a user. The answers it gives are set before each action.
    MessaggiFinti messaggi;
    frmZentovo finestra(prova.archivio(), messaggi);
    finestra.impostaSceltaStampante(messaggi);
    finestra.menuGriglia().impostaSceltaFile(messaggi);
    // Any day of March 2004 would do: it puts the window on the month that the menu and the print
    // then work on.
    finestra.avvia(QDate(2004, 3, 15));
    finestra.show();
    auto *griglia = finestra.controlli().mese.grdGesca;

    messaggi.fileScelto = cartella.filePath(QStringLiteral("finestra.csv"));
    menuContestuale(griglia, QStringLiteral("Esporta il mese in CSV…"));
    // The name proposed to the user carries the month on show, which confirms that the window is
    // on March before the contents are compared.
    QVERIFY(messaggi.fileProposti.constLast().endsWith(QStringLiteral("/Zentovo-2004-03.csv")));
    const QString csv = cartella.filePath(QStringLiteral("riga.csv"));
    QCOMPARE(zentovo({"--archivio", prova.percorso(), "--esporta-csv", "2004-03", csv}).codice, 0);
    QCOMPARE(ContenutoFile(messaggi.fileScelto), ContenutoFile(csv));

    messaggi.fileScelto = cartella.filePath(QStringLiteral("anno.csv"));
    menuContestuale(griglia, QStringLiteral("Esporta l'anno in CSV…"));
    // The year from the window is judged against the archive itself; the command line's year is
    // judged the same way in comandiConLaFinestraAperta.
    confrontaConPython(messaggi.fileScelto, prova.percorso(), "2004-01-01", "2005-01-01");

    messaggi.filePdf = cartella.filePath(QStringLiteral("stampa.pdf"));
    finestra.cmdStampa_Click();
    const QString pdf = cartella.filePath(QStringLiteral("riga.pdf"));
    QCOMPARE(zentovo({"--archivio", prova.percorso(), "--stampa-pdf", "2004-03", pdf}).codice, 0);

    const QString dallAnteprima = cartella.filePath(QStringLiteral("anteprima.pdf"));
    int pagineAnteprima = 0;
    menuContestuale(griglia, QStringLiteral("Anteprima di stampa…"), [&] {
        auto *dialogo = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialogo);
        auto *anteprima = dialogo->findChild<QPrintPreviewWidget *>();
        pagineAnteprima = anteprima->pageCount();
        // The preview's printer is turned to a PDF file before print() is called; otherwise the
        // pages would go wherever the printer was set to.
        dialogo->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialogo->printer()->setOutputFileName(dallAnteprima);
        anteprima->print();
        // Closes the dialog once the page count and the file have been taken. Until then the
        // sendEvent inside menuContestuale cannot return.
        dialogo->reject();
    });
    QVERIFY(messaggi.mostrati.isEmpty());

    const Pdf stampato = leggiPdf(messaggi.filePdf);
    // March has 42 entries, enough to pass onto a second page. A single page would leave page
    // breaks untested in the comparisons that follow.
    QCOMPARE(stampato.pagine, 2);
    QVERIFY(stampato.testo.contains(QStringLiteral("ZENTOVO DEL MESE DI MARZO 2004")));
    QCOMPARE(pagineAnteprima, stampato.pagine);
    // Pages and text are compared rather than bytes, because a PDF also records things like its
    // time of creation, which differ from one print to the next.
    for (const QString &file : {pdf, dallAnteprima}) {
        const Pdf altro = leggiPdf(file);
        QCOMPARE(altro.pagine, stampato.pagine);
        QCOMPARE(altro.testo, stampato.testo);
    }
    // Each file took its name whole: nothing was left under a temporary one.
    QCOMPARE(QDir(cartella.path()).entryList({QStringLiteral("zentovo-*")}, QDir::Files | QDir::Hidden), QStringList());
}

void TestRigaDiComando::senzaDisplay_data()
{
    QTest::addColumn<QStringList>("argomenti"); // {archivio}, {cartella}
    QTest::newRow("aiuto") << QStringList{"--help"};
    QTest::newRow("verifica") << QStringList{"--archivio", "{archivio}", "--verifica"};
    QTest::newRow("esportazione") << QStringList{"--archivio", "{archivio}", "--esporta-csv", "2004",
                                                 "{cartella}/a.csv"};
    QTest::newRow("copia") << QStringList{"--archivio", "{archivio}", "--copia", "{cartella}/copia.MDB"};
    QTest::newRow("stampa") << QStringList{"--archivio", "{archivio}", "--stampa-pdf", "2004-03", "{cartella}/m.pdf"};
}

// On a server with no display, and a window system asked for that is not there, every command
// still runs: none needs one.
void TestRigaDiComando::senzaDisplay()
{
    QFETCH(QStringList, argomenti);
    ArchivioProva prova;
    riempi(prova.archivio());
    for (QString &argomento : argomenti)
        argomento.replace("{archivio}", prova.percorso()).replace("{cartella}", prova.cartella());
    const QByteArray piattaforma = qgetenv("QT_QPA_PLATFORM");
    // The xcb platform needs an X server, and DISPLAY is removed as well, so a command that tried
    // to connect to one would fail to start. This process has already loaded its own platform and
    // is not touched.
    qputenv("QT_QPA_PLATFORM", "xcb");
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    const EsitoProgramma esito = zentovo(argomenti);
    // Put back before the check, since a failed QVERIFY2 returns at once and the next rows would
    // inherit the altered environment. DISPLAY is set again only if it had a value.
    qputenv("QT_QPA_PLATFORM", piattaforma);
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    QVERIFY2(esito.codice == 0, qPrintable(esito.errori));
}

// QTEST_MAIN creates the application object that the window, its menu and the preview need in
// comeDallaFinestra. The .moc file is included because the Q_OBJECT class is declared in this
// source and not in a header.
QTEST_MAIN(TestRigaDiComando)
#include "tst_riga_di_comando.moc"
