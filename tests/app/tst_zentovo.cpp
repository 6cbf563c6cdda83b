#include "support/ArchivioProva.h"
#include "support/FinestraZentovo.h"
#include "support/MessaggiFinti.h"

#include "app/frmZentovo.h"
#include "avvio/ImpostazioniArchivio.h"
#include "avvio/IstanzaUnica.h"
#include "controls/CampiUnaRiga.h"
#include "controls/CampoData.h"
#include "controls/ValutaBox.h"
#include "core/Calendario.h"
#include "core/Numeri.h"
#include "core/Twip.h"
#include "register/GrigliaMese.h"
#include "splash/frmBrelina.h"
#include "store/Istruzione.h"
#include "store/Parametri.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTest>

#include <sqlite3.h>

#include <cstring>

namespace {

// The main window on a temporary archive, started on `oggi`.
struct Finestra : FinestraZentovo {
    explicit Finestra(QDate oggi = QDate(2004, 3, 15), const std::function<void(ArchivioDati &)> &prepara = {},
                      const QList<Messaggi::Risposta> &risposte = {})
        : FinestraZentovo(prepara, oggi, risposte)
    {}

    // The text of a field as the program reads it.
    QString testo(const char *nome) const
    {
        if (auto *box = w<ValutaBox>(nome))
            return box->Text();
        if (auto *data = w<CampoData>(nome))
            return data->testoMaschera();
        return w<QLineEdit>(nome)->text();
    }
};

void marzo2004(ArchivioDati &a)
{
    InserisciRegistrazione(a, Registrazione(1, "29/02/2004", "febbraio", "1000"));
    InserisciRegistrazione(a, Registrazione(2, "31/03/2004", "fine mese", "10,5"));
    InserisciRegistrazione(a, Registrazione(3, "01/03/2004", "inizio mese", {}, "1234,5"));
    InserisciRegistrazione(a, Registrazione(4, "01/04/2004", "aprile", "99"));
    SalvaTotaliMese(a, {2004, 2, ValoreImporto("1000"), Importo()});
    SalvaTotaliMese(a, {2004, 4, ValoreImporto("99"), Importo()}); // later months never count
}

// Counts the reads of a month's entries that start on the connection it watches.
int contaLettureMese(unsigned, void *letture, void *istruzione, void *)
{
    if (std::strstr(sqlite3_sql(static_cast<sqlite3_stmt *>(istruzione)), "\"Data Registrazione\" >= ?1"))
        ++*static_cast<int *>(letture);
    return 0;
}

// A click on the grid row `riga` (1 is the first entry), as the user's mouse gives it.
void clicSullaRiga(GrigliaMese *g, int riga, Qt::KeyboardModifiers tasti = {})
{
    const QPoint punto = g->visualRect(g->model()->index(riga - 1, 1)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, tasti, punto);
}

QStringList cellePerRiga(GrigliaMese *g, int riga)
{
    QStringList celle;
    for (int c = 0; c < 5; ++c)
        celle << g->testoCella(riga, c).trimmed();
    return celle;
}

} // namespace

class TestZentovo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void avvio();
    void unaLetturaDelMeseAllAvvio_data();
    void unaLetturaDelMeseAllAvvio();
    void annoFuoriElenco_data();
    void annoFuoriElenco();
    void gestioneIva_data();
    void gestioneIva();
    void caricaMese();
    void unDipintoPerMese_data();
    void unDipintoPerMese();
    void meseVuotoEGennaio();
    void erroreLetturaMese();
    void doppioClic();
    void copia();
    void incollaDescrizione_data();
    void incollaDescrizione();
    void testoCopiato_data();
    void testoCopiato();
    void scorrimento();
    void istanzaUnica();
    void splashSenzaImmagine();
    void splashSiChiude_data();
    void splashSiChiude();
};

void TestZentovo::initTestCase()
{
    CampiSuUnaRiga(*qApp); // as the program does at start
}

