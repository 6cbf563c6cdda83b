// The conversion of a Jet archive as the user meets it: the question at start answered with the
// keyboard, the progress window cancelled with the mouse, and the command line run as a process.

#include "support/CassaJet.h"
#include "support/FileProva.h"

#include "avvio/Avvio.h"
#include "avvio/IstanzaUnica.h"
#include "controls/MessaggiQt.h"
#include "core/Calendario.h"
#include "store/FileJet.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 registrazioni(const QString &archivio)
{
    ArchivioDati a(archivio, ArchivioDati::Accesso::SolaLettura);
    Istruzione q(a, "SELECT count(*) FROM \"Zentovo\"");
    q.passo();
    return q.intero(0);
}

QStringList fileNellaCartella(const QString &cartella)
{
    QStringList file = QDir(cartella).entryList(QDir::Files | QDir::Hidden);
    file.removeAll(QStringLiteral("zentovo.lock"));
    file.sort();
    return file;
}

// The made-up cash book, with its last entry moved to 2011, after the last managed year.
void scriviCassaJet(const QString &percorso, qint64 righe)
{
    CassaJet cassa = CassaJetDiProva(righe);
    TabellaJet &zentovo = cassa.tabella(QStringLiteral("Zentovo"));
    zentovo.riga = [riga = zentovo.riga, righe](qint64 i, std::vector<ValoreJet> &valori) {
        riga(i, valori);
        if (i == righe - 1)
            valori[1] = DataJet(QDate(2011, 5, 2));
    };
    ScriviFileJet4(percorso, cassa.tabelle);
}

// What the user does in each modal window as it comes up, in order: the windows are looked for
// while the program waits in them.
class Copione : public QObject {
public:
    using Passo = std::function<bool(QWidget *)>; // true once done with that window
    explicit Copione(QList<Passo> passi) : m_passi(std::move(passi))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *finestra = QApplication::activeModalWidget();
            // A window acted on is passed over until it has gone: the next one may be built
            // where it was.
            if (finestra != m_ultima)
                m_ultima = nullptr;
            if (finestra && !m_passi.isEmpty() && !m_ultima && m_passi.first()(finestra)) {
                m_ultima = finestra;
                m_passi.removeFirst();
            }
        });
        m_timer.start(20);
    }
    bool finito() const { return m_passi.isEmpty(); }

private:
    QList<Passo> m_passi;
    QTimer m_timer;
    QWidget *m_ultima = nullptr;
};

// A message box whose text holds `testo`, answered with a key.
Copione::Passo messaggio(const QString &testo, Qt::Key tasto, QStringList *visti = nullptr)
{
    return [testo, tasto, visti](QWidget *finestra) {
        auto *box = qobject_cast<QMessageBox *>(finestra);
        if (!box)
            return false;
        if (visti)
            *visti << box->text();
        if (!box->text().contains(testo))
            return false;
        QTest::keyClick(box, tasto);
        return true;
    };
}

EsitoProgramma zentovo(const QStringList &argomenti)
{
    return EseguiProgramma(QStringLiteral(ZENTOVO_PROGRAMMA), argomenti);
}

} // namespace

class TestConversione : public QObject {
    Q_OBJECT

private slots:

    // Sì with Enter: the original stays beside under a new name, untouched, the report is shown
    // and the program goes on with the converted archive, its years extended to 2011.
    void allAvvioSi()
    {
        QTemporaryDir cartella;
        const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
        scriviCassaJet(archivio, 2000);
        // A name already taken is never overwritten.
        QFile(cartella.filePath(QStringLiteral("ZENTOVO-JET.MDB"))).open(QIODevice::WriteOnly);
        const QByteArray originale = ImprontaFile(archivio);

        MessaggiQt messaggi;
        QStringList visti;
        Copione copione({messaggio(QStringLiteral("Vuoi convertirlo?"), Qt::Key_Return, &visti),
                         messaggio(QStringLiteral("Controllo superato"), Qt::Key_Return, &visti)});
        Avvio avvio(archivio, messaggi);
        ArchivioDati *aperto = avvio.apri();
        QVERIFY(copione.finito());
        QVERIFY(aperto);
        QVERIFY2(visti.first().contains(QStringLiteral("ZENTOVO-JET-2.MDB")), qPrintable(visti.first()));
        QVERIFY2(visti.last().contains(QStringLiteral("Anni gestiti estesi fino al 2011")), qPrintable(visti.last()));
        QVERIFY(visti.last().contains(QStringLiteral("come ZENTOVO-JET-2.MDB")));
        QCOMPARE(ImprontaFile(cartella.filePath(QStringLiteral("ZENTOVO-JET-2.MDB"))), originale);
        QCOMPARE(registrazioni(archivio), 2000);
        QCOMPARE(QSettings(cartella.filePath(QStringLiteral("ZENTOVO.ini")), QSettings::IniFormat)
                     .value(QStringLiteral("AnniGestiti/UltimoAnno"))
                     .toInt(),
                 2011);
    }

