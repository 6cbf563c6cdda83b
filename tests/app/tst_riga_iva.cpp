/*
 * Checks the VAT row of the entry form: how a code fills in description and rate, how the taxable
 * box gets its amount and tax, and what an insert stores. The fixture fills the archive with
 * parameters and three codes, and the tests then reach the row through riga() and the named boxes.
 * Some tests call the focus handlers directly, on a window that is not shown; those that send keys
 * call mostra() first, since real focus needs an active window. A code has to be left before the
 * taxable box is entered, because the tax rests on that code's rate.
 */
#include "support/ArchivioProva.h"
#include "support/DialogoModale.h"
#include "support/FinestraZentovo.h"
#include "support/MessaggiFinti.h"

#include "app/frmZentovo.h"
#include "controls/CampoData.h"
#include "controls/ValutaBox.h"
#include "core/Numeri.h"
#include "store/CodiciIva.h"
#include "store/Parametri.h"
#include "store/Registrazioni.h"
#include "vat/frmRicercaIva.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The main window with VAT management on, codes 007 (rate 22) and 010 (rate 10), and 022 as
// the proposed code.
struct Finestra : FinestraZentovo {
    Finestra()
        : FinestraZentovo([](ArchivioDati &a) {
              ScriviParametri(a, {true, QString("022"), false});
              SalvaCodiceIva(a, {"022", QString("Ordinaria"), ValoreImporto("22"), false, false, false});
              // Same rate as 022, so the tax cannot tell the two codes apart; the tests compare
              // the code or the description instead.
              SalvaCodiceIva(a, {"007", QString("Esempio"), ValoreImporto("22"), false, false, false});
              SalvaCodiceIva(a, {"010", QString("Ridotta"), ValoreImporto("10"), false, false, false});
          })
    {}

    QLineEdit *codice() const { return r().iva.txtCodiceIva; }
    ValutaBox *box(const char *nome) const { return w<ValutaBox>(nome); }
    RigaIva &riga() const { return finestra->area().rigaIva(); }
    void mostra()
    {
        finestra->show();
        QVERIFY(QTest::qWaitForWindowActive(finestra.get()));
    }
};

} // namespace

class TestRigaIva : public QObject {
    Q_OBJECT

private slots:
    void propostaEImposta_data();
    void propostaEImposta();
    void codiceRiempieLaRiga();
    void codiceVuotoPortaAInserisci();
    void ricercaAnnullata();
    void registrazioneConIva();
};

// The amounts include the tax: 122,00 at rate 22 holds 122 x 22 / 122 = 22,00, and 55,00 at rate
// 10 holds 55 x 10 / 110 = 5,00. A receipt proposes a positive amount and a payment a negative
// one; with both filled in nothing is proposed and the tax is zero.
void TestRigaIva::propostaEImposta_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("entrate");
    QTest::addColumn<QString>("uscite");
    QTest::addColumn<QString>("giaScritto");
    QTest::addColumn<QString>("proposta");
    QTest::addColumn<QString>("imposta");
    QTest::newRow("incasso") << "022"
                             << "122,00"
                             << ""
                             << ""
                             << "122,00"
                             << "22,00";
    QTest::newRow("pagamento") << "022"
                               << ""
                               << "122,00"
                               << ""
                               << "-122,00"
                               << "-22,00";
    QTest::newRow("entrambi") << "022"
                              << "122,00"
                              << "10,00"
                              << ""
                              << ""
                              << "0,00";
    // An empty box would get the receipt's 122,00; the 55,00 already written must win, and the tax
    // follows it.
    QTest::newRow("scritto a mano resta") << "010"
                                          << "122,00"
                                          << ""
                                          << "55,00"
                                          << "55,00"
                                          << "5,00";
}

void TestRigaIva::propostaEImposta()
{
    QFETCH(QString, codice);
    QFETCH(QString, entrate);
    QFETCH(QString, uscite);
    QFETCH(QString, giaScritto);
    QFETCH(QString, proposta);
    QFETCH(QString, imposta);
    Finestra f;
    f.box("txtEntrate")->setText(entrate);
    f.box("txtUscite")->setText(uscite);
    f.codice()->setText(codice);
    // The code is left before the hand-written amount goes in, and the taxable box is entered
    // last, so its handler finds the code settled and the box either empty or already written.
    f.riga().txtCodiceIva_LostFocus();
    f.box("txtImponibileIva")->setText(giaScritto);
    f.riga().txtImponibileIva_GotFocus();
    QCOMPARE(f.box("txtImponibileIva")->Text(), proposta);
    QCOMPARE(f.box("txtImpostaIva")->Text(), imposta);
}