void TestZentovo::avvio()
{
    Finestra f;
    QCOMPARE(f.finestra->windowTitle(), "Zentovo - Versione 1.0.0 - Archivio:" + f.prova.percorso().toUpper());
    QCOMPARE(f.c().mese.cmbAnno->count(), 13);
    QCOMPARE(f.c().mese.cmbAnno->itemText(0), "1996");
    QCOMPARE(f.c().mese.cmbAnno->currentText(), "2004");
    QCOMPARE(f.c().mese.tabMesi->currentIndex(), 2);
    QCOMPARE(f.c().mese.tabMesi->tabText(11), "Dic");
    QCOMPARE(f.griglia()->model()->headerData(4, Qt::Horizontal).toString(), "N.Pr.");
    QVERIFY(f.messaggi.mostrati.isEmpty());
    // The month shown has its totals row stored.
    const auto mesi = LeggiTotaliMesi(f.prova.archivio());
    QVERIFY(std::any_of(mesi.begin(), mesi.end(), [](const TotaliMese &t) { return t.anno == 2004 && t.mese == 3; }));
}

void TestZentovo::unaLetturaDelMeseAllAvvio_data()
{
    QTest::addColumn<QDate>("oggi");
    // The window's own reads: none when the month read in advance is the one shown.
    QTest::addColumn<int>("lettureFinestra");
    QTest::newRow("anno gestito") << QDate(2004, 3, 15) << 0;
    QTest::newRow("primo mese del primo anno") << QDate(1996, 1, 15) << 0;
    // The start's question adds today's year, and shows its month instead.
    QTest::newRow("anno fuori elenco") << QDate(2026, 12, 15) << 1;
}

// The year list and the month tab are set up without loading anything: the month of today is
// read from the archive once, in advance or by the window.
void TestZentovo::unaLetturaDelMeseAllAvvio()
{
    QFETCH(QDate, oggi);
    QFETCH(int, lettureFinestra);
    int letture = 0;
    sqlite3 *connessione = nullptr;
    Finestra f(oggi, [&](ArchivioDati &a) {
        marzo2004(a);
        connessione = a.connessione();
        sqlite3_trace_v2(connessione, SQLITE_TRACE_STMT, contaLettureMese, &letture);
    });
    sqlite3_trace_v2(connessione, 0, nullptr, nullptr);
    QCOMPARE(letture, lettureFinestra);
}

void TestZentovo::annoFuoriElenco_data()
{
    QTest::addColumn<QDate>("oggi");
    // The archive's settings file: the last year in it; 0 no file, -1 a number that is no year,
    // -2 a folder in its place, which cannot be written.
    QTest::addColumn<int>("salvato");
    QTest::addColumn<Messaggi::Risposta>("risposta");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QString>("annoMostrato");
    QTest::addColumn<int>("anni");
    // The next start, answered No: whether it says something, and the years it lists.
    QTest::addColumn<bool>("chiedeAncora");
    QTest::addColumn<int>("anniDopo");
    const QString domanda2026 =
        "L'anno 2026 non è tra gli anni gestiti (dal 1996 al 2008). Vuoi estendere gli anni gestiti fino al 2026?";
    QTest::newRow("sì") << QDate(2026, 12, 15) << 0 << Messaggi::Risposta::Si << QStringList{domanda2026} << "2026"
                        << 31 << false << 31;
    QTest::newRow("no") << QDate(2026, 12, 15) << 0 << Messaggi::Risposta::No << QStringList{domanda2026} << "2008"
                        << 13 << true << 13;
    QTest::newRow("l'anno dopo") << QDate(2027, 12, 15) << 2026 << Messaggi::Risposta::Si
                                 << QStringList{"L'anno 2027 non è tra gli anni gestiti (dal 1996 al 2026). Vuoi "
                                                "estendere gli anni gestiti fino al 2027?"}
                                 << "2027" << 32 << false << 32;
    QTest::newRow("anno già esteso") << QDate(2026, 12, 15) << 2026 << Messaggi::Risposta::Si << QStringList() << "2026"
                                     << 31 << false << 31;
    QTest::newRow("anno illeggibile") << QDate(2026, 12, 15) << -1 << Messaggi::Risposta::No << QStringList{domanda2026}
                                      << "2008" << 13 << true << 13;
    QTest::newRow("file non scrivibile")
        << QDate(2026, 12, 15) << -2 << Messaggi::Risposta::Si
        << QStringList{domanda2026, "Gli anni gestiti arrivano al 2026 solo fino alla chiusura del programma: il "
                                    "file\r{file}\rnon può essere scritto."}
        << "2026" << 31 << true << 13;
    QTest::newRow("orologio indietro")
        << QDate(1990, 12, 15) << 0 << Messaggi::Risposta::Si
        << QStringList{"L'anno 1990 non è tra gli anni gestiti (dal 1996 al 2008): viene mostrato il mese corrente "
                       "del 1996."}
        << "1996" << 13 << true << 13;
}

