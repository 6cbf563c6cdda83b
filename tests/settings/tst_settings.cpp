/*
 * Drives the parameters window against an archive, from loading through editing to saving,
 * cancelling and the reset of the cash book. Each test makes its own archive, fills it when
 * needed, and only then builds the window, since the parameters are read during construction. The
 * checks look at the widgets, at the messages collected by the fake, and at what a new read of the
 * archive returns. Failures are provoked for real, with an exclusive lock taken by a second
 * connection or with a trigger that refuses a delete.
 */
#include "support/ArchivioProva.h"
#include "support/DialogoModale.h"
#include "support/MessaggiFinti.h"

#include "controls/FormattazioneCampi.h"
#include "settings/frmParametri.h"
#include "store/CodiciIva.h"
#include "store/ContiUtilizzati.h"
#include "store/Parametri.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"
#include "vat/frmRicercaIva.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Title of the error and missing code messages. The success message of the reset uses Parametri
// instead, and the comparisons are case-sensitive, so the two cannot share this constant.
const QString titolo = QStringLiteral("PARAMETRI");

// The rate is taken from the code itself: toLongLong reads in base 10, so 022 becomes 22 and 004
// becomes 4 in spite of the leading zeros. A code that is not a number would get rate 0.
void codice(ArchivioDati &archivio, const QString &codice, const QString &descrizione)
{
    CodiceIvaRecord r;
    r.codiceIva = codice;
    r.descrizioneIva = descrizione;
    r.aliquota = Importo::daUnita(codice.toLongLong());
    SalvaCodiceIva(archivio, r);
}

// A cash book with something in each of the three tables the reset empties.
void riempiArchivio(ArchivioDati &archivio)
{
    codice(archivio, QStringLiteral("004"), QStringLiteral("Iva 4%"));
    codice(archivio, QStringLiteral("022"), QStringLiteral("Iva 22%"));
    ScriviParametri(archivio, ParametriRecord{true, QStringLiteral("022"), true});
    InserisciRegistrazione(
        archivio, Registrazione(1, QStringLiteral("10/03/2005"), QStringLiteral("Incasso"), QStringLiteral("100")));
    AggiungiContoUtilizzato(archivio, QStringLiteral("Incasso"));
    SalvaTotaliMese(archivio, TotaliMese{2005, 3, Importo::daUnita(100), Importo()});
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void parametriVuoti();
    void caricaESalva();
    void codiceProposto_data();
    void codiceProposto();
    void ricercaRiempieLaDescrizione();
    void annullaNonSalva();
    void salvataggioFallito();
    void letturaFallita();
    void azzeramento_data();
    void azzeramento();
    void azzeramentoFallito();
};

void TestSettings::parametriVuoti()
{
    ArchivioProva prova;
    MessaggiFinti messaggi;
    frmParametri f(prova.archivio(), messaggi, prova.percorso());
    QCOMPARE(f.windowTitle(), QStringLiteral("Parametri"));
    QVERIFY(!f.chkGestioneIva()->isChecked());
    QVERIFY(!f.chkIvaTrimestrale()->isChecked());
    QVERIFY(!f.chkIvaTrimestrale()->isEnabled());
    QVERIFY(!f.txtCodiceIvaStd()->isEnabled());
    QCOMPARE(Sfondo(f.txtCodiceIvaStd()), ColoreBloccato());
    QVERIFY(f.txtCodiceIvaStd()->text().isEmpty());
    QVERIFY(messaggi.mostrati.isEmpty());
    QVERIFY(!messaggi.attesa);

    f.cmdOk_Click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    // Confirming the untouched defaults stores them as real values, false or an empty text: an
    // absent value would not compare equal to these optionals.
    const std::optional<ParametriRecord> p = LeggiParametri(prova.archivio());
    QVERIFY(p);
    QCOMPARE(p->gestioneIva, std::optional<bool>(false));
    QCOMPARE(p->codiceIvaStandard, std::optional<QString>(QString()));
    QCOMPARE(p->ivaTrimestrale, std::optional<bool>(false));
}

