/*
 * Exercises the VAT code search dialog and the VAT code editing window with simulated keys and
 * clicks. Each test builds its own archive and a fake message sink, so no rows, queued answers or
 * recorded messages pass from one test to the next. The search tests either open the dialog
 * directly or go through its modal entry points, where a callback set up beforehand acts while the
 * dialog is open. The window tests start from a shared fixture that seeds three rows, then compare
 * widget state, focus and recorded messages with what the archive really holds.
 */
#include "support/ArchivioProva.h"
#include "support/DialogoModale.h"
#include "support/MessaggiFinti.h"

#include "store/CodiciIva.h"
#include "vat/RicercaIva.h"
#include "vat/frmCodiciIva.h"
#include "vat/frmRicercaIva.h"

#include "controls/FormattazioneCampi.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace {

// Builds a record without storing it. The rate is given as whole units in text: "21" becomes 21
// units, while text that is not a whole number, such as "21,5", makes toLongLong() return 0.
CodiceIvaRecord codice(const QString &codice, const QString &descrizione, const QString &aliquota = QStringLiteral("0"))
{
    CodiceIvaRecord r;
    r.codiceIva = codice;
    r.descrizioneIva = descrizione;
    r.aliquota = Importo::daUnita(aliquota.toLongLong());
    // All three flags start off, so a caller turns on just the one its case needs, as
    // FinestraCodici does.
    r.flagArticolo8 = false;
    r.flagFattureEsenti = false;
    r.flagAltreEsenzioni = false;
    return r;
}

// A small table with codes that share their beginnings and descriptions that differ only in case.
void riempiCodici(ArchivioDati &archivio)
{
    // Tests pick rows by position. In code order the list is 001, 002, 021, 100, 120, 5, so row 2
    // is 021 and row 5 is the one-character code. Adding or renaming a code shifts those positions
    // and the count of 6 expected by ricercaArchivioBloccato().
    SalvaCodiceIva(archivio, codice(QStringLiteral("001"), QStringLiteral("Esente art. 10")));
    SalvaCodiceIva(archivio, codice(QStringLiteral("002"), QStringLiteral("ESENTE ART. 15")));
    SalvaCodiceIva(archivio, codice(QStringLiteral("021"), QStringLiteral("Iva 21%"), QStringLiteral("21")));
    SalvaCodiceIva(archivio, codice(QStringLiteral("100"), QStringLiteral("Escluso"), QStringLiteral("0")));
    SalvaCodiceIva(archivio, codice(QStringLiteral("120"), QStringLiteral("Aliquota venti"), QStringLiteral("20")));
    SalvaCodiceIva(archivio, codice(QStringLiteral("5"), QStringLiteral("Cinque"), QStringLiteral("5")));
}

// Returns the lines in display order with their padding intact, so a comparison covers sorting and
// column layout at once.
QStringList righe(const QListWidget *lista)
{
    QStringList testi;
    for (int i = 0; i < lista->count(); ++i)
        testi << lista->item(i)->text();
    return testi;
}

// Keeps the order in which the messages were shown, which lets a test check the sequence as well
// as the wording.
QStringList testi(const QList<MessaggiFinti::Messaggio> &messaggi)
{
    QStringList t;
    for (const auto &m : messaggi)
        t << m.testo;
    return t;
}

// Makes a row current without a mouse event and does not confirm it. The caller still has to press
// OK, and the row must exist for a code to be chosen.
void scegliRiga(frmRicercaIva *dialogo, int riga)
{
    auto *lista = dialogo->findChild<QListWidget *>(QStringLiteral("lstRicerca"));
    lista->setCurrentRow(riga);
}

// The code window on a small table: 001 (rate 0, art. 8), 005 (rate 0, exempt invoices), 022 (22).
struct FinestraCodici {
    // The archive and the message sink are declared before the window that receives them. Members
    // are destroyed in reverse order, so the window goes first, while both still exist.
    ArchivioProva prova;
    MessaggiFinti messaggi;
    std::unique_ptr<frmCodiciIva> finestra;

    FinestraCodici()
    {
        auto r = codice(QStringLiteral("001"), QStringLiteral("Esente art. 10"));
        r.flagArticolo8 = true;
        SalvaCodiceIva(prova.archivio(), r);
        r = codice(QStringLiteral("005"), QStringLiteral("Cinque"));
        r.flagFattureEsenti = true;
        SalvaCodiceIva(prova.archivio(), r);
        SalvaCodiceIva(prova.archivio(),
                       codice(QStringLiteral("022"), QStringLiteral("Iva 22%"), QStringLiteral("22")));
        finestra = std::make_unique<frmCodiciIva>(prova.archivio(), messaggi);
        finestra->show();
        // Focus checks depend on an active window, since QApplication::focusWidget() is null
        // without one. Failing to become active is only logged here, so it shows up later as a
        // focus mismatch.
        finestra->activateWindow();
        if (!QTest::qWaitForWindowActive(finestra.get()))
            qWarning("the window did not become active");
    }

