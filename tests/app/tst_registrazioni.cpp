/*
 * Drives the entry area and month grid of the application window the way a user does, and checks
 * what lands in the archive, in the grid, in the totals and in the message log. A test builds its
 * own Finestra, usually over an archive filled by a callback, fills the fields with scrivi,
 * presses a button with clic, then compares the window with what it reads straight from the
 * archive. Messages are recorded by a fake, and an answer to a question has to be queued before
 * the click that asks it. Two counts of rows are in use: model indexes start at 0, while the
 * grid's own methods call the first entry row 1.
 */
#include "support/ArchivioProva.h"
#include "support/FinestraZentovo.h"
#include "support/MessaggiFinti.h"

#include "app/frmZentovo.h"
#include "avvio/ImpostazioniArchivio.h"
#include "controls/CampoData.h"
#include "controls/ValutaBox.h"
#include "core/Calendario.h"
#include "core/Numeri.h"
#include "register/GrigliaMese.h"
#include "store/CodiciIva.h"
#include "store/Istruzione.h"
#include "store/Parametri.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <limits>

#include <sqlite3.h>

namespace {

// The window under test with shortcuts for its fields and its archive. `prepara` fills the
// archive, and the tests expect those entries to be in the grid as soon as the constructor
// returns.
struct Finestra : FinestraZentovo {
    explicit Finestra(const std::function<void(ArchivioDati &)> &prepara = {}) : FinestraZentovo(prepara)
    {
        // Drops whatever was shown while the window opened, so that a test can count messages from
        // zero.
        messaggi.mostrati.clear();
    }

    AreaRegistrazione &area() const { return finestra->area(); }

