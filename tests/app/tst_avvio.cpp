#include "support/ArchivioProva.h"
#include "support/AvvioConFinestra.h"
#include "support/FileProva.h"
#include "support/MessaggiFinti.h"

#include "app/frmZentovo.h"
#include "avvio/Avvio.h"
#include "avvio/ControlloArchivio.h"
#include "cassa/CopieArchivio.h"
#include "cassa/ScritturaCassa.h"
#include "core/Numeri.h"
#include "core/SostituzioneFile.h"
#include "store/ContiUtilizzati.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

enum class Caso {
    CartellaSolaLettura,
    CartellaInesistente,
    CollegamentoInterrotto,
    PaginaDanneggiata,
    TotaliNonAggiornati,
    TotaliNonRiallineabili,
    ArchivioInOrdine
};

// Root writes in any folder: for the time it lives the process gives up that power, as a user
// who does not own the folder does not have it.
class SenzaPoteriDiRoot {
public:
    SenzaPoteriDiRoot() { imposta(false); }
    ~SenzaPoteriDiRoot() { imposta(true); }

private:
    static void imposta(bool attivo)
    {
        __user_cap_header_struct testa{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct dati[_LINUX_CAPABILITY_U32S_3] = {};
        if (syscall(SYS_capget, &testa, dati) != 0)
            return;
        const quint32 scavalca = 1u << CAP_DAC_OVERRIDE;
        dati[0].effective = attivo ? dati[0].effective | (dati[0].permitted & scavalca) : dati[0].effective & ~scavalca;
        syscall(SYS_capset, &testa, dati);
    }
};

// Four months of entries, enough of them to fill many pages, with their totals stored.
void archivioDiProva(const QString &percorso)
{
    ArchivioDati a(percorso);
    Transazione transazione(a);
    for (qint32 n = 1; n <= 3000; ++n) {
        RegistrazioneCassa r;
        r.numeroProgressivo = n;
        r.dataRegistrazione = QDate(2004, 1, 1).addDays(n * 120 / 3000);
        r.operazione = QStringLiteral("Operazione di cassa %1").arg(n);
        r.entrate = Importo::daDecimillesimi(n % 2 ? n * 1250 + 50 : 0);
        r.uscite = Importo::daDecimillesimi(n % 2 ? 0 : n * 333);
        InserisciRegistrazione(a, r);
    }
    AggiungiContoUtilizzato(a, QStringLiteral("Operazione di cassa"));
    transazione.conferma();
    RiallineaTotaliMesi(a, {QDate(2004, 1, 1), QDate(2004, 2, 1), QDate(2004, 3, 1), QDate(2004, 4, 1)});
}

// Totals left out of step as a stop between an entry and its totals left them in older
// versions: wrong, missing, in a month without entries, null.
void guastaTotali(const QString &percorso)
{
    ArchivioDati a(percorso);
    SalvaTotaliMese(a, {2004, 2, Importo::daUnita(1), Importo()});
    Istruzione(a, "DELETE FROM \"Totali di Cassa\" WHERE \"Anno\" = 2004 AND \"mese\" = 3").esegui();
    SalvaTotaliMese(a, {2003, 12, Importo::daUnita(5), Importo()});
    SalvaTotaliMese(a, {2004, 6, std::nullopt, std::nullopt});
}

void danneggiaPagina(const QString &percorso)
{
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.size() > 40 * 4096);
    file.seek(20 * 4096);
    file.write(QByteArray(4096, '\x5a'));
}

// Every row of the cash book or of the month totals, in key order.
QStringList righe(const QString &percorso, const char *tabella)
{
    ArchivioDati a(percorso, ArchivioDati::Accesso::SolaLettura);
    const QByteArray sql = QByteArray("SELECT * FROM \"") + tabella + "\" ORDER BY 1, 2";
    Istruzione q(a, sql.constData());
    QStringList righe;
    while (q.passo()) {
        QStringList campi;
        for (int c = 0; c < 8; ++c)
            campi << q.testo(c).value_or(QStringLiteral("null"));
        righe << campi.join(u'|');
    }
    return righe;
}

} // namespace