    // Finds a child by object name and type, a line edit unless told otherwise. A wrong name or a
    // wrong type gives null, and the callers use the result unchecked, so T must match the real
    // widget.
    template <typename T = QLineEdit> T *c(const char *nome) const
    {
        return finestra->findChild<T *>(QString::fromLatin1(nome));
    }
    // Returns an empty string when nothing has the focus, so a test fails on a readable comparison
    // instead of dereferencing null.
    QString fuoco() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Types a code in the key box and tabs to the description.
    void apri(const QString &codiceDigitato)
    {
        // The keys are added to whatever the box already holds, so it must be empty beforehand.
        // Tab is what makes the window pad the code and load the row: "5" ends up as "005".
        QTest::keyClicks(c("txtCodiceIva"), codiceDigitato);
        QTest::keyClick(c("txtCodiceIva"), Qt::Key_Tab);
    }
    // Reads the archive rather than the window, so it proves what was saved. The code must be in
    // its stored form, "007" and not "7"; an absent row gives an empty optional.
    std::optional<CodiceIvaRecord> letto(const QString &codiceIva)
    {
        return CercaCodiceIva(prova.archivio(), codiceIva);
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself: it fills the table for the slot of the same name, which then runs once per
// row.
class TestVat : public QObject {
    Q_OBJECT

private slots:
    void ricerca_data();
    void ricerca();
    void ricercaPerDescrizioneSpuntata();
    void ricercaScelta_data();
    void ricercaScelta();
    void ricercaEscapeNonChiude();
    void ricercaArchivioVuoto();
    void ricercaArchivioMancante();
    void ricercaArchivioBloccato();
    void ricercaDaCampo();

    void codiceDigitato_data();
    void codiceDigitato();
    void codiceNonValido_data();
    void codiceNonValido();
    void codiceNuovoSalvato();
    void codiceDaRicerca();
    void precedenteSuccessivo_data();
    void precedenteSuccessivo();
    void aliquota_data();
    void aliquota();
    void salvaSenzaDescrizione();
    void descrizioneNonRicaricata();
    void cancellaConEscape();
    void confermaPrimaDiSpostarsi();
    void ripristina();
    void chiusura_data();
    void chiusura();
};

// The columns hold the initial search text, then whether the sort box should be ticked and
// enabled, then the exact lines expected.
void TestVat::ricerca_data()
{
    QTest::addColumn<QString>("iniziale");
    QTest::addColumn<bool>("spuntata");
    QTest::addColumn<bool>("abilitata");
    QTest::addColumn<QStringList>("attese");

    // The code is padded to 3 characters and the description to 20, so "5" is shown as "5  ". That
    // fixed width lets the dialog read the code back from the start of the line, or from its end
    // when sorted by description.
    QTest::newRow("vuota") << QString() << false << true
                           << QStringList{"001 - Esente art. 10      ", "002 - ESENTE ART. 15      ",
                                          "021 - Iva 21%             ", "100 - Escluso             ",
                                          "120 - Aliquota venti      ", "5   - Cinque              "};
    QTest::newRow("cifra") << QStringLiteral("1") << false << false
                           << QStringList{"100 - Escluso             ", "120 - Aliquota venti      "};
    // Text starting with a letter searches descriptions and ticks the box. The prefix match
    // respects case: "Es" finds "Escluso" and "Esente art. 10" but leaves out "ESENTE ART. 15".
    QTest::newRow("lettere, maiuscole comprese")
        << QStringLiteral("Es") << true << false
        << QStringList{"Escluso              - 100", "Esente art. 10       - 001"};
    // The surrounding spaces are dropped before matching. "02" is then a prefix of 021 but not of
    // 002, which starts with "00".
    QTest::newRow("cifre tra spazi") << QStringLiteral(" 02 ") << false << false
                                     << QStringList{"021 - Iva 21%             "};
    // A search without matches is not an error: the list stays empty and ricerca() still expects
    // no message. An archive with no codes at all does report one, see ricercaArchivioVuoto().
    QTest::newRow("nessuna corrispondenza") << QStringLiteral("9") << false << false << QStringList{};
}

void TestVat::ricerca()
{
    QFETCH(QString, iniziale);
    QFETCH(bool, spuntata);
    QFETCH(bool, abilitata);
    QFETCH(QStringList, attese);

    ArchivioProva prova;
    riempiCodici(prova.archivio());
    MessaggiFinti messaggi;
    frmRicercaIva dialogo(messaggi);
    dialogo.setStringaIniziale(iniziale);
    dialogo.setNomeDB(prova.percorso());
    dialogo.show();

    // The list is read straight after show(), with no wait for events, so loading has to be
    // complete by the time show() returns.
    auto *lista = dialogo.findChild<QListWidget *>(QStringLiteral("lstRicerca"));
    auto *casella = dialogo.findChild<QCheckBox *>(QStringLiteral("chkOrdinaPerDescrizione"));
    QCOMPARE(righe(lista), attese);
    QCOMPARE(casella->isChecked(), spuntata);
    // The user can change the order only when the search began with empty text. Any initial text
    // in the table fixes the order and disables the box.
    QCOMPARE(casella->isEnabled(), abilitata);
    // No line is preselected, so confirming without choosing cannot return the first code by
    // accident.
    QCOMPARE(lista->selectedItems().size(), 0);
    QVERIFY(messaggi.mostrati.isEmpty());
    QVERIFY(!messaggi.attesa);
}

// Checks that the code is taken from the right end of the line in both orders, by choosing 100
// once after one click on the box and once after two.
void TestVat::ricercaPerDescrizioneSpuntata()
{
    ArchivioProva prova;
    riempiCodici(prova.archivio());
    MessaggiFinti messaggi;
    frmRicercaIva dialogo(messaggi);
    dialogo.setStringaIniziale(QString());
    dialogo.setNomeDB(prova.percorso());
    dialogo.show();

    auto *lista = dialogo.findChild<QListWidget *>(QStringLiteral("lstRicerca"));
    auto *casella = dialogo.findChild<QCheckBox *>(QStringLiteral("chkOrdinaPerDescrizione"));
    QTest::mouseClick(casella, Qt::LeftButton);
    QVERIFY(casella->isChecked());
    // Reading order: letter case only parts descriptions otherwise equal.
    QCOMPARE(righe(lista),
             (QStringList{"Aliquota venti       - 120", "Cinque               - 5  ", "Escluso              - 100",
                          "Esente art. 10       - 001", "ESENTE ART. 15       - 002", "Iva 21%              - 021"}));
    // A widget has the focus only inside an active window, so the check is waived when the
    // platform did not activate the dialog.
    QVERIFY(lista->hasFocus() || !dialogo.isActiveWindow());

    // Row 2 in description order is "Escluso" with 100 at the end of the line. In code order the
    // same position would be 021, so the result also proves that the new order is in use.
    lista->setCurrentRow(2);
    dialogo.cmdOk_Click();
    QCOMPARE(dialogo.StringaFinale(), QStringLiteral("100"));
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));