// Today's year after the managed ones is offered once a start: Sì keeps it for the archive, in
// its settings file, No asks again at the next start; the archive's tables are not touched.
void TestZentovo::annoFuoriElenco()
{
    QFETCH(QDate, oggi);
    QFETCH(int, salvato);
    QFETCH(Messaggi::Risposta, risposta);
    QFETCH(QStringList, messaggi);
    QFETCH(QString, annoMostrato);
    QFETCH(int, anni);
    QFETCH(bool, chiedeAncora);
    QFETCH(int, anniDopo);
    QString file;
    Finestra f(oggi,
               [&](ArchivioDati &a) {
                   const ImpostazioniArchivio impostazioni(a.percorso());
                   file = impostazioni.percorso();
                   if (salvato > 0)
                       QVERIFY(impostazioni.salvaUltimoAnnoGestito(salvato));
                   else if (salvato == -1)
                       QSettings(file, QSettings::IniFormat).setValue("AnniGestiti/UltimoAnno", 99999);
                   else if (salvato == -2)
                       QVERIFY(QDir().mkdir(file));
               },
               {risposta});
    QCOMPARE(QFileInfo(file).fileName(), "ZENTOVO.ini");
    QStringList mostrati;
    for (const MessaggiFinti::Messaggio &m : f.messaggi.mostrati) {
        mostrati << m.testo;
        QCOMPARE(m.titolo, f.finestra->windowTitle().toUpper());
    }
    messaggi.replaceInStrings("{file}", QDir::toNativeSeparators(file));
    QCOMPARE(mostrati, messaggi);
    QCOMPARE(f.messaggi.beep_, messaggi.size());
    auto *elenco = f.c().mese.cmbAnno;
    QCOMPARE(elenco->count(), anni);
    QCOMPARE(elenco->itemText(0), "1996");
    QCOMPARE(elenco->itemText(anni - 1), QString::number(1995 + anni));
    QCOMPARE(elenco->currentText(), annoMostrato);
    QCOMPARE(f.c().mese.tabMesi->currentIndex(), oggi.month() - 1);
    QCOMPARE(f.finestra->vista().MeseCorrente(), QDate(annoMostrato.toInt(), oggi.month(), 1));
    QCOMPARE(f.finestra->anniGestiti().ultimoGiorno(), QDate(1995 + anni, 12, 31));

    // The next start finds the answer kept: a No is asked again, a Sì is not; a year before the
    // range is said at every start.
    f.finestra.reset();
    f.prova.riapri();
    MessaggiFinti dopo;
    dopo.risposte = {Messaggi::Risposta::No};
    frmZentovo ancora(f.prova.archivio(), dopo);
    ancora.avvia(oggi);
    QCOMPARE(dopo.mostrati.size(), chiedeAncora ? 1 : 0);
    QCOMPARE(ancora.controlli().mese.cmbAnno->count(), anniDopo);
}

void TestZentovo::gestioneIva_data()
{
    QTest::addColumn<bool>("parametri");
    QTest::addColumn<bool>("iva");
    QTest::addColumn<int>("xInfo");
    QTest::newRow("parametri vuoti") << false << false << 2820;
    QTest::newRow("gestione iva") << true << true << 5340;
}

