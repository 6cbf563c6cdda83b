// Files written for the user, with the program stopped dead at each of its writes, flushes,
// renames and links in turn (a crash, a power cut): under the file's name stands either what
// stood there before or the whole new file, and the next start leaves no temporary file behind.

#include "support/ArchivioProva.h"
#include "support/CassaJet.h"
#include "support/FileProva.h"
#include "support/MessaggiFinti.h"
#include "support/SottoSanitizer.h"

#include "avvio/Avvio.h"
#include "store/CopiaArchivio.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program run with the stopping library: stopped before its `al`-th step, or, with 0, run
// to the end. True when it ran to the end.
bool esegui(const QString &programma, const QStringList &argomenti, long al)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZENTOVO_ARRESTO));
    ambiente.insert(QStringLiteral("ZENTOVO_ARRESTO_AL"), QString::number(al));
    processo.setProcessEnvironment(ambiente);
    processo.start(programma, argomenti);
    processo.waitForFinished(60000);
    return processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
}

struct Esito {
    int codice = -1;
    QString errori;
};

// The program run on a disk that fills up after `byte` bytes (none: never).
Esito eseguiSuDiscoPieno(const QStringList &argomenti, qint64 byte)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZENTOVO_DISCO_PIENO));
    if (byte >= 0)
        ambiente.insert(QStringLiteral("ZENTOVO_DISCO_PIENO_DOPO"), QString::number(byte));
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(ZENTOVO_PROGRAMMA), argomenti);
    processo.waitForFinished(60000);
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardError())};
}

QStringList fileNellaCartella(const QString &cartella)
{
    QStringList file = QDir(cartella).entryList(QDir::Files | QDir::Hidden);
    file.removeAll(QStringLiteral("zentovo.lock"));
    file.sort();
    return file;
}

// The entries of the Jet cash book converted.
constexpr int vociJet = 60;
// The entries of the CSV file imported.
constexpr int vociCsv = 60;

// The program's own CSV of `voci` entries in March 2004.
QByteArray csvDiProva(int voci)
{
    QByteArray csv = "\xEF\xBB\xBFNumero;Data registrazione;Operazione;Entrate;Uscite;Codice Iva;Importo Iva "
                     "compresa;Data competenza Iva\r\n";
    for (int i = 1; i <= voci; ++i)
        csv += QStringLiteral("%1;%2/03/2004;Voce %1;%3,50;;;;\r\n")
                   .arg(i)
                   .arg(1 + i % 28, 2, 10, QChar(u'0'))
                   .arg(i)
                   .toUtf8();
    return csv;
}

// An archive of 40 entries, a copy of it, and what `comando` writes over: a file already there
// (an archive of 3 entries for a copy, a text for the PDF and the CSV), or, for a restore, the
// archive itself, replaced by a copy of 3 entries. A Jet cash book converted at start takes the
// archive's name; one imported from the command line goes into an empty archive.
struct Prova {
    QTemporaryDir cartella;
    QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
    QString uscita = cartella.filePath(QStringLiteral("uscita"));
    QString programma = QStringLiteral(ZENTOVO_PROGRAMMA);
    QStringList argomenti{QStringLiteral("--archivio"), archivio};
    QByteArray prima;
    // The files beside the archive once the next start has run, whether the command ended or not.
    QStringList attesi{QStringLiteral("ZENTOVO.MDB")};