    // Back to code order: the code is read from the start of the line again.
    frmRicercaIva secondo(messaggi);
    secondo.setNomeDB(prova.percorso());
    secondo.show();
    auto *casella2 = secondo.findChild<QCheckBox *>(QStringLiteral("chkOrdinaPerDescrizione"));
    QTest::mouseClick(casella2, Qt::LeftButton);
    QTest::mouseClick(casella2, Qt::LeftButton);
    // After two clicks the box is unticked and row 3 is 100 again. Reading the end of that line
    // would give padding spaces instead of the code.
    secondo.findChild<QListWidget *>(QStringLiteral("lstRicerca"))->setCurrentRow(3);
    secondo.cmdOk_Click();
    QCOMPARE(secondo.StringaFinale(), QStringLiteral("100"));
    QVERIFY(messaggi.mostrati.isEmpty());
}

// A riga of -1 means that no line is chosen, and come names the way the dialog is closed. The
// expected text is what the modal call hands back to its caller.
void TestVat::ricercaScelta_data()
{
    QTest::addColumn<QString>("iniziale");
    QTest::addColumn<int>("riga");
    QTest::addColumn<QString>("come");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("ok") << QString() << 2 << "ok" << QStringLiteral("021");
    // The result keeps the padding of the list, so a one-character code comes back as three
    // characters.
    QTest::newRow("codice di un carattere") << QString() << 5 << "ok" << QStringLiteral("5  ");
    // With "Es" the list is in description order: row 0 is Escluso and row 1 is Esente art. 10,
    // hence 001.
    QTest::newRow("per descrizione") << QStringLiteral("Es") << 1 << "ok" << QStringLiteral("001");
    QTest::newRow("doppio clic") << QStringLiteral("1") << 1 << "doppio clic" << QStringLiteral("120");
    QTest::newRow("invio") << QString() << 0 << "invio" << QStringLiteral("001");
    // OK without a chosen line still closes the dialog and returns an empty string, the same
    // result as cancelling.
    QTest::newRow("ok senza riga") << QString() << -1 << "ok" << QString();
    // In this row and the next a line is selected before leaving, which shows that a selection
    // counts only when it is confirmed.
    QTest::newRow("annulla") << QString() << 2 << "annulla" << QString();
    QTest::newRow("chiusura") << QString() << 2 << "chiusura" << QString();
}

void TestVat::ricercaScelta()
{
    QFETCH(QString, iniziale);
    QFETCH(int, riga);
    QFETCH(QString, come);
    QFETCH(QString, atteso);

    ArchivioProva prova;
    riempiCodici(prova.archivio());
    MessaggiFinti messaggi;
    // The callback has to be in place before F4CodIva(), because that call does not return until
    // the dialog is closed.
    MentreAperto<frmRicercaIva>([&](frmRicercaIva *dialogo) {
        auto *lista = dialogo->findChild<QListWidget *>(QStringLiteral("lstRicerca"));
        if (riga >= 0)
            lista->setCurrentRow(riga);
        if (come == QLatin1String("ok")) {
            QTest::mouseClick(dialogo->findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
        } else if (come == QLatin1String("doppio clic")) {
            // visualItemRect() gives viewport coordinates, so the clicks go to the viewport and
            // not to the list widget itself.
            const QRect posto = lista->visualItemRect(lista->item(riga));
            // The view only takes a double click on the line the first click pressed.
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, posto.center());
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, posto.center());
        } else if (come == QLatin1String("invio")) {
            QTest::keyClick(lista, Qt::Key_Return);
        } else if (come == QLatin1String("annulla")) {
            QTest::mouseClick(dialogo->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        } else {
            dialogo->close();
        }
        // Inside the lambda a failed QVERIFY returns from the lambda only. The test function goes
        // on to the comparison below.
        QVERIFY(!dialogo->isVisible());
    });
    QCOMPARE(clsRicerca::F4CodIva(messaggi, iniziale, prova.percorso()), atteso);
    QVERIFY(messaggi.mostrati.isEmpty());
}

