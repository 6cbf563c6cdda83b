#include "app/TraduzioniQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

// The program as a user gets it: Qt's own texts in Italian.
class TestInstallazione : public QObject {
    Q_OBJECT

private slots:
    void traduzioniQt_data();
    void traduzioniQt();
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

QTEST_GUILESS_MAIN(TestInstallazione)
#include "tst_installazione.moc"