    // No (Esc): the program ends and nothing changes.
    void allAvvioNo()
    {
        QTemporaryDir cartella;
        const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
        scriviCassaJet(archivio, 200);
        const QByteArray originale = ImprontaFile(archivio);
        MessaggiQt messaggi;
        Copione copione({messaggio(QStringLiteral("Vuoi convertirlo?"), Qt::Key_Escape)});
        Avvio avvio(archivio, messaggi);
        QVERIFY(!avvio.apri());
        QVERIFY(copione.finito());
        QCOMPARE(ImprontaFile(archivio), originale);
        QCOMPARE(fileNellaCartella(cartella.path()), QStringList(QStringLiteral("ZENTOVO.MDB")));
    }

    // Annulla clicked while the conversion runs: the original back in its place, no archive, no
    // file left beside it.
    void allAvvioAnnullata()
    {
        QTemporaryDir cartella;
        const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
        scriviCassaJet(archivio, 100000);
        const QByteArray originale = ImprontaFile(archivio);
        MessaggiQt messaggi;
        bool cliccato = false;
        Copione copione({messaggio(QStringLiteral("Vuoi convertirlo?"), Qt::Key_Return),
                         [&](QWidget *finestra) {
                             auto *avanzamento = qobject_cast<QProgressDialog *>(finestra);
                             if (!avanzamento)
                                 return false;
                             QTest::mouseClick(avanzamento->findChild<QPushButton *>(), Qt::LeftButton);
                             cliccato = true;
                             return true;
                         },
                         messaggio(QStringLiteral("Conversione annullata."), Qt::Key_Return)});
        Avvio avvio(archivio, messaggi);
        QVERIFY(!avvio.apri());
        QVERIFY(cliccato);
        QVERIFY(copione.finito());
        QCOMPARE(ImprontaFile(archivio), originale);
        QCOMPARE(fileNellaCartella(cartella.path()), QStringList(QStringLiteral("ZENTOVO.MDB")));
    }

