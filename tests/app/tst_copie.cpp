/*
 * Drives the safety copies of the cash archive against real files in a temporary folder: the copy
 * made at the start, the one made before a reset, two made at once, and the archive kept before a
 * restore. The tests that need a filled archive take it from one helper, and the copies are looked
 * for in the folder "Copie" beside it. The results are read back from disk, as file names, file
 * bytes and entry counts, and the messages come from a fake that records them. The archive and the
 * windows are closed before the files are compared, so anything written on closing counts too.
 */
#include "support/ArchivioProva.h"
#include "support/FileProva.h"
#include "support/MessaggiFinti.h"

#include "app/frmZentovo.h"
#include "avvio/Avvio.h"
#include "cassa/CopieArchivio.h"
#include "cassa/ScritturaCassa.h"
#include "settings/frmParametri.h"
#include "store/ControlloIntegrita.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>

#include <sqlite3.h>
#include <sys/resource.h>

namespace {

// What the start finds in place of the copies folder: nothing, a copy with today's date, thirty
// old ones, or a file where the folder should be.
enum class Caso { PrimoAvvio, GiaFattaOggi, TrentaVecchie, CartellaNonScrivibile };

// Entry n falls n / 3 days after 1 January 2004, so entry 200 is dated 66 days on, 7 March.
// Changing this number can change the months whose totals archivioDiProva realigns.
constexpr int voci = 200;

// An archive of a few months' entries, totals in step, so that the start writes nothing.
QString archivioDiProva(const QTemporaryDir &cartella)
{
    const QString percorso = cartella.filePath("ZENTOVO.MDB");
    ArchivioDati a(percorso);
    {
        // The inserts share one transaction, confirmed before the block ends, so the totals below
        // are worked out on entries already stored.
        Transazione transazione(a);
        for (qint32 n = 1; n <= voci; ++n) {
            RegistrazioneCassa r;
            r.numeroProgressivo = n;
            r.dataRegistrazione = QDate(2004, 1, 1).addDays(n / 3);
            r.operazione = QStringLiteral("Voce %1").arg(n);
            r.entrate = Importo::daUnita(n);
            InserisciRegistrazione(a, r);
        }
        transazione.conferma();
    }
    // The three months the entries reach, from 1 January to 7 March. A month left out here would
    // have totals out of step, and the start could then write to the archive and break the byte
    // comparison in copieAllAvvio.
    RiallineaTotaliMesi(a, {QDate(2004, 1, 1), QDate(2004, 2, 1), QDate(2004, 3, 1)});
    return percorso;
}

qint64 quanteVoci(const QString &percorso)
{
    // Opened read-only, so that counting cannot alter the file under test.
    ArchivioDati a(percorso, ArchivioDati::Accesso::SolaLettura);
    Istruzione q(a, "SELECT count(*) FROM \"Zentovo\"");
    q.passo();
    return q.intero(0);
}

// The whole text is compared, line breaks included; %1 takes the folder in the platform's own path
// form.
const QString testoCopiaNonRiuscita =
    QStringLiteral("La copia di sicurezza dell'archivio non è stata fatta nella cartella\r%1\r\rNon si può scrivere "
                   "nella cartella delle copie: è di sola lettura, appartiene a un altro utente oppure al suo posto "
                   "c'è un file.\r\rL'archivio non è stato toccato.\r\rCodice errore = 14");

} // namespace

// Qt Test runs each slot once for every row added by the slot of the same name ending in _data, or
// just once where there is none.
class TestCopie : public QObject {
    Q_OBJECT

private slots:
    void copieAllAvvio_data();
    void copieAllAvvio();
    void copiaPrimaDellAzzeramento_data();
    void copiaPrimaDellAzzeramento();
    void dueCopieNelloStessoMinuto();
    void archivioConservatoSoloIntero();
};

