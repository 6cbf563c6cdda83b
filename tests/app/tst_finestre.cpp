/*
 * Builds the program's windows one at a time from a table of names and makers, and inspects the
 * controls inside. One test goes through all the windows and checks what a screen reader is told
 * about each control that takes the focus. The other looks at chosen controls and compares the
 * font asked for with the one the system really supplies. Missing fonts are replaced once, before
 * either test runs.
 */
#include "support/ArchivioProva.h"
#include "support/MessaggiFinti.h"

#include "app/frmZentovo.h"
#include "controls/CaratteriSchermo.h"
#include "core/Caratteri.h"
#include "settings/frmParametri.h"
#include "splash/FRMINFO.h"
#include "splash/frmBrelina.h"
#include "store/Parametri.h"
#include "vat/frmCodiciIva.h"
#include "vat/frmRicercaIva.h"
#include "vat/frmSituazioneIva.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using CreaFinestra = std::function<std::unique_ptr<QWidget>(ArchivioProva &, MessaggiFinti &)>;

// Each window of the program as it opens, on an archive with VAT management on, so that every
// control of the main window is there to be met.
const std::pair<const char *, CreaFinestra> finestre[] = {
    {"frmZentovo",
     [](ArchivioProva &prova, MessaggiFinti &messaggi) -> std::unique_ptr<QWidget> {
         // The only window of the table that also has to be started; the fixed date keeps it from
         // depending on the day the test runs.
         auto f = std::make_unique<frmZentovo>(prova.archivio(), messaggi);
         f->avvia(QDate(2004, 3, 15));
         return f;
     }},
    {"frmParametri",
     [](ArchivioProva &prova, MessaggiFinti &messaggi) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmParametri>(prova.archivio(), messaggi, prova.percorso());
     }},
    {"frmCodiciIva",
     [](ArchivioProva &prova, MessaggiFinti &messaggi) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmCodiciIva>(prova.archivio(), messaggi);
     }},
    {"frmRicercaIva",
     [](ArchivioProva &, MessaggiFinti &messaggi) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmRicercaIva>(messaggi);
     }},
    {"frmSituazioneIva",
     [](ArchivioProva &prova, MessaggiFinti &messaggi) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmSituazioneIva>(prova.archivio(), messaggi, QStringLiteral("2004"), false);
     }},
    {"FRMINFO",
     [](ArchivioProva &, MessaggiFinti &) -> std::unique_ptr<QWidget> { return std::make_unique<FRMINFO>(); }},
    {"frmBrelina",
     [](ArchivioProva &, MessaggiFinti &messaggi) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmBrelina>(messaggi);
     }},
};

// Finds a window's maker by its name in the table. An unknown name stops the whole run through
// qFatal, so a misspelt row cannot pass unnoticed, and no value is needed after it.
const CreaFinestra &finestra(const QString &nome)
{
    for (const auto &[n, crea] : finestre)
        if (nome == QLatin1String(n))
            return crea;
    qFatal("unknown window");
}

} // namespace

// Every window as any user meets it: each control a screen reader stops on has a name, and the
// fixed-width columns line up whatever fonts the machine has.
class TestFinestre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void nomiAccessibili_data();
    void nomiAccessibili();
    void caratteri_data();
    void caratteri();
};

// Qt Test calls this once before the other slots. caratteri() depends on it: where a named font is
// missing, the system would otherwise choose a replacement of its own, perhaps with other widths.
void TestFinestre::initTestCase()
{
    SostituisciCaratteriMancanti(); // as the program does at start
}

void TestFinestre::nomiAccessibili_data()
{
    QTest::addColumn<QString>("nome");
    for (const auto &[nome, crea] : finestre)
        QTest::newRow(nome) << QString::fromLatin1(nome);
}

