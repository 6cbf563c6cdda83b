/*
 * Tests the search over the entries from the folding of text up to the search that runs on its own
 * thread. Most tests fill a trial archive with registro, prepare its connection with
 * PreparaRicerca, and let PercorriRicerca hand the matching entries to a callback. The same
 * results are then followed into the grid model and the CSV export. The last tests drive
 * RicercaRegistrazioni, which is given the archive's path rather than a connection and reports
 * through signals, so they have to let the event loop run before checking anything.
 */
#include "support/ArchivioProva.h"

#include "cassa/EsportazioneCsv.h"
#include "cassa/ModelloRicerca.h"
#include "cassa/RicercaRegistrazioni.h"
#include "core/Numeri.h"
#include "core/PiegaturaTesto.h"
#include "store/ErroreArchivio.h"
#include "store/Registrazioni.h"
#include "store/RicercaArchivio.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include <sqlite3.h>

using Numeri = QList<qint32>;
// Lets the criteria travel in a QVariant, which the columns of a Qt Test table need. It must stand
// at global scope, outside the unnamed namespace, and before the first use.
Q_DECLARE_METATYPE(CriteriRicerca)

namespace {

// Descriptions with accents, capitals, '%', '_' and "'", amounts that round at two decimals,
// two entries of one day, VAT codes on two of them.
void registro(ArchivioDati &a)
{
    // The amounts after the description are receipts, then payments; {} leaves the receipts out,
    // so entry 4 is a payment of 12,50. Entries 3 and 8 differ almost only in '%' and '_', which
    // is what the wildcard rows rely on. Changing an entry here changes the expected numbers in
    // most tests below.
    RegistrazioneCassa conIva = Registrazione(4, "20/04/2004", "L'acqua dell'ente", {}, "12,50");
    conIva.codiceIva = QStringLiteral("022");
    RegistrazioneCassa arrotondata = Registrazione(5, "15/12/2004", "Città vecchia", "1,005");
    arrotondata.codiceIva = QStringLiteral("022");
    for (const RegistrazioneCassa &r :
         {Registrazione(1, "03/03/2004", "Città di Castello", "100"),
          Registrazione(2, "10/03/2004", "Pagamento affitto CITTÀ", {}, "500"),
          Registrazione(3, "05/04/2004", "Sconto 10% sul_totale", "12,50"), conIva, arrotondata,
          Registrazione(6, "01/01/2005", "Caffè", {}, "3,20"), Registrazione(7, "01/01/2005", "citta nuova", "7"),
          Registrazione(8, "02/01/2005", "Sconto 10 sul totale", "12,5")})
        InserisciRegistrazione(a, r);
}

Numeri numeri(const QList<RegistrazioneCassa> &registrazioni)
{
    Numeri n;
    for (const RegistrazioneCassa &r : registrazioni)
        n << r.numeroProgressivo;
    return n;
}

// Collects the numbers in the order they are handed over, so comparing the list checks the order
// as well as the matches. The callback returns true each time to let the walk reach its end.
Numeri cerca(ArchivioDati &a, const CriteriRicerca &criteri)
{
    Numeri trovati;
    PercorriRicerca(a, criteri, [&](const RigaRegistrazione &riga) {
        trovati << riga.numeroProgressivo();
        return true;
    });
    return trovati;
}

CriteriRicerca testo(const char *t)
{
    CriteriRicerca c;
    c.testo = QString::fromUtf8(t);
    return c;
}

// An empty string leaves that bound unset, and giving the same amount twice asks for an exact
// match. The side says whether receipts, payments or either are compared.
CriteriRicerca importo(const char *da, const char *a, CriteriRicerca::Lato lato)
{
    CriteriRicerca c;
    if (*da)
        c.importoDa = ValoreImporto(QString::fromUtf8(da));
    if (*a)
        c.importoA = ValoreImporto(QString::fromUtf8(a));
    c.lato = lato;
    return c;
}

} // namespace