void TestVat::ricercaEscapeNonChiude()
{
    ArchivioProva prova;
    riempiCodici(prova.archivio());
    MessaggiFinti messaggi;
    // Starts as false and is checked after the modal call, so the test also fails if the callback
    // never runs.
    bool apertoDopoEscape = false;
    MentreAperto<frmRicercaIva>([&](frmRicercaIva *dialogo) {
        // Escape is sent both to the list and to the dialog, since a key may be handled by the
        // focused child or by the window.
        QTest::keyClick(dialogo->findChild<QListWidget *>(QStringLiteral("lstRicerca")), Qt::Key_Escape);
        QTest::keyClick(dialogo, Qt::Key_Escape);
        apertoDopoEscape = dialogo->isVisible();
    });
    QCOMPARE(clsRicerca::F4CodIva(messaggi, QString(), prova.percorso()), QString());
    QVERIFY(apertoDopoEscape);
}

void TestVat::ricercaArchivioVuoto()
{
    ArchivioProva prova;
    MessaggiFinti messaggi;
    frmRicercaIva dialogo(messaggi);
    dialogo.setNomeDB(prova.percorso());
    dialogo.show();

    QCOMPARE(dialogo.findChild<QListWidget *>(QStringLiteral("lstRicerca"))->count(), 0);
    // The order matters: the reason comes first, then the general loading failure. Both carry the
    // same title and icon, and two beeps are expected in all.
    QCOMPARE(testi(messaggi.mostrati), (QStringList{"Archivio vuoto!", "Errore durante il caricamento dei dati!"}));
    for (const auto &m : messaggi.mostrati) {
        QCOMPARE(m.titolo, QStringLiteral("RICERCA CODICI IVA"));
        QCOMPARE(m.icona, Messaggi::Icona::Esclamazione);
    }
    QCOMPARE(messaggi.beep_, 2);
    QVERIFY(!messaggi.attesa);
    // Confirming an empty list must leave the result empty.
    dialogo.cmdOk_Click();
    QCOMPARE(dialogo.StringaFinale(), QString());
}

void TestVat::ricercaArchivioMancante()
{
    ArchivioProva prova;
    MessaggiFinti messaggi;
    frmRicercaIva dialogo(messaggi);
    // The folder exists but the file does not, so the failure comes from opening the archive and
    // not from reading rows. One message is expected at this point.
    dialogo.setNomeDB(prova.cartella() + QStringLiteral("/MANCANTE.MDB"));
    dialogo.show();

    QCOMPARE(testi(messaggi.mostrati), QStringList{"Errore durante l'apertura degli archivi"});
    QCOMPARE(messaggi.mostrati.first().titolo, QStringLiteral("RICERCA CODICI IVA"));
    QVERIFY(!messaggi.attesa);
    // The read-only connection never creates the file it did not find.
    QVERIFY(!QFile::exists(prova.cartella() + QStringLiteral("/MANCANTE.MDB")));

    // Reordering without a connection only tells that nothing could be loaded.
    QTest::mouseClick(dialogo.findChild<QCheckBox *>(QStringLiteral("chkOrdinaPerDescrizione")), Qt::LeftButton);
    QCOMPARE(messaggi.mostrati.last().testo, QStringLiteral("Errore durante il caricamento dei dati!"));
}

void TestVat::ricercaArchivioBloccato()
{
    ArchivioProva prova;
    riempiCodici(prova.archivio());
    MessaggiFinti messaggi;
    frmRicercaIva dialogo(messaggi);
    dialogo.setNomeDB(prova.percorso());
    dialogo.show();
    // The first load must succeed, so that the failure below can only come from the lock.
    QCOMPARE(dialogo.findChild<QListWidget *>(QStringLiteral("lstRicerca"))->count(), 6);

    // Another program holding the file: the reload fails with the engine's number (5, busy).
    prova.archivio().esegui("BEGIN EXCLUSIVE");
    // Ticking the box makes the dialog read the rows again through its own connection while the
    // test's connection holds the exclusive transaction.
    QTest::mouseClick(dialogo.findChild<QCheckBox *>(QStringLiteral("chkOrdinaPerDescrizione")), Qt::LeftButton);
    // The lock is released before the comparisons, because a failed QCOMPARE returns at once and
    // would leave the transaction open.
    prova.archivio().esegui("ROLLBACK");
    QCOMPARE(testi(messaggi.mostrati), (QStringList{"Errore nell'accesso ai dati!\rCodice errore = 5",
                                                    "Errore durante il caricamento dei dati!"}));
    QVERIFY(!messaggi.attesa);
}

void TestVat::ricercaDaCampo()
{
    ArchivioProva prova;
    riempiCodici(prova.archivio());
    MessaggiFinti messaggi;
    QLineEdit campo;
    // The text in the field becomes the initial search. "12" matches only 120, so row 0 in the
    // callback is that code.
    campo.setText(QStringLiteral("12"));
    RicercaCodiceIvaDaCampo ricerca(&campo, messaggi, prova.percorso());
    bool inCorso = false;
    MentreAperto<frmRicercaIva>([&](frmRicercaIva *dialogo) {
        // The running state is sampled while the dialog is open and tested again after apri()
        // returns, when it must be off.
        inCorso = ricerca.RicercaInCorso();
        scegliRiga(dialogo, 0);
        dialogo->cmdOk_Click();
    });
    ricerca.apri();
    QVERIFY(inCorso);
    QVERIFY(!ricerca.RicercaInCorso());
    QCOMPARE(campo.text(), QStringLiteral("120"));

    // Nothing chosen empties the field.
    MentreAperto<frmRicercaIva>([](frmRicercaIva *dialogo) { dialogo->cmdCancel_Click(); });
    ricerca.apri();
    // The field held "120" from the first search. Cancelling replaces that text instead of keeping
    // it.
    QCOMPARE(campo.text(), QString());
    QVERIFY(!ricerca.RicercaInCorso());
}

