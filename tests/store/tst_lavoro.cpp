#include "support/ArchivioProva.h"

#include "store/Istruzione.h"
#include "store/LavoroInDisparte.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <atomic>
#include <memory>

namespace {

// A read that never ends by itself: only an interruption stops it.
constexpr const char *letturaSenzaFine =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";

// Runs the endless read on the task's connection, noting that it has begun and how it ended.
void leggiSenzaFine(LavoroInDisparte::Lavoro &lavoro, std::atomic<bool> &iniziato, std::atomic<int> &codice)
{
    ArchivioDati &archivio = lavoro.archivio();
    iniziato = true;
    try {
        Istruzione(archivio, letturaSenzaFine).passo();
    } catch (const ErroreArchivio &errore) {
        codice = errore.codice();
        throw;
    }
}

} // namespace

class TestLavoro : public QObject {
    Q_OBJECT

private slots:
    // The value, or the failure, reaches the conclusion on the owner's thread; the task ran on
    // another, on a connection that cannot write.
    void esitoSulFiloDelProprietario()
    {
        ArchivioProva prova;
        LavoroInDisparte lavoro(prova.percorso());
        QThread *filoDelCompito = nullptr;
        std::optional<qint64> letto;
        lavoro.avvia(
            [&filoDelCompito](LavoroInDisparte::Lavoro &l) {
                filoDelCompito = QThread::currentThread();
                Istruzione conta(l.archivio(), "SELECT count(*) FROM Zentovo");
                conta.passo();
                return conta.intero(0);
            },
            [&letto](EsitoLavoro<qint64> &esito) {
                QCOMPARE(QThread::currentThread(), QCoreApplication::instance()->thread());
                letto = esito.prendi();
            });
        QTRY_VERIFY(letto.has_value());
        QCOMPARE(*letto, 0);
        QVERIFY(filoDelCompito && filoDelCompito != QCoreApplication::instance()->thread());
        QVERIFY(!lavoro.inCorso());

        std::optional<int> codice;
        lavoro.avvia([](LavoroInDisparte::Lavoro &l) { l.archivio().esegui("DELETE FROM Zentovo"); },
                     [&codice](EsitoLavoro<void> &esito) {
                         try {
                             esito.prendi();
                             codice = 0;
                         } catch (const ErroreArchivio &errore) {
                             codice = errore.codice();
                         }
                     });
        QTRY_VERIFY(codice.has_value());
        QCOMPARE(*codice, SQLITE_READONLY);
    }

    // A new task takes the place of the one running: the old one is stopped inside the engine,
    // and neither what it handed over nor its end reaches the owner.
    void nuovoCompitoPrendeIlPosto()
    {
        ArchivioProva prova;
        LavoroInDisparte lavoro(prova.percorso());
        std::atomic<bool> iniziato = false;
        std::atomic<int> codice = 0;
        int consegneDelPrimo = 0;
        int concluso = 0;
        lavoro.avvia(
            [&](LavoroInDisparte::Lavoro &l) {
                try {
                    leggiSenzaFine(l, iniziato, codice);
                } catch (const ErroreArchivio &) {
                    // What it hands over once replaced is already out of date.
                    l.consegna([&consegneDelPrimo] { ++consegneDelPrimo; });
                    throw;
                }
            },
            [&concluso](EsitoLavoro<void> &) { concluso = 1; });
        QTRY_VERIFY(iniziato.load());
        lavoro.avvia([](LavoroInDisparte::Lavoro &) { return 2; },
                     [&concluso](EsitoLavoro<int> &esito) { concluso = esito.prendi(); });
        QTRY_COMPARE(concluso, 2);
        QCOMPARE(codice.load(), SQLITE_INTERRUPT);
        QTest::qWait(20);
        QCOMPARE(consegneDelPrimo, 0);
        QCOMPARE(concluso, 2);
    }

    // Asked to stop, a task still concludes, with what it did: a conversion cancelled says so.
    void interrottoConcludeComunque()
    {
        ArchivioProva prova;
        LavoroInDisparte lavoro(prova.percorso());
        std::atomic<bool> iniziato = false;
        std::atomic<int> codice = 0;
        std::optional<int> concluso;
        lavoro.avvia([&](LavoroInDisparte::Lavoro &l) { leggiSenzaFine(l, iniziato, codice); },
                     [&concluso](EsitoLavoro<void> &esito) {
                         try {
                             esito.prendi();
                             concluso = 0;
                         } catch (const ErroreArchivio &errore) {
                             concluso = errore.codice();
                         }
                     });
        QTRY_VERIFY(iniziato.load());
        lavoro.interrompi();
        QTRY_VERIFY(concluso.has_value());
        QCOMPARE(*concluso, SQLITE_INTERRUPT);
    }

    // The owner goes away while its task runs: the task is stopped, waited for, and nothing of
    // it is delivered afterwards.
    void proprietarioSparitoPrima()
    {
        ArchivioProva prova;
        auto lavoro = std::make_unique<LavoroInDisparte>(prova.percorso());
        std::atomic<bool> iniziato = false;
        std::atomic<int> codice = 0;
        bool concluso = false;
        lavoro->avvia([&](LavoroInDisparte::Lavoro &l) { leggiSenzaFine(l, iniziato, codice); },
                      [&concluso](EsitoLavoro<void> &) { concluso = true; });
        QTRY_VERIFY(iniziato.load());
        lavoro.reset();
        QCOMPARE(codice.load(), SQLITE_INTERRUPT);
        QTest::qWait(20);
        QVERIFY(!concluso);
    }

    // Progress said by the task reaches the owner as thousandths.
    void avanzamento()
    {
        LavoroInDisparte lavoro;
        QSignalSpy avanzamenti(&lavoro, &LavoroInDisparte::avanzamento);
        std::atomic<bool> continua = false;
        bool concluso = false;
        lavoro.avvia(
            [&continua](LavoroInDisparte::Lavoro &l) {
                *l.millesimi() = 500;
                while (!continua && !l.interrotto())
                    QThread::msleep(1);
            },
            [&concluso](EsitoLavoro<void> &) { concluso = true; });
        QTRY_VERIFY(!avanzamenti.isEmpty());
        QCOMPARE(avanzamenti.first().first().toInt(), 500);
        continua = true;
        QTRY_VERIFY(concluso);
    }
};

QTEST_GUILESS_MAIN(TestLavoro)
#include "tst_lavoro.moc"