void TestSettings::caricaESalva()
{
    ArchivioProva prova;
    riempiArchivio(prova.archivio());
    MessaggiFinti messaggi;
    frmParametri f(prova.archivio(), messaggi, prova.percorso());
    QVERIFY(f.chkGestioneIva()->isChecked());
    QCOMPARE(f.txtCodiceIvaStd()->text(), QStringLiteral("022"));
    QCOMPARE(f.txtDescrizioneIva()->text(), QStringLiteral("Iva 22%"));
    QVERIFY(f.txtCodiceIvaStd()->isEnabled());
    QVERIFY(f.chkIvaTrimestrale()->isChecked() && f.chkIvaTrimestrale()->isEnabled());

    // Turning VAT management off clears the code and the quarterly setting.
    f.chkGestioneIva()->click();
    QVERIFY(f.txtCodiceIvaStd()->text().isEmpty());
    QVERIFY(f.txtDescrizioneIva()->text().isEmpty());
    QVERIFY(!f.txtCodiceIvaStd()->isEnabled());
    QVERIFY(!f.chkIvaTrimestrale()->isChecked() && !f.chkIvaTrimestrale()->isEnabled());
    f.chkGestioneIva()->click();
    QVERIFY(f.txtCodiceIvaStd()->isEnabled() && f.chkIvaTrimestrale()->isEnabled());
    f.txtCodiceIvaStd()->setText(QStringLiteral("4"));
    // The window is never shown in this test, so no focus event arrives when the box is left. The
    // handler is called by hand, and it turns the 4 into 004.
    f.txtCodiceIvaStd_LostFocus();
    f.cmdOk()->click();

    QCOMPARE(f.result(), int(QDialog::Accepted));
    const std::optional<ParametriRecord> p = LeggiParametri(prova.archivio());
    QCOMPARE(p->gestioneIva, std::optional<bool>(true));
    QCOMPARE(p->codiceIvaStandard, std::optional<QString>(QStringLiteral("004")));
    // The quarterly setting began as true in the archive. Turning VAT management back on enables
    // the box but does not bring back its tick, so false is saved.
    QCOMPARE(p->ivaTrimestrale, std::optional<bool>(false));
    QVERIFY(messaggi.mostrati.isEmpty());
}

void TestSettings::codiceProposto_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("salvato");
    QTest::newRow("esistente") << "4"
                               << "Iva 4%"
                               << ""
                               << "004";
    QTest::newRow("inesistente") << "9"
                                 << ""
                                 << "Codice Iva inesistente!"
                                 << "009";
}

void TestSettings::codiceProposto()
{
    QFETCH(QString, digitato);
    QFETCH(QString, descrizione);
    QFETCH(QString, messaggio);
    QFETCH(QString, salvato);
    ArchivioProva prova;
    riempiArchivio(prova.archivio());
    // Replaces the standard code 022 with an empty one, so that the box holds just the typed
    // digit. VAT management stays on because the box is disabled without it.
    ScriviParametri(prova.archivio(), ParametriRecord{true, QString(), false});
    MessaggiFinti messaggi;
    frmParametri f(prova.archivio(), messaggi, prova.percorso());
    f.show();
    // Focus events reach a window only while it is active, and this test depends on them both for
    // the focus colour and for the check made on leaving the box.
    QVERIFY(QTest::qWaitForWindowActive(&f));

    // Typed and left by the keyboard, as the user does.
    f.txtCodiceIvaStd()->setFocus();
    QTRY_VERIFY(f.txtCodiceIvaStd()->hasFocus());
    QCOMPARE(Sfondo(f.txtCodiceIvaStd()), ColoreFuoco());
    QTest::keyClicks(f.txtCodiceIvaStd(), digitato);
    f.chkIvaTrimestrale()->setFocus(Qt::TabFocusReason);

    // The 9 becomes 009, which is not among the stored 004 and 022: the description stays empty,
    // one message is shown and the focus goes back to the box.
    QCOMPARE(f.txtDescrizioneIva()->text(), descrizione);
    QCOMPARE(messaggi.mostrati.size(), messaggio.isEmpty() ? 0 : 1);
    if (!messaggio.isEmpty()) {
        QCOMPARE(messaggi.mostrati[0].testo, messaggio);
        QCOMPARE(messaggi.mostrati[0].titolo, titolo);
        QVERIFY(f.txtCodiceIvaStd()->hasFocus());
    }
    // A missing code is still saved as typed, the confirmation leaving the box again.
    f.cmdOk_Click();
    QCOMPARE(LeggiParametri(prova.archivio())->codiceIvaStandard, std::optional<QString>(salvato));
}