void TestFinestre::nomiAccessibili()
{
    QFETCH(QString, nome);
    ArchivioProva prova;
    // Written before the window is built, so that it opens with VAT management already on.
    ScriviParametri(prova.archivio(), {true, QString("022"), false});
    MessaggiFinti messaggi;
    // Declared after the archive and the messages it was given, so it is destroyed before them.
    const std::unique_ptr<QWidget> w = finestra(nome)(prova, messaggi);
    // Faults are collected and reported together at the end, so one run lists every control to
    // correct.
    QStringList senzaNome, nomeDiverso;
    // Goes down through all levels but leaves out the window itself, so each control found has a
    // parent to name in the report.
    for (const QWidget *controllo : w->findChildren<QWidget *>()) {
        if (controllo->focusPolicy() == Qt::NoFocus)
            continue;
        const QString descritto = controllo->objectName() + QStringLiteral(" (") +
                                  controllo->metaObject()->className() + QStringLiteral(", in ") +
                                  controllo->parentWidget()->objectName() + u')';
        // A name made only of spaces counts as none.
        if (controllo->accessibleName().trimmed().isEmpty())
            senzaNome << descritto;
        // Named by what it shows, so that a user of speech input can say it; its tooltip
        // describes it.
        const auto *pulsante = qobject_cast<const QAbstractButton *>(controllo);
        // The & that marks the access key is not part of what is read: "&Stampa" counts as
        // "Stampa". Buttons without text, and controls that are not buttons, give an empty caption
        // and skip the comparison.
        const QString caption = pulsante ? QString(pulsante->text()).remove(u'&') : QString();
        // The name may say more than the caption, but must begin with it.
        if (!caption.isEmpty() && !controllo->accessibleName().startsWith(caption))
            nomeDiverso << descritto + QStringLiteral(": ") + controllo->accessibleName();
        // A tooltip equal to the name adds nothing and needs no description; any other must be
        // repeated there.
        if (!controllo->toolTip().isEmpty() && controllo->toolTip() != controllo->accessibleName())
            QCOMPARE(controllo->accessibleDescription(), controllo->toolTip());
    }
    QVERIFY2(senzaNome.isEmpty(), qPrintable(senzaNome.join(QStringLiteral(", "))));
    QVERIFY2(nomeDiverso.isEmpty(), qPrintable(nomeDiverso.join(QStringLiteral(", "))));
}

void TestFinestre::caratteri_data()
{
    // Each row gives a window of the table, the object name of a control in it and the font family
    // that control must ask for.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("carattere");
    QTest::newRow("griglia del mese") << "frmZentovo"
                                      << "grdGesca"
                                      << "Courier New";
    QTest::newRow("etichette iva") << "frmZentovo"
                                   << "lblIva"
                                   << "Times New Roman";
    QTest::newRow("ricerca codici iva") << "frmRicercaIva"
                                        << "lstRicerca"
                                        << "Courier New";
    QTest::newRow("pulsanti della ricerca") << "frmRicercaIva"
                                            << "cmdOk"
                                            << "MS Sans Serif";
    QTest::newRow("situazione iva") << "frmSituazioneIva"
                                    << "Text1"
                                    << "Fixedsys";
    QTest::newRow("splash") << "frmBrelina"
                            << "lblNome"
                            << "Arial";
}

// The font drawn is the one named or its stand-in of the same widths; a fixed-width font stays
// fixed-width, so that columns of figures line up.
void TestFinestre::caratteri()
{
    QFETCH(QString, nome);
    QFETCH(QString, controllo);
    QFETCH(QString, carattere);
    ArchivioProva prova;
    MessaggiFinti messaggi;
    const std::unique_ptr<QWidget> w = finestra(nome)(prova, messaggi);
    const QWidget *c = w->findChild<QWidget *>(controllo);
    QVERIFY(c);
    // This is the family requested, which stays the same even when the machine lacks it; QFontInfo
    // below tells which one is really used.
    QCOMPARE(c->font().family(), carattere);
    const CarattereSostituibile *previsto = CercaCarattere(carattere);
    // A font used by a window but absent from the table of replacements fails here, before its
    // entry is read.
    QVERIFY(previsto);
    const QFontInfo scelto(c->font());
    QVERIFY2(scelto.family() == carattere || scelto.family() == QLatin1String(previsto->sostituto),
             qPrintable(scelto.family()));
    // The width checks make sense only for fixed-width fonts; for Arial or Times New Roman the
    // test ends here.
    if (previsto->forma != FormaCarattere::Fissa)
        return;
    QVERIFY(scelto.fixedPitch());
    const QFontMetrics misure(c->font());
    // Four spaces and eight characters make 12, and each text below is 12 long too. In a
    // fixed-width font all must measure the same, from the narrow i to the wide W, with digits,
    // spaces and signs between.
    const int larghezza = misure.horizontalAdvance(QStringLiteral("    1.234,56"));
    for (const char *testo : {"iiiiiiiiiiii", "WWWWWWWWWWWW", "Mese 2004 --", "      -0,01."})
        QCOMPARE(misure.horizontalAdvance(QString::fromLatin1(testo)), larghezza);
}

QTEST_MAIN(TestFinestre)
#include "tst_finestre.moc"