    explicit Prova(const QString &comando)
    {
        if (comando == QStringLiteral("conversione all'avvio")) {
            ScriviFileJet4(archivio, CassaJetDiProva(vociJet).tabelle);
            uscita = archivio;
            programma = QStringLiteral(ZENTOVO_AVVIO_CON_SI);
            argomenti = QStringList{archivio};
            prima = ContenutoFile(uscita);
            return;
        }
        if (comando == QStringLiteral("ripristino all'avvio")) {
            // A damaged archive, and a sound copy of three entries among its copies.
            const QString altro = cartella.filePath(QStringLiteral("altro.mdb"));
            RiempiArchivio(altro, 3);
            QDir(cartella.path()).mkdir(QStringLiteral("Copie"));
            CopiaArchivio(altro, cartella.filePath(QStringLiteral("Copie/ZENTOVO-2004-03-10-0930.MDB")));
            QFile::remove(altro);
            ScriviFile(archivio, QByteArray(8192, 'x'));
            uscita = archivio;
            programma = QStringLiteral(ZENTOVO_AVVIO_CON_SI);
            argomenti = QStringList{archivio};
            prima = ContenutoFile(uscita);
            return;
        }
        if (comando == QStringLiteral("ripristino dalla finestra")) {
            // The archive of forty entries, and among its copies one of three, restored from the
            // copies window while the program has the archive open.
            RiempiArchivio(archivio, 40);
            const QString altro = cartella.filePath(QStringLiteral("altro.mdb"));
            RiempiArchivio(altro, 3);
            QDir(cartella.path()).mkdir(QStringLiteral("Copie"));
            const QString copia = cartella.filePath(QStringLiteral("Copie/ZENTOVO-2004-03-10-0930.MDB"));
            CopiaArchivio(altro, copia);
            QFile::remove(altro);
            uscita = archivio;
            programma = QStringLiteral(ZENTOVO_RIPRISTINO_FINESTRA);
            argomenti = QStringList{archivio, copia};
            prima = ContenutoFile(uscita);
            return;
        }
        if (comando == QStringLiteral("importazione CSV")) {
            const QString csv = cartella.filePath(QStringLiteral("cassa.csv"));
            ScriviFile(csv, csvDiProva(vociCsv));
            ArchivioDati{archivio};
            uscita = archivio;
            argomenti << QStringLiteral("--importa-csv") << csv;
            attesi << QStringLiteral("cassa.csv");
            attesi.sort();
            prima = ContenutoFile(uscita);
            return;
        }
        if (comando == QStringLiteral("importazione Jet")) {
            const QString jet = cartella.filePath(QStringLiteral("vecchio.mdb"));
            ScriviFileJet4(jet, CassaJetDiProva(vociJet).tabelle);
            ArchivioDati{archivio};
            uscita = archivio;
            argomenti << QStringLiteral("--importa-jet") << jet;
            attesi << QStringLiteral("vecchio.mdb");
            prima = ContenutoFile(uscita);
            return;
        }
        RiempiArchivio(archivio, 40);
        const QString copia = cartella.filePath(QStringLiteral("copia.mdb"));
        attesi << QStringLiteral("copia.mdb");
        RiempiArchivio(cartella.filePath(QStringLiteral("altro.mdb")), 3);
        if (comando == QStringLiteral("ripristino")) {
            QFile::rename(cartella.filePath(QStringLiteral("altro.mdb")), copia);
            uscita = archivio;
            argomenti << QStringLiteral("--ripristina") << copia;
        } else {
            attesi << QStringLiteral("uscita");
            CopiaArchivio(archivio, copia);
            if (comando == QStringLiteral("copia")) {
                QFile::rename(cartella.filePath(QStringLiteral("altro.mdb")), uscita);
                argomenti << QStringLiteral("--copia") << uscita;
            } else {
                QFile::remove(cartella.filePath(QStringLiteral("altro.mdb")));
                ScriviFile(uscita, "il file di prima");
                if (comando == QStringLiteral("pdf"))
                    argomenti << QStringLiteral("--stampa-pdf") << QStringLiteral("2004-03") << uscita;
                else
                    argomenti << QStringLiteral("--esporta-csv") << QStringLiteral("2004") << uscita;
            }
        }
        attesi.sort();
        prima = ContenutoFile(uscita);
    }
};

} // namespace