void TestVat::codiceDigitato_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("mostrato");
    QTest::addColumn<bool>("esistente");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("aliquota");
    QTest::addColumn<bool>("fattureEsenti");

    // A new code is padded to three digits and its rate box stays empty. An existing code with
    // rate 0 shows "0,00", so the two cases can be told apart on screen.
    QTest::newRow("nuovo") << "7"
                           << "007" << false << QString() << QString() << false;
    QTest::newRow("esistente") << "5"
                               << "005" << true << "Cinque"
                               << "0,00" << true;
}

void TestVat::codiceDigitato()
{
    QFETCH(QString, digitato);
    QFETCH(QString, mostrato);
    QFETCH(bool, esistente);
    QFETCH(QString, descrizione);
    QFETCH(QString, aliquota);
    QFETCH(bool, fattureEsenti);

    FinestraCodici f;
    // Key mode at open: only the key boxes and the moving buttons.
    QCOMPARE(f.fuoco(), QStringLiteral("txtCodiceIva"));
    QVERIFY(!f.c("txtAliquota")->isEnabled());
    QVERIFY(!f.c<QPushButton>("cmdNuovo")->isEnabled());
    QVERIFY(f.c<QPushButton>("cmdPre")->isEnabled());
    // The image name carries the suffix _D while the button is disabled and loses it once the
    // window enters data mode.
    QCOMPARE(f.c<QPushButton>("cmdNuovo")->property("immagine").toString(), QStringLiteral("NUOVO_D"));
    QTest::keyClicks(f.c("txtCodiceIva"), QStringLiteral("a."));
    QCOMPARE(f.c("txtCodiceIva")->text(), QString());
    // The letter and the dot are both refused, with one beep for each key.
    QCOMPARE(f.messaggi.beep_, 2);

    f.apri(digitato);
    QCOMPARE(f.c("txtCodiceIva")->text(), mostrato);
    // The key is locked while its data are being edited, so the fields cannot end up under a
    // different code.
    QVERIFY(!f.c("txtCodiceIva")->isEnabled());
    QCOMPARE(Sfondo(f.c("txtCodiceIva")), ColoreBloccato());
    QCOMPARE(ModoFinestra(f.finestra.get()), QStringLiteral("DATI"));
    QCOMPARE(f.fuoco(), QStringLiteral("txtDescrizioneIva"));
    QCOMPARE(f.finestra->recordEsistente(), esistente);
    // Deleting is offered only when the row is already in the archive.
    QCOMPARE(f.c<QPushButton>("cmdCancella")->isEnabled(), esistente);
    QCOMPARE(f.c<QPushButton>("cmdCancella")->property("immagine").toString(),
             esistente ? QStringLiteral("CANCELLA") : QStringLiteral("CANCELLA_D"));
    QCOMPARE(f.c<QPushButton>("cmdNuovo")->property("immagine").toString(), QStringLiteral("NUOVO"));
    QCOMPARE(f.c("txtDescrizioneIva")->text(), descrizione);
    QCOMPARE(f.c("txtAliquota")->text(), aliquota);
    QCOMPARE(f.c<QRadioButton>("optFlagFattureEsenti")->isChecked(), fattureEsenti);
    // The flags are open in both cases, since an empty rate on a new code is treated like a rate
    // of 0.
    QVERIFY(f.c<QRadioButton>("optFlagArt8")->isEnabled());
    // A new code is a change to keep; a code just loaded is not.
    QCOMPARE(f.finestra->datiModificati(), !esistente);
    QVERIFY(f.messaggi.mostrati.isEmpty());
}

// Zeros of any length are padded to the same "000", which is refused as a code.
void TestVat::codiceNonValido_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::newRow("0") << "0";
    QTest::newRow("00") << "00";
    QTest::newRow("000") << "000";
}

void TestVat::codiceNonValido()
{
    QFETCH(QString, digitato);
    FinestraCodici f;
    f.apri(digitato);
    QCOMPARE(testi(f.messaggi.mostrati), QStringList{"Codice non valido!"});
    QCOMPARE(f.messaggi.mostrati.first().titolo, QStringLiteral("CODICI IVA - Codice"));
    QCOMPARE(f.fuoco(), QStringLiteral("txtCodiceIva"));
    QVERIFY(f.c("txtCodiceIva")->isEnabled());
    // The refused code stays selected, so the next digit typed replaces it.
    QCOMPARE(f.c("txtCodiceIva")->selectedText(), QStringLiteral("000"));
    QVERIFY(!f.letto(QStringLiteral("000")));

    // An empty code only beeps and keeps the focus.
    f.c("txtCodiceIva")->clear();
    // The count is taken just before the key press, so the beeps already made by the refused code
    // do not matter.
    const int beep = f.messaggi.beep_;
    QTest::keyClick(f.c("txtCodiceIva"), Qt::Key_Tab);
    QCOMPARE(f.fuoco(), QStringLiteral("txtCodiceIva"));
    QCOMPARE(f.messaggi.beep_, beep + 1);
    // The single message is still the one from "000"; the empty box added none.
    QCOMPARE(f.messaggi.mostrati.size(), 1);
}