    // Fills the fields without pressing a button. An amount left out empties its box, so calling
    // this with an entry loaded also replaces the amounts that were loaded. The VAT fields are not
    // touched.
    void scrivi(const QString &data, const QString &operazione, const QString &entrate = {}, const QString &uscite = {})
    {
        r().txtDataRegistrazione->impostaTestoMaschera(data);
        r().cmbOperazione->setEditText(operazione);
        r().txtEntrate->setText(entrate);
        r().txtUscite->setText(uscite);
    }
    // Finds the button by its object name. QPushButton::click does nothing on a disabled button,
    // so cmdVar has an effect only after an entry was loaded.
    void clic(const char *pulsante) { w<QPushButton>(pulsante)->click(); }
    // An empty string stands for no message at all, which lets verifica compare accepted entries
    // with an empty expected text.
    QString ultimoMessaggio() const { return messaggi.mostrati.isEmpty() ? QString() : messaggi.mostrati.last().testo; }
    QList<qint32> numeriDelMese(QDate mese)
    {
        QList<qint32> numeri;
        // Keeps the order in which PercorriMese visits the entries. The tests rely on it being by
        // date and then by number, not the order of the grid's rows.
        PercorriMese(prova.archivio(), mese, [&](const RigaRegistrazione &r) { numeri << r.numeroProgressivo(); });
        return numeri;
    }
    // Reads the total stored for the month, not one summed from the entries, so a write that
    // forgot to refresh the stored totals is noticed.
    Importo entrateSalvate(int anno, int mese)
    {
        for (const TotaliMese &t : LeggiTotaliMesi(prova.archivio()))
            if (t.anno == anno && t.mese == mese)
                return t.totaleEntrate.value_or(Importo());
        // The month has no stored totals. A negative amount that no test expects keeps this apart
        // from a month whose stored total is null, which gives the default amount.
        return Importo::daDecimillesimi(-1);
    }
    QString testoTotale(const char *nome) const { return w<QLineEdit>(nome)->text().trimmed(); }
};

// Entries 1 to 5 on the 1st to the 5th of March 2004, with 10 coming in on each: the month's total
// is 50, and entry n is on grid row n, which is model row n - 1.
void cinqueVoci(ArchivioDati &a)
{
    for (qint32 n = 1; n <= 5; ++n)
        InserisciRegistrazione(a, Registrazione(n, QStringLiteral("%1/03/2004").arg(n, 2, 10, QChar('0')),
                                                QStringLiteral("voce %1").arg(n), "10"));
}

const QDate marzo2004(2004, 3, 1);

// The grid row `riga` (1 is the first entry) under the user's mouse: its centre.
QPoint centroRiga(GrigliaMese *g, int riga)
{
    // visualRect answers in viewport coordinates, so the clicks must be sent to the grid's
    // viewport and not to the grid itself.
    return g->visualRect(g->model()->index(riga - 1, 1)).center();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name, so the two must be renamed together.
class TestRegistrazioni : public QObject {
    Q_OBJECT

private slots:
    void primaRegistrazione();
    void numerazione_data();
    void numerazione();
    void numeroPiuAlto();
    void verifica_data();
    void verifica();
    void inserimentoAltroMese_data();
    void inserimentoAltroMese();
    void inserimentoConVoceCaricata();
    void modifica();
    void modificaInAltroMese();
    void cancellazione_data();
    void cancellazione();
    void righeUguali_data();
    void righeUguali();
    void scritturaFallita_data();
    void scritturaFallita();
    void puntatoreDiAttesa_data();
    void puntatoreDiAttesa();
    void primaRigaVisibileConservata();
};

// On an empty archive the numbering shows its message and still gives number 1, so the insert goes
// on to the end.
void TestRegistrazioni::primaRegistrazione()
{
    Finestra f;
    f.scrivi("05/03/2004", "Incasso del giorno", "1.234,50");
    f.clic("cmdIns");
    QCOMPARE(f.messaggi.mostrati.size(), 1);
    QCOMPARE(f.messaggi.mostrati[0].testo, "Archivio cassa vuoto!");
    QCOMPARE(f.messaggi.mostrati[0].titolo, "Funzione NumeroProCas()");
    QCOMPARE(f.numeriDelMese(marzo2004), QList<qint32>{1});
    // Two rows more than the entries: row 0, which holds no entry, and the blank row at the
    // bottom. One entry gives 3, five give 7.
    QCOMPARE(f.griglia()->righe(), 3);
    QCOMPARE(f.griglia()->testoCella(1, 1).trimmed(), "Incasso del giorno");
    QCOMPARE(f.griglia()->primaRigaSelezionata(), 1);
    QCOMPARE(f.testoTotale("txtEntrateMese"), "1.234,50");
    QCOMPARE(f.entrateSalvate(2004, 3), ValoreImporto("1234,5"));
    // The area is cleared and the description learned.
    QCOMPARE(f.r().txtDataRegistrazione->testoMaschera(), "__/__/____");
    QCOMPARE(f.r().cmbOperazione->currentText(), "");
    QCOMPARE(f.r().cmbOperazione->findText("Incasso del giorno"), 0);

    // A second entry on an earlier day still goes to the end of the grid.
    f.scrivi("01/03/2004", "Incasso del giorno", {}, "4");
    f.clic("cmdIns");
    QCOMPARE(f.griglia()->testoCella(2, 0), "01/03/2004");
    // 1.234,50 in less 4 out. The list below still counts one description, because using the same
    // text again does not add it twice.
    QCOMPARE(f.testoTotale("txtSaldoFineMese"), "1.230,50");
    QCOMPARE(f.r().cmbOperazione->count(), 1);
}

// The next number is one more than the highest left. Without entry 5 the highest is 4, so 5 is
// given again; without entry 3 the highest is still 5, so the answer is 6 and the gap stays.
void TestRegistrazioni::numerazione_data()
{
    QTest::addColumn<int>("eliminata");
    QTest::addColumn<int>("prossimo");
    QTest::newRow("l'ultima") << 5 << 5;
    QTest::newRow("una di mezzo") << 3 << 6;
}

void TestRegistrazioni::numerazione()
{
    QFETCH(int, eliminata);
    QFETCH(int, prossimo);
    Finestra f(cinqueVoci);
    // Deleted straight in the archive and not with the window's button, so the expected number
    // follows what the archive holds now.
    EliminaRegistrazione(f.prova.archivio(), eliminata);
    QCOMPARE(f.area().NumeroProCas(), prossimo);
    QVERIFY(f.messaggi.mostrati.isEmpty());
}

// The last entry carries the highest number there is: the insert says so and writes nothing.
void TestRegistrazioni::numeroPiuAlto()
{
    // 2147483647 is the top of qint32: adding one for the next number would overflow, so the
    // insert has to stop before it.
    Finestra f([](ArchivioDati &a) {
        InserisciRegistrazione(a, Registrazione(std::numeric_limits<qint32>::max(), "01/03/2004", "l'ultima", "10"));
    });
    f.scrivi("05/03/2004", "Incasso del giorno", "1,00");
    f.clic("cmdIns");
    QCOMPARE(f.messaggi.mostrati.size(), 1);
    QCOMPARE(f.ultimoMessaggio(), "L'ultima registrazione ha il numero 2.147.483.647, il più alto che l'archivio può "
                                  "tenere: non si possono inserire altre registrazioni.");
    QCOMPARE(f.numeriDelMese(marzo2004), QList<qint32>{std::numeric_limits<qint32>::max()});
    // The refused entry stays in the fields; a successful insert would have emptied them.
    QCOMPARE(f.r().cmbOperazione->currentText(), "Incasso del giorno");
}

// An empty `messaggio` means the entry must be accepted; otherwise `campo` is the object name of
// the field that must receive the focus. Both ends of the managed period are accepted, 01/01/1996
// and 31/12/2008, and the days just outside are refused.
void TestRegistrazioni::verifica_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("operazione");
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<QString>("dataIva");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("campo");
    // What the date mask reads when nothing was typed.
    const QString vuota = "__/__/____";
    QTest::newRow("valida") << "05/03/2004"
                            << "x"
                            << "" << vuota << ""
                            << "";
    QTest::newRow("primo giorno") << "01/01/1996"
                                  << "x"
                                  << "" << vuota << ""
                                  << "";
    QTest::newRow("ultimo giorno") << "31/12/2008"
                                   << "x"
                                   << "" << vuota << ""
                                   << "";
    QTest::newRow("senza data") << vuota << "x"
                                << "" << vuota << "La data di registrazione e' un campo obbligatorio!"
                                << "txtDataRegistrazione";
    QTest::newRow("prima del 1996") << "31/12/1995"
                                    << "x"
                                    << "" << vuota << "La data di registrazione e fuori dall'intervallo date gestito!"
                                    << "txtDataRegistrazione";
    QTest::newRow("dopo il 2008") << "01/01/2009"
                                  << "x"
                                  << "" << vuota << "La data di registrazione e fuori dall'intervallo date gestito!"
                                  << "txtDataRegistrazione";
    // A day that does not exist gets the same message as one outside the period, while an
    // impossible VAT date, in the last row, has a message of its own.
    QTest::newRow("data illeggibile") << "32/01/2005"
                                      << "x"
                                      << "" << vuota << "La data di registrazione e fuori dall'intervallo date gestito!"
                                      << "txtDataRegistrazione";
    QTest::newRow("senza descrizione") << "05/03/2004"
                                       << ""
                                       << "" << vuota << "La descrizione operazione e' un campo obbligatorio!"
                                       << "cmbOperazione";
    // A taxable amount of zero counts as none, so the VAT date is not required.
    QTest::newRow("imponibile zero senza data iva") << "05/03/2004"
                                                    << "x"
                                                    << "0,00" << vuota << ""
                                                    << "";
    QTest::newRow("imponibile senza data iva")
        << "05/03/2004"
        << "x"
        << "10,00" << vuota << "Se c'e' dell'Imponibile + Iva, la data di competenza iva è obbligatoria."
        << "txtDataDoc";
    QTest::newRow("data iva illeggibile") << "05/03/2004"
                                          << "x"
                                          << "10,00"
                                          << "31/02/2004"
                                          << "La data di competenza iva non è una data valida."
                                          << "txtDataDoc";
}

void TestRegistrazioni::verifica()
{
    QFETCH(QString, data);
    QFETCH(QString, operazione);
    QFETCH(QString, imponibile);
    QFETCH(QString, dataIva);
    QFETCH(QString, messaggio);
    QFETCH(QString, campo);
    // A VAT amount is typed, as a user types it, under a code with VAT management on.
    const bool iva = !imponibile.isEmpty();
    // The parameters and the code must be in the archive before the code is typed below. Rows
    // without a taxable amount leave the archive as it was created.
    Finestra f([iva](ArchivioDati &a) {
        if (!iva)
            return;
        ScriviParametri(a, {true, QString(), false});
        SalvaCodiceIva(a, {"022", QString("Ordinaria"), ValoreImporto("22"), false, false, false});
    });
    // The focus is checked at the end, and Qt reports a focus widget only in an active window.
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowActive(f.finestra.get()));
    if (iva) {
        f.r().iva.txtCodiceIva->setFocus();
        QTest::keyClicks(f.r().iva.txtCodiceIva, "022");
        QTest::keyClick(f.r().iva.txtCodiceIva, Qt::Key_Tab);
        // Waits for the Tab to take the focus to the amount box. The focus may be on a child
        // inside it, hence isAncestorOf.
        QTRY_VERIFY(f.r().iva.txtImponibileIva->isAncestorOf(QApplication::focusWidget()));
    }
    // Starts the check with the focus on the button, so that a field found with the focus
    // afterwards was given it by the check.
    f.r().cmdIns->setFocus();
    f.scrivi(data, operazione);
    f.r().iva.txtImponibileIva->setText(imponibile);
    f.r().iva.txtDataDoc->impostaTestoMaschera(dataIva);
    // Called directly, not through cmdIns: the checks are tested without writing anything.
    QCOMPARE(f.area().verifica_campi_necessari(), messaggio.isEmpty());
    QCOMPARE(f.ultimoMessaggio(), messaggio);
    if (!campo.isEmpty()) {
        QCOMPARE(f.messaggi.mostrati.last().titolo, f.finestra->windowTitle().toUpper());
        QWidget *atteso = f.w<QWidget>(campo.toLatin1());
        // The named field may be made of several widgets, with the focus on an inner one, so a
        // child counts as well as the field itself.
        QVERIFY(atteso == QApplication::focusWidget() || atteso->isAncestorOf(QApplication::focusWidget()));
    }
}

