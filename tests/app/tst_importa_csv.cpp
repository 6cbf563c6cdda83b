// A cash book brought in from a CSV file: from the command line as a user runs it (the built
// program), and from the grid's menu through the window that names a spreadsheet's columns,
// driven with the keys.

#include "support/ArchivioProva.h"
#include "support/FileProva.h"
#include "support/FinestraZentovo.h"
#include "support/MessaggiFinti.h"

#include "app/MenuGriglia.h"
#include "avvio/ImpostazioniArchivio.h"
#include "importa/frmImportaCsv.h"
#include "register/GrigliaMese.h"
#include "store/ContiUtilizzati.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

EsitoProgramma zentovo(const QStringList &argomenti)
{
    return EseguiProgramma(QStringLiteral(ZENTOVO_PROGRAMMA), argomenti);
}

qint64 voci(ArchivioDati &archivio)
{
    Istruzione q(archivio, "SELECT count(*) FROM \"Zentovo\"");
    q.passo();
    return q.intero(0);
}

// A spreadsheet's file: ',' between fields, decimal point, ISO dates, one signed amount.
const QByteArray foglio = "Data,Descrizione,Importo\r\n2004-03-01,Incasso del giorno,\"1,200.50\"\r\n"
                          "2004-03-02,\"Affitto, marzo\",-500.00\r\n2004-04-03,Luce,-80.25\r\n";

// Chooses `voce` in the grid's context menu, opened as a right click opens it.
void menuContestuale(GrigliaMese *griglia, const QString &voce)
{
    QTimer::singleShot(0, griglia, [voce] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction *> azioni = menu->actions();
        const int indice =
            int(std::find_if(azioni.cbegin(), azioni.cend(), [&voce](QAction *a) { return a->text() == voce; }) -
                azioni.cbegin());
        QVERIFY(indice < azioni.size());
        for (int i = 0; i <= indice; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint punto = griglia->viewport()->rect().center();
    QContextMenuEvent evento(QContextMenuEvent::Mouse, punto, griglia->viewport()->mapToGlobal(punto));
    QApplication::sendEvent(griglia->viewport(), &evento);
}

// The keys a user presses in the columns' window to read `foglio`: dates ISO, one signed amount
// in the third column, then Enter.
void scegliConITasti(frmImportaCsv *finestra)
{
    finestra->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(finestra));
    QTest::keyClick(finestra, Qt::Key_T, Qt::AltModifier); // Formato delle da&te
    QCOMPARE(QApplication::focusWidget(), finestra->cmbFormatoData);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(finestra, Qt::Key_G, Qt::AltModifier); // Un solo importo con se&gno
    // A mnemonic clicks the button as a click that shows, a moment later.
    QTRY_VERIFY(finestra->optUnaColonna->isChecked());
    QTest::keyClick(finestra, Qt::Key_R, Qt::AltModifier); // Impo&rto
    QCOMPARE(QApplication::focusWidget(), finestra->cmbImporto);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

bool mostra(const QAbstractItemModel *modello, const QString &testo)
{
    for (int r = 0; r < modello->rowCount(); ++r)
        for (int c = 0; c < modello->columnCount(); ++c)
            if (modello->index(r, c).data().toString().contains(testo))
                return true;
    return false;
}

} // namespace

class TestImportaCsv : public QObject {
    Q_OBJECT

private slots:
    void esportatoEImportatoDallaRiga();
    void rifiutatoDallaRiga_data();
    void rifiutatoDallaRiga();
    void colonneRicordateDallaRiga();
    void finestraDelleColonne_data();
    void finestraDelleColonne();
    void dalMenuDellaGriglia();
};

// A year exported by the program and imported into a new archive comes back byte for byte.
void TestImportaCsv::esportatoEImportatoDallaRiga()
{
    ArchivioProva origine;
    RiempiArchivio(origine.percorso(), 40);
    RegistrazioneCassa iva = Registrazione(41, QStringLiteral("31/03/2004"),
                                           QStringLiteral("=\"Rossi\"; saldo\r\nfine"), QStringLiteral("12,3456"));
    iva.codiceIva = QStringLiteral("20");
    iva.imponibileIva = Importo::daDecimillesimi(102875);
    iva.dataDocumento = QDate(2004, 2, 28);
    InserisciRegistrazione(origine.archivio(), iva);
    const QDir cartella(origine.cartella());
    const QString csv = cartella.filePath(QStringLiteral("anno.csv"));
    QCOMPARE(zentovo({"--archivio", origine.percorso(), "--esporta-csv", "2004", csv}).codice, 0);

    const QString nuovo = cartella.filePath(QStringLiteral("NUOVO.MDB"));
    const EsitoProgramma importato = zentovo({"--archivio", nuovo, "--importa-csv", csv});
    QVERIFY2(importato.codice == 0, qPrintable(importato.errori));
    QVERIFY2(importato.uscita.contains(QStringLiteral("Registrazioni: 41, dal ")), qPrintable(importato.uscita));
    QVERIFY2(importato.uscita.contains(QStringLiteral("\n03/2004;41;")), qPrintable(importato.uscita));
    const QString ancora = cartella.filePath(QStringLiteral("ancora.csv"));
    QCOMPARE(zentovo({"--archivio", nuovo, "--esporta-csv", "2004", ancora}).codice, 0);
    QCOMPARE(ContenutoFile(ancora), ContenutoFile(csv));
    QCOMPARE(zentovo({"--archivio", nuovo, "--verifica"}).codice, 0);

    // Once it has entries, it takes no more, and is left as it was.
    const QByteArray prima = ImprontaFile(nuovo);
    const EsitoProgramma rifiutato = zentovo({"--archivio", nuovo, "--importa-csv", csv});
    QCOMPARE(rifiutato.codice, 1);
    QVERIFY2(rifiutato.errori.contains(QStringLiteral("contiene già delle registrazioni")),
             qPrintable(rifiutato.errori));
    QCOMPARE(ImprontaFile(nuovo), prima);
}

void TestImportaCsv::rifiutatoDallaRiga_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("errore");
    const QByteArray testa = "\xEF\xBB\xBFNumero;Data registrazione;Operazione;Entrate;Uscite;Codice Iva;Importo Iva "
                             "compresa;Data competenza Iva\r\n1;01/03/2004;Cassa;1,00;;;;\r\n";
    QTest::newRow("importo sbagliato") << testa + "2;02/03/2004;Luce;;8O,00;;;\r\n"
                                       << QStringLiteral("Riga 3, campo 'Uscite': «8O,00» non è un importo.");
    QTest::newRow("data fuori dagli anni") << testa + "2;02/03/1990;Luce;;8,00;;;\r\n"
                                           << QStringLiteral("Riga 3, campo 'Data registrazione': la data 02/03/1990");
    QTest::newRow("foglio senza colonne ricordate")
        << foglio << QStringLiteral("Il file non ha le colonne dell'esportazione in CSV del programma");
}