void TestVat::codiceNuovoSalvato()
{
    FinestraCodici f;
    f.apri(QStringLiteral("7"));
    QTest::keyClicks(f.c("txtDescrizioneIva"), QStringLiteral("Sette"));
    QTest::keyClick(f.c("txtDescrizioneIva"), Qt::Key_Tab);
    QTest::keyClicks(f.c("txtAliquota"), QStringLiteral("7"));
    // Enter in the rate box saves the record and returns the window to key mode.
    QTest::keyClick(f.c("txtAliquota"), Qt::Key_Return);

    const auto salvato = f.letto(QStringLiteral("007"));
    // Must come before the fields are read: on failure it leaves the test, so an empty optional is
    // never dereferenced.
    QVERIFY(salvato);
    QCOMPARE(salvato->descrizioneIva, QStringLiteral("Sette"));
    QCOMPARE(salvato->aliquota, Importo::daUnita(7));
    QVERIFY(f.messaggi.mostrati.isEmpty());
    // Back to an empty key box.
    QCOMPARE(f.fuoco(), QStringLiteral("txtCodiceIva"));
    QCOMPARE(f.c("txtCodiceIva")->text(), QString());
    QCOMPARE(f.c("txtAliquota")->text(), QString());
    QVERIFY(!f.finestra->datiModificati());
    // An empty mode name stands for key mode, while "DATI" stands for data mode.
    QCOMPARE(ModoFinestra(f.finestra.get()), QString());
    QCOMPARE(Sfondo(f.c("txtCodiceIva")), ColoreFuoco());
}

void TestVat::codiceDaRicerca()
{
    FinestraCodici f;
    MentreAperto<frmRicercaIva>([](frmRicercaIva *dialogo) {
        // The key box is empty, so all three seeded rows are listed: 001, 005, 022. Row 2 is
        // therefore 022.
        scegliRiga(dialogo, 2);
        dialogo->cmdOk_Click();
    });
    QTest::keyClick(f.c("txtCodiceIva"), Qt::Key_F4);
    QCOMPARE(f.c("txtCodiceIva")->text(), QStringLiteral("022"));
    // The focus reaches the description once the window is active again (the offscreen
    // platform does not give it back by itself).
    f.finestra->activateWindow();
    // Polls while processing events, because the row is loaded only when the description gets the
    // focus. A plain comparison could run too early.
    QTRY_COMPARE(f.c("txtDescrizioneIva")->text(), QStringLiteral("Iva 22%"));
    QCOMPARE(f.fuoco(), QStringLiteral("txtDescrizioneIva"));
    QCOMPARE(ModoFinestra(f.finestra.get()), QStringLiteral("DATI"));
}

// With the rows 001, 005 and 022, going back from an empty box lands on 001 and going forward
// lands on 022. One step the other way reaches 005 in both cases.
void TestVat::precedenteSuccessivo_data()
{
    QTest::addColumn<bool>("avanti");
    QTest::addColumn<QString>("estremo");
    QTest::addColumn<QString>("vicino");

    QTest::newRow("precedente") << false << "001"
                                << "005";
    QTest::newRow("successivo") << true << "022"
                                << "005";
}

void TestVat::precedenteSuccessivo()
{
    QFETCH(bool, avanti);
    QFETCH(QString, estremo);
    QFETCH(QString, vicino);

    FinestraCodici f;
    // The two buttons swap roles with the direction, so the same steps test both ends of the
    // table.
    auto *verso = f.c<QPushButton>(avanti ? "cmdSuc" : "cmdPre");
    auto *indietro = f.c<QPushButton>(avanti ? "cmdPre" : "cmdSuc");
    // From an empty key box: the first or the last row.
    QTest::mouseClick(verso, Qt::LeftButton);
    QCOMPARE(f.c("txtCodiceIva")->text(), estremo);
    QCOMPARE(ModoFinestra(f.finestra.get()), QStringLiteral("DATI"));
    QVERIFY(!f.finestra->datiModificati());
    // Past the end: a beep, the row stays.
    const int beep = f.messaggi.beep_;
    QTest::mouseClick(verso, Qt::LeftButton);
    QCOMPARE(f.c("txtCodiceIva")->text(), estremo);
    QCOMPARE(f.messaggi.beep_, beep + 1);
    QTest::mouseClick(indietro, Qt::LeftButton);
    QCOMPARE(f.c("txtCodiceIva")->text(), vicino);
    QCOMPARE(f.c("txtDescrizioneIva")->text(), QStringLiteral("Cinque"));
    QVERIFY(f.messaggi.mostrati.isEmpty());
}

