// The program's Jet reader on real files made by Microsoft Access, compared with what mdbtools'
// own mdb-export reads from them, and on files of the tests' writer where Access's own are silent;
// what libmdb says on standard error kept from the user, and nothing else.

#include "support/ScrittoreJet.h"

#include "store/AvvisiLibmdb.h"
#include "store/FileJet.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The folder is fixed when the tests are built. Nothing here checks that the file exists; init()
// skips the tests that need the folder when it is missing.
QString fileReale(const QString &nome)
{
    return QDir(QStringLiteral(ZENTOVO_JET_REALI)).filePath(nome);
}

// The rows of a CSV as mdb-export writes it: "," between fields, texts in double quotes (a
// quote doubled inside), line breaks inside quotes kept.
QList<QStringList> righeCsv(const QByteArray &csv)
{
    // A row is added only when its line break is met, so the parser relies on mdb-export closing
    // the last row too.
    QList<QStringList> righe;
    QStringList riga;
    QString campo;
    bool traVirgolette = false;
    // The bytes are decoded all at once, before the scan, so that a letter of several UTF-8 bytes
    // is a whole character by the time it is looked at.
    const QString testo = QString::fromUtf8(csv);
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (traVirgolette) {
            // The look ahead comes before the test for a closing quote, or a doubled quote would
            // end the field. "a""b" gives a"b: the inner pair adds one quote and the index moves
            // past both.
            if (c == u'"' && i + 1 < testo.size() && testo.at(i + 1) == u'"')
                campo += testo.at(++i);
            else if (c == u'"')
                traVirgolette = false;
            else
                campo += c;
        } else if (c == u'"') {
            traVirgolette = true;
        } else if (c == u',') {
            // The field is handed over and left empty for the next one in a single step. Two
            // commas in a row so give an empty field, and the later ones keep their column number.
            riga << std::exchange(campo, {});
        } else if (c == u'\n') {
            // Reached only outside quotes, so a break inside an address or a memo does not split
            // the row.
            riga << std::exchange(campo, {});
            righe << std::exchange(riga, {});
        } else {
            campo += c;
        }
    }
    return righe;
}

// -H leaves out the header row, so the first row read is data. -T writes dates as year-month-day,
// the form that Qt::ISODate gives and reads. The exit code is not looked at: a failed run shows as
// missing rows, which callers meet as a wrong count.
QList<QStringList> esporta(const QString &file, const QString &tabella)
{
    QProcess mdb;
    mdb.start(QStringLiteral("mdb-export"),
              {QStringLiteral("-H"), QStringLiteral("-T"), QStringLiteral("%Y-%m-%d"), file, tabella});
    mdb.waitForFinished();
    return righeCsv(mdb.readAllStandardOutput());
}

// "12.7500" as the integer of ten-thousandths, by its digits.
qint64 decimillesimi(const QString &testo)
{
    const QStringList parti = testo.split(u'.');
    // The sign is taken from the text because the whole part alone can lose it: "-0.5" has a whole
    // part of 0, and must still give -5000.
    const bool negativo = testo.startsWith(u'-');
    const qint64 interi = parti.at(0).toLongLong();
    // The decimals are filled with zeros on the right up to four digits: "12.75" gives 7500.
    // Without a dot, value(1) is an empty text and gives 0; digits past the fourth are cut, not
    // rounded.
    const qint64 frazione = parti.value(1).leftJustified(4, u'0').left(4).toLongLong();
    // The whole part already carries its sign, so the decimals must go the same way: "-12.3456" is
    // -120000 - 3456 = -123456.
    return interi * 10000 + (negativo ? -frazione : frazione);
}

} // namespace