void TestZentovo::gestioneIva()
{
    QFETCH(bool, parametri);
    QFETCH(bool, iva);
    QFETCH(int, xInfo);
    Finestra f(QDate(2004, 3, 15), [&](ArchivioDati &a) {
        if (parametri)
            ScriviParametri(a, {true, QString("022"), true});
    });
    f.finestra->show();
    for (const char *nome :
         {"txtCodiceIva", "txtImponibileIva", "txtDataDoc", "lblIva", "cmdCodiciIva", "cmdSituazioneIva"})
        QCOMPARE(f.w<QWidget>(nome)->isVisible(), iva);
    QCOMPARE(f.c().cmdInfo->x(), DaTwip(xInfo));
    QCOMPARE(f.finestra->codiceIvaStandard(), parametri ? "022" : "");
}

void TestZentovo::caricaMese()
{
    Finestra f(QDate(2004, 3, 15), marzo2004);
    GrigliaMese *g = f.griglia();
    QCOMPARE(g->righe(), 4); // heading, two entries, the empty row
    QCOMPARE(cellePerRiga(g, 1), QStringList({"01/03/2004", "inizio mese", "0,00", "1.234,50", "3"}));
    QCOMPARE(cellePerRiga(g, 2), QStringList({"31/03/2004", "fine mese", "10,50", "0,00", "2"}));
    QCOMPARE(cellePerRiga(g, 3), QStringList({"", "", "", "", ""}));
    QCOMPARE(f.testo("txtEntrateMese"), "         10,50");
    QCOMPARE(f.testo("txtUsciteMese"), "      1.234,50");
    QCOMPARE(f.testo("txtSaldoFineMese"), "     -1.224,00");
    QCOMPARE(f.testo("txtEntrateMeseP"), "      1.000,00");
    QCOMPARE(f.testo("txtUsciteMeseP"), "          0,00");
    QCOMPARE(f.testo("txtEntrateGenerali"), "      1.010,50");
    QCOMPARE(f.testo("txtSaldo"), "       -224,00");

    // Choosing April with the tabs loads it; March's row stays stored with its totals.
    f.c().mese.tabMesi->setCurrentIndex(3);
    QCOMPARE(cellePerRiga(g, 1)[1], "aprile");
    QCOMPARE(f.testo("txtEntrateMeseP"), "      1.010,50");
    const auto mesi = LeggiTotaliMesi(f.prova.archivio());
    const auto marzo = std::find_if(mesi.begin(), mesi.end(), [](const TotaliMese &t) { return t.mese == 3; });
    QCOMPARE(marzo->totaleUscite, ValoreImporto("1234,5"));
}

void TestZentovo::unDipintoPerMese_data()
{
    QTest::addColumn<bool>("conLaTastiera");
    QTest::newRow("clic sulla linguetta") << false;
    QTest::newRow("freccia sulle linguette") << true;
}

// A month chosen is laid out before it is painted: the grid paints once, not once with the
// month before's scroll range and again when the layout catches up.
void TestZentovo::unDipintoPerMese()
{
    QFETCH(bool, conLaTastiera);
    Finestra f(QDate(2004, 3, 15), [](ArchivioDati &a) {
        for (qint32 n = 1; n <= 60; ++n)
            InserisciRegistrazione(a, Registrazione(n, n <= 40 ? "10/03/2004" : "10/04/2004", "voce", "1"));
    });
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.finestra.get()));
    QTabBar *mesi = f.c().mese.tabMesi;
    struct ContaDipinti : QObject {
        int dipinti = 0;
        bool eventFilter(QObject *, QEvent *evento) override
        {
            dipinti += evento->type() == QEvent::Paint;
            return false;
        }
    } conta;
    f.griglia()->viewport()->installEventFilter(&conta);
    QTest::qWait(50);
    conta.dipinti = 0;

    if (conLaTastiera) {
        mesi->setFocus();
        QTest::keyClick(mesi, Qt::Key_Right);
    } else {
        QTest::mouseClick(mesi, Qt::LeftButton, {}, mesi->tabRect(3).center());
    }
    QTest::qWait(100);
    QCOMPARE(f.griglia()->righe(), 22);
    QCOMPARE(conta.dipinti, 1);
}