void TestSettings::ricercaRiempieLaDescrizione()
{
    ArchivioProva prova;
    riempiArchivio(prova.archivio());
    ScriviParametri(prova.archivio(), ParametriRecord{true, QString(), false});
    MessaggiFinti messaggi;
    frmParametri f(prova.archivio(), messaggi, prova.percorso());
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.txtCodiceIvaStd()->setFocus();
    QTRY_VERIFY(f.txtCodiceIvaStd()->hasFocus());

    // The code chosen shows its description and is selected, as on entering the box.
    MentreAperto<frmRicercaIva>([](frmRicercaIva *ricerca) {
        ricerca->findChild<QListWidget *>()->setCurrentRow(0);
        ricerca->cmdOk_Click();
    });
    // The handler above has to be in place before F4 is pressed, because the checks straight after
    // the key expect the search to have been opened, answered and closed within it. With 02 typed
    // the first row must be 022, although 004 is stored too.
    QTest::keyClicks(f.txtCodiceIvaStd(), QStringLiteral("02"));
    QTest::keyClick(f.txtCodiceIvaStd(), Qt::Key_F4);
    QCOMPARE(f.txtCodiceIvaStd()->text(), QStringLiteral("022"));
    QCOMPARE(f.txtDescrizioneIva()->text(), QStringLiteral("Iva 22%"));
    QCOMPARE(f.txtCodiceIvaStd()->selectedText(), QStringLiteral("022"));
    QVERIFY(messaggi.mostrati.isEmpty());
}

void TestSettings::annullaNonSalva()
{
    ArchivioProva prova;
    riempiArchivio(prova.archivio());
    MessaggiFinti messaggi;
    frmParametri f(prova.archivio(), messaggi, prova.percorso());
    f.chkGestioneIva()->click();
    f.cmdAnnulla()->click();
    // Rejected is also the initial result of a dialog, so the reads below carry the real check:
    // the click emptied the code and the quarterly setting in the window, yet all three stored
    // values are unchanged.
    QCOMPARE(f.result(), int(QDialog::Rejected));
    const std::optional<ParametriRecord> p = LeggiParametri(prova.archivio());
    QCOMPARE(p->gestioneIva, std::optional<bool>(true));
    QCOMPARE(p->codiceIvaStandard, std::optional<QString>(QStringLiteral("022")));
    QCOMPARE(p->ivaTrimestrale, std::optional<bool>(true));
}

void TestSettings::salvataggioFallito()
{
    ArchivioProva prova;
    riempiArchivio(prova.archivio());
    MessaggiFinti messaggi;
    frmParametri f(prova.archivio(), messaggi, prova.percorso());
    // Shown so that its visibility can tell later whether a confirmation closed the window.
    f.show();
    f.chkGestioneIva()->click();
    {
        ArchivioDati altro(prova.percorso());
        // The exclusive transaction of a second connection makes the save fail with SQLite's busy
        // code, 5. The rollback frees the file before the archive is read again.
        altro.esegui("BEGIN EXCLUSIVE");
        f.cmdOk_Click();
        altro.esegui("ROLLBACK");
    }
    QCOMPARE(messaggi.mostrati.size(), 1);
    QCOMPARE(messaggi.mostrati[0].testo, QStringLiteral("Errore non gestito, Codice: 5"));
    QCOMPARE(messaggi.mostrati[0].titolo, titolo);
    QCOMPARE(messaggi.mostrati[0].icona, Messaggi::Icona::Critico);
    QVERIFY(!messaggi.attesa);
    QVERIFY(f.isVisible());
    QCOMPARE(LeggiParametri(prova.archivio())->gestioneIva, std::optional<bool>(true));

    // The window stays usable: once the file is free the same confirmation saves.
    f.cmdOk_Click();
    QVERIFY(!f.isVisible());
    QCOMPARE(LeggiParametri(prova.archivio())->gestioneIva, std::optional<bool>(false));
}

void TestSettings::letturaFallita()
{
    ArchivioProva prova;
    riempiArchivio(prova.archivio());
    MessaggiFinti messaggi;
    ArchivioDati altro(prova.percorso());
    altro.esegui("BEGIN EXCLUSIVE");
    // The lock covers just the construction, where the parameters are read. It is released before
    // the confirmation, so what stops the save later is the window's memory of the failed read and
    // not the state of the archive.
    frmParametri f(prova.archivio(), messaggi, prova.percorso());
    altro.esegui("ROLLBACK");
    // The window opens silently with what it could read...
    QVERIFY(messaggi.mostrati.isEmpty());
    QVERIFY(!messaggi.attesa);
    QVERIFY(!f.chkGestioneIva()->isChecked());
    // ...but never writes those guesses over the parameters it could not read.
    f.cmdOk_Click();
    QCOMPARE(messaggi.mostrati.size(), 1);
    QCOMPARE(messaggi.mostrati[0].testo, QStringLiteral("Errore non gestito, Codice: 5"));
    QCOMPARE(f.result(), int(QDialog::Rejected));
    const std::optional<ParametriRecord> p = LeggiParametri(prova.archivio());
    QCOMPARE(p->gestioneIva, std::optional<bool>(true));
    QCOMPARE(p->codiceIvaStandard, std::optional<QString>(QStringLiteral("022")));
}