// `mese` is the index of the month's tab, from 0: April is 3, March is 2, December is 11. The
// second row keeps the month of March and changes only the year, which must count as another month
// too.
void TestRegistrazioni::inserimentoAltroMese_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<int>("mese");
    QTest::addColumn<int>("ultimoAnno"); // the last managed year the user has extended to
    QTest::newRow("mese dopo") << "10/04/2004"
                               << "2004" << 3 << UltimoAnnoPredefinito;
    QTest::newRow("anno prima") << "10/03/2003"
                                << "2003" << 2 << UltimoAnnoPredefinito;
    QTest::newRow("anno esteso") << "31/12/2026"
                                 << "2026" << 11 << 2026;
}

void TestRegistrazioni::inserimentoAltroMese()
{
    QFETCH(QString, data);
    QFETCH(QString, anno);
    QFETCH(int, mese);
    QFETCH(int, ultimoAnno);
    Finestra f([&](ArchivioDati &a) {
        cinqueVoci(a);
        // Saved while the archive is being prepared, so the window finds the longer period already
        // set. The other rows leave the setting unwritten and run on the default.
        if (ultimoAnno != UltimoAnnoPredefinito)
            QVERIFY(ImpostazioniArchivio(a.percorso()).salvaUltimoAnnoGestito(ultimoAnno));
    });
    f.scrivi(data, "altrove", "7");
    f.clic("cmdIns");
    QCOMPARE(f.ultimoMessaggio(), "Registrazione appartenente ad un altro mese.");
    QCOMPARE(f.c().mese.cmbAnno->currentText(), anno);
    QCOMPARE(f.c().mese.tabMesi->currentIndex(), mese);
    // The window has moved to the new entry's month, where it is alone: one entry and the two
    // extra rows.
    QCOMPARE(f.griglia()->righe(), 3);
    // Numbers run through the whole archive, not month by month: after five entries in March the
    // next one is 6.
    QCOMPARE(f.griglia()->testoCella(1, 4).trimmed(), "6");
    QCOMPARE(f.testoTotale("txtEntrateMese"), "7,00");
    QCOMPARE(f.entrateSalvate(2004, 3), ValoreImporto("50")); // March is unchanged
}