void TestZentovo::meseVuotoEGennaio()
{
    Finestra f(QDate(2005, 1, 10), [](ArchivioDati &a) {
        SalvaTotaliMese(a, {2004, 12, ValoreImporto("5"), ValoreImporto("1")});
        SalvaTotaliMese(a, {2005, 1, ValoreImporto("900"), ValoreImporto("900")}); // stale: recomputed
    });
    QCOMPARE(f.griglia()->righe(), 2);
    QCOMPARE(f.testo("txtEntrateMese"), "          0,00");
    QCOMPARE(f.testo("txtEntrateMeseP"), "          5,00");
    QCOMPARE(f.testo("txtSaldo"), "          4,00");
    const auto mesi = LeggiTotaliMesi(f.prova.archivio());
    QCOMPARE(mesi.back().totaleEntrate, Importo());
}

void TestZentovo::erroreLetturaMese()
{
    Finestra f(QDate(2004, 3, 15), marzo2004);
    f.prova.archivio().esegui("DROP TABLE \"Zentovo\"");
    f.c().mese.tabMesi->setCurrentIndex(1);
    QCOMPARE(f.messaggi.mostrati.size(), 1);
    QCOMPARE(f.messaggi.mostrati[0].testo, "Errore nell'accesso alla tabella 'Zentovo'\r\rCodice errore = 1");
    QCOMPARE(f.messaggi.mostrati[0].titolo, "Zentovo");
    QCOMPARE(f.messaggi.mostrati[0].icona, Messaggi::Icona::Nessuna);
    QVERIFY(!f.messaggi.attesa);
    QCOMPARE(f.griglia()->righe(), 2);
}

void TestZentovo::doppioClic()
{
    Finestra f(QDate(2004, 3, 15), marzo2004);
    GrigliaMese *g = f.griglia();
    g->setCurrentIndex(g->model()->index(2, 0)); // the empty row: nothing happens
    emit g->DblClick();
    QVERIFY(g->isEnabled());

    g->setCurrentIndex(g->model()->index(0, 1));
    emit g->DblClick();
    QCOMPARE(f.testo("txtNumProg"), "3");
    QCOMPARE(f.testo("txtDataRegistrazione"), "01/03/2004");
    QCOMPARE(f.testo("txtUscite"), "1.234,50");
    QCOMPARE(f.testo("txtEntrate"), "0,00");
    QCOMPARE(f.testo("txtImpostaIva"), "0,00");
    QCOMPARE(f.r().cmbOperazione->currentText(), "inizio mese");
    QCOMPARE(f.finestra->area().RigaInModifica(), 1);
    for (const char *nome : {"grdGesca", "cmdCanc", "cmbAnno", "tabMesi"})
        QVERIFY(!f.w<QWidget>(nome)->isEnabled());
    QVERIFY(f.r().cmdVar->isEnabled());

    // An entry deleted meanwhile: a beep only.
    Finestra g2(QDate(2004, 3, 15), marzo2004);
    EliminaRegistrazione(g2.prova.archivio(), 3);
    g2.griglia()->setCurrentIndex(g2.griglia()->model()->index(0, 0));
    emit g2.griglia()->DblClick();
    QCOMPARE(g2.messaggi.beep_, 1);
    QVERIFY(g2.griglia()->isEnabled());
}

void TestZentovo::copia()
{
    Finestra f(QDate(2004, 3, 15), marzo2004);
    f.griglia()->selezionaRighe(1, 3);
    f.c().cmdCopia->click();
    const QStringList righe = QGuiApplication::clipboard()->text().split(u'\r');
    QCOMPARE(righe.size(), 3);
    QCOMPARE(righe[0].split(u'\t').size(), 5);
    QCOMPARE(righe[0].split(u'\t')[1].size(), 100); // the operation keeps its blanks
    QCOMPARE(f.messaggi.mostrati.last().testo, "Le celle selezionate sono state copiate nella clipboard");
    QCOMPARE(f.messaggi.mostrati.last().titolo, f.finestra->windowTitle());
}