class TestAvvio : public QObject {
    Q_OBJECT

private slots:
    void cartelleEArchivi_data();
    void cartelleEArchivi();
    void fileProvvisoriAbbandonati();
    void ripristinoAllAvvio_data();
    void ripristinoAllAvvio();
    void paginaDanneggiataNellaFinestra_data();
    void paginaDanneggiataNellaFinestra();
    void controlloMaiAvviato();
    void totaliDelPrimoAvvioDelMese();
};

void TestAvvio::cartelleEArchivi_data()
{
    QTest::addColumn<Caso>("caso");
    // {cartella} the program's folder, {archivio} the archive, {bersaglio} the target of its link.
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("cartella di sola lettura")
        << Caso::CartellaSolaLettura
        << "Impossibile avviare il programma dalla cartella\r{cartella}\r\rNon si hanno i permessi per scrivere nella "
           "cartella: è di sola lettura o appartiene a un altro utente.\r\rL'archivio non è stato aperto.";
    QTest::newRow("cartella inesistente")
        << Caso::CartellaInesistente
        << "Impossibile avviare il programma dalla cartella\r{cartella}\r\rLa cartella non esiste, non è raggiungibile "
           "oppure il disco è pieno o di sola lettura.\r\rL'archivio non è stato aperto.";
    QTest::newRow("collegamento interrotto")
        << Caso::CollegamentoInterrotto
        << "Impossibile usare l'archivio\r{archivio}\r\rÈ un collegamento a un file che non esiste:\r{bersaglio}\rSe "
           "l'archivio è "
           "su un disco di rete, collegare il disco e riavviare il programma.\r\rCodice errore = 3024";
    QTest::newRow("pagina danneggiata")
        << Caso::PaginaDanneggiata
        << "Impossibile usare l'archivio\r{archivio}\r\rL'archivio è danneggiato. Il file è stato lasciato com'è: "
           "ripristinarne una copia di sicurezza.\r\rCodice errore = 11";
    QTest::newRow("totali non aggiornati") << Caso::TotaliNonAggiornati << QString();
    QTest::newRow("totali non riallineabili")
        << Caso::TotaliNonRiallineabili << "Errore nell'accesso alla tabella 'Totali di Cassa'\r\rCodice errore = 19";
    QTest::newRow("archivio in ordine") << Caso::ArchivioInOrdine << QString();
}