void TestRegistrazioni::inserimentoConVoceCaricata()
{
    Finestra f(cinqueVoci);
    // Model row 1 is the second entry. The double click signal then loads the current row into the
    // fields, as the number box confirms.
    f.griglia()->setCurrentIndex(f.griglia()->model()->index(1, 0));
    emit f.griglia()->DblClick();
    QCOMPARE(f.r().txtNumProg->text(), "2");
    f.r().cmbOperazione->setEditText("copia");
    // Inserting with an entry loaded adds a new one under the next number, 6, and leaves entry 2
    // as it was. It also ends the loading: the grid is enabled again and cmdVar is off.
    f.clic("cmdIns");
    QCOMPARE(f.numeriDelMese(marzo2004), QList<qint32>({1, 2, 6, 3, 4, 5})); // same day as entry 2
    QCOMPARE(CercaRegistrazione(f.prova.archivio(), 2)->operazione, "voce 2");
    QCOMPARE(CercaRegistrazione(f.prova.archivio(), 6)->operazione, "copia");
    QVERIFY(f.griglia()->isEnabled());
    QVERIFY(!f.r().cmdVar->isEnabled());
    QCOMPARE(f.area().RigaInModifica(), -1);
}

// Changes a loaded entry with cmdVar, first with success and then after the entry was removed from
// the archive behind the window's back.
void TestRegistrazioni::modifica()
{
    Finestra f(cinqueVoci);
    f.griglia()->setCurrentIndex(f.griglia()->model()->index(2, 0));
    emit f.griglia()->DblClick();
    f.r().txtEntrate->setText("25,00");
    f.clic("cmdVar");
    QVERIFY(f.messaggi.mostrati.isEmpty());
    QCOMPARE(CercaRegistrazione(f.prova.archivio(), 3)->entrate, ValoreImporto("25"));
    // Four entries of 10 and the one now at 25 make 65, both on screen and in the stored totals.
    QCOMPARE(f.testoTotale("txtEntrateMese"), "65,00");
    QCOMPARE(f.entrateSalvate(2004, 3), ValoreImporto("65"));
    QCOMPARE(f.griglia()->primaRigaSelezionata(), 3);
    QVERIFY(f.griglia()->isEnabled());
    QVERIFY(!f.r().cmdVar->isEnabled());
    QCOMPARE(f.r().txtNumProg->text(), "");

    // The entry vanished meanwhile: nothing is written and the entry stays loaded.
    f.griglia()->setCurrentIndex(f.griglia()->model()->index(0, 0));
    emit f.griglia()->DblClick();
    EliminaRegistrazione(f.prova.archivio(), 1);
    f.clic("cmdVar");
    QCOMPARE(f.ultimoMessaggio(), "Errore durante la variazione del record!");
    QVERIFY(!CercaRegistrazione(f.prova.archivio(), 1));
    // The grid stays disabled as long as an entry is loaded, so this shows that the failed change
    // did not let go of it.
    QVERIFY(!f.griglia()->isEnabled());
}