void TestCopie::copieAllAvvio_data()
{
    QTest::addColumn<Caso>("caso");
    QTest::newRow("primo avvio") << Caso::PrimoAvvio;
    QTest::newRow("copia di oggi già fatta") << Caso::GiaFattaOggi;
    QTest::newRow("trenta copie vecchie") << Caso::TrentaVecchie;
    QTest::newRow("cartella delle copie non scrivibile") << Caso::CartellaNonScrivibile;
}

// The start makes one checked copy a day, once the archive's check has passed, keeps the newest
// thirty, and says once when it cannot: the program goes on, and the archive is left as it was.
void TestCopie::copieAllAvvio()
{
    QFETCH(Caso, caso);
    QTemporaryDir cartella;
    const QString percorso = archivioDiProva(cartella);
    // Only names the folder. In the first-start case it does not exist yet, and the program has to
    // create it.
    const QDir copie(cartella.filePath("Copie"));
    const QString oggi = QDate::currentDate().toString(u"yyyy-MM-dd");
    const QString giaFatta = QStringLiteral("ZENTOVO-%1-0000.MDB").arg(oggi);
    // A plain file with the folder's name stops it from being created even for a user whom
    // permissions would not stop.
    if (caso == Caso::CartellaNonScrivibile) {
        ScriviFile(copie.path(), "un file dove andrebbero le copie");
    } else if (caso != Caso::PrimoAvvio) {
        QVERIFY(QDir().mkpath(copie.path()));
        // The content is not a database: the name with today's date is enough to make the start
        // skip its copy, and the text shows later that the file was not replaced.
        if (caso == Caso::GiaFattaOggi)
            ScriviFile(copie.filePath(giaFatta), "fatta stamattina");
        else
            for (int giorno = 1; giorno <= 30; ++giorno)
                ScriviFile(
                    copie.filePath(QStringLiteral("ZENTOVO-2003-01-%1-1200.MDB").arg(giorno, 2, 10, QLatin1Char('0'))),
                    "vecchia");
    }
    const QByteArray prima = ContenutoFile(percorso);

    MessaggiFinti messaggi;
    {
        Avvio avvio(percorso, messaggi);
        ArchivioDati *archivio = avvio.apri();
        QVERIFY(archivio);
        frmZentovo finestra(*archivio, messaggi);
        // The check must be started before the event loop runs. The copy follows it, so copia() is
        // still null on the next line.
        avvio.controlla(finestra, finestra.vista());
        // No copy before the check has passed.
        QVERIFY(!avvio.copia());
        finestra.avvia(QDate(2004, 2, 10));
        // Runs the event loop until the copy exists and has finished; the first half of the
        // condition keeps the second from using a null pointer.
        QTRY_VERIFY_WITH_TIMEOUT(avvio.copia() && avvio.copia()->conclusa(), 20000);
        QVERIFY(!avvio.controllo().inutilizzabile());
    }
    // Read after the block has closed the window and the archive, so a write made while closing
    // would show as well.
    QCOMPARE(ContenutoFile(percorso), prima);

    if (caso == Caso::CartellaNonScrivibile) {
        QCOMPARE(messaggi.mostrati.size(), 1);
        QCOMPARE(messaggi.mostrati.first().testo, testoCopiaNonRiuscita.arg(QDir::toNativeSeparators(copie.path())));
        QCOMPARE(messaggi.mostrati.first().titolo, QStringLiteral("ZENTOVO"));
        QCOMPARE(ContenutoFile(copie.path()), QByteArray("un file dove andrebbero le copie"));
        // Just the two files that were there before: no partial copy is left beside the archive.
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files), QStringList({"Copie", "ZENTOVO.MDB"}));
        return;
    }
    QVERIFY(messaggi.mostrati.isEmpty());
    const QStringList fatte = copie.entryList(QDir::Files, QDir::Name);
    if (caso == Caso::GiaFattaOggi) {
        QCOMPARE(fatte, QStringList{giaFatta});
        QCOMPARE(ContenutoFile(copie.filePath(giaFatta)), QByteArray("fatta stamattina"));
        return;
    }
    // Thirty old copies and a new one make 31, so one has to go: 1 January 2003 is removed and 2
    // January becomes the first. The dates in the names are zero-padded, so sorting by name is
    // sorting by age.
    QCOMPARE(fatte.size(), caso == Caso::TrentaVecchie ? 30 : 1);
    if (caso == Caso::TrentaVecchie)
        QCOMPARE(fatte.first(), QStringLiteral("ZENTOVO-2003-01-02-1200.MDB"));
    // The name carries the real date of the day, not the 2004 date given to the window, and its
    // four time digits are not known beforehand.
    QVERIFY2(QRegularExpression(QStringLiteral("^ZENTOVO-%1-\\d{4}\\.MDB$").arg(oggi)).match(fatte.last()).hasMatch(),
             qPrintable(fatte.last()));
    ArchivioDati copia(copie.filePath(fatte.last()), ArchivioDati::Accesso::SolaLettura);
    QVERIFY(ArchivioIntegro(copia));
    QCOMPARE(quanteVoci(copie.filePath(fatte.last())), voci);
}

