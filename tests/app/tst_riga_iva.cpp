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
#include "vat/RicercaIva.h"
#include "vat/frmRicercaIva.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The main window with VAT management on, codes 007 (rate 22) and 010 (rate 10), and 022 as
// the proposed code.
struct Finestra : FinestraZentovo {
    Finestra()
        : FinestraZentovo([](ArchivioDati &a) {
              ScriviParametri(a, {true, QString("022"), false});
              SalvaCodiceIva(a, {"022", QString("Ordinaria"), ValoreImporto("22"), false, false, false});
              SalvaCodiceIva(a, {"007", QString("Esempio"), ValoreImporto("22"), false, false, false});
              SalvaCodiceIva(a, {"010", QString("Ridotta"), ValoreImporto("10"), false, false, false});
          })
    {
    }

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
    void codiceCompletato_data();
    void codiceCompletato();
    void codiceVuotoPortaAInserisci();
    void ricercaAnnullata();
    void ricercaDaDescrizione();
    void registrazioneConIva();
    void codiceCortoDallaRicerca();
};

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
    f.riga().txtCodiceIva_LostFocus();
    f.box("txtImponibileIva")->setText(giaScritto);
    f.riga().txtImponibileIva_GotFocus();
    QCOMPARE(f.box("txtImponibileIva")->Text(), proposta);
    QCOMPARE(f.box("txtImpostaIva")->Text(), imposta);
}

void TestRigaIva::codiceCompletato_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("esistente") << "7"
                               << "007"
                               << "Esempio"
                               << "";
    QTest::newRow("inesistente") << "12"
                                 << "012"
                                 << ""
                                 << "Codice Iva inesistente!";
    QTest::newRow("zero") << "0"
                          << "000"
                          << ""
                          << "Codice Iva inesistente!";
}

void TestRigaIva::codiceCompletato()
{
    QFETCH(QString, digitato);
    QFETCH(QString, codice);
    QFETCH(QString, descrizione);
    QFETCH(QString, messaggio);
    Finestra f;
    f.mostra();
    f.codice()->setFocus();
    f.codice()->setText(digitato);
    f.riga().txtCodiceIva_LostFocus();
    QCOMPARE(f.codice()->text(), codice);
    QCOMPARE(f.r().iva.txtDescrizioneIva->text(), descrizione);
    QCOMPARE(f.messaggi.mostrati.isEmpty() ? QString() : f.messaggi.mostrati.last().testo, messaggio);
    if (!messaggio.isEmpty()) {
        QCOMPARE(f.codice()->selectedText(), codice);
        QVERIFY(f.codice()->hasFocus());
    } else {
        QCOMPARE(f.r().iva.txtAliquota->text(), "22,00");
    }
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
    MentreAperto<frmRicercaIva>([](frmRicercaIva *) {});
    f.riga().txtCodiceIva_F4();
    // Cancelled: the row is emptied, then the proposed code is back in the box.
    QCOMPARE(f.codice()->text(), "022");
    QCOMPARE(f.r().iva.txtDescrizioneIva->text(), "");
    QCOMPARE(f.box("txtImponibileIva")->Text(), "");
    QVERIFY(!RicercaInCorso);
}

void TestRigaIva::ricercaDaDescrizione()
{
    Finestra f;
    QStringList righe;
    MentreAperto<frmRicercaIva>([&](frmRicercaIva *ricerca) {
        auto *lista = ricerca->findChild<QListWidget *>("lstRicerca");
        for (int i = 0; i < lista->count(); ++i)
            righe << lista->item(i)->text().trimmed();
        lista->setCurrentRow(0);
        ricerca->cmdOk_Click();
    });
    f.codice()->setText("Rid");
    f.riga().txtCodiceIva_LostFocus(); // letters open the lookup on the descriptions
    QCOMPARE(righe.size(), 1);
    QCOMPARE(f.codice()->text(), "010");
    QCOMPARE(f.r().iva.txtAliquota->text(), "10,00");
}

void TestRigaIva::registrazioneConIva()
{
    Finestra f;
    f.r().txtDataRegistrazione->impostaTestoMaschera("05/03/2004");
    f.r().cmbOperazione->setEditText("Vendita");
    f.box("txtEntrate")->setText("122,00");
    f.codice()->setText("22");
    f.riga().txtCodiceIva_LostFocus();
    f.riga().txtImponibileIva_GotFocus();
    f.r().iva.txtDataDoc->impostaTestoMaschera("28/02/2004");
    f.r().cmdIns->click();
    const auto scritta = CercaRegistrazione(f.prova.archivio(), 1);
    QVERIFY(scritta);
    QCOMPARE(scritta->codiceIva, "022");
    QCOMPARE(scritta->imponibileIva, ValoreImporto("122"));
    QCOMPARE(scritta->dataDocumento, QDate(2004, 2, 28));
    // Loaded again from the grid, the VAT is computed from the code's rate.
    GrigliaMese *griglia = f.finestra->vista().controlli().grdGesca;
    griglia->setCurrentIndex(griglia->model()->index(0, 0));
    emit griglia->DblClick();
    QCOMPARE(f.box("txtImpostaIva")->Text(), "22,00");
    QCOMPARE(f.r().iva.txtDescrizioneIva->text(), "Ordinaria");
    QVERIFY(f.box("txtImponibileIva")->Enabled());
}

void TestRigaIva::codiceCortoDallaRicerca()
{
    Finestra f;
    SalvaCodiceIva(f.prova.archivio(), {"5", QString("Corto"), ValoreImporto("5"), false, false, false});
    // Chooses the short code in every lookup that opens; the list must open only once.
    int aperture = 0;
    QTimer scelta;
    connect(&scelta, &QTimer::timeout, [&] {
        if (auto *ricerca = qobject_cast<frmRicercaIva *>(QApplication::activeModalWidget())) {
            ++aperture;
            auto *lista = ricerca->findChild<QListWidget *>("lstRicerca");
            for (int i = 0; i < lista->count(); ++i)
                if (lista->item(i)->text().startsWith(u'5'))
                    lista->setCurrentRow(i);
            ricerca->cmdOk_Click();
        }
    });
    scelta.start(20);
    f.riga().txtCodiceIva_F4();
    scelta.stop();
    QCOMPARE(aperture, 1);
    // Completed to three digits it is no stored code: said once, not asked again.
    QCOMPARE(f.codice()->text(), "005");
    QCOMPARE(f.messaggi.mostrati.last().testo, "Codice Iva inesistente!");
}

QTEST_MAIN(TestRigaIva)
#include "tst_riga_iva.moc"