// Moving an entry to April must refresh two months: the one it enters, which is then shown, and
// the one it leaves.
void TestRegistrazioni::modificaInAltroMese()
{
    Finestra f(cinqueVoci);
    f.griglia()->setCurrentIndex(f.griglia()->model()->index(0, 0));
    emit f.griglia()->DblClick();
    f.r().txtDataRegistrazione->impostaTestoMaschera("20/04/2004");
    f.clic("cmdVar");
    QCOMPARE(f.ultimoMessaggio(), "Registrazione appartenente ad un altro mese.");
    QCOMPARE(f.c().mese.tabMesi->currentIndex(), 3);
    // The moved entry keeps its number; it is not numbered again for the new month.
    QCOMPARE(f.griglia()->testoCella(1, 4).trimmed(), "1");
    // The month it left has its stored totals brought up to date at once.
    QCOMPARE(f.entrateSalvate(2004, 3), ValoreImporto("40"));
    // With April on screen this box shows March's total: 50 less the 10 that moved away.
    QCOMPARE(f.testoTotale("txtEntrateMeseP"), "40,00");
}

// `prima` and `ultima` are grid rows, both included. With five entries, row 6 is the blank one:
// the question is still asked, but a yes deletes nothing.
void TestRegistrazioni::cancellazione_data()
{
    QTest::addColumn<int>("prima");
    QTest::addColumn<int>("ultima");
    QTest::addColumn<bool>("conferma");
    QTest::addColumn<QList<qint32>>("restano");
    QTest::newRow("tre righe") << 2 << 4 << true << QList<qint32>({1, 5});
    QTest::newRow("una riga") << 5 << 5 << true << QList<qint32>({1, 2, 3, 4});
    QTest::newRow("solo la riga vuota") << 6 << 6 << true << QList<qint32>({1, 2, 3, 4, 5});
    QTest::newRow("risposta no") << 1 << 5 << false << QList<qint32>({1, 2, 3, 4, 5});
}