void TestCopie::copiaPrimaDellAzzeramento_data()
{
    QTest::addColumn<bool>("copiaPossibile");
    QTest::addColumn<Messaggi::Risposta>("risposta");
    QTest::newRow("copia fatta, poi l'azzeramento") << true << Messaggi::Risposta::Si;
    QTest::newRow("copia impossibile, l'utente rinuncia") << false << Messaggi::Risposta::No;
    QTest::newRow("copia impossibile, l'utente azzera lo stesso") << false << Messaggi::Risposta::Si;
}

// Before the reset can empty the books they are copied; a copy that fails is said before the
// reset's own question, which comes unchanged.
void TestCopie::copiaPrimaDellAzzeramento()
{
    QFETCH(bool, copiaPossibile);
    QFETCH(Messaggi::Risposta, risposta);
    QTemporaryDir cartella;
    const QString percorso = archivioDiProva(cartella);
    const QDir copie(cartella.filePath("Copie"));
    if (!copiaPossibile)
        ScriviFile(copie.path(), "un file dove andrebbero le copie");

    MessaggiFinti messaggi;
    // One answer is enough, because the reset's question is the only one asked; the failed copy is
    // just announced.
    messaggi.risposte = {risposta};
    {
        ArchivioDati archivio(percorso);
        frmParametri parametri(archivio, messaggi, percorso);
        // The click is handled before the call returns, so the reset has been carried out or given
        // up when the block closes the window and then the archive.
        QTest::mouseClick(parametri.cmdAzzeraArchivi(), Qt::LeftButton);
    }

    // The expected messages in order: the failed copy if there is one, the question, then the
    // outcome if the answer was yes.
    QStringList attesi;
    if (!copiaPossibile)
        attesi << testoCopiaNonRiuscita.arg(QDir::toNativeSeparators(copie.path()));
    attesi << QStringLiteral("Si desidera proseguire cancellando tutte le registrazioni?");
    if (risposta == Messaggi::Risposta::Si)
        attesi << QStringLiteral("Azzeramento eseguito con successo.");
    QStringList mostrati;
    for (const MessaggiFinti::Messaggio &m : messaggi.mostrati)
        mostrati << m.testo;
    QCOMPARE(mostrati, attesi);
    if (!copiaPossibile)
        QCOMPARE(messaggi.mostrati.first().titolo, QStringLiteral("PARAMETRI"));
    QCOMPARE(quanteVoci(percorso), risposta == Messaggi::Risposta::Si ? 0 : voci);
    if (copiaPossibile) {
        const QStringList fatte = copie.entryList(QDir::Files);
        QCOMPARE(fatte.size(), 1);
        // All 200 entries are in the copy although the archive now has none, which proves that it
        // was taken before the emptying.
        QCOMPARE(quanteVoci(copie.filePath(fatte.first())), voci);
    }
}