    void allAvvioSenzaCassa_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("una tabella mancante") << ""
                                              << "Nel file manca la tabella 'Parametri'.";
        QTest::newRow("archivio di Access d'altro") << "nwind.mdb"
                                                    << "Nel file mancano le tabelle 'Parametri', 'Codici Iva', "
                                                       "'Conti Utilizzati', 'Totali di Cassa', 'Zentovo'.";
    }
    // A file of Access that holds no cash book is said to be so before any question, naming every
    // table it lacks; the program ends and the file is as it was.
    void allAvvioSenzaCassa()
    {
        QFETCH(QString, file);
        QFETCH(QString, motivo);
        QTemporaryDir cartella;
        const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
        if (file.isEmpty()) {
            CassaJet cassa = CassaJetDiProva(50);
            cassa.tabelle.removeAt(0);
            ScriviFileJet4(archivio, cassa.tabelle);
        } else {
            if (!QDir(QStringLiteral(ZENTOVO_JET_REALI)).exists())
                QSKIP("Mancano i file di Access di prova (" ZENTOVO_JET_REALI ")");
            QVERIFY(QFile::copy(QStringLiteral(ZENTOVO_JET_REALI "/") + file, archivio));
        }
        const QByteArray originale = ImprontaFile(archivio);
        MessaggiQt messaggi;
        QStringList visti;
        Copione copione({messaggio(motivo, Qt::Key_Return, &visti)});
        Avvio avvio(archivio, messaggi);
        QVERIFY(!avvio.apri());
        QVERIFY2(copione.finito(), qPrintable(visti.join(u'|')));
        QCOMPARE(visti.size(), 1);
        QVERIFY(visti.first().contains(QStringLiteral("non contiene un registro di cassa di Zentovo")));
        QCOMPARE(ImprontaFile(archivio), originale);
        QCOMPARE(fileNellaCartella(cartella.path()), QStringList(QStringLiteral("ZENTOVO.MDB")));
    }

    void originaleSenzaArchivio_data()
    {
        QTest::addColumn<int>("tasto");
        QTest::newRow("Sì: convertito") << int(Qt::Key_Return);
        QTest::newRow("No: un archivio nuovo") << int(Qt::Key_Escape);
    }
    // A start that finds no archive but the original a conversion kept says so and offers to
    // convert it; the original stays as it is either way.
    void originaleSenzaArchivio()
    {
        QFETCH(int, tasto);
        QTemporaryDir cartella;
        const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
        const QString jet = cartella.filePath(QStringLiteral("ZENTOVO-JET.MDB"));
        scriviCassaJet(jet, 300);
        const QByteArray originale = ImprontaFile(jet);
        MessaggiQt messaggi;
        QList<Copione::Passo> passi{messaggio(
            QStringLiteral("non c'è l'archivio ZENTOVO.MDB, ma c'è il file ZENTOVO-JET.MDB"), Qt::Key(tasto))};
        if (tasto == Qt::Key_Return)
            passi << messaggio(QStringLiteral("Controllo superato"), Qt::Key_Return);
        Copione copione(passi);
        Avvio avvio(archivio, messaggi);
        QVERIFY(avvio.apri());
        QVERIFY(copione.finito());
        QCOMPARE(registrazioni(archivio), tasto == Qt::Key_Return ? 300 : 0);
        QCOMPARE(ImprontaFile(jet), originale);
    }

    // The converted archive keeps who may read and write the file it replaces; a second name the
    // original was given by a conversion stopped before the end goes before the question.
    void permessiENomeRimasto()
    {
        QTemporaryDir cartella;
        const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
        scriviCassaJet(archivio, 100);
        QCOMPARE(::link(QFile::encodeName(archivio).constData(),
                        QFile::encodeName(cartella.filePath(QStringLiteral("ZENTOVO-JET.MDB"))).constData()),
                 0);
        QCOMPARE(::chmod(QFile::encodeName(archivio).constData(), 0660), 0);
        MessaggiQt messaggi;
        QStringList visti;
        Copione copione({messaggio(QStringLiteral("Vuoi convertirlo?"), Qt::Key_Return, &visti),
                         messaggio(QStringLiteral("Controllo superato"), Qt::Key_Return)});
        Avvio avvio(archivio, messaggi);
        QVERIFY(avvio.apri());
        QVERIFY(copione.finito());
        QVERIFY2(visti.first().contains(QStringLiteral("con il nome ZENTOVO-JET.MDB.")), qPrintable(visti.first()));
        struct stat convertito;
        QCOMPARE(::stat(QFile::encodeName(archivio).constData(), &convertito), 0);
        QCOMPARE(convertito.st_mode & 07777, 0660u);
        QCOMPARE(FormatoFileJet(cartella.filePath(QStringLiteral("ZENTOVO-JET.MDB"))), FormatoJet::Jet4);
        QCOMPARE(registrazioni(archivio), 100);
    }

    // --importa-jet: the report on stdout, the archive sound for --verifica, the years extended.
    void rigaDiComando()
    {
        QTemporaryDir cartella;
        const QString jet = cartella.filePath(QStringLiteral("vecchio.mdb"));
        const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
        scriviCassaJet(jet, 3000);
        const QByteArray originale = ImprontaFile(jet);
        // An archive already there without entries is taken.
        {
            ArchivioDati vuoto(archivio);
        }

        const EsitoProgramma esito =
            zentovo({QStringLiteral("--archivio"), archivio, QStringLiteral("--importa-jet"), jet});
        QVERIFY2(esito.codice == 0, qPrintable(esito.errori));
        QVERIFY(esito.errori.isEmpty());
        for (const char *testo :
             {"Archivio Jet 4 (Access 2000-2003) convertito.", "Registrazioni: 3.000", "Controllo superato",
              "ricalcolati perché diversi dalle registrazioni: 07/1999, "
              "03/2004, 05/2011.",
              "Anni gestiti estesi fino al 2011", "Mese;Registrazioni;Entrate;Uscite;Imponibile Iva", "05/2011;1;"})
            QVERIFY2(esito.uscita.contains(QString::fromUtf8(testo)), testo);
        QCOMPARE(ImprontaFile(jet), originale);
        QCOMPARE(registrazioni(archivio), 3000);
        QCOMPARE(zentovo({QStringLiteral("--archivio"), archivio, QStringLiteral("--verifica")}).codice, 0);
        QCOMPARE(
            fileNellaCartella(cartella.path()),
            QStringList({QStringLiteral("ZENTOVO.MDB"), QStringLiteral("ZENTOVO.ini"), QStringLiteral("vecchio.mdb")}));
    }

    // A damaged file: libmdb's own English warnings stay out of what the user reads, which is
    // the one Italian line.
    void rigaDiComandoFileDanneggiato()
    {
        QTemporaryDir cartella;
        const QString jet = cartella.filePath(QStringLiteral("vecchio.mdb"));
        ScriviFileJet4(jet, CassaJetDiProva(3000).tabelle);
        QFile file(jet);
        QVERIFY(file.resize(file.size() / 2));
        const EsitoProgramma esito =
            zentovo({QStringLiteral("--archivio"), cartella.filePath(QStringLiteral("ZENTOVO.MDB")),
                     QStringLiteral("--importa-jet"), jet});
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.errori.startsWith(QStringLiteral("zentovo: conversione di %1 non riuscita: ").arg(jet)),
                 qPrintable(esito.errori));
        QCOMPARE(esito.errori.count(u'\n'), 1);
    }

    void rigaDiComandoErrori_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("errore");
        QTest::newRow("archivio con registrazioni")
            << "pieno"
            << "l'archivio {archivio} contiene già delle registrazioni: la conversione scrive solo in un "
               "archivio nuovo o senza registrazioni.";
        QTest::newRow("programma aperto") << "aperto"
                                          << "il programma è aperto sull'archivio {archivio}: chiuderlo e "
                                             "riprovare.";
        QTest::newRow("file Jet mancante") << "mancante"
                                           << "il file {jet} non esiste.";
        QTest::newRow("file non di Access")
            << "estraneo"
            << "conversione di {jet} non riuscita: Il file vecchio.mdb non è un archivio di Microsoft "
               "Access (Jet).";
        QTest::newRow("tabella mancante") << "senza tabella"
                                          << "conversione di {jet} non riuscita: Nel file manca la tabella 'Zentovo'.";
        // libmdb refuses every row with an English warning of its own on standard error, which
        // the user never reads.
        QTest::newRow("campo fuori dalle righe")
            << "campo fuori"
            << "conversione di {jet} non riuscita: La tabella 'Zentovo' è danneggiata: se ne leggono 0 righe delle "
               "100 che contiene. Ripararla con Access (Compatta e ripristina) e riprovare.";
    }
    // One Italian line on stderr, exit 1, the archive and the Jet file as they were.
    void rigaDiComandoErrori()
    {
        QFETCH(QString, caso);
        QFETCH(QString, errore);
        QTemporaryDir cartella;
        const QString jet = cartella.filePath(QStringLiteral("vecchio.mdb"));
        const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
        if (caso == QStringLiteral("estraneo")) {
            QFile file(jet);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, 'x'));
        } else if (caso != QStringLiteral("mancante")) {
            CassaJet cassa = CassaJetDiProva(100);
            if (caso == QStringLiteral("senza tabella"))
                cassa.tabelle.removeLast();
            ScriviFileJet4(jet, cassa.tabelle);
        }
        if (caso == QStringLiteral("campo fuori")) {
            // Where the definition of "Zentovo" (page 7) puts Entrate, its fourth field, among
            // the fixed ones: far beyond the end of any row.
            QFile file(jet);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(7 * 4096 + 63 + 3 * 25 + 21));
            file.write(QByteArray::fromHex("000f"));
        }
        if (caso == QStringLiteral("pieno")) {
            ArchivioDati a(archivio);
            InserisciRegistrazione(a, RegistrazioneDiProva(0, 1));
        }
        IstanzaUnica istanza(cartella.path());
        if (caso == QStringLiteral("aperto"))
            QCOMPARE(istanza.acquisisci(), IstanzaUnica::Esito::Acquisita);
        const QStringList prima = fileNellaCartella(cartella.path());
        const QByteArray archivioPrima = ImprontaFile(archivio);
        const QByteArray jetPrima = ImprontaFile(jet);

        const EsitoProgramma esito =
            zentovo({QStringLiteral("--archivio"), archivio, QStringLiteral("--importa-jet"), jet});
        QCOMPARE(esito.codice, 1);
        QCOMPARE(
            esito.errori.trimmed(),
            QStringLiteral("zentovo: ") +
                QString(errore).replace(QStringLiteral("{archivio}"), archivio).replace(QStringLiteral("{jet}"), jet));
        QVERIFY(esito.uscita.isEmpty());
        QCOMPARE(fileNellaCartella(cartella.path()), prima);
        QCOMPARE(ImprontaFile(archivio), archivioPrima);
        QCOMPARE(ImprontaFile(jet), jetPrima);
    }
};

QTEST_MAIN(TestConversione)
#include "tst_conversione.moc"