void TestRegistrazioni::cancellazione()
{
    QFETCH(int, prima);
    QFETCH(int, ultima);
    QFETCH(bool, conferma);
    QFETCH(QList<qint32>, restano);
    Finestra f(cinqueVoci);
    f.griglia()->selezionaRighe(prima, ultima);
    // The question opens inside the click, so the answer has to be waiting before it.
    f.messaggi.risposte << (conferma ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
    f.clic("cmdCanc");
    QCOMPARE(f.messaggi.mostrati.size(), 1);
    QCOMPARE(f.messaggi.mostrati[0].testo, "Attenzione! Tutte le righe selezionate verranno cancellate!\r\rProcedo?");
    QCOMPARE(f.messaggi.mostrati[0].icona, Messaggi::Icona::Domanda);
    QCOMPARE(f.numeriDelMese(marzo2004), restano);
    QCOMPARE(f.griglia()->righe(), int(restano.size()) + 2);
    // 10 for each entry left: with rows 2 to 4 deleted, entries 1 and 5 remain, the grid has 4
    // rows and the stored total is 20.
    QCOMPARE(f.entrateSalvate(2004, 3), Importo::daUnita(10 * restano.size()));
}

// `riga` is the grid row clicked and `numero` the entry it must reach.
void TestRegistrazioni::righeUguali_data()
{
    QTest::addColumn<bool>("cancella");
    QTest::addColumn<int>("riga");
    QTest::addColumn<qint32>("numero");
    QTest::newRow("cancellazione della seconda di due uguali") << true << 2 << 2;
    QTest::newRow("cancellazione della riga aggiunta in fondo") << true << 4 << 4;
    QTest::newRow("modifica della seconda di due uguali") << false << 2 << 2;
    QTest::newRow("modifica della riga aggiunta in fondo") << false << 4 << 4;
}

// Rows that look alike stand each for its own entry, also a row added at the end of the grid
// out of date order: delete and modify reach that entry and no other.
void TestRegistrazioni::righeUguali()
{
    QFETCH(bool, cancella);
    QFETCH(int, riga);
    QFETCH(qint32, numero);
    Finestra f([](ArchivioDati &a) {
        InserisciRegistrazione(a, Registrazione(1, "05/03/2004", "Affitto", "100"));
        InserisciRegistrazione(a, Registrazione(2, "05/03/2004", "Affitto", "100"));
        InserisciRegistrazione(a, Registrazione(3, "10/03/2004", "Luce", "20"));
    });
    // This entry gets number 4 and goes to grid row 4, although its date is the earliest. Row
    // order and date order now differ, so code that found the entry by its place in date order
    // would reach the wrong one.
    f.scrivi("01/03/2004", "Affitto", "100");
    f.clic("cmdIns");
    QCOMPARE(f.griglia()->testoCella(4, 4).trimmed(), "4");
    // The rows need a real place on screen for centroRiga and the mouse events to work.
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.finestra.get()));
    GrigliaMese *g = f.griglia();
    if (cancella) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centroRiga(g, riga));
        f.clic("cmdCanc");
        // The archive's order by date and then number: entry 4 is of the 1st, entries 1 and 2 of
        // the 5th, entry 3 of the 10th.
        QList<qint32> restano{4, 1, 2, 3};
        restano.removeOne(numero);
        QCOMPARE(f.numeriDelMese(marzo2004), restano);
    } else {
        // A double click is a click, then the second press.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centroRiga(g, riga));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centroRiga(g, riga));
        QCOMPARE(f.r().txtNumProg->text(), QString::number(numero));
        f.r().txtEntrate->setText("55");
        f.clic("cmdVar");
        // Entry 3 is left out because its amount is 20. Of the three alike, the changed one must
        // read 55 and the others still 100.
        for (qint32 n : {1, 2, 4})
            QCOMPARE(CercaRegistrazione(f.prova.archivio(), n)->entrate, ValoreImporto(n == numero ? "55" : "100"));
    }
}

// An empty `guasto` stands for the lock; otherwise it is SQL that makes a later step fail.
// `codice` is SQLite's result code, 5 for SQLITE_BUSY and 19 for SQLITE_CONSTRAINT, which is what
// RAISE(ABORT) in a trigger gives.
void TestRegistrazioni::scritturaFallita_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QByteArray>("guasto");
    QTest::addColumn<int>("codice");
    // Another program holds the archive locked: the write cannot start.
    QTest::newRow("inserimento, archivio bloccato") << "cmdIns" << QByteArray() << 5;
    QTest::newRow("cancellazione, archivio bloccato") << "cmdCanc" << QByteArray() << 5;
    // The month totals cannot be stored after the rows were written: the rows are taken back too.
    const QByteArray totaliGuasti("CREATE TRIGGER guasto BEFORE UPDATE ON \"Totali di Cassa\" BEGIN SELECT "
                                  "RAISE(ABORT, 'disco pieno'); END");
    QTest::newRow("inserimento, totali non scrivibili") << "cmdIns" << totaliGuasti << 19;
    QTest::newRow("modifica, totali non scrivibili") << "cmdVar" << totaliGuasti << 19;
    QTest::newRow("cancellazione, totali non scrivibili") << "cmdCanc" << totaliGuasti << 19;
}