// The start's copy and the reset's, made at once in the same minute beside thirty older ones:
// both kept under their own names, and only the oldest pruned, once.
void TestCopie::dueCopieNelloStessoMinuto()
{
    QTemporaryDir cartella;
    const QString percorso = archivioDiProva(cartella);
    const QDir copie(cartella.filePath("Copie"));
    QVERIFY(QDir().mkpath(copie.path()));
    for (int giorno = 1; giorno <= 30; ++giorno)
        ScriviFile(copie.filePath(QStringLiteral("ZENTOVO-2003-01-%1-1200.MDB").arg(giorno, 2, 10, QLatin1Char('0'))),
                   "vecchia");
    // Both threads get the same moment. The 12 seconds do not appear in the names, so both copies
    // ask for 0930.
    const QDateTime adesso(QDate(2026, 12, 15), QTime(9, 30, 12));
    std::atomic<int> riuscite = 0;
    // Each thread builds its own CopieArchivio, so they meet only on disk. An exception that left
    // a thread would end the whole process; caught here, it shows as a count below 2.
    const auto copia = [&] {
        try {
            CopieArchivio(percorso).copia(adesso);
            ++riuscite;
        } catch (const std::exception &) {
        }
    };
    std::thread avvio(copia);
    std::thread azzeramento(copia);
    avvio.join();
    azzeramento.join();
    QCOMPARE(riuscite.load(), 2);
    const QStringList fatte = CopieArchivio(percorso).copie();
    QCOMPARE(fatte.size(), CopieArchivio::tenute);
    // Thirty old copies and two new make 32, so the 1st and 2nd of January go and the 3rd is the
    // oldest left.
    QCOMPARE(fatte.first(), QStringLiteral("ZENTOVO-2003-01-03-1200.MDB"));
    // In plain character order "0930-2.MDB" would come before "0930.MDB", since '-' precedes '.';
    // copie() must list the second copy after the first. Either thread may have made either one.
    QCOMPARE(fatte.mid(fatte.size() - 2), QStringList({QStringLiteral("ZENTOVO-2026-12-15-0930.MDB"),
                                                       QStringLiteral("ZENTOVO-2026-12-15-0930-2.MDB")}));
    for (const QString &nuova : fatte.mid(fatte.size() - 2))
        QCOMPARE(quanteVoci(copie.filePath(nuova)), voci);
}

// The archive kept before a restore, on a disk that fills before its last bytes are written (a
// file size limit stands for the full disk): refused, and no copy is left as if whole.
void TestCopie::archivioConservatoSoloIntero()
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath("ZENTOVO.MDB");
    {
        // Just over a megabyte: what the last read brings is a small piece, the kind a buffered
        // file would have kept for its close.
        ArchivioDati a(percorso);
        // Each turn builds a new QFileInfo, because an existing one may keep the size it read
        // first. No transaction surrounds the inserts, so the file can grow as the loop goes on.
        for (qint32 n = 1; QFileInfo(percorso).size() <= (1 << 20); ++n)
            InserisciRegistrazione(a, Registrazione(n, "01/03/2004", QString(500, QChar(u'a' + n % 26)), "1"));
    }
    const qint64 lato = QFileInfo(percorso).size();
    // The file passes 1048576 bytes by less than 16384, so that the piece after the first megabyte
    // stays small.
    QVERIFY(lato < (1 << 20) + 16384);

    struct rlimit prima;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &prima), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the program can report.
    const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = prima;
    // All but the last 100 bytes of a copy fit. Only the soft limit is lowered, so the process can
    // raise it again afterwards.
    limite.rlim_cur = rlim_t(lato - 100);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
    int codice = 0;
    try {
        CopieArchivio(percorso).conserva(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
    } catch (const ErroreArchivio &errore) {
        codice = errore.codice();
    }
    // Limit and signal are put back before the comparisons: a failed QCOMPARE returns at once, and
    // the limit would then hold for the rest of the process.
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, segnale);
    QCOMPARE(codice, SQLITE_FULL);
    // Hidden files are listed too, so a partial copy under a name starting with a dot would also
    // be found.
    QCOMPARE(QDir(cartella.filePath("Copie")).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QFileInfo(percorso).size(), lato);
}

QTEST_MAIN(TestCopie)
#include "tst_copie.moc"
