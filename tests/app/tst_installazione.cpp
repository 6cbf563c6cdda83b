#include "avvio/TraduzioniQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int nonSiPuoTogliere = 77;

const QFileDevice::Permissions solaLettura =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

} // namespace

// The program as a user gets it: Qt's own texts in Italian, and installed into a prefix, with
// its archive where the user can write.
class TestInstallazione : public QObject {
    Q_OBJECT

private slots:
    void traduzioniQt_data();
    void traduzioniQt();
    void installato_data();
    void installato();
};

void TestInstallazione::traduzioniQt_data()
{
    QTest::addColumn<bool>("cartellaDiQt");
    // Missing first: a translator once installed stays for the whole run.
    QTest::newRow("traduzioni mancanti") << false;
    QTest::newRow("traduzioni di Qt") << true;
}

void TestInstallazione::traduzioniQt()
{
    QFETCH(bool, cartellaDiQt);
    QTemporaryDir vuota;
    const QString cartella = cartellaDiQt ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : vuota.path();
    if (cartellaDiQt && !QFileInfo::exists(QDir(cartella).filePath("qtbase_it.qm")))
        QSKIP("Qt's Italian translations are not installed (qt6-translations-l10n)");
    QCOMPARE(InstallaTraduzioniQt(*QCoreApplication::instance(), cartellaDiQt ? QString() : cartella), cartellaDiQt);
    // The context menu of every text box and the buttons of Qt's own dialogs.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), cartellaDiQt ? "&Copia" : "&Copy");
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cartellaDiQt ? "Annulla" : "Cancel");
}

void TestInstallazione::installato_data()
{
    QTest::addColumn<bool>("cartellaScrivibile");
    QTest::newRow("cartella del programma scrivibile") << true;
    QTest::newRow("installazione da pacchetto") << false;
}

// Installs into a temporary prefix and starts the program through its link, as the desktop entry
// does, with a temporary home; the archive and its lock appear beside the program where the user
// can write there, otherwise in the user's data folder.
void TestInstallazione::installato()
{
    QFETCH(bool, cartellaScrivibile);
    QTemporaryDir base;
    const QString prefisso = base.filePath("prefisso");
    QProcess installa;
    installa.start(ZENTOVO_CMAKE, {"--install", ZENTOVO_CARTELLA_BUILD, "--prefix", prefisso});
    QVERIFY(installa.waitForFinished(120000));
    QVERIFY2(installa.exitCode() == 0, installa.readAllStandardError().constData());

    const QDir radice(prefisso);
    const QString programma = radice.filePath(ZENTOVO_CARTELLA_PROGRAMMA);
    for (const QString &file :
         {programma + "/zentovo", programma + "/LOGOINI.JPG", radice.filePath("share/applications/zentovo.desktop"),
          radice.filePath("share/icons/hicolor/128x128/apps/zentovo.png")})
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    const QFileInfo collegamento(radice.filePath("bin/zentovo"));
    QVERIFY(collegamento.isSymLink());
    QCOMPARE(collegamento.canonicalFilePath(), QFileInfo(programma + "/zentovo").canonicalFilePath());
    QFile voce(radice.filePath("share/applications/zentovo.desktop"));
    QVERIFY(voce.open(QIODevice::ReadOnly));
    const QByteArray testoVoce = voce.readAll();
    QVERIFY(testoVoce.contains("\nExec=zentovo %f\n") && testoVoce.contains("\nIcon=zentovo\n") &&
            testoVoce.contains("\nMimeType=application/x-zentovo;\n"));
    QVERIFY(QFileInfo(radice.filePath("share/mime/packages/zentovo.xml")).isFile());
    QVERIFY(QFileInfo(radice.filePath("share/zentovo/guida/guida.html")).isFile());

    if (!cartellaScrivibile)
        QVERIFY(QFile::setPermissions(programma, solaLettura));
    const QString casa = base.filePath("casa");
    QVERIFY(QDir().mkpath(casa));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    ambiente.insert("ZENTOVO_ATTESA_SPLASH", "0");
    ambiente.insert("HOME", casa);
    ambiente.insert("XDG_DATA_HOME", casa + "/.local/share");
    ambiente.insert("XDG_CONFIG_HOME", casa + "/.config");
    QProcess avvio;
    avvio.setProcessEnvironment(ambiente);
    // Root writes in any folder: the program is started without that power, as a user who does
    // not own the program's folder runs it.
    avvio.setChildProcessModifier([] {
        if (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 && geteuid() == 0)
            _exit(nonSiPuoTogliere);
    });
    avvio.start(collegamento.filePath(), {});
    QVERIFY(avvio.waitForStarted());

    const QString dati = casa + "/.local/share/Zentovo";
    const QString cartellaArchivio = cartellaScrivibile ? programma : dati;
    const QString altra = cartellaScrivibile ? dati : programma;
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo::exists(cartellaArchivio + "/ZENTOVO.MDB") || avvio.state() == QProcess::NotRunning, 60000);
    const bool partito = avvio.state() == QProcess::Running;
    avvio.kill();
    avvio.waitForFinished();
    QFile::setPermissions(programma, solaLettura | QFile::WriteOwner);
    if (!partito && avvio.exitCode() == nonSiPuoTogliere)
        QSKIP("This process cannot start a program without root's power to write anywhere");
    QVERIFY2(partito, avvio.readAllStandardError().constData());
    QVERIFY(QFileInfo::exists(cartellaArchivio + "/ZENTOVO.MDB"));
    QVERIFY(QFileInfo::exists(cartellaArchivio + "/zentovo.lock"));
    QVERIFY(!QFileInfo::exists(altra + "/ZENTOVO.MDB"));
}

QTEST_GUILESS_MAIN(TestInstallazione)
#include "tst_installazione.moc"