// The titles are those of the messages shown on leaving the box with Tab, in order. The last
// column is the rate in the archive after a later Enter, where 22 is the value already stored.
void TestVat::aliquota_data()
{
    QTest::addColumn<QString>("digitata");
    QTest::addColumn<QStringList>("titoli");
    QTest::addColumn<bool>("flagAbilitati");
    QTest::addColumn<QString>("fuocoDopo");
    QTest::addColumn<qint64>("salvata");

    const QString finestra = QStringLiteral("CODICI IVA - Aliquota");
    const QString percentuale = QStringLiteral("Attenzione");
    QTest::newRow("-1") << "-1" << QStringList{finestra} << false << "txtAliquota" << qint64(22);
    // A rate other than 0 keeps the flags disabled, so Tab passes over them to the buttons. In the
    // next row a rate of 0 enables them and Tab stops at the first.
    QTest::newRow("22") << "22" << QStringList{} << false << "cmdPre" << qint64(22);
    QTest::newRow("0") << "0" << QStringList{} << true << "optFlagArt8" << qint64(0);
    // 100 draws a warning and keeps the focus in the box, yet Enter still saves it. 150 draws the
    // warning and then the window's own refusal, and the stored 22 remains.
    QTest::newRow("100") << "100" << QStringList{percentuale} << false << "txtAliquota" << qint64(100);
    QTest::newRow("150") << "150" << QStringList{percentuale, finestra} << false << "txtAliquota" << qint64(22);
}

void TestVat::aliquota()
{
    QFETCH(QString, digitata);
    QFETCH(QStringList, titoli);
    QFETCH(bool, flagAbilitati);
    QFETCH(QString, fuocoDopo);
    QFETCH(qint64, salvata);

    FinestraCodici f;
    f.apri(QStringLiteral("22"));
    QTest::keyClick(f.c("txtDescrizioneIva"), Qt::Key_Tab);
    QCOMPARE(f.fuoco(), QStringLiteral("txtAliquota"));
    // The box already shows the loaded rate, and the typed digits would otherwise mix with it.
    f.c("txtAliquota")->clear();
    QTest::keyClicks(f.c("txtAliquota"), digitata);
    QTest::keyClick(f.c("txtAliquota"), Qt::Key_Tab);

    QStringList mostrati;
    for (const auto &m : f.messaggi.mostrati) {
        QCOMPARE(m.testo, QStringLiteral("VALORE ERRATO!"));
        mostrati << m.titolo;
    }
    // The titles are compared before Enter is pressed, since Enter may check the rate again and
    // add more messages.
    QCOMPARE(mostrati, titoli);
    QCOMPARE(f.fuoco(), fuocoDopo);
    QCOMPARE(f.c<QRadioButton>("optFlagArt8")->isEnabled(), flagAbilitati);
    QCOMPARE(f.c<QRadioButton>("optFlagAltreEsenzioni")->isEnabled(), flagAbilitati);

    // Enter from the rate box saves only a rate from 0 to 100.
    f.c("txtAliquota")->setFocus();
    QTest::keyClick(f.c("txtAliquota"), Qt::Key_Return);
    QCOMPARE(f.letto(QStringLiteral("022"))->aliquota, Importo::daUnita(salvata));
    // A stored 22 after typing something else means the rate was refused, as with -1 and 150, so
    // the focus stays in the box. Typing 22 also leaves 22 stored, but that is a successful save
    // and returns to the key.
    QCOMPARE(f.fuoco(), salvata == 22 && digitata != QLatin1String("22") ? QStringLiteral("txtAliquota")
                                                                         : QStringLiteral("txtCodiceIva"));
}

void TestVat::salvaSenzaDescrizione()
{
    FinestraCodici f;
    f.apri(QStringLiteral("7"));
    // Enter tries to save the new code with an empty description. The save must stop before
    // writing and keep the focus on the field to be filled in.
    QTest::keyClick(f.c("txtDescrizioneIva"), Qt::Key_Return);
    QCOMPARE(testi(f.messaggi.mostrati), QStringList{"La DESCRIZIONE IVA e' un campo necessario!"});
    QCOMPARE(f.messaggi.mostrati.first().titolo, QStringLiteral("Codici Iva"));
    QVERIFY(!f.letto(QStringLiteral("007")));
    QCOMPARE(f.fuoco(), QStringLiteral("txtDescrizioneIva"));
}

void TestVat::descrizioneNonRicaricata()
{
    // Coming back to the description must not load the row over what was typed.
    FinestraCodici f;
    f.apri(QStringLiteral("22"));
    f.c("txtDescrizioneIva")->selectAll();
    QTest::keyClicks(f.c("txtDescrizioneIva"), QStringLiteral("Ordinaria"));
    QTest::keyClick(f.c("txtDescrizioneIva"), Qt::Key_Tab);
    // Shift+Tab enters the description a second time. Entering it from the key box loads the row,
    // so this step shows that a return within data mode does not.
    QTest::keyClick(f.c("txtAliquota"), Qt::Key_Backtab);
    QCOMPARE(f.fuoco(), QStringLiteral("txtDescrizioneIva"));
    QCOMPARE(f.c("txtDescrizioneIva")->text(), QStringLiteral("Ordinaria"));
    QVERIFY(f.finestra->datiModificati());
}

