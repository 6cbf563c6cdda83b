// Qt's own dialogs as the program opens them, in a run started as the program starts: the
// language set before the application is made, Qt's texts installed after it.
#include "support/DialogoModale.h"

#include "avvio/TraduzioniQt.h"
#include "controls/SceltaFile.h"
#include "core/Calendario.h"
#include "core/Formato.h"
#include "core/Numeri.h"
#include "print/SceltaStampante.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

class TestLingua : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogoDiStampa_data();
    void dialogoDiStampa();
    void dialogoDiSalvataggio_data();
    void dialogoDiSalvataggio();
    void formati_data();
    void formati();
};

void TestLingua::initTestCase()
{
    if (!InstallaTraduzioniQt(*QCoreApplication::instance()))
        QSKIP("Qt's Italian translations are not installed (qt6-translations-l10n)");
}

void TestLingua::dialogoDiStampa_data()
{
    QTest::addColumn<bool>("proprieta"); // in the printer's properties, opened from the print dialog
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QByteArray>("campo"); // the property read, or "scheda" for the name of a tab
    QTest::addColumn<QString>("testo");
    QTest::newRow("fronte/retro") << false << "duplex" << QByteArray("title") << "Stampa fronte/retro";
    QTest::newRow("solo fronte") << false << "noDuplex" << QByteArray("text") << "No";
    QTest::newRow("lato lungo") << false << "duplexLong" << QByteArray("text") << "Rilegatura sul lato lungo";
    QTest::newRow("lato corto") << false << "duplexShort" << QByteArray("text") << "Rilegatura sul lato corto";
    QTest::newRow("pagine") << false << "pagesRadioButton" << QByteArray("text") << "Pagine";
    QTest::newRow("elenco delle pagine")
        << false << "pagesLineEdit" << QByteArray("toolTip")
        << QString::fromUtf8("Indicare pagine o intervalli separati da virgole; un intervallo è dato da due numeri "
                             "separati da un trattino. Per esempio 3,5-7,9 stampa le pagine 3, 5, 6, 7 e 9.");
    QTest::newRow("colori, dal file di Qt")
        << false << "colorMode" << QByteArray("title") << QString::fromUtf8("Modalità colore");
    QTest::newRow("scheda avanzate") << true << "cupsPropertiesPage" << QByteArray("scheda") << "Avanzate";
    QTest::newRow("conflitti") << true << "conflictsLabel" << QByteArray("text")
                               << "Alcune opzioni sono in conflitto: correggerle.";
    QTest::newRow("scheda pagina, dal file di Qt") << true << "tabPage" << QByteArray("scheda") << "Pagina";
}

// The print dialog of the program's print, and the printer's properties behind its button: each
// text Qt's Italian file lacks reads in Italian, and those it has still come from it.
void TestLingua::dialogoDiStampa()
{
    QFETCH(bool, proprieta);
    QFETCH(QString, controllo);
    QFETCH(QByteArray, campo);
    QFETCH(QString, testo);
    QString letto;
    const std::function<void(QDialog *)> leggi = [&](QDialog *dialogo) {
        const QWidget *w = dialogo->findChild<QWidget *>(controllo);
        QVERIFY2(w, qPrintable(controllo));
        if (campo == "scheda") {
            const auto *schede = qobject_cast<const QTabWidget *>(w->parentWidget()->parentWidget());
            letto = schede->tabText(schede->indexOf(w));
        } else {
            letto = w->property(campo.constData()).toString();
        }
    };
    MentreAperto<QPrintDialog>([&](QPrintDialog *stampa) {
        if (!proprieta) {
            leggi(stampa);
            return;
        }
        MentreAperto<QDialog>(leggi);
        QTest::mouseClick(stampa->findChild<QAbstractButton *>(QStringLiteral("properties")), Qt::LeftButton);
    });
    QPrinter stampante;
    SceltaStampanteQt().scegliStampante(stampante);
    QCOMPARE(letto, testo);
}

void TestLingua::dialogoDiSalvataggio_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("testo");
    QTest::newRow("tipo di una cartella") << "Copie" << 2 << "Cartella";
    QTest::newRow("data di modifica") << "Zentovo-2026-11.csv" << 3 << "15/12/26 16:28";
    QTest::newRow("dimensione") << "Zentovo-2026-11.csv" << 1 << "3,18 KiB";
}

// The save dialog of the exports, on a folder with a folder and a file in it: the columns of its
// detailed view in Italian.
void TestLingua::dialogoDiSalvataggio()
{
    QFETCH(QString, voce);
    QFETCH(int, colonna);
    QFETCH(QString, testo);
    QTemporaryDir cartella;
    QVERIFY(QDir(cartella.path()).mkdir(QStringLiteral("Copie")));
    QFile file(cartella.filePath(QStringLiteral("Zentovo-2026-11.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(3260, ';')) == 3260 && file.flush());
    QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(16, 28)), QFileDevice::FileModificationTime));
    file.close();

    bool aperto = false;
    MentreAperto<QFileDialog>([&](QFileDialog *dialogo) {
        aperto = true;
        const QFileSystemModel *modello = dialogo->findChild<QFileSystemModel *>();
        QVERIFY(modello);
        // The model reads the folder in the background.
        QTRY_COMPARE(modello->index(cartella.filePath(voce), colonna).data().toString(), testo);
    });
    SceltaFileQt().fileDaSalvare(QStringLiteral("Esporta il mese in CSV"),
                                 cartella.filePath(QStringLiteral("Zentovo-2026-12.csv")),
                                 QStringLiteral("File CSV (*.csv)"));
    QVERIFY(aperto);
}

void TestLingua::formati_data()
{
    QTest::addColumn<QString>("scritto");
    QTest::addColumn<QString>("atteso");
    const QDate giorno(2026, 12, 15);
    // Qt's in Italian...
    QTest::newRow("data di Qt") << QLocale().toString(giorno, QLocale::LongFormat)
                                << QString::fromUtf8("martedì 15 dicembre 2026");
    QTest::newRow("data di sistema di Qt") << QLocale::system().toString(giorno, QLocale::ShortFormat) << "15/12/26";
    // ...and the program's as they were.
    QTest::newRow("data") << FormattaData(giorno) << "15/12/2026";
    QTest::newRow("mese") << NomeMese(12) << "Dicembre";
    QTest::newRow("importo") << FormattaNumero(ValoreImporto(QStringLiteral("-1234567,891")), u"##,###,###,##0.00")
                             << "-1.234.567,89";
}

void TestLingua::formati()
{
    QFETCH(QString, scritto);
    QFETCH(QString, atteso);
    QCOMPARE(scritto, atteso);
}

int main(int argc, char *argv[])
{
    ImpostaLinguaItaliana();
    QApplication applicazione(argc, argv);
    TestLingua prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_lingua.moc"