void TestRegistrazioni::scritturaFallita()
{
    QFETCH(QString, pulsante);
    QFETCH(QByteArray, guasto);
    QFETCH(int, codice);
    Finestra f(cinqueVoci);
    // A second connection plays the other program. BEGIN IMMEDIATE takes the write lock but still
    // lets others read, so the window fails only when it starts to write.
    sqlite3 *altro = nullptr;
    sqlite3_open(QFile::encodeName(f.prova.percorso()).constData(), &altro);
    if (guasto.isEmpty())
        QCOMPARE(sqlite3_exec(altro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    else
        f.prova.archivio().esegui(guasto.constData());

    // The entry must be loaded before scrivi, since loading would overwrite the typed text.
    if (pulsante == "cmdVar") {
        f.griglia()->setCurrentIndex(f.griglia()->model()->index(1, 0));
        emit f.griglia()->DblClick();
    }
    f.scrivi("06/03/2004", "nuova", "100");
    // Matters to cmdCanc alone. No answer is queued for its question, so the error expected below
    // relies on the fake going ahead by default.
    f.griglia()->selezionaRighe(1, 5);
    f.clic(pulsante.toLatin1());
    // Releases the lock before the checks, because a failed QCOMPARE returns at once and would
    // skip this. In the trigger rows no transaction is open and the result of the rollback is
    // ignored.
    sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(altro);

    QCOMPARE(f.ultimoMessaggio(),
             QStringLiteral("Errore nell'accesso alla tabella 'Zentovo'\r\rCodice errore = %1").arg(codice));
    QCOMPARE(f.numeriDelMese(marzo2004), QList<qint32>({1, 2, 3, 4, 5}));
    QCOMPARE(CercaRegistrazione(f.prova.archivio(), 2)->operazione, "voce 2");
    // The grid must agree with the untouched archive: five entries and the two extra rows, with
    // the total still 50.
    QCOMPARE(f.griglia()->righe(), 7);
    QCOMPARE(f.testoTotale("txtEntrateMese"), "50,00");
    QCOMPARE(f.entrateSalvate(2004, 3), ValoreImporto("50"));
    // A failed write must not leave the hourglass on.
    QVERIFY(!f.messaggi.attesa);
    if (pulsante != "cmdCanc") // the typed entry is kept, to be tried again
        QCOMPARE(f.r().cmbOperazione->currentText(), "nuova");
}

// `attesa` lists the expected events: hourglass on, pointer normal, message shown, grid changed.
// The first row reads: on for the next number, down for the empty archive message, on again after
// it, down once the number is known; then on for the write, grid reloaded, down.
void TestRegistrazioni::puntatoreDiAttesa_data()
{
    QTest::addColumn<bool>("vuoto");
    QTest::addColumn<int>("riga"); // the entry loaded first, 0 for none
    QTest::addColumn<QString>("data");
    QTest::addColumn<QByteArray>("pulsante");
    QTest::addColumn<QStringList>("attesa");
    const QString a = QStringLiteral("attesa"), n = QStringLiteral("normale"), m = QStringLiteral("messaggio"),
                  g = QStringLiteral("griglia");
    QTest::newRow("prima registrazione") << true << 0 << "05/03/2004" << QByteArray("cmdIns")
                                         << QStringList{a, n, m, a, n, a, g, n};
    // The next number is read apart, before the entry is checked.
    QTest::newRow("inserimento") << false << 0 << "05/03/2004" << QByteArray("cmdIns") << QStringList{a, n, a, g, n};
    QTest::newRow("inserimento in altro mese")
        << false << 0 << "05/04/2004" << QByteArray("cmdIns") << QStringList{a, n, a, n, m, a, g, n};
    QTest::newRow("modifica") << false << 2 << "05/03/2004" << QByteArray("cmdVar") << QStringList{a, g, n};
    QTest::newRow("modifica in altro mese")
        << false << 2 << "05/04/2004" << QByteArray("cmdVar") << QStringList{a, n, m, a, g, n};
    // The question comes before the hourglass goes on, as nothing is being written yet.
    QTest::newRow("cancellazione") << false << 2 << QString() << QByteArray("cmdCanc") << QStringList{m, a, g, n};
}

// The hourglass stays on from the start of a write to its end, the grid's reload included, and
// is down only while a message is open.
void TestRegistrazioni::puntatoreDiAttesa()
{
    QFETCH(bool, vuoto);
    QFETCH(int, riga);
    QFETCH(QString, data);
    QFETCH(QByteArray, pulsante);
    QFETCH(QStringList, attesa);
    Finestra f(vuoto ? std::function<void(ArchivioDati &)>() : cinqueVoci);
    if (riga) {
        f.griglia()->setCurrentIndex(f.griglia()->model()->index(riga - 1, 0));
        // cmdVar needs the entry loaded, cmdCanc needs its row selected.
        if (pulsante == "cmdVar")
            emit f.griglia()->DblClick();
        else
            f.griglia()->selezionaRighe(riga, riga);
    }
    if (!data.isEmpty())
        f.r().txtDataRegistrazione->impostaTestoMaschera(data);
    f.r().cmbOperazione->setEditText(QStringLiteral("voce"));
    const auto griglia = [&] {
        // One reload can send several signals in a row, which are logged as a single word. On an
        // empty list value(-1) returns an empty string, so the first signal is logged as well.
        if (f.messaggi.cronologia.value(f.messaggi.cronologia.size() - 1) != QLatin1String("griglia"))
            f.messaggi.cronologia << QStringLiteral("griglia");
    };
    // A full reload, an added row and a changed selection all count as work on the grid, so the
    // hourglass must cover them too.
    connect(f.griglia()->model(), &QAbstractItemModel::modelReset, this, griglia);
    connect(f.griglia()->model(), &QAbstractItemModel::rowsInserted, this, griglia);
    connect(f.griglia()->selectionModel(), &QItemSelectionModel::selectionChanged, this, griglia);
    // Emptied last, so that loading and selecting the row above leave no trace in the log.
    f.messaggi.cronologia.clear();
    f.clic(pulsante.constData());
    QCOMPARE(f.messaggi.cronologia, attesa);
}

// Deleting a row keeps the grid where it was, whatever the style's way of scrolling.
void TestRegistrazioni::primaRigaVisibileConservata()
{
    // 80 entries make the grid long enough to scroll to row 40 and stay there.
    Finestra f([](ArchivioDati &a) {
        for (qint32 n = 1; n <= 80; ++n)
            InserisciRegistrazione(a, Registrazione(n, "05/03/2004", QStringLiteral("voce %1").arg(n), "1"));
    });
    // Item views ask the style for their scroll mode unless one was set on them. Scrolling by
    // pixel makes the scroll bar's value a distance and not a row number, so code that took it for
    // a row would fail here.
    class ScorrimentoPerPixel : public QProxyStyle {
    public:
        int styleHint(StyleHint suggerimento, const QStyleOption *opzione, const QWidget *widget,
                      QStyleHintReturn *ritorno) const override
        {
            if (suggerimento == SH_ItemView_ScrollMode)
                return QAbstractItemView::ScrollPerPixel;
            return QProxyStyle::styleHint(suggerimento, opzione, widget, ritorno);
        }
    } stile;
    f.griglia()->setStyle(&stile);
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.finestra.get()));
    f.griglia()->impostaPrimaRigaVisibile(40);
    QCOMPARE(f.griglia()->primaRigaVisibile(), 40);
    // The deleted row is below the first visible one, so row 40 holds the same entry before and
    // after.
    f.griglia()->selezionaRighe(45, 45);
    f.clic("cmdCanc");
    QCOMPARE(f.numeriDelMese(marzo2004).size(), 79);
    QCOMPARE(f.griglia()->primaRigaVisibile(), 40);
    // setStyle does not take ownership, and `stile`, declared after `f`, is destroyed before it:
    // the grid must let go of the style first.
    f.griglia()->setStyle(nullptr);
}

QTEST_MAIN(TestRegistrazioni)
#include "tst_registrazioni.moc"