// Refused in one line naming the line and the field; the archive, without entries, is as it was.
void TestImportaCsv::rifiutatoDallaRiga()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, errore);
    ArchivioProva prova;
    AggiungiContoUtilizzato(prova.archivio(), QStringLiteral("Cassa"));
    const QString csv = QDir(prova.cartella()).filePath(QStringLiteral("libro.csv"));
    ScriviFile(csv, file);
    const QByteArray prima = ImprontaFile(prova.percorso());
    const EsitoProgramma esito = zentovo({"--archivio", prova.percorso(), "--importa-csv", csv});
    QCOMPARE(esito.codice, 1);
    QVERIFY2(esito.errori.startsWith(QStringLiteral("zentovo: importazione di %1 non riuscita: %2").arg(csv, errore)),
             qPrintable(esito.errori));
    QCOMPARE(ImprontaFile(prova.percorso()), prima);
    QCOMPARE(voci(prova.archivio()), 0);
}

// The columns chosen in the window are those the command line reads a spreadsheet's file with.
void TestImportaCsv::colonneRicordateDallaRiga()
{
    QTemporaryDir cartella;
    const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
    const QString csv = cartella.filePath(QStringLiteral("foglio.csv"));
    ScriviFile(csv, foglio);
    QVERIFY(ImpostazioniArchivio(archivio).salvaFormaImportazioneCsv(
        QStringLiteral("virgola|punto|iso|intestazione|0|1|-1|-1|2")));
    const EsitoProgramma esito = zentovo({"--archivio", archivio, "--importa-csv", csv});
    QVERIFY2(esito.codice == 0, qPrintable(esito.errori));
    QVERIFY(esito.uscita.contains(QStringLiteral("(colonne scelte)")));
    ArchivioDati a(archivio, ArchivioDati::Accesso::SolaLettura);
    QCOMPARE(voci(a), 3);
    QCOMPARE(CercaRegistrazione(a, 2)->operazione, QStringLiteral("Affitto, marzo"));
    QCOMPARE(CercaRegistrazione(a, 2)->uscite, Importo::daUnita(500));
    QVERIFY(MesiFuoriPasso(a).isEmpty());
}

void TestImportaCsv::finestraDelleColonne_data()
{
    QTest::addColumn<bool>("importa");
    QTest::newRow("scelte con i tasti e Invio") << true;
    QTest::newRow("Esc chiude senza scegliere") << false;
}