void TestZentovo::incollaDescrizione_data()
{
    QTest::addColumn<bool>("trascinato");
    QTest::addColumn<QString>("prima");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<int>("cursore");
    QTest::newRow("a capo") << false << ""
                            << "riga uno\nriga due"
                            << "riga uno riga due" << 17;
    QTest::newRow("a capo di Windows e tab") << false << ""
                                             << "riga\r\nuno\tdue"
                                             << "riga uno due" << 12;
    QTest::newRow("in mezzo, controlli tolti") << false << "AB"
                                               << "x\u0001\r\ny"
                                               << "Ax yB" << 4;
    QTest::newRow("trascinato") << true << "AB"
                                << "x\ny"
                                << "x yAB" << 3;
}

void TestZentovo::incollaDescrizione()
{
    QFETCH(bool, trascinato);
    QFETCH(QString, prima);
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QFETCH(int, cursore);
    Finestra f;
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowActive(f.finestra.get()));
    auto *operazione = f.r().cmbOperazione;
    operazione->setFocus();
    QCOMPARE(QApplication::focusWidget(), operazione);
    if (!prima.isEmpty()) {
        QTest::keyClicks(operazione, prima);
        QTest::keyClick(operazione, Qt::Key_Left);
    }
    QLineEdit *box = operazione->lineEdit();
    if (trascinato) {
        QMimeData dati;
        dati.setText(testo);
        // A drop goes to the box that accepted the drag on entering.
        QDragEnterEvent ingresso(QPoint(0, 0), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &ingresso);
        QVERIFY(ingresso.isAccepted());
        QDropEvent rilascio(QPointF(0, 0), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &rilascio);
    } else {
        QGuiApplication::clipboard()->setText(testo);
        QTest::keyClick(operazione, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(operazione->currentText(), atteso);
    QCOMPARE(box->cursorPosition(), cursore);

    // The entry is written and its description learned on one line.
    f.r().txtDataRegistrazione->impostaTestoMaschera("05/03/2004");
    f.r().txtEntrate->setText("10");
    f.r().cmdIns->click();
    QCOMPARE(f.griglia()->testoCella(1, 1).trimmed(), atteso);
    QCOMPARE(operazione->itemText(0), atteso);
}

void TestZentovo::testoCopiato_data()
{
    QTest::addColumn<int>("prima");
    QTest::addColumn<int>("ultima");
    QTest::addColumn<QStringList>("righe");
    const QString inizio = "01/03/2004\t" + QString("inizio mese").leftJustified(100) + "\t0,00\t1.234,50\t3     ";
    const QString fine = "31/03/2004\t" + QString("fine mese").leftJustified(100) + "\t10,50\t0,00\t2     ";
    QTest::newRow("una riga") << 2 << 2 << QStringList{fine};
    QTest::newRow("due righe") << 1 << 2 << QStringList{inizio, fine};
    QTest::newRow("fino alla riga vuota") << 2 << 3 << QStringList{fine, "\t\t\t\t"};
}

// Rows chosen with the mouse are copied whole, every cell as the grid holds it.
void TestZentovo::testoCopiato()
{
    QFETCH(int, prima);
    QFETCH(int, ultima);
    QFETCH(QStringList, righe);
    Finestra f(QDate(2004, 3, 15), marzo2004);
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.finestra.get()));
    clicSullaRiga(f.griglia(), prima);
    clicSullaRiga(f.griglia(), ultima, Qt::ShiftModifier);
    QTest::mouseClick(f.c().cmdCopia, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), righe.join(u'\r'));
}