void TestSettings::azzeramento_data()
{
    QTest::addColumn<bool>("si");
    QTest::newRow("No") << false;
    QTest::newRow("Si") << true;
}

void TestSettings::azzeramento()
{
    QFETCH(bool, si);
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    riempiArchivio(a);
    MessaggiFinti messaggi;
    messaggi.risposte = {si ? Messaggi::Risposta::Si : Messaggi::Risposta::No};
    frmParametri f(a, messaggi, prova.percorso());
    f.show();
    f.cmdAzzeraArchivi()->click();

    QCOMPARE(messaggi.mostrati[0].testo, QStringLiteral("Si desidera proseguire cancellando tutte le registrazioni?"));
    QCOMPARE(messaggi.mostrati[0].titolo, QStringLiteral("ATTENZIONE: Operazione irreversibile"));
    QCOMPARE(messaggi.mostrati[0].icona, Messaggi::Icona::Domanda);
    QCOMPARE(messaggi.mostrati[0].pulsanti, Messaggi::Pulsanti::SiNo);
    // The value of `si` flips these three checks: with No every table keeps its row, with Si there
    // is no last number and both lists are empty.
    QCOMPARE(UltimoNumeroProgressivo(a).has_value(), !si);
    QCOMPARE(LeggiContiUtilizzati(a).isEmpty(), si);
    QCOMPARE(LeggiTotaliMesi(a).empty(), si);
    if (si) {
        QCOMPARE(messaggi.mostrati.size(), 2);
        QCOMPARE(messaggi.mostrati[1].testo, QStringLiteral("Azzeramento eseguito con successo."));
        QCOMPARE(messaggi.mostrati[1].titolo, QStringLiteral("Parametri"));
        QCOMPARE(messaggi.mostrati[1].icona, Messaggi::Icona::Esclamazione);
    } else {
        QCOMPARE(messaggi.mostrati.size(), 1);
    }
    QVERIFY(!messaggi.attesa);
    // The reset keeps the window open and never touches codes or parameters.
    QVERIFY(f.isVisible());
    QVERIFY(CercaCodiceIva(a, QStringLiteral("004")) && CercaCodiceIva(a, QStringLiteral("022")));
    QCOMPARE(LeggiParametri(a)->codiceIvaStandard, std::optional<QString>(QStringLiteral("022")));
}

void TestSettings::azzeramentoFallito()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    riempiArchivio(a);
    // The second of the three deletes fails.
    a.esegui("CREATE TEMP TRIGGER blocca BEFORE DELETE ON main.\"Zentovo\" BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The trigger is temporary and belongs to this connection, so it acts because the window works
    // through the same `a`. It fires for each row deleted, hence the archive must hold an entry
    // before the reset. No answer is queued, so reaching the delete relies on the default reply of
    // MessaggiFinti.
    MessaggiFinti messaggi;
    frmParametri f(a, messaggi, prova.percorso());
    f.cmdAzzeraArchivi_Click();

    QCOMPARE(messaggi.mostrati.size(), 2);
    // 19 is SQLite's constraint code, which RAISE(ABORT) produces. The text has a full stop where
    // the failures to save have a comma, and it is compared exactly.
    QCOMPARE(messaggi.mostrati[1].testo, QStringLiteral("Errore non gestito. Codice: 19"));
    QCOMPARE(messaggi.mostrati[1].titolo, titolo);
    QVERIFY(!messaggi.attesa);
    // Nothing was emptied, not even the descriptions deleted before the failure.
    QCOMPARE(LeggiContiUtilizzati(a), QStringList{QStringLiteral("Incasso")});
    // ABORT undoes just the statement that failed, so the rows of the first delete come back only
    // if the reset runs the deletes in one transaction and rolls it back.
    QVERIFY(UltimoNumeroProgressivo(a));
    QCOMPARE(LeggiTotaliMesi(a).size(), size_t(1));

    // And the archive stays usable: without the obstacle the reset goes through.
    a.esegui("DROP TRIGGER blocca");
    f.cmdAzzeraArchivi_Click();
    QCOMPARE(messaggi.mostrati.last().testo, QStringLiteral("Azzeramento eseguito con successo."));
    QVERIFY(LeggiContiUtilizzati(a).isEmpty() && !UltimoNumeroProgressivo(a) && LeggiTotaliMesi(a).empty());
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