void TestVat::cancellaConEscape()
{
    FinestraCodici f;
    // In key mode Escape does nothing.
    QTest::keyClick(f.c("txtCodiceIva"), Qt::Key_Escape);
    QVERIFY(f.messaggi.mostrati.isEmpty());
    QVERIFY(f.finestra->isVisible());

    f.apri(QStringLiteral("5"));
    // The answers are used in order: the first Escape gets No and leaves row 005 in place, the
    // second gets Yes and deletes it.
    f.messaggi.risposte = {Messaggi::Risposta::No, Messaggi::Risposta::Si};
    QTest::keyClick(f.c("txtDescrizioneIva"), Qt::Key_Escape);
    QVERIFY(f.letto(QStringLiteral("005")));
    QCOMPARE(f.c("txtCodiceIva")->text(), QStringLiteral("005"));
    QTest::keyClick(f.c("txtDescrizioneIva"), Qt::Key_Escape);
    QVERIFY(!f.letto(QStringLiteral("005")));

    QCOMPARE(f.messaggi.mostrati.size(), 2);
    for (const auto &m : f.messaggi.mostrati) {
        QCOMPARE(m.testo, QStringLiteral("Sei sicuro di procedere all'eliminazione del RECORD CODICE IVA ?"));
        QCOMPARE(m.titolo, QStringLiteral("Operazione irreversibile!"));
        QCOMPARE(m.icona, Messaggi::Icona::Domanda);
        QCOMPARE(m.pulsanti, Messaggi::Pulsanti::SiNo);
    }
    // After the deletion the window goes back to an empty key box and stays open.
    QCOMPARE(f.c("txtCodiceIva")->text(), QString());
    QCOMPARE(f.c("txtDescrizioneIva")->text(), QString());
    QCOMPARE(f.fuoco(), QStringLiteral("txtCodiceIva"));
    QVERIFY(!f.finestra->datiModificati());
    QVERIFY(f.finestra->isVisible());
}

void TestVat::confermaPrimaDiSpostarsi()
{
    FinestraCodici f;
    f.apri(QStringLiteral("5"));
    // setText() changes the field without any key press, so the window has to notice changes that
    // do not come from typing.
    f.c("txtDescrizioneIva")->setText(QStringLiteral("Cinque bis"));
    QTest::mouseClick(f.c<QPushButton>("cmdSuc"), Qt::LeftButton);
    QCOMPARE(testi(f.messaggi.mostrati), QStringList{"Vuoi mantenere le modifiche?"});
    // The change is written to 005 before the window moves on to 022. This test queues no answer,
    // so the reply comes from the fake as it was set up.
    QCOMPARE(f.letto(QStringLiteral("005"))->descrizioneIva, QStringLiteral("Cinque bis"));
    QCOMPARE(f.c("txtCodiceIva")->text(), QStringLiteral("022"));
    QVERIFY(!f.finestra->datiModificati());
}

void TestVat::ripristina()
{
    FinestraCodici f;
    f.apri(QStringLiteral("5"));
    f.c("txtDescrizioneIva")->setText(QStringLiteral("Cinque bis"));
    QTest::mouseClick(f.c<QPushButton>("cmdRipristina"), Qt::LeftButton);
    QCOMPARE(testi(f.messaggi.mostrati), QStringList{"I dati sono stati modificati.\rVuoi ripristinare?"});
    QCOMPARE(f.messaggi.mostrati.first().titolo, QStringLiteral("Zentovo"));
    // The old description comes back while the window stays in data mode on the same code, and the
    // archive below was never changed.
    QCOMPARE(f.c("txtDescrizioneIva")->text(), QStringLiteral("Cinque"));
    QCOMPARE(ModoFinestra(f.finestra.get()), QStringLiteral("DATI"));
    QVERIFY(!f.finestra->datiModificati());
    QCOMPARE(f.letto(QStringLiteral("005"))->descrizioneIva, QStringLiteral("Cinque"));
}

// The answer travels as an int and is cast back to Messaggi::Risposta in chiusura(). The last two
// columns say whether the window stays open and whether row 007 exists afterwards.
void TestVat::chiusura_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<bool>("aperta");
    QTest::addColumn<bool>("salvato");

    // Yes asks for a save, but a missing description prevents it. The window must then stay open,
    // or the entry would be lost.
    QTest::newRow("sì, senza descrizione") << int(Messaggi::Risposta::Si) << QString() << true << false;
    QTest::newRow("sì") << int(Messaggi::Risposta::Si) << "Sette" << false << true;
    // No closes the window and drops the new code, while Annulla below keeps the window open and
    // also writes nothing.
    QTest::newRow("no") << int(Messaggi::Risposta::No) << "Sette" << false << false;
    QTest::newRow("annulla") << int(Messaggi::Risposta::Annulla) << "Sette" << true << false;
}

void TestVat::chiusura()
{
    QFETCH(int, risposta);
    QFETCH(QString, descrizione);
    QFETCH(bool, aperta);
    QFETCH(bool, salvato);

    FinestraCodici f;
    f.apri(QStringLiteral("7"));
    // An empty description types nothing. The question still appears, because a new code alone
    // already counts as a change.
    QTest::keyClicks(f.c("txtDescrizioneIva"), descrizione);
    f.messaggi.risposte = {Messaggi::Risposta(risposta)};
    f.finestra->close();

    // Only the first message is checked, so a message shown later by a refused save does not
    // disturb the comparison.
    QCOMPARE(f.messaggi.mostrati.first().testo, QStringLiteral("Vuoi mantenere le modifiche?"));
    QCOMPARE(f.messaggi.mostrati.first().titolo, QStringLiteral("CODICI IVA - Dati modificati!"));
    QCOMPARE(f.messaggi.mostrati.first().pulsanti, Messaggi::Pulsanti::SiNoAnnulla);
    QCOMPARE(f.finestra->isVisible(), aperta);
    // The conversion of std::optional to bool is explicit, so QCOMPARE needs the cast to compare
    // two bools.
    QCOMPARE(bool(f.letto(QStringLiteral("007"))), salvato);
}

// Supplies main() with the application object the widgets need. The moc output is included below
// it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestVat)
#include "tst_vat.moc"