void TestZentovo::scorrimento()
{
    Finestra f;
    f.finestra->resize(DaTwip(6000), DaTwip(3000));
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.finestra.get()));
    auto *area = f.c().vsSfondo;
    QCOMPARE(area->height(), DaTwip(3000 - 350 - 480));

    const auto alto = [area](QWidget *w) { return w->mapTo(area->viewport(), QPoint()).y(); };
    // Below the visible part: the control taking the focus ends up 600 twips above the bottom edge.
    auto *uscite = f.r().txtUscite->txtValuta();
    uscite->setFocus();
    QVERIFY(qAbs(area->viewport()->height() - alto(uscite) - DaTwip(600)) <= 2);
    // Back above it: 100 twips below the top edge.
    auto *griglia = f.c().mese.grdGesca;
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    griglia->setFocus();
    QVERIFY(qAbs(alto(griglia) - DaTwip(100)) <= 2);

    // The control that had the focus lost it, and the window holds it: a key brings that
    // control just back into view, with no margin.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    griglia->clearFocus();
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(f.finestra->windowHandle(), Qt::Key_Down);
    QVERIFY(qAbs(alto(griglia)) <= 2);

    f.finestra->resize(DaTwip(6000), DaTwip(900));
    QCOMPARE(area->height(), 0);
}

void TestZentovo::istanzaUnica()
{
    QTemporaryDir cartella;
    {
        IstanzaUnica prima(cartella.path());
        QCOMPARE(prima.acquisisci(), IstanzaUnica::Esito::Acquisita);
        IstanzaUnica seconda(cartella.path());
        QCOMPARE(seconda.acquisisci(), IstanzaUnica::Esito::AltraCopia);
    }
    // A lock left by a process that no longer runs does not block the next start.
    QFile lasciato(cartella.filePath("zentovo.lock"));
    QVERIFY(lasciato.open(QIODevice::WriteOnly));
    lasciato.write("999999\nzentovo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lasciato.close();
    {
        IstanzaUnica nuova(cartella.path());
        QCOMPARE(nuova.acquisisci(), IstanzaUnica::Esito::Acquisita);
    }
    // Nor does an empty one, dated in the future (a start killed while writing it, the clock set
    // back).
    QVERIFY(lasciato.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lasciato.close();
    QVERIFY(lasciato.open(QIODevice::ReadWrite));
    QVERIFY(lasciato.setFileTime(QDateTime::currentDateTime().addDays(30), QFileDevice::FileModificationTime));
    lasciato.close();
    IstanzaUnica dopo(cartella.path());
    QCOMPARE(dopo.acquisisci(), IstanzaUnica::Esito::Acquisita);
}

void TestZentovo::splashSenzaImmagine()
{
    MessaggiFinti messaggi;
    clsViewPicture(messaggi).Brelina("/non/esiste/LOGOINI.JPG", 3);
    QCOMPARE(messaggi.mostrati.size(), 1);
    QCOMPARE(messaggi.mostrati[0].testo, "Impossibile trovare l'immagine");
    QCOMPARE(messaggi.beep_, 1);
}

void TestZentovo::splashSiChiude_data()
{
    QTest::addColumn<int>("durata");
    QTest::newRow("nessuna attesa") << 0;
    QTest::newRow("un secondo") << 1;
}

// The splash returns after its wait, however short, and leaves no window up; a splash whose
// wait ended while it was being shown used to keep the start-up waiting for ever.
void TestZentovo::splashSiChiude()
{
    QFETCH(int, durata);
    QTemporaryDir cartella;
    QImage immagine(8, 8, QImage::Format_RGB32);
    immagine.fill(Qt::red);
    const QString file = cartella.filePath("LOGOINI.JPG");
    QVERIFY(immagine.save(file, "JPG"));
    MessaggiFinti messaggi;
    clsViewPicture(messaggi).Brelina(file, durata);
    QVERIFY(messaggi.mostrati.isEmpty());
    for (QWidget *finestra : QApplication::topLevelWidgets())
        QVERIFY(!finestra->isVisible());
}

QTEST_MAIN(TestZentovo)
#include "tst_zentovo.moc"