// The mdb-export comparisons pair rows by position, so they also check that the reader gives rows
// in the order of the file. What the reader must refuse is checked through the text of ErroreJet,
// which reaches the user.
class TestFileJet : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // These read files of the tests' own writer.
        static const QList<QByteArray> senzaFileReali{"dateConOra", "fileProtetti", "avvisiDiLibmdb"};
        // The names must match the functions letter for letter. A new test that needs only the
        // writer has to be added here, or it is skipped wherever the Access files or mdb-export
        // are missing.
        if (senzaFileReali.contains(QTest::currentTestFunction()))
            return;
        if (!QDir(QStringLiteral(ZENTOVO_JET_REALI)).exists())
            QSKIP("Mancano i file di Access di prova (" ZENTOVO_JET_REALI ")");
        if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())
            QSKIP("Manca mdb-export (pacchetto mdbtools)");
    }

    // Jet counts days from 30/12/1899; before it the whole days count backwards and the time of
    // day forwards. The day is kept, the time of day dropped and told.
    void dateConOra_data()
    {
        QTest::addColumn<double>("giorni");
        QTest::addColumn<QDate>("giorno");
        QTest::addColumn<bool>("conOra");
        QTest::newRow("giorno zero") << 0.0 << QDate(1899, 12, 30) << false;
        // The whole part of -0.5 is zero, so the day stays 30/12, and the half is added forwards
        // as twelve hours.
        QTest::newRow("giorno zero alle 12") << -0.5 << QDate(1899, 12, 30) << true;
        // Whole part -1 is 29/12, and the quarter runs forwards to six in the morning. Rounding
        // down to -2 would give 28/12, the mistake this row is there to catch.
        QTest::newRow("giorno prima alle 6") << -1.25 << QDate(1899, 12, 29) << true;
        QTest::newRow("giorno dopo alle 18") << 1.75 << QDate(1899, 12, 31) << true;
        QTest::newRow("1850") << -18095.0 << QDate(1850, 6, 15) << false;
        QTest::newRow("2005 a mezzogiorno") << 38353.5 << QDate(2005, 1, 1) << true;
        QTest::newRow("ultimo giorno") << 2958465.0 << QDate(9999, 12, 31) << false;
    }
    void dateConOra()
    {
        QFETCH(double, giorni);
        QFETCH(QDate, giorno);
        QFETCH(bool, conOra);
        QTemporaryDir cartella;
        const QString percorso = cartella.filePath(QStringLiteral("date.mdb"));
        // The row function ignores the row number and stores the raw day count, so the expected
        // day does not depend on the writer's own date conversion.
        ScriviFileJet4(percorso, {{QStringLiteral("Date"),
                                   {{QStringLiteral("Quando"), TipoJet::DataOra}},
                                   1,
                                   [giorni](qint64, std::vector<ValoreJet> &v) { v = {giorni}; }}});
        FileJet file(percorso);
        TabellaLettaJet date(file, QStringLiteral("Date"), {{"Quando", GenereCampoJet::Data}});
        QVERIFY(date.prossima());
        // Set to the opposite of what is expected, so that a call that leaves the flag untouched
        // fails the comparison below.
        bool ora = !conOra;
        QCOMPARE(date.data(0, &ora), giorno);
        QCOMPARE(ora, conOra);
    }

    void formati_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<FormatoJet>("formato");
        QTest::newRow("Access 97") << "nwind.mdb" << FormatoJet::Jet3;
        QTest::newRow("Access 2000") << "DateTestDatabase.mdb" << FormatoJet::Jet4;
        QTest::newRow("Access 2007") << "ASampleDatabase.accdb" << FormatoJet::Ace;
        // A file that is there and can be read but is no database, so the answer comes from its
        // content and not from a failed opening.
        QTest::newRow("non di Access") << "README.md" << FormatoJet::Nessuno;
    }
    void formati()
    {
        QFETCH(QString, nome);
        QFETCH(FormatoJet, formato);
        // Telling the format does not throw for these files, not even for the two that the FileJet
        // constructor refuses in fileRifiutati.
        QCOMPARE(FormatoFileJet(fileReale(nome)), formato);
    }

    void fileRifiutati_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("ACE") << "ASampleDatabase.accdb"
                             << "Access 2007 o successivo";
        QTest::newRow("non di Access") << "README.md"
                                       << "non è un archivio di Microsoft Access";
    }
    void fileRifiutati()
    {
        QFETCH(QString, nome);
        QFETCH(QString, motivo);
        try {
            FileJet file(fileReale(nome));
            QFAIL("il file è stato aperto");
        } catch (const ErroreJet &errore) {
            // Only a part of the message is looked for, so the words around it may change; the
            // file's name must be in it as well.
            QVERIFY2(errore.testo().contains(motivo), qPrintable(errore.testo()));
            QVERIFY(errore.testo().contains(nome));
        }
    }

    // Access 97: currency to four decimals, dates, accented texts and nulls over many pages.
    void ordiniAccess97()
    {
        FileJet file(fileReale(QStringLiteral("nwind.mdb")));
        QCOMPARE(file.formato(), FormatoJet::Jet3);
        // Values are asked for by position in this list, not in the table. The numbers used on the
        // exported rows below (0, 7, 3, 9, 11) are instead the positions among all the columns of
        // the table.
        TabellaLettaJet ordini(file, QStringLiteral("Orders"),
                               {{"OrderID", GenereCampoJet::Lungo},
                                {"Freight", GenereCampoJet::Valuta},
                                {"OrderDate", GenereCampoJet::Data},
                                {"ShipAddress", GenereCampoJet::Testo},
                                {"ShipRegion", GenereCampoJet::Testo}});
        const QList<QStringList> attese = esporta(file.percorso(), QStringLiteral("Orders"));
        // The count is checked before the loop, so an export that failed or stopped early cannot
        // pass as a short table.
        QCOMPARE(attese.size(), 830);
        QCOMPARE(ordini.righeDichiarate(), 830);
        qint64 totale = 0;
        qint64 totaleAtteso = 0;
        int nulli = 0;
        for (const QStringList &attesa : attese) {
            QVERIFY(ordini.prossima());
            QCOMPARE(ordini.intero(0), attesa.at(0).toLongLong());
            // Currency comes as a whole number of ten-thousandths, so it is compared exactly, with
            // no floating point: "12.7500" must be read as 127500.
            QCOMPARE(ordini.intero(1), decimillesimi(attesa.at(7)));
            QCOMPARE(ordini.data(2).toString(Qt::ISODate), attesa.at(3));
            QCOMPARE(ordini.testo(3), attesa.at(9));
            QCOMPARE(ordini.testo(4), attesa.at(11));
            // The export writes a null as an empty field, so the text comparison cannot tell the
            // two apart. Counting shows that the reader reports nulls as such.
            nulli += ordini.nullo(4);
            totale += ordini.intero(1);
            totaleAtteso += decimillesimi(attesa.at(7));
        }
        // The reader must end exactly where the export does, with no row left over.
        QVERIFY(!ordini.prossima());
        QCOMPARE(totale, totaleAtteso);
        QCOMPARE(totale, Q_INT64_C(649426900)); // 64.942,69 in all
        QVERIFY(nulli > 0);
        QVERIFY(file.haTabella(QStringLiteral("Umsätze")));
    }

    // Access 2000: dates at the edges of what Jet keeps. mdb-export itself misreads the years
    // before 1900 and after 2100, so those are compared with the day counts stored in the file
    // (-728 days is 1/1/1898, -463126 is 1/1/632, 2958101 is 1/1/9999).
    void dateAccess2000()
    {
        FileJet file(fileReale(QStringLiteral("DateTestDatabase.mdb")));
        QCOMPARE(file.formato(), FormatoJet::Jet4);
        TabellaLettaJet date(file, QStringLiteral("DateTest"),
                             {{"IDCol", GenereCampoJet::Lungo},
                              {"DateTimeCol", GenereCampoJet::Data},
                              {"LongTextCol", GenereCampoJet::Testo},
                              {"ShortTextCol", GenereCampoJet::Testo}});
        const QList<QStringList> esportate = esporta(file.percorso(), QStringLiteral("DateTest"));
        // The key is the value of IDCol, not the row's position.
        const QMap<qint64, QDate> aiMargini{{2, QDate(9999, 1, 1)}, {3, QDate(1898, 1, 1)}, {4, QDate(632, 1, 1)}};
        int righe = 0;
        while (date.prossima()) {
            const QStringList &attesa = esportate.at(righe++);
            QCOMPARE(date.intero(0), attesa.at(0).toLongLong());
            // Starts as true so that data() has to clear it: the dates of this table have no time
            // of day.
            bool conOra = true;
            const QDate giorno = date.data(1, &conOra);
            // The second argument of value() is what comes back for a row not in the map, so the
            // other rows are compared with the export.
            QCOMPARE(giorno, aiMargini.value(date.intero(0), QDate::fromString(attesa.at(1), Qt::ISODate)));
            QVERIFY(!conOra);
            // Memo and Text(255), line breaks included.
            QCOMPARE(date.testo(2), attesa.at(4));
            QCOMPARE(date.testo(3), attesa.at(5));
        }
        // Without this count, a reader that stopped at once would pass, since the loop body would
        // never run.
        QCOMPARE(righe, 6);
    }

    // A database password or encoded pages, marked in the hidden part of the first page: a
    // flipped byte there flips the same byte of what it hides.
    void fileProtetti_data()
    {
        QTest::addColumn<int>("posizione");
        QTest::newRow("password") << 0x42 + 3;
        QTest::newRow("pagine cifrate") << 0x3e;
    }
    void fileProtetti()
    {
        QFETCH(int, posizione);
        QTemporaryDir cartella;
        const QString percorso = cartella.filePath(QStringLiteral("protetto.mdb"));
        // With no rows, the row function is never called and may be left empty.
        ScriviFileJet4(percorso, {{QStringLiteral("Vuota"), {{QStringLiteral("N"), TipoJet::Lungo}}, 0, {}}});
        {
            // The file must open before it is touched, so that the refusal below can come only
            // from the changed byte. The braces close it again before it is written to.
            const FileJet comeScritto(percorso);
        }
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(posizione);
        const char byte = file.read(1).at(0);
        // Reading moved the position one byte on, so it has to be set back or the next byte would
        // be overwritten.
        file.seek(posizione);
        // An exclusive or with a value other than zero changes the byte whatever it was, so the
        // test does not depend on what the writer put there.
        file.write(QByteArray(1, char(byte ^ 0x41)));
        file.close();
        // The file is still known as Jet 4, so the refusal that follows is about the protection
        // and not about the format.
        QCOMPARE(FormatoFileJet(percorso), FormatoJet::Jet4);
        try {
            FileJet protetto(percorso);
            QFAIL("il file è stato aperto");
        } catch (const ErroreJet &errore) {
            // The whole message is compared: it gives the file's name without its folder and tells
            // the user what to do.
            QCOMPARE(errore.testo(), QStringLiteral("Il file protetto.mdb è protetto da una password o cifrato: "
                                                    "togliere la protezione con Access e riprovare."));
        }
    }

    // The kind travels as an int and is turned back into a GenereCampoJet in campiRifiutati(). The
    // messages name both the type found and the type asked for.
    void campiRifiutati_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("genere");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("tabella mancante")
            << "Ordini"
            << "OrderID" << int(GenereCampoJet::Lungo) << "Nel file manca la tabella 'Ordini'.";
        QTest::newRow("campo mancante") << "Orders"
                                        << "Nolo" << int(GenereCampoJet::Valuta)
                                        << "Nella tabella 'Orders' manca il campo 'Nolo'.";
        QTest::newRow("altro tipo") << "Orders"
                                    << "Freight" << int(GenereCampoJet::Data)
                                    << "Nella tabella 'Orders' il campo 'Freight' è di tipo Valuta, non Data/ora.";
        QTest::newRow("testo per numero") << "Orders"
                                          << "CustomerID" << int(GenereCampoJet::Lungo)
                                          << "Nella tabella 'Orders' il campo 'CustomerID' è di tipo Testo, non "
                                             "Intero lungo.";
    }
    // libmdb's lines on standard error are dropped, and only those: the program's own, another
    // thread's while libmdb is at work, and what is written on the descriptor itself (a
    // sanitizer's report, a crash message) reach it, in their order.
    void avvisiDiLibmdb()
    {
        QTemporaryDir cartella;
        const QByteArray percorso = QFile::encodeName(cartella.filePath(QStringLiteral("errori")));
        // What is already waiting in the buffer goes out to the real standard error first, or it
        // would end up in the file and spoil the comparison.
        std::fflush(stderr);
        // A copy of the real descriptor, needed to put standard error back at the end.
        const int salvato = ::dup(STDERR_FILENO);
        const int file = ::open(percorso.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(salvato >= 0 && file >= 0);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
        const char diretto[] = "scritto sul descrittore\n";
        // Declared out here so that it is checked only after standard error is back: a failed
        // check returns at once, and would leave the later messages of the tests in the file.
        ssize_t scritti = 0;
        {
            // The silence lasts as long as this object, so the braces set where it begins and
            // ends.
            const SilenzioLibmdb silenzio;
            // Plays the part of libmdb: a line printed through stderr by the thread that holds the
            // silence, the only one expected to vanish.
            std::fprintf(stderr, "avviso di libmdb\n");
            // Joining at once makes the order certain: this line is in the file before the direct
            // write that follows.
            std::thread([] { std::fprintf(stderr, "riga di un altro filo\n"); }).join();
            // This goes past stdio straight to the descriptor, so a silence made by pointing the
            // descriptor elsewhere would lose it and fail here. The closing zero of the text is
            // left out.
            scritti = ::write(STDERR_FILENO, diretto, sizeof diretto - 1);
        }
        std::fprintf(stderr, "riga del programma\n");
        // Flushed while the descriptor still leads to the file, or a buffered line could go to the
        // real standard error.
        std::fflush(stderr);
        ::dup2(salvato, STDERR_FILENO);
        ::close(salvato);
        QCOMPARE(scritti, ssize_t(sizeof diretto - 1));
        QFile letto(QFile::decodeName(percorso));
        QVERIFY(letto.open(QIODevice::ReadOnly));
        QCOMPARE(letto.readAll(), QByteArray("riga di un altro filo\nscritto sul descrittore\nriga del programma\n"));
    }

    void campiRifiutati()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, campo);
        QFETCH(int, genere);
        QFETCH(QString, messaggio);
        FileJet file(fileReale(QStringLiteral("nwind.mdb")));
        // Keeps the UTF-8 bytes alive while the reader is built, since the list below holds only a
        // pointer to them.
        const QByteArray nome = campo.toUtf8();
        try {
            TabellaLettaJet lettura(file, tabella, {{nome.constData(), GenereCampoJet(genere)}});
            QFAIL("la tabella è stata aperta");
        } catch (const ErroreJet &errore) {
            QCOMPARE(errore.testo(), messaggio);
        }
    }
};

QTEST_GUILESS_MAIN(TestFileJet)
#include "tst_file_jet.moc"