void TestRigaIva::codiceRiempieLaRiga()
{
    Finestra f;
    f.mostra();
    f.codice()->setFocus();
    QTRY_VERIFY(f.codice()->hasFocus());
    f.codice()->clear(); // the proposed code fills an empty box
    QTest::keyClicks(f.codice(), "7");
    QTest::keyClick(f.codice(), Qt::Key_Tab);
    // The single 7 is padded to three digits and so matches the saved code 007.
    QCOMPARE(f.codice()->text(), "007");
    QCOMPARE(f.r().iva.txtDescrizioneIva->text(), "Esempio");
    QCOMPARE(f.r().iva.txtAliquota->text(), "22,00");
    QVERIFY(f.messaggi.mostrati.isEmpty());
}

void TestRigaIva::codiceVuotoPortaAInserisci()
{
    Finestra f;
    f.mostra();
    f.codice()->setFocus();
    QCOMPARE(f.codice()->text(), "022"); // the proposed code fills an empty box
    f.codice()->clear();
    // Leaving an empty code: the VAT row empties and the focus passes to the insert button.
    QTest::keyClick(f.codice(), Qt::Key_Tab);
    // Focus can move through queued events, so it is awaited before the state of the row is read.
    QTRY_VERIFY(f.r().cmdIns->hasFocus());
    QCOMPARE(f.box("txtImponibileIva")->Text(), "");
    QVERIFY(!f.box("txtImponibileIva")->Enabled());
    QVERIFY(!f.r().iva.txtDataDoc->isEnabled());
    QCOMPARE(f.r().iva.txtDataDoc->testoMaschera(), "__/__/____");
    QCOMPARE(f.box("txtImpostaIva")->Text(), "0,00");
}

void TestRigaIva::ricercaAnnullata()
{
    Finestra f;
    f.codice()->setText("007");
    f.riga().txtCodiceIva_LostFocus();
    f.box("txtImponibileIva")->setText("10,00");
    // Set up before the F4 call, because the checks right after that call expect the lookup to
    // have been opened and closed already.
    MentreAperto<frmRicercaIva>([](frmRicercaIva *) {});
    f.riga().txtCodiceIva_F4();
    // Cancelled: the row is emptied, then the proposed code is back in the box.
    QCOMPARE(f.codice()->text(), "022");
    QCOMPARE(f.r().iva.txtDescrizioneIva->text(), "");
    QCOMPARE(f.box("txtImponibileIva")->Text(), "");
}

void TestRigaIva::registrazioneConIva()
{
    Finestra f;
    f.r().txtDataRegistrazione->impostaTestoMaschera("05/03/2004");
    f.r().cmbOperazione->setEditText("Vendita");
    f.box("txtEntrate")->setText("122,00");
    // Two digits are enough: the code is stored below as 022.
    f.codice()->setText("22");
    f.riga().txtCodiceIva_LostFocus();
    f.riga().txtImponibileIva_GotFocus();
    f.r().iva.txtDataDoc->impostaTestoMaschera("28/02/2004");
    f.r().cmdIns->click();
    // The fixture saves no registration, so the one inserted here has number 1.
    const auto scritta = CercaRegistrazione(f.prova.archivio(), 1);
    QVERIFY(scritta);
    QCOMPARE(scritta->codiceIva, "022");
    QCOMPARE(scritta->imponibileIva, ValoreImporto("122"));
    QCOMPARE(scritta->dataDocumento, QDate(2004, 2, 28));
    // Loaded again from the grid, the VAT is computed from the code's rate.
    GrigliaMese *griglia = f.finestra->vista().controlli().grdGesca;
    // The signal carries no position, so the row to load is made current before it is emitted.
    griglia->setCurrentIndex(griglia->model()->index(0, 0));
    emit griglia->DblClick();
    QCOMPARE(f.box("txtImpostaIva")->Text(), "22,00");
    QCOMPARE(f.r().iva.txtDescrizioneIva->text(), "Ordinaria");
    QVERIFY(f.box("txtImponibileIva")->Enabled());
}

QTEST_MAIN(TestRigaIva)
#include "tst_riga_iva.moc"