class TestRicerca : public QObject {
    Q_OBJECT

private slots:
    void piegatura_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("piegato");
        QTest::newRow("accento") << "Città"
                                 << "citta";
        QTest::newRow("maiuscole accentate") << "ÀÉÎÕÜ"
                                             << "aeiou";
        // Ñ and Ğ lose their marks because Unicode splits them into a letter and a mark. Ø has no
        // such decomposition, so it is lowered but remains ø.
        QTest::newRow("altre lingue") << "Ñandú Øre Ğ"
                                      << "nandu øre g";
        // The signs that SQL's LIKE treats as wildcards pass through the folding unchanged, so it
        // is up to the search to take them literally.
        QTest::newRow("segni") << "10% sul_totale l'ente"
                               << "10% sul_totale l'ente";
        QTest::newRow("greco") << "ΑΒΓ"
                               << "αβγ";
    }
    void piegatura()
    {
        QFETCH(QString, testo);
        QFETCH(QString, piegato);
        QCOMPARE(QString::fromStdString(PiegaTesto(testo)), piegato);
    }

    void criteri_data()
    {
        using L = CriteriRicerca::Lato;
        QTest::addColumn<CriteriRicerca>("criteri");
        QTest::addColumn<Numeri>("trovati");
        // Results come newest first, and by descending number within a day: 7 comes before 6, both
        // of 1 January 2005.
        QTest::newRow("nessun criterio") << CriteriRicerca() << Numeri{8, 7, 6, 5, 4, 3, 2, 1};
        QTest::newRow("senza accento") << testo("citta") << Numeri{7, 5, 2, 1};
        QTest::newRow("maiuscole accentate") << testo("CITTÀ") << Numeri{7, 5, 2, 1};
        // The match may start inside a word and run across a space: "ittà v" is found in "Città
        // vecchia".
        QTest::newRow("in mezzo") << testo("ittà v") << Numeri{5};
        QTest::newRow("caffè") << testo("CAFFE") << Numeri{6};
        // As a wildcard, '%' would also find entry 8, "Sconto 10 sul totale". In the next row '_'
        // would do the same, by matching the space in "sul t".
        QTest::newRow("percento") << testo("10%") << Numeri{3};
        QTest::newRow("trattino basso") << testo("sul_t") << Numeri{3};
        QTest::newRow("apostrofo") << testo("l'acqua") << Numeri{4};
        QTest::newRow("nessun risultato") << testo("inesistente") << Numeri{};
        // Entry 8 was given as "12,5" and entry 3 as "12,50": they are the same amount. Entry 4
        // has it as a payment and is left out here.
        QTest::newRow("esatto entrate") << importo("12,50", "12,50", L::Entrate) << Numeri{8, 3};
        QTest::newRow("esatto uscite") << importo("12,5", "12,5", L::Uscite) << Numeri{4};
        QTest::newRow("esatto entrambi") << importo("12,50", "12,50", L::EntrateOUscite) << Numeri{8, 4, 3};
        // Entry 5 holds 1,005 and is found as 1,01, the figure the user sees, since amounts are
        // compared after rounding to the cent.
        QTest::newRow("al centesimo") << importo("1,01", "1,01", L::Entrate) << Numeri{5};
        // The upper bound is included, as entry 1 has exactly 100. Entry 5, at 1,01, falls below
        // the lower one.
        QTest::newRow("intervallo") << importo("5", "100", L::Entrate) << Numeri{8, 7, 3, 1};
        QTest::newRow("solo da") << importo("400", "", L::EntrateOUscite) << Numeri{2};
        // With no lower bound, entries that have no payment would all pass as zero; they must not
        // be listed.
        QTest::newRow("solo a, zero escluso") << importo("", "3,20", L::Uscite) << Numeri{6};
        CriteriRicerca date;
        date.dal = QDate(2004, 4, 5);
        date.al = QDate(2004, 12, 15);
        QTest::newRow("date incluse") << date << Numeri{5, 4, 3};
        CriteriRicerca iva;
        iva.codiceIva = QStringLiteral("022");
        QTest::newRow("codice Iva") << iva << Numeri{5, 4};
        // The same criteria are tightened row by row. Each row stores a copy, so later changes do
        // not reach the rows already added. Entry 2 drops out because its amount is a payment,
        // entry 7 because it is dated 2005.
        CriteriRicerca insieme = importo("1", "", L::Entrate);
        insieme.testo = QStringLiteral("citta");
        insieme.al = QDate(2004, 12, 31);
        QTest::newRow("testo, importo e data") << insieme << Numeri{5, 1};
        insieme.codiceIva = QStringLiteral("022");
        QTest::newRow("con codice Iva") << insieme << Numeri{5};
        insieme.codiceIva = QStringLiteral("023");
        QTest::newRow("nessuno insieme") << insieme << Numeri{};
    }
    void criteri()
    {
        QFETCH(CriteriRicerca, criteri);
        QFETCH(Numeri, trovati);
        ArchivioProva prova;
        registro(prova.archivio());
        // Called on the connection before walking it, here and in the other tests that use
        // PercorriRicerca directly.
        PreparaRicerca(prova.archivio());
        QCOMPARE(cerca(prova.archivio(), criteri), trovati);
    }

    // Stopped by the engine's progress handler, the walk ends with the engine's own code.
    void interrotta()
    {
        ArchivioProva prova;
        registro(prova.archivio());
        PreparaRicerca(prova.archivio());
        // The handler is called after about every instruction of SQLite's virtual machine, and a
        // result other than zero interrupts the statement. It is installed last, because it would
        // stop the inserts too.
        sqlite3_progress_handler(
            prova.archivio().connessione(), 1, [](void *) { return 1; }, nullptr);
        try {
            cerca(prova.archivio(), testo("citta"));
            QFAIL("the walk was not stopped");
        } catch (const ErroreArchivio &errore) {
            QCOMPARE(errore.codice(), SQLITE_INTERRUPT);
        }
    }

    // Read in stretches as short as can be: between every two, a save on another connection,
    // which waits for nobody, goes through; the walk hands over every entry that matches once, in
    // order, whether it was the last one handed over or one only visited when a stretch ended.
    void aTratti()
    {
        ArchivioProva prova;
        {
            // One transaction spares a commit for each of the 3000 inserts. The block closes it
            // before the second connection is opened.
            Transazione transazione(prova.archivio());
            // Seven entries share a day, as n / 7 is a whole-number division, and every third one
            // matches, which makes 1000. Stretches can therefore end in the middle of a day or on
            // an entry that does not match.
            for (qint32 n = 1; n <= 3000; ++n)
                InserisciRegistrazione(prova.archivio(),
                                       Registrazione(n, QDate(2004, 1, 1).addDays(n / 7).toString(u"dd/MM/yyyy"),
                                                     n % 3 == 0 ? QStringLiteral("citta") : QStringLiteral("altro")));
            transazione.conferma();
        }
        PreparaRicerca(prova.archivio());
        ArchivioDati scrittore(prova.percorso());
        // With no waiting time, a save that meets a lock fails at once instead of trying again.
        // The inserts below succeed just when the walk has let go of the archive during the pause.
        sqlite3_busy_timeout(scrittore.connessione(), 0);
        Numeri trovati;
        int pause = 0;
        // The saved entries are numbered from 10001, and neither their text nor their number
        // belongs to the expected list, so writing them during the walk must not change the
        // result.
        qint32 salvata = 10000;
        PercorriRicerca(
            prova.archivio(), testo("citta"),
            [&](const RigaRegistrazione &riga) {
                trovati << riga.numeroProgressivo();
                return true;
            },
            [&] {
                ++pause;
                InserisciRegistrazione(scrittore, Registrazione(++salvata, "01/01/1999", "salvata"));
            },
            std::chrono::milliseconds(0));
        // Without this check the test could pass with the walk done in one go and hardly any pause
        // between stretches.
        QVERIFY2(pause > 10, qPrintable(QString::number(pause)));
        Numeri attesi;
        // Counting down puts the higher number first, and the stable sort keeps that order within
        // a day: 3000 and 2997 both give 428 when divided by 7, so 3000 stays ahead.
        for (qint32 n = 3000; n >= 1; --n)
            if (n % 3 == 0)
                attesi << n;
        // Newest first: by date, then by number, both descending.
        std::stable_sort(attesi.begin(), attesi.end(), [](qint32 a, qint32 b) { return a / 7 > b / 7; });
        QCOMPARE(trovati, attesi);
    }

    // Counted as the grid counts: each amount at two decimals; copied as the grid copies.
    void modello()
    {
        ArchivioProva prova;
        registro(prova.archivio());
        PreparaRicerca(prova.archivio());
        QList<RegistrazioneCassa> trovate;
        PercorriRicerca(prova.archivio(), testo("citta"), [&](const RigaRegistrazione &riga) {
            trovate << riga.registrazione();
            return true;
        });
        // The model gets entries 7, 5, 2 and 1, in that order, so row 1 is entry 5 and row 2 is
        // entry 2.
        ModelloRicerca m;
        // Attached before any row is added, so that it checks the signals of both insertions and
        // of the emptying.
        QAbstractItemModelTester verifica(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Two batches, as a running search delivers them: the second must go after the row already
        // there and add to the totals.
        m.aggiungi(trovate.mid(0, 1));
        m.aggiungi(trovate.mid(1));
        QCOMPARE(m.quante(), 4);
        // 7,00 + 1,01 + 100,00, with entry 5 counted at the cent.
        QCOMPARE(m.totaleEntrate(), ValoreImporto("108,01"));
        QCOMPARE(m.totaleUscite(), ValoreImporto("500"));
        QCOMPARE(m.data(m.index(1, int(ColonnaRicerca::Entrate))).toString(), QStringLiteral("1,01"));
        QCOMPARE(m.data(m.index(1, int(ColonnaRicerca::CodiceIva))).toString(), QStringLiteral("022"));
        // Copied fields are separated by tabs and padded: the description to 100 characters, the
        // number to 6, a missing VAT code to three blanks. Rows are joined by a carriage return,
        // with none after the last.
        const QString riga5 = QStringLiteral("15/12/2004\t%1\t1,01\t0,00\t022\t5     ")
                                  .arg(QStringLiteral("Città vecchia").leftJustified(100));
        const QString riga2 = QStringLiteral("10/03/2004\t%1\t0,00\t500,00\t   \t2     ")
                                  .arg(QStringLiteral("Pagamento affitto CITTÀ").leftJustified(100));
        QCOMPARE(m.testoRighe({1, 2}), riga5 + u'\r' + riga2);
        m.svuota();
        QCOMPARE(m.quante(), 0);
        QCOMPARE(m.totaleEntrate(), Importo());
    }

    void csv()
    {
        ArchivioProva prova;
        registro(prova.archivio());
        QList<RegistrazioneCassa> trovate;
        // The list is deliberately not in ascending order of number: the export must follow the
        // order it is given.
        for (const qint32 n : {5, 4})
            trovate << *CercaRegistrazione(prova.archivio(), n);
        QBuffer uscita;
        uscita.open(QIODevice::WriteOnly);
        ScriviCsv(trovate, uscita);
        QCOMPARE(uscita.data(),
                 "\xEF\xBB\xBF" +
                     QStringLiteral("Numero;Data registrazione;Operazione;Entrate;Uscite;Codice Iva;Importo Iva "
                                    "compresa;Data competenza Iva\r\n"
                                    "5;15/12/2004;Città vecchia;1,01;0,00;022;0,00;\r\n"
                                    "4;20/04/2004;L'acqua dell'ente;0,00;12,50;022;0,00;\r\n")
                         .toUtf8());
        const QString file = prova.cartella() + QStringLiteral("/ricerca.csv");
        // The export to a file must give the same bytes as the one to a device. The file is read
        // back without text mode, which could change the line endings.
        QVERIFY(EsportaCsv(trovate, file));
        QFile scritto(file);
        QVERIFY(scritto.open(QIODevice::ReadOnly));
        QCOMPARE(scritto.readAll(), uscita.data());
    }

    // Found on the search's own thread and connection, in batches, all of the one search.
    void sulSuoThread()
    {
        ArchivioProva prova;
        registro(prova.archivio());
        RicercaRegistrazioni ricerca(prova.percorso());
        QList<RegistrazioneCassa> trovate;
        // Naming this as the context makes the callback run in the test's thread, through the
        // event loop, so the list needs no lock. Nothing arrives until wait lets the loop run.
        connect(&ricerca, &RicercaRegistrazioni::trovate, this,
                [&](quint64, const QList<RegistrazioneCassa> &lotto) { trovate += lotto; });
        QSignalSpy finite(&ricerca, &RicercaRegistrazioni::finita);
        const quint64 numero = ricerca.avvia(testo("citta"));
        QVERIFY(finite.wait());
        // The signal carries the number returned by avvia, which is how a receiver tells one
        // search from another.
        QCOMPARE(finite.first().first().toULongLong(), numero);
        QCOMPARE(numeri(trovate), (Numeri{7, 5, 2, 1}));
    }

    // A new search takes the place of one still running: nothing of the first is delivered
    // after the second has started, and the first never finishes.
    void nuovaRicercaAnnullaLaPrecedente()
    {
        ArchivioProva prova;
        {
            Transazione t(prova.archivio());
            InserimentoRegistrazioni inserimento(prova.archivio());
            // One entry in a thousand matches, 30 in all. They share one date, so the order rests
            // on the number alone and 30000 comes first.
            for (qint32 n = 1; n <= 30000; ++n)
                inserimento.inserisci(Registrazione(n, "10/03/2004", n % 1000 == 0 ? "Città" : "Operazione"));
            t.conferma();
        }
        RicercaRegistrazioni ricerca(prova.percorso());
        QList<quint64> lotti;
        QList<RegistrazioneCassa> trovate;
        connect(&ricerca, &RicercaRegistrazioni::trovate, this,
                [&](quint64 numero, const QList<RegistrazioneCassa> &lotto) {
                    lotti << numero;
                    trovate += lotto;
                });
        QSignalSpy finite(&ricerca, &RicercaRegistrazioni::finita);
        QSignalSpy fallite(&ricerca, &RicercaRegistrazioni::fallita);
        // Without criteria this search matches all 30000 entries, which gives it plenty to
        // deliver. The second is started with no turn of the event loop in between.
        const quint64 prima = ricerca.avvia(CriteriRicerca());
        const quint64 seconda = ricerca.avvia(testo("citta"));
        QVERIFY(finite.wait());
        // Delivers whatever is still queued, so that a late signal from the first search would be
        // counted by the checks that follow.
        QCoreApplication::processEvents();
        QCOMPARE(finite.size(), 1);
        QCOMPARE(finite.first().first().toULongLong(), seconda);
        QVERIFY(fallite.isEmpty());
        QVERIFY(!lotti.contains(prima));
        QCOMPARE(trovate.size(), 30);
        QCOMPARE(trovate.first().numeroProgressivo, 30000);
    }

    // A file that cannot be opened is a failure of that search, with its number.
    void fallita()
    {
        QTemporaryDir cartella;
        // The folder "nessuno" does not exist, so the archive can be neither opened nor created
        // there.
        RicercaRegistrazioni ricerca(cartella.filePath(QStringLiteral("nessuno/ZENTOVO.MDB")));
        QSignalSpy fallite(&ricerca, &RicercaRegistrazioni::fallita);
        const quint64 numero = ricerca.avvia(CriteriRicerca());
        QVERIFY(fallite.wait());
        QCOMPARE(fallite.first().first().toULongLong(), numero);
        // The second argument is the error code, which must not be zero, as zero is SQLite's value
        // for success.
        QVERIFY(fallite.first().at(1).toInt() != 0);
    }
};

// The QCoreApplication made here also provides the event loop that the threaded searches need to
// deliver their signals.
QTEST_GUILESS_MAIN(TestRicerca)
#include "tst_ricerca.moc"