// The program's start on a folder and an archive as a user may hand them over: each trouble
// is said once, clearly, and the archive's bytes stay as they were, but for stale totals,
// which are put right.
void TestAvvio::cartelleEArchivi()
{
    QFETCH(Caso, caso);
    QFETCH(QString, messaggio);
    QTemporaryDir base;
    QString cartella = base.filePath("programma");
    QVERIFY(QDir().mkpath(cartella));
    const QString percorso = QDir(cartella).filePath("ZENTOVO.MDB");
    const QString bersaglio = base.filePath("rete/ZENTOVO.MDB");
    if (caso == Caso::CollegamentoInterrotto) {
        QVERIFY(QFile::link(bersaglio, percorso));
    } else {
        archivioDiProva(percorso);
        if (caso == Caso::PaginaDanneggiata)
            danneggiaPagina(percorso);
        if (caso == Caso::TotaliNonAggiornati || caso == Caso::TotaliNonRiallineabili)
            guastaTotali(percorso);
        if (caso == Caso::TotaliNonRiallineabili) {
            ArchivioDati a(percorso);
            for (const char *evento : {"INSERT", "UPDATE"})
                a.esegui(QByteArray("CREATE TRIGGER guasto_")
                             .append(evento)
                             .append(" BEFORE ")
                             .append(evento)
                             .append(" ON \"Totali di Cassa\" BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")
                             .constData());
        }
    }
    if (caso == Caso::CartellaInesistente)
        cartella = base.filePath("programma/sparita");
    const QByteArray prima = ContenutoFile(percorso);
    const bool archivio = caso != Caso::CollegamentoInterrotto;
    const QStringList voci = archivio ? righe(percorso, "Zentovo") : QStringList();
    const QStringList totaliGuasti = archivio ? righe(percorso, "Totali di Cassa") : QStringList();
    std::optional<SenzaPoteriDiRoot> senzaPoteri;
    if (caso == Caso::CartellaSolaLettura) {
        QVERIFY(QFile::setPermissions(cartella, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        senzaPoteri.emplace();
        QFile prova(QDir(cartella).filePath("prova"));
        if (prova.open(QIODevice::WriteOnly)) {
            prova.remove();
            senzaPoteri.reset();
            QFile::setPermissions(cartella, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("This process writes into read-only folders");
        }
    }

    MessaggiFinti messaggi;
    {
        Avvio avvio(QDir(cartella).filePath("ZENTOVO.MDB"), messaggi);
        ArchivioDati *aperto = avvio.apri();
        senzaPoteri.reset();
        if (aperto) {
            frmZentovo finestra(*aperto, messaggi);
            avvio.controlla(finestra, finestra.vista());
            if (caso == Caso::PaginaDanneggiata) {
                // A write tried before the check has ended waits for it, and never reaches the file.
                try {
                    AggiungiContoUtilizzato(*aperto, QStringLiteral("scritta troppo presto"));
                    QFAIL("written into a damaged archive");
                } catch (const ErroreArchivio &errore) {
                    QCOMPARE(errore.codice(), SQLITE_AUTH);
                }
            }
            finestra.avvia(QDate(2004, 4, 15));
            auto testo = [&finestra](const char *nome) {
                return finestra.findChild<QLineEdit *>(nome)->text().trimmed();
            };
            const QString riportatePrima = testo("txtEntrateMeseP");
            messaggi.cronologia.clear();
            connect(finestra.controlli().mese.totali[3], &QLineEdit::textChanged, this,
                    [&messaggi] { messaggi.cronologia << QStringLiteral("totali"); });
            QTRY_VERIFY_WITH_TIMEOUT(avvio.controllo().concluso(), 20000);
            QCOMPARE(avvio.controllo().inutilizzabile(), caso == Caso::PaginaDanneggiata);
            if (caso == Caso::TotaliNonAggiornati) {
                // The totals brought forward shown are put right with the stored ones.
                const QString riportate = testo("txtEntrateMeseP");
                QVERIFY(riportate != riportatePrima);
                // Under the hourglass from the repair until the window shows its outcome. The
                // learned descriptions, filled once the window has come, have theirs, before or
                // after it.
                QStringList cronologia = messaggi.cronologia;
                for (qsizetype i = 0; i + 1 < cronologia.size(); ++i) {
                    if (cronologia[i] == QStringLiteral("attesa") && cronologia[i + 1] == QStringLiteral("normale")) {
                        cronologia.remove(i, 2);
                        break;
                    }
                }
                QCOMPARE(cronologia, QStringList({"attesa", "totali", "normale"}));
                const QStringList riallineati = righe(percorso, "Totali di Cassa");
                QVERIFY(riallineati != totaliGuasti);
                // Each month loaded again stores nothing new: its totals are what its load makes
                // them, and so is their sum brought forward.
                Importo somma;
                for (const QDate mese :
                     {QDate(2003, 12, 1), QDate(2004, 1, 1), QDate(2004, 2, 1), QDate(2004, 3, 1), QDate(2004, 6, 1)}) {
                    finestra.vista().CaricaMese(mese);
                    if (mese < QDate(2004, 4, 1))
                        somma += ValoreImporto(testo("txtEntrateMese"));
                }
                QCOMPARE(righe(percorso, "Totali di Cassa"), riallineati);
                QCOMPARE(ValoreImporto(riportate), somma);
            }
        }
    }
    QCoreApplication::processEvents();
    QFile::setPermissions(cartella, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    if (messaggio.isEmpty()) {
        QVERIFY2(messaggi.mostrati.isEmpty(), qPrintable(messaggi.mostrati.value(0).testo));
    } else {
        QVERIFY(!messaggi.mostrati.isEmpty());
        QCOMPARE(messaggi.mostrati.last().testo, messaggio.replace("{cartella}", QDir::toNativeSeparators(cartella))
                                                     .replace("{archivio}", QDir::toNativeSeparators(percorso))
                                                     .replace("{bersaglio}", QDir::toNativeSeparators(bersaglio)));
        QCOMPARE(messaggi.mostrati.last().titolo, "ZENTOVO");
    }
    if (caso == Caso::TotaliNonAggiornati) {
        QCOMPARE(righe(percorso, "Zentovo"), voci);
    } else {
        QCOMPARE(ContenutoFile(percorso), prima);
    }
    if (caso == Caso::CollegamentoInterrotto) {
        QVERIFY(!QFileInfo::exists(bersaglio));
        QCOMPARE(QFileInfo(percorso).symLinkTarget(), bersaglio);
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"ZENTOVO.MDB"});
    }
}

// The temporary files a run that died left beside the archive and among its copies go at the
// next start; one still being written by a command line running now, and the user's own files,
// stay.
void TestAvvio::fileProvvisoriAbbandonati()
{
    QTemporaryDir cartella;
    const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
    const QString copie = cartella.filePath(QStringLiteral("Copie"));
    QVERIFY(QDir(cartella.path()).mkdir(QStringLiteral("Copie")));
    const auto scrivi = [](const QString &percorso) {
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    };
    for (const QString &nome :
         {QStringLiteral("copia-in-corso-a1B2c3"), QStringLiteral("zentovo-conversione-Qw3rTy.MDB"),
          QStringLiteral("zentovo-conversione-Qw3rTy.MDB-journal"), QStringLiteral("zentovo-nuovo-zZ9yY8-journal"),
          QStringLiteral("zentovo-stampa-k4K4k4.pdf"), QStringLiteral("zentovo-esporta-k4K4k4.csv"),
          QStringLiteral("appunti.txt")})
        scrivi(cartella.filePath(nome));
    // The user's own files that only begin as the temporaries do.
    const QStringList dellUtente{QStringLiteral("Zentovo-esporta-2004.csv"), QStringLiteral("zentovo-stampa-marzo.pdf"),
                                 QStringLiteral("copia-in-corso-di-marzo.mdb"),
                                 QStringLiteral("zentovo-conversione-vecchia.MDB-journal")};
    for (const QString &nome : dellUtente)
        scrivi(cartella.filePath(nome));
    scrivi(QDir(copie).filePath(QStringLiteral("copia-in-corso-d4E5f6")));
    scrivi(QDir(copie).filePath(QStringLiteral("ZENTOVO-2004-03-01-0930.MDB")));
    const FileProvvisorio inCorso(QDir(copie).filePath(QStringLiteral("copia.mdb")), "copia-in-corso-");

    MessaggiFinti messaggi;
    Avvio avvio(archivio, messaggi);
    QVERIFY(avvio.apri());
    const auto elenco = [](const QString &dove) {
        QStringList nomi = QDir(dove).entryList(QDir::Files | QDir::Hidden);
        nomi.sort();
        return nomi;
    };
    QStringList restano = dellUtente + QStringList{QStringLiteral("ZENTOVO.MDB"), QStringLiteral("appunti.txt"),
                                                   QStringLiteral("zentovo.lock")};
    restano.sort();
    QCOMPARE(elenco(cartella.path()), restano);
    QCOMPARE(elenco(copie),
             QStringList({QStringLiteral("ZENTOVO-2004-03-01-0930.MDB"), QFileInfo(inCorso.percorso()).fileName()}));
}

enum class Guasto { Mancante, Illeggibile, PaginaDanneggiata };

void TestAvvio::ripristinoAllAvvio_data()
{
    QTest::addColumn<Guasto>("guasto");
    QTest::addColumn<bool>("si");
    for (const bool si : {true, false}) {
        const char *risposta = si ? "Sì" : "No";
        QTest::addRow("mancante, %s", risposta) << Guasto::Mancante << si;
        QTest::addRow("illeggibile, %s", risposta) << Guasto::Illeggibile << si;
        QTest::addRow("pagina danneggiata, %s", risposta) << Guasto::PaginaDanneggiata << si;
    }
}

// A missing or damaged archive with a sound copy at hand: the newest sound copy is offered,
// named. Sì puts it in place (a damaged file stays beside it under a name that says so; one
// found damaged by the check in the background starts the program again); No goes on as
// without copies.
void TestAvvio::ripristinoAllAvvio()
{
    QFETCH(Guasto, guasto);
    QFETCH(bool, si);
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
    RiempiArchivio(percorso, 4000);
    const CopieArchivio copie(percorso);
    copie.copia(QDateTime(QDate(2004, 3, 10), QTime(9, 30)));
    // An older copy, and a newer one that is damaged: neither is the one offered.
    QFile::copy(copie.copia(QDateTime(QDate(2004, 3, 9), QTime(8, 0))),
                QDir(copie.cartella()).filePath(QStringLiteral("ZENTOVO-2004-03-11-1200.MDB")));
    danneggiaPagina(QDir(copie.cartella()).filePath(QStringLiteral("ZENTOVO-2004-03-11-1200.MDB")));
    if (guasto == Guasto::Mancante)
        QVERIFY(QFile::remove(percorso));
    else if (guasto == Guasto::Illeggibile)
        QVERIFY(QFile::resize(percorso, 0) && QFile::resize(percorso, 8192));
    else
        danneggiaPagina(percorso);
    const QByteArray prima = ContenutoFile(percorso);

    MessaggiFinti messaggi;
    messaggi.risposte = {si ? Messaggi::Risposta::Si : Messaggi::Risposta::No};
    bool riavvio = false;
    {
        Avvio avvio(percorso, messaggi);
        ArchivioDati *aperto = avvio.apri();
        QCOMPARE(aperto != nullptr, guasto != Guasto::Illeggibile || si);
        if (aperto && guasto == Guasto::PaginaDanneggiata) {
            frmZentovo finestra(*aperto, messaggi);
            avvio.controlla(finestra, finestra.vista());
            finestra.avvia(QDate(2004, 3, 15));
            QTRY_VERIFY_WITH_TIMEOUT(avvio.controllo().concluso(), 20000);
        }
        riavvio = avvio.daRiavviare();
    }
    QCOMPARE(riavvio, guasto == Guasto::PaginaDanneggiata && si);
    // The damage is said once, by the check, before the copy is offered: no table's failure first.
    for (const MessaggiFinti::Messaggio &m : messaggi.mostrati)
        QVERIFY2(!m.testo.startsWith(QStringLiteral("Errore nell'accesso alla tabella")), qPrintable(m.testo));
    if (guasto == Guasto::PaginaDanneggiata)
        QVERIFY(messaggi.mostrati.first().testo.contains(QStringLiteral("L'archivio è danneggiato.")));
    const QStringList domande = [&] {
        QStringList testi;
        for (const MessaggiFinti::Messaggio &m : messaggi.mostrati)
            if (m.pulsanti == Messaggi::Pulsanti::SiNo)
                testi << m.testo;
        return testi;
    }();
    QCOMPARE(domande.size(), 1);
    QVERIFY2(
        domande.first().contains(QStringLiteral("del 10/03/2004 09:30 (4.000 registrazioni, l'ultima del 28/03/2004)")),
        qPrintable(domande.first()));
    const QStringList danneggiati =
        QDir(cartella.path()).entryList({QStringLiteral("ZENTOVO-danneggiato-*.MDB")}, QDir::Files);
    if (si) {
        QCOMPARE(VociArchivioIntegro(percorso), 4000);
        QCOMPARE(danneggiati.size(), guasto == Guasto::Mancante ? 0 : 1);
        if (!danneggiati.isEmpty())
            QCOMPARE(ContenutoFile(QDir(cartella.path()).filePath(danneggiati.first())), prima);
    } else {
        QVERIFY(danneggiati.isEmpty());
        if (guasto == Guasto::Mancante)
            QCOMPARE(VociArchivioIntegro(percorso), 0);
        else
            QCOMPARE(ContenutoFile(percorso), prima);
    }
    QCOMPARE(copie.copie().size(), 3);
}

void TestAvvio::paginaDanneggiataNellaFinestra_data()
{
    QTest::addColumn<bool>("controlloInCorso");
    QTest::newRow("nessun controllo") << false;
    QTest::newRow("controllo superato dopo") << true;
}

// A month that cannot be read from a damaged page is never passed over in silence: where no check
// of the file runs, it says so at once; while a check runs, it waits for it, and says so if the
// check finds the file sound after all.
void TestAvvio::paginaDanneggiataNellaFinestra()
{
    QFETCH(bool, controlloInCorso);
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
    RiempiArchivio(percorso, 4000);
    danneggiaPagina(percorso);
    MessaggiFinti messaggi;
    ArchivioDati archivio(percorso);
    bool superato = false;
    if (controlloInCorso)
        archivio.subordinaScritture([] { return true; }, [&superato] { return superato; });
    frmZentovo finestra(archivio, messaggi);
    finestra.avvia(QDate(2004, 3, 15));
    const auto errori = [&messaggi] {
        return std::count_if(messaggi.mostrati.begin(), messaggi.mostrati.end(), [](const auto &m) {
            return m.testo == QStringLiteral("Errore nell'accesso alla tabella 'Zentovo'\r\rCodice errore = 11");
        });
    };
    QCOMPARE(errori(), controlloInCorso ? 0 : 1);
    if (controlloInCorso) {
        superato = true;
        finestra.vista().controlloSuperato();
        QCOMPARE(errori(), 1);
        finestra.vista().controlloSuperato();
        QCOMPARE(errori(), 1);
    }
}

// The first start of a month whose totals were never stored: the window shows them at once,
// summed in memory, without waiting for the check of the file, and they are stored once the
// check has passed, as the month load stores them.
void TestAvvio::totaliDelPrimoAvvioDelMese()
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath("ZENTOVO.MDB");
    {
        ArchivioDati a(percorso);
        InserisciRegistrazione(a, Registrazione(1, "02/05/2004", "Incasso", "12,5"));
    }
    const auto salvati = [&percorso] {
        ArchivioDati lettura(percorso, ArchivioDati::Accesso::SolaLettura);
        return LeggiTotaliMese(lettura, 2004, 5);
    };
    AvvioConFinestra avvioConFinestra(percorso, QDate(2004, 5, 15));
    QVERIFY(avvioConFinestra.finestra);
    const Avvio &avvio = avvioConFinestra.avvio;
    const MessaggiFinti &messaggi = avvioConFinestra.messaggi;
    QCOMPARE(avvioConFinestra.finestra->findChild<QLineEdit *>("txtEntrateMese")->text().trimmed(),
             QStringLiteral("12,50"));
    QVERIFY(!avvio.controllo().concluso());
    QVERIFY(!salvati());
    QTRY_VERIFY_WITH_TIMEOUT(avvio.controllo().concluso(), 20000);
    QVERIFY(!avvio.controllo().inutilizzabile());
    QCOMPARE(salvati()->totaleEntrate, ValoreImporto("12,5"));
    QVERIFY(messaggi.mostrati.isEmpty());
}

QTEST_MAIN(TestAvvio)
// The program ends before its check of the archive ever ran: a write that comes afterwards is
// refused, as one into a file not known to be sound, and nothing breaks.
void TestAvvio::controlloMaiAvviato()
{
    QTemporaryDir cartella;
    ArchivioDati archivio(cartella.filePath("ZENTOVO.MDB"));
    MessaggiFinti messaggi;
    std::make_unique<ControlloArchivio>(archivio, messaggi).reset();
    try {
        AggiungiContoUtilizzato(archivio, QStringLiteral("scritta dopo la fine"));
        QFAIL("written into an archive never checked");
    } catch (const ErroreArchivio &errore) {
        QCOMPARE(errore.codice(), SQLITE_AUTH);
    }
    QVERIFY(messaggi.mostrati.isEmpty());
}

#include "tst_avvio.moc"