class TestArresti : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (SottoAddressSanitizer())
            QSKIP("Il programma sotto AddressSanitizer non accetta una libreria caricata prima della sua");
    }

    void discoPieno_data()
    {
        QTest::addColumn<QStringList>("comando");
        QTest::addColumn<QString>("errore");
        const QString nonScritto = QStringLiteral("zentovo: impossibile scrivere il file ");
        QTest::newRow("stampa in PDF") << QStringList{QStringLiteral("--stampa-pdf"), QStringLiteral("2004-03")}
                                       << nonScritto;
        QTest::newRow("riepilogo in PDF")
            << QStringList{QStringLiteral("--riepilogo"), QStringLiteral("2004")} << nonScritto;
        QTest::newRow("esportazione CSV")
            << QStringList{QStringLiteral("--esporta-csv"), QStringLiteral("2004")} << nonScritto;
        QTest::newRow("copia dell'archivio") << QStringList{QStringLiteral("--copia")}
                                             << QStringLiteral("zentovo: copia dell'archivio {archivio} non riuscita: "
                                                               "Il disco è pieno. (codice errore 13)");
    }
    // On a disk that fills up at any point of the file, the command says so in Italian, exits
    // with 1 and leaves the file that was there before, and nothing beside it.
    void discoPieno()
    {
        QFETCH(QStringList, comando);
        QFETCH(QString, errore);
        QTemporaryDir cartella;
        const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
        const QString uscita = cartella.filePath(QStringLiteral("uscita"));
        RiempiArchivio(archivio, 40);
        const QStringList argomenti =
            QStringList{QStringLiteral("--archivio"), archivio} + comando + QStringList{uscita};
        errore.replace(QStringLiteral("{archivio}"), archivio);
        const Esito intero = eseguiSuDiscoPieno(argomenti, -1);
        QVERIFY2(intero.codice == 0, qPrintable(intero.errori));
        const qint64 lato = QFileInfo(uscita).size();
        QVERIFY(lato > 1000);
        QList<qint64> limiti{0, 1, lato / 2, lato - 1};
        for (qint64 byte = 4096; byte < lato; byte += 4096)
            limiti << byte - 1 << byte;
        for (const qint64 byte : limiti) {
            const QString passo = QStringLiteral("disco pieno dopo %1 byte di %2").arg(byte).arg(lato);
            ScriviFile(uscita, "il file di prima");
            const Esito esito = eseguiSuDiscoPieno(argomenti, byte);
            QVERIFY2(esito.codice == 1, qPrintable(passo));
            QVERIFY2(esito.errori.startsWith(errore), qPrintable(passo + QStringLiteral(": ") + esito.errori));
            QCOMPARE(ContenutoFile(uscita), QByteArray("il file di prima"));
            QStringList attesi{QStringLiteral("ZENTOVO.MDB"), QStringLiteral("uscita")};
            QCOMPARE(fileNellaCartella(cartella.path()), attesi);
        }
    }

    void aOgniPasso_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("copia su un file esistente") << "copia";
        QTest::newRow("stampa in PDF su un file esistente") << "pdf";
        QTest::newRow("esportazione CSV su un file esistente") << "csv";
        QTest::newRow("ripristino di una copia") << "ripristino";
        QTest::newRow("conversione di un archivio Jet all'avvio") << "conversione all'avvio";
        QTest::newRow("importazione di un archivio Jet") << "importazione Jet";
        QTest::newRow("ripristino di una copia all'avvio") << "ripristino all'avvio";
        QTest::newRow("ripristino dalla finestra delle copie") << "ripristino dalla finestra";
        QTest::newRow("importazione di un file CSV") << "importazione CSV";
    }
    void aOgniPasso()
    {
        QFETCH(QString, comando);
        // What the command writes when it runs to the end, to tell a whole new file.
        QByteArray intero;
        {
            const Prova prova(comando);
            QVERIFY(esegui(prova.programma, prova.argomenti, 0));
            intero = ContenutoFile(prova.uscita);
            QVERIFY2(intero != prova.prima, "il comando non cambia il file");
        }
        const bool jet =
            comando == QStringLiteral("conversione all'avvio") || comando == QStringLiteral("importazione Jet");
        for (long al = 1;; ++al) {
            const Prova prova(comando);
            const bool finito = esegui(prova.programma, prova.argomenti, al);
            const QByteArray dopo = ContenutoFile(prova.uscita);
            const QString passo = QStringLiteral("%1, fermato al passo %2").arg(comando).arg(al);
            const bool comePrima = dopo == prova.prima;
            if (comando == QStringLiteral("copia"))
                QVERIFY2(comePrima || VociArchivioIntegro(prova.uscita) == 40, qPrintable(passo));
            else if (comando == QStringLiteral("ripristino") || comando == QStringLiteral("ripristino all'avvio") ||
                     comando == QStringLiteral("ripristino dalla finestra"))
                QVERIFY2(comePrima || VociArchivioIntegro(prova.uscita) == 3, qPrintable(passo));
            else if (jet)
                QVERIFY2(comePrima || VociArchivioIntegro(prova.uscita) == vociJet, qPrintable(passo));
            else if (comando == QStringLiteral("importazione CSV")) {
                // Written in place in one transaction: the next start, below, puts back what a
                // stopped one left in the journal.
            } else if (comando == QStringLiteral("pdf"))
                // Each PDF carries the moment it was made.
                QVERIFY2(comePrima || (dopo.startsWith("%PDF") && dopo.trimmed().endsWith("%%EOF")), qPrintable(passo));
            else
                QVERIFY2(comePrima || dopo == intero, qPrintable(passo));
            // The Jet file converted at start is kept, whole, beside the converted archive.
            QStringList attesi = prova.attesi;
            if (comando == QStringLiteral("conversione all'avvio") && !comePrima) {
                QCOMPARE(ContenutoFile(prova.cartella.filePath(QStringLiteral("ZENTOVO-JET.MDB"))), prova.prima);
                attesi << QStringLiteral("ZENTOVO-JET.MDB");
            }
            // The damaged archive replaced is kept, whole, under a name that says so; a stop before
            // the copy took its place may leave that name on the damaged archive itself.
            if (comando == QStringLiteral("ripristino all'avvio")) {
                const QStringList danneggiati =
                    QDir(prova.cartella.path()).entryList({QStringLiteral("ZENTOVO-danneggiato-*")}, QDir::Files);
                QVERIFY2(danneggiati.size() == (comePrima ? danneggiati.size() : 1), qPrintable(passo));
                for (const QString &nome : danneggiati) {
                    QCOMPARE(ContenutoFile(prova.cartella.filePath(nome)), prova.prima);
                    attesi << nome;
                }
            }
            // The next start, a while later, takes away what the stopped run was writing. Asked
            // again to convert the Jet file still under the archive's name, the user says No.
            if (QFile lock(prova.cartella.filePath(QStringLiteral("zentovo.lock"))); lock.open(QIODevice::ReadWrite))
                lock.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
            {
                MessaggiFinti messaggi;
                messaggi.risposte << Messaggi::Risposta::No;
                Avvio avvio(prova.archivio, messaggi);
                const bool aperto = avvio.apri();
                const bool chiuso = comePrima && (comando == QStringLiteral("conversione all'avvio") ||
                                                  comando == QStringLiteral("ripristino all'avvio"));
                QVERIFY2(aperto != chiuso, qPrintable(passo));
            }
            attesi.sort();
            QStringList trovati = fileNellaCartella(prova.cartella.path());
            // A journal stopped before its header was flushed is not hot: SQLite leaves it, unused,
            // until the next write takes its place. The archive is checked whole below.
            if (comando == QStringLiteral("importazione CSV"))
                trovati.removeAll(QStringLiteral("ZENTOVO.MDB-journal"));
            QVERIFY2(trovati == attesi, qPrintable(passo + QStringLiteral(": ") + trovati.join(u',')));
            if (comando == QStringLiteral("importazione CSV")) {
                const qint64 voci = VociArchivioIntegro(prova.archivio);
                QVERIFY2(voci == 0 || voci == vociCsv, qPrintable(passo + QStringLiteral(": %1").arg(voci)));
                QVERIFY2(!finito || voci == vociCsv, qPrintable(passo));
            }
            for (const QString &nome : fileNellaCartella(prova.cartella.filePath(QStringLiteral("Copie"))))
                QVERIFY2(nome.startsWith(QStringLiteral("ZENTOVO-")), qPrintable(passo + QStringLiteral(": ") + nome));
            if (finito)
                break;
            QVERIFY2(al < 2000, "il comando non arriva mai alla fine");
        }
    }
};

QTEST_MAIN(TestArresti)
#include "tst_arresti.moc"