// The window shows the first rows, proposes ',' and the decimal point for this file, and takes
// the rest from the keys.
void TestImportaCsv::finestraDelleColonne()
{
    QFETCH(bool, importa);
    MessaggiFinti messaggi;
    frmImportaCsv finestra(QString::fromUtf8(foglio), FormaProposta(QString::fromUtf8(foglio)), messaggi);
    finestra.show();
    QCOMPARE(finestra.grdAnteprima->rowCount(), 3);
    QCOMPARE(finestra.grdAnteprima->item(1, 1)->text(), QStringLiteral("Affitto, marzo"));
    QCOMPARE(finestra.cmbImporto->itemText(3), QStringLiteral("Colonna 3: Importo"));
    if (importa) {
        scegliConITasti(&finestra);
        QCOMPARE(finestra.result(), int(QDialog::Accepted));
    } else {
        finestra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(finestra.result(), int(QDialog::Rejected));
        return;
    }
    QVERIFY(messaggi.mostrati.isEmpty());
    const FormaCsv f = finestra.forma();
    QCOMPARE(f.separatore, u',');
    QVERIFY(!f.virgolaDecimale);
    QVERIFY(f.dateIso);
    QVERIFY(f.intestazione);
    QCOMPARE(f.colonnaData, 0);
    QCOMPARE(f.colonnaDescrizione, 1);
    QCOMPARE(f.colonnaImporto, 2);

    // Without a heading row the first row is shown as data; the column named twice is said.
    MessaggiFinti altri;
    frmImportaCsv senza(QString::fromUtf8(foglio), FormaProposta(QString::fromUtf8(foglio)), altri);
    senza.show();
    senza.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&senza));
    QTest::keyClick(&senza, Qt::Key_Z, Qt::AltModifier);
    QTRY_VERIFY(!senza.chkIntestazione->isChecked());
    QCOMPARE(senza.grdAnteprima->rowCount(), 4);
    QTest::keyClick(&senza, Qt::Key_E, Qt::AltModifier);      // D&escrizione
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); // the date's column
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(altri.mostrati.size(), 1);
    QCOMPARE(altri.mostrati.first().testo, QStringLiteral("La colonna 1 è scelta due volte."));
    QVERIFY(senza.isVisible());
}

// From the grid's menu into an archive without entries: the month shown gets its entries and
// totals, the descriptions their list, and the columns are kept for the next time. A second
// import is refused before any file is asked for.
void TestImportaCsv::dalMenuDellaGriglia()
{
    FinestraZentovo f;
    f.finestra->menuGriglia().impostaSceltaFile(f.messaggi);
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.finestra.get()));
    const QString csv = QDir(f.prova.cartella()).filePath(QStringLiteral("foglio.csv"));
    ScriviFile(csv, foglio);
    f.messaggi.fileDaLeggere = csv;
    QTimer::singleShot(100, f.finestra.get(), [] {
        auto *finestra = qobject_cast<frmImportaCsv *>(QApplication::activeModalWidget());
        QVERIFY(finestra);
        scegliConITasti(finestra);
    });
    menuContestuale(f.griglia(), QStringLiteral("Importa da CSV…"));
    QTRY_COMPARE(voci(f.prova.archivio()), 3);
    QCOMPARE(f.messaggi.mostrati.size(), 1);
    QVERIFY2(
        f.messaggi.mostrati.first().testo.contains(QStringLiteral("Registrazioni: 3, dal 01/03/2004 al 03/04/2004")),
        qPrintable(f.messaggi.mostrati.first().testo));
    QCOMPARE(f.messaggi.mostrati.first().icona, Messaggi::Icona::Informazione);
    // March is shown: its entries and its totals, without a restart.
    QVERIFY(mostra(f.griglia()->model(), QStringLiteral("Affitto, marzo")));
    QVERIFY(f.r().cmbOperazione->findText(QStringLiteral("Luce")) >= 0);
    const std::optional<TotaliMese> marzo = LeggiTotaliMese(f.prova.archivio(), 2004, 3);
    QVERIFY(marzo);
    QCOMPARE(marzo->totaleEntrate, Importo::daDecimillesimi(12005000));
    QVERIFY(MesiFuoriPasso(f.prova.archivio()).isEmpty());
    QCOMPARE(ImpostazioniArchivio(f.prova.percorso()).formaImportazioneCsv(),
             QStringLiteral("virgola|punto|iso|intestazione|0|1|-1|-1|2"));

    f.messaggi.fileDaLeggere.clear();
    menuContestuale(f.griglia(), QStringLiteral("Importa da CSV…"));
    QCOMPARE(f.messaggi.mostrati.size(), 2);
    QVERIFY(f.messaggi.mostrati.last().testo.startsWith(QStringLiteral("L'archivio contiene già delle registrazioni")));
    QCOMPARE(voci(f.prova.archivio()), 3);
}

QTEST_MAIN(TestImportaCsv)
#include "tst_importa_csv.moc"
