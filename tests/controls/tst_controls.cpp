/*
 * Tests the fields, windows and table drawing of the controls at two levels. The step tables feed
 * one key at a time to the decimal filter's functions on a plain StatoCampo, with no widget; the
 * other tests send key, focus, paste and drop events to real widgets and read back text, caret,
 * colours and saved properties. Both levels write field states in the notation of Campo and
 * Notazione, so a failing row shows where the caret went. MessaggiFinti takes the place of the
 * user: it counts beeps, gives prepared answers and keeps the messages shown.
 */
#include "Notazione.h"
#include "support/MessaggiFinti.h"

#include "cassa/CampiTesto.h"
#include "cassa/FiltroDecimale.h"
#include "controls/CampoData.h"
#include "controls/CaratteriSchermo.h"
#include "controls/Centratura.h"
#include "controls/DelegatoTesto.h"
#include "controls/FormattazioneCampi.h"
#include "controls/ValutaBox.h"
#include "core/Formato.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QWindow>

namespace {

// Key sequences for the real widgets: B Backspace, D Delete, anything else typed as is.
void digita(QWidget *w, const QString &tasti)
{
    // Keys go through the widget's own event handling, so its filters and signals run as for a
    // user. A capital B or D cannot be typed as a letter this way.
    for (QChar c : tasti) {
        if (c == u'B')
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (c == u'D')
            QTest::keyClick(w, Qt::Key_Delete);
        else
            QTest::keyClick(w, c.toLatin1());
    }
}

// With a selection the caret is taken as the selection's start, which is what the notation marks;
// QLineEdit's cursorPosition() would give its end after a selection made from left to right.
StatoCampo statoDi(const QLineEdit *l)
{
    StatoCampo s;
    s.testo = l->text();
    s.cursore = l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
    s.selezione = int(l->selectionLength());
    return s;
}

// The text goes in first because setText moves the caret to the end and drops the selection. It
// bypasses the key filters, so a row can start from a text they would not have written.
void imposta(QLineEdit *l, const QString &notazione)
{
    const StatoCampo s = Campo(notazione);
    l->setText(s.testo);
    if (s.selezione > 0)
        l->setSelection(s.cursore, s.selezione);
    else
        l->setCursorPosition(s.cursore);
}

// The event is sent straight to the widget, so its focus handling runs even if the window is not
// shown or active, and the result does not depend on the window system.
void fuoco(QWidget *w, QEvent::Type tipo)
{
    QFocusEvent evento(tipo, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &evento);
}

// The Delete key as a key-down code in the step tables ("." is 46 as a character).
constexpr int canc = -46;

// The record window ConfermaModifiche works on. `verifica` is the answer it gets when it asks
// whether the required fields are filled in; saving is just counted, so a test can tell that it
// did or did not happen.
class FinestraProva : public FinestraRecord {
public:
    bool verifica = true;
    int verifiche = 0;
    int salvataggi = 0;
    bool verifica_campi_necessari() override
    {
        ++verifiche;
        return verifica;
    }
    void Salva_record() override { ++salvataggi; }
};

// A window laid out only as it is shown, as the print preview lays out its pages.
class DialogoCrescente : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent *evento) override
    {
        QDialog::showEvent(evento);
        // The size changes after the base class has handled the event. From 100x100 to 250x300 the
        // centre moves by 75 and 100 pixels, so a position worked out on the size before the show
        // would miss by that much.
        resize(250, 300);
    }
};

} // namespace

// Qt Test runs the private slots as tests and fills each one's rows from the slot with the same
// name plus _data. The step slots share one body, but stay separate so that a failure is reported
// under the key it concerns. The two plain private methods are helpers and are not run as tests.
class TestControls : public QObject {
    Q_OBJECT

private slots:
    // The decimal filter, one table per step; each row runs both the filter and what the box
    // does with a key the filter leaves alone.
    void passoPieno_data();
    void passoPieno() { eseguiPasso(); }
    void passoBackspace_data();
    void passoBackspace() { eseguiPasso(); }
    void passoVirgola_data();
    void passoVirgola() { eseguiPasso(); }
    void passoCanc_data();
    void passoCanc() { eseguiPasso(); }
    void passoCifra_data();
    void passoCifra() { eseguiPasso(); }
    void passoMeno_data();
    void passoMeno() { eseguiPasso(); }
    void passoAltri_data();
    void passoAltri() { eseguiPasso(); }

    void valutaDigitazione_data();
    void valutaDigitazione();
    void valutaUscita_data();
    void valutaUscita();
    void valutaEventiFinestra();
    void valutaIncolla_data();
    void valutaIncolla();
    void valutaProprietaSalvate();
    void valutaProprietaAssenti();
    void valutaComeWidget_data();
    void valutaComeWidget();

    void campoDecimaleReale();
    void controllaPercentuale_data();
    void controllaPercentuale();

    void normalizzaData_data();
    void normalizzaData();
    void campiTesto();
    void bloccaSblocca();
    void confermaModifiche_data();
    void confermaModifiche();
    void modoSfondo();
    void centraDopoMostrata_data();
    void centraDopoMostrata();
    void delegatoTestoComeLoStile_data();
    void delegatoTestoComeLoStile();

private:
    void colonne();
    void eseguiPasso();
};

// The columns eseguiPasso fetches. A step table calls this before its first row, and its rows then
// give the values in this order and with these exact types: Qt Test checks them at run time, hence
// int('4') where a bare '4' would be a char.
void TestControls::colonne()
{
    QTest::addColumn<bool>("valuta"); // amount control profile, two decimals
    QTest::addColumn<int>("massima");
    QTest::addColumn<QString>("prima");
    QTest::addColumn<int>("tasto");
    QTest::addColumn<QString>("dopo");
    QTest::addColumn<bool>("beep");
}

void TestControls::eseguiPasso()
{
    QFETCH(bool, valuta);
    QFETCH(int, massima);
    QFETCH(QString, prima);
    QFETCH(int, tasto);
    QFETCH(QString, dopo);
    QFETCH(bool, beep);
    // The two profiles part ways in places: a comma typed after "123" leaves "123|,00" with
    // modulo() and "123,|00" with valuta(2).
    const ProfiloDecimale profilo = valuta ? ProfiloDecimale::valuta(2) : ProfiloDecimale::modulo();
    StatoCampo campo = Campo(prima, massima);
    bool suonato = false;
    if (tasto == canc) {
        // Delete enters as a key-down code, apart from characters, since character 46 is the
        // point. The code is passed by reference and must come back 0 even when there was nothing
        // to delete, or the box would delete on its own as well.
        int codice = Tasto::Canc;
        suonato = TastoGiuDecimale(campo, codice, profilo);
        QCOMPARE(codice, 0);
    } else {
        int carattere = tasto;
        suonato = FiltraDecimale(campo, carattere, profilo);
        // A character still standing after the filter is the box's to insert, as with an accepted
        // minus; digits and commas are already in the text by then.
        if (carattere != 0)
            InserisciCarattere(campo, carattere);
    }
    QCOMPARE(Notazione(campo), dopo);
    QCOMPARE(suonato, beep);
}

// Fields at or near their maximum length. What counts is the length of the text as it would be
// written, points included, and not the number of digits.
void TestControls::passoPieno_data()
{
    colonne();
    // "123,00" has 6 characters, but a fourth digit would also bring a point: "1.234,00" has 8. So
    // the digit is refused with a maximum of 6 and accepted with 8.
    QTest::newRow("modulo, sesto carattere") << false << 6 << "123|,00" << int('4') << "123|,00" << true;
    QTest::newRow("modulo, piu spazio") << false << 8 << "123|,00" << int('4') << "1.234|,00" << false;
    // A decimal does not lengthen the text: 5 in front of "00" gives "500", which is written with
    // two decimals as "50". The full field therefore takes it.
    QTest::newRow("modulo, decimali di un campo pieno") << false << 6 << "123,|00" << int('5') << "123,5|0" << false;
    // The text has 13 characters and the maximum is 14, yet a ninth integer digit is refused. The
    // next row shows the last accepted step, from 12 characters to 13.
    QTest::newRow("valuta, 13 caratteri rifiutano")
        << true << 14 << "99.999.999|,99" << int('9') << "99.999.999|,99" << true;
    QTest::newRow("valuta, ultima cifra intera")
        << true << 14 << "9.999.999|,99" << int('9') << "99.999.999|,99" << false;
    // A full field can still be moved in and shortened: comma, Backspace and Delete go through
    // without a beep.
    QTest::newRow("valuta piena, virgola") << true << 14 << "99.999.999|,99" << int(',') << "99.999.999,|99" << false;
    QTest::newRow("valuta piena, backspace") << true << 14 << "99.999.999|,99" << 8 << "9.999.999|,99" << false;
    QTest::newRow("valuta piena, canc") << true << 14 << "|99.999.999,99" << canc << "|9.999.999,99" << false;
    QTest::newRow("valuta piena, meno") << true << 14 << "|99.999.999,99" << int('-') << "|99.999.999,99" << true;
    // The digit is inserted and the result rounded: 1 in front of "99" gives ",199", written as
    // ",20". That is why a 2 stands where a 1 was typed.
    QTest::newRow("valuta piena, decimale sovrascritto")
        << true << 14 << "99.999.999,|99" << int('1') << "99.999.999,2|0" << false;
    // The two selected digits make room for the new one, so a full field accepts it.
    QTest::newRow("valuta piena, selezione") << true << 14 << "[99].999.999,99" << int('1') << "1|.999.999,99" << false;
}

void TestControls::passoBackspace_data()
{
    colonne();
    // The same rows run for both profiles, because Backspace has to behave alike in them; the
    // prefix tells their names apart.
    for (bool valuta : {false, true}) {
        const char *p = valuta ? "valuta: " : "modulo: ";
        // Gives back the row itself so that the values can follow with <<. newRow copies the name,
        // so the temporary string behind it may go.
        auto riga = [&](const char *nome) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromLatin1(p) + QLatin1String(nome)));
        };
        // Backspace steps over the comma and takes the digit in front of it, the 2; the comma
        // itself cannot be deleted this way.
        riga("dopo la virgola") << valuta << 14 << "12,|34" << 8 << "1|,34" << false;
        // The 4 goes and a zero fills its place, so the number of decimals stays at two.
        riga("alla fine") << valuta << 14 << "12,34|" << 8 << "12,3|0" << false;
        // Directly behind a point just the caret moves, since the point belongs to the grouping
        // and not to what was typed.
        riga("dopo il punto") << valuta << 14 << "1.|234,00" << 8 << "1|.234,00" << false;
        // Without the 2 the number is 134 and needs no point; the caret stays behind the one digit
        // that was left of it.
        riga("punto che sparisce") << valuta << 14 << "1.2|34,00" << 8 << "1|34,00" << false;
        riga("cursore a 0") << valuta << 14 << "|0,50" << 8 << "|0,50" << false;
        riga("cursore a 0 senza zero") << valuta << 14 << "|,50" << 8 << "|,50" << false;
        // Deleting everything leaves the comma and zero decimals with an empty integer part, not
        // an empty field.
        riga("tutto selezionato") << valuta << 14 << "[12,50]" << 8 << "|,00" << false;
        riga("meno e punto") << valuta << 14 << "-1|.234,00" << 8 << "-|234,00" << false;
        riga("punto iniziale") << valuta << 14 << "1|.234,00" << 8 << "|234,00" << false;
        riga("virgola iniziale") << valuta << 14 << ",|50" << 8 << "|,50" << false;
        // A lone minus has no decimals to keep, so here the field does become empty.
        riga("meno da solo") << valuta << 14 << "-|" << 8 << "|" << false;
    }
}

void TestControls::passoVirgola_data()
{
    colonne();
    // With a comma already in the text the key does not add another: it takes the caret from the
    // start to just behind the one there.
    QTest::newRow("modulo: c'e gia") << false << 14 << "|12,50" << 44 << "12,|50" << false;
    QTest::newRow("valuta: c'e gia") << true << 14 << "|12,50" << 44 << "12,|50" << false;
    // Without a comma the key completes the number with ",00". The profiles differ in the caret:
    // before the comma with modulo(), ready for the decimals with valuta(2).
    QTest::newRow("modulo: aggiunta") << false << 14 << "123|" << 44 << "123|,00" << false;
    QTest::newRow("valuta: aggiunta") << true << 14 << "123|" << 44 << "123,|00" << false;
    QTest::newRow("modulo: vuoto") << false << 14 << "|" << 44 << "|,00" << false;
    QTest::newRow("valuta: vuoto") << true << 14 << "|" << 44 << ",|00" << false;
    // The integer part is regrouped in the same step, so "1234" set without its point gets it
    // here.
    QTest::newRow("modulo: raggruppata") << false << 14 << "1234|" << 44 << "1.234|,00" << false;
}

void TestControls::passoCanc_data()
{
    colonne();
    for (bool valuta : {false, true}) {
        const char *p = valuta ? "valuta: " : "modulo: ";
        auto riga = [&](const char *nome) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromLatin1(p) + QLatin1String(nome)));
        };
        // The mirror of Backspace behind the comma: Delete steps over it, takes the 3, and the
        // remaining 4 is filled up to ",40".
        riga("prima della virgola") << valuta << 14 << "12|,34" << canc << "12,|40" << false;
        // A selection across the comma loses its digits but not the comma. The integer part keeps
        // 1 and 2; of the decimals 5 and 6 the first becomes 0 and the second keeps its place,
        // hence ",06" and not ",60".
        riga("selezione con la virgola") << valuta << 14 << "1.2[34,5]6" << canc << "12|,06" << false;
        riga("tutto selezionato") << valuta << 14 << "[12,50]" << canc << "|,00" << false;
        riga("prima cifra") << valuta << 14 << "|1.234,00" << canc << "|234,00" << false;
        riga("dopo il meno") << valuta << 14 << "-|1.234,00" << canc << "-|234,00" << false;
        // The 3 goes, 124 loses its point, and the caret stays behind the two digits that were
        // before it.
        riga("punto che sparisce") << valuta << 14 << "1.2|34,00" << canc << "12|4,00" << false;
        riga("alla fine") << valuta << 14 << "12,50|" << canc << "12,50|" << false;
        // Selected decimals turn into zeros, so the text keeps its two places and the caret stands
        // in front of them.
        riga("decimali") << valuta << 14 << "12,[50]" << canc << "12,|00" << false;
    }
}

void TestControls::passoCifra_data()
{
    colonne();
    // The first digit brings the comma and the zeros with it. The caret stays in front of the
    // comma, so the next digit continues the integer part.
    QTest::newRow("modulo: vuoto") << false << 14 << "|" << int('5') << "5|,00" << false;
    QTest::newRow("valuta: vuoto") << true << 14 << "|" << int('7') << "7|,00" << false;
    QTest::newRow("valuta: tutto selezionato") << true << 14 << "[12,50]" << int('7') << "7|,00" << false;
    QTest::newRow("valuta: seconda cifra") << true << 14 << "1|,00" << int('2') << "12|,00" << false;
    QTest::newRow("modulo: punto che compare") << false << 14 << "123|,00" << int('4') << "1.234|,00" << false;
    QTest::newRow("valuta: punto che si sposta") << true << 14 << "1.234|,00" << int('5') << "12.345|,00" << false;
    // A digit may not replace a selection that takes in the comma and leaves other digits around
    // it; text and selection stay as they were. Selecting the whole text is different: the digit
    // then starts a new number, as in the row "tutto selezionato".
    QTest::newRow("modulo: selezione con la virgola") << false << 14 << "1[2,5]0" << int('9') << "1[2,5]0" << true;
    QTest::newRow("valuta: selezione con la virgola") << true << 14 << "1[2,5]0" << int('9') << "1[2,5]0" << true;
    // Here the profiles differ in the amount itself: 12,509 is rounded to 12,51 with modulo(),
    // while valuta(2) refuses a third decimal and beeps.
    QTest::newRow("modulo: dopo l'ultimo decimale arrotonda")
        << false << 14 << "12,50|" << int('9') << "12,51|" << false;
    QTest::newRow("valuta: dopo l'ultimo decimale rifiuta") << true << 14 << "12,50|" << int('9') << "12,50|" << true;
    QTest::newRow("valuta: decimale sovrascritto") << true << 14 << "12,|50" << int('7') << "12,7|5" << false;
    // 3 in front of the last zero gives ",530", written ",53", and the empty integer part is
    // filled with a 0.
    QTest::newRow("valuta: zero iniziale") << true << 14 << ",5|0" << int('3') << "0,5|3" << false;
    QTest::newRow("modulo: dopo il meno") << false << 14 << "-|" << int('5') << "-5,|00" << false;
    QTest::newRow("valuta: dopo il meno") << true << 14 << "-|" << int('5') << "-5|,00" << false;
    // In front of the minus the text would no longer be a number.
    QTest::newRow("modulo: prima del meno") << false << 14 << "|-12,00" << int('5') << "|-12,00" << true;
    QTest::newRow("valuta: prima del meno") << true << 14 << "|-" << int('5') << "|-" << true;
}

// A minus is accepted at the very start, once, and where the text it would leave is still a number
// with room for it. Refusals leave text, caret and selection untouched and beep.
void TestControls::passoMeno_data()
{
    colonne();
    for (bool valuta : {false, true}) {
        const char *p = valuta ? "valuta: " : "modulo: ";
        auto riga = [&](const char *nome) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromLatin1(p) + QLatin1String(nome)));
        };
        riga("all'inizio") << valuta << 14 << "|12,00" << 45 << "-|12,00" << false;
        riga("secondo meno") << valuta << 14 << "-|12,00" << 45 << "-|12,00" << true;
        riga("secondo meno a 0") << valuta << 14 << "|-12,00" << 45 << "|-12,00" << true;
        riga("altrove") << valuta << 14 << "12|,00" << 45 << "12|,00" << true;
        riga("campo vuoto") << valuta << 14 << "|" << 45 << "-|" << false;
        // "12,00" fills the maximum of 5, so the minus would be a sixth character.
        riga("campo pieno") << valuta << 5 << "|12,00" << 45 << "|12,00" << true;
        // Replacing just the 1 would leave "-.234,00", with a point and no digit before it.
        // Replacing the whole integer part, two rows below, leaves "-,00", which is accepted.
        riga("selezione che lascia un punto") << valuta << 14 << "[1].234,00" << 45 << "[1].234,00" << true;
        riga("selezione con la virgola") << valuta << 14 << "[1,]00" << 45 << "[1,]00" << true;
        riga("selezione della parte intera") << valuta << 14 << "[1.234],00" << 45 << "-|,00" << false;
    }
}

void TestControls::passoAltri_data()
{
    colonne();
    // The point is refused when typed: the grouping puts the points in.
    QTest::newRow("punto") << false << 14 << "12|,00" << int('.') << "12|,00" << true;
    QTest::newRow("lettera") << true << 14 << "12|,00" << int('a') << "12|,00" << true;
    QTest::newRow("blank") << true << 14 << "|" << int(' ') << "|" << true;
    // Ctrl+V and Ctrl+Z arrive as the control characters 22 and 26. As characters they are refused
    // like letters; pasting is tested on the real box in valutaIncolla.
    QTest::newRow("ctrl+v") << true << 14 << "12|,00" << 22 << "12|,00" << true;
    QTest::newRow("ctrl+z") << false << 14 << "12|,00" << 26 << "12|,00" << true;
}

void TestControls::valutaDigitazione_data()
{
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("prima");
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("dopo");
    QTest::addColumn<int>("beep");
    QTest::newRow("1 e 2") << 2 << "|"
                           << "12"
                           << "12|,00" << 0;
    // Eight nines fit, with 13 characters once written out; the ninth is refused, which makes the
    // one beep.
    QTest::newRow("fino a pieno") << 2 << "|"
                                  << "999999999"
                                  << "99.999.999|,00" << 1;
    QTest::newRow("virgola e decimali") << 2 << "|"
                                        << "12,509"
                                        << "12,50|" << 1;
    // Backspace removes the 4 and leaves "123|,50"; Delete then steps over the comma and takes the
    // 5, and the decimals are filled up to "00".
    QTest::newRow("backspace canc") << 2 << "1.234|,50"
                                    << "BD"
                                    << "123,|00" << 0;
    QTest::newRow("meno") << 2 << "|"
                          << "-5"
                          << "-5|,00" << 0;
    QTest::newRow("tre decimali") << 3 << "|"
                                  << "1,25"
                                  << "1,25|0" << 0;
    QTest::newRow("intero") << 0 << "|"
                            << "1234"
                            << "1.234|" << 0;
    // The new digit makes a point necessary, and the caret ends behind that point, with the three
    // old digits still after it.
    QTest::newRow("intero, davanti") << 0 << "|123"
                                     << "4"
                                     << "4.|123" << 0;
    QTest::newRow("intero, virgola") << 0 << "12|"
                                     << ","
                                     << "12|" << 1;
    QTest::newRow("intero, meno") << 0 << "|12"
                                  << "-"
                                  << "-|12" << 0;
    QTest::newRow("intero, canc") << 0 << "|1.234"
                                  << "D"
                                  << "|234" << 0;
}

void TestControls::valutaDigitazione()
{
    QFETCH(int, decimali);
    QFETCH(QString, prima);
    QFETCH(QString, tasti);
    QFETCH(QString, dopo);
    QFETCH(int, beep);
    MessaggiFinti messaggi;
    ValutaBox box(messaggi);
    box.leggiProprieta(ValutaBox::proprietaImporto());
    // Comes after leggiProprieta, which sets the decimals too: in the other order the row's value
    // would be lost.
    box.setDecimali(decimali);
    imposta(box.txtValuta(), prima);
    digita(box.txtValuta(), tasti);
    QCOMPARE(Notazione(statoDi(box.txtValuta())), dopo);
    QCOMPARE(messaggi.beep_, beep);
}

// Texts put in directly, without the key filters, and then left by the user. Leaving the box
// rewrites what can be read as a number with the box's decimals; an empty text, a lone minus or
// letters become zero.
void TestControls::valutaUscita_data()
{
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("12") << 2 << "12"
                        << "12,00";
    QTest::newRow("abc") << 2 << "abc"
                         << "0,00";
    QTest::newRow("1.234,5") << 2 << "1.234,5"
                             << "1.234,50";
    QTest::newRow("vuoto") << 2 << ""
                           << "0,00";
    QTest::newRow("meno") << 2 << "-"
                          << "0,00";
    QTest::newRow("negativo") << 2 << "-3"
                              << "-3,00";
    // Without decimals the zero written on leaving has no comma.
    QTest::newRow("intero vuoto") << 0 << ""
                                  << "0";
    QTest::newRow("intero") << 0 << "1.234"
                            << "1.234";
    // Beyond the currency range the text stays as it is (with a beep) instead of failing.
    QTest::newRow("fuori intervallo") << 2 << "99999999999999999999"
                                      << "99999999999999999999";
}

void TestControls::valutaUscita()
{
    QFETCH(int, decimali);
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    MessaggiFinti messaggi;
    ValutaBox box(messaggi);
    box.setDecimali(decimali);
    box.setText(testo);
    // Focus goes to the inner text box, while the colour is read from the control around it:
    // entering and leaving must both show there.
    fuoco(box.txtValuta(), QEvent::FocusIn);
    QCOMPARE(box.BackColor(), ColoreFuoco());
    fuoco(box.txtValuta(), QEvent::FocusOut);
    QCOMPARE(box.Text(), atteso);
    QCOMPARE(box.BackColor(), ColoreNormale());
}

void TestControls::valutaEventiFinestra()
{
    MessaggiFinti messaggi;
    ValutaBox box(messaggi);
    box.leggiProprieta(ValutaBox::proprietaImporto());
    QList<int> visti;
    QList<int> giu;
    // The key is handed over by reference after the box's own filter, so the window sees what is
    // left of it and can still cancel it by setting 0.
    connect(&box, &ValutaBox::KeyPress, &box, [&](int &k) {
        visti.append(k);
        if (k == '-')
            k = 0; // the window cancels the minus
    });
    connect(&box, &ValutaBox::KeyDown, &box, [&](int &k, int &) { giu.append(k); });
    digita(box.txtValuta(), QStringLiteral("5-"));
    // Both arrive as 0 for different reasons: the filter has already written the 5, and it has
    // refused the minus, since the caret is behind the 5.
    QCOMPARE(visti, (QList<int>{0, 0}));
    QCOMPARE(box.Text(), QStringLiteral("5,00"));
    box.setSelStart(0);
    // At the start the filter lets the minus through, so the window receives it and cancels it;
    // the text stays "5,00" until Delete takes the 5.
    digita(box.txtValuta(), QStringLiteral("-D"));
    QCOMPARE(visti.last(), int('-'));
    QCOMPARE(giu.last(), 0); // Delete reaches the window already done and cancelled
    QCOMPARE(box.Text(), QStringLiteral(",00"));

    // In integer mode accepted digits arrive unchanged, and a window can cancel them.
    box.setDecimali(0);
    box.setText(QString());
    visti.clear();
    digita(box.txtValuta(), QStringLiteral("7-"));
    QCOMPARE(visti, (QList<int>{'7', 0}));
    QCOMPARE(box.Text(), QStringLiteral("7"));

    // The class's user property is what Qt's item delegates and data mappers read and write, so it
    // has to be the text.
    QCOMPARE(box.metaObject()->userProperty().read(&box).toString(), box.Text());
}

void TestControls::valutaIncolla_data()
{
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("incollato");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<int>("beep");
    // The same pasted texts come in by three ways, which must agree on what is accepted.
    for (const char *modo : {"tastiera", "trascinamento", "metodo di input"}) {
        const QString m = QString::fromLatin1(modo);
        QTest::newRow(qPrintable(m + " importo")) << 2 << m << " 1.234,5 "
                                                  << "1.234|,50" << 0;
        // A paste is refused as a whole with one beep and the 7 typed before stays. An input
        // method's text is filtered character by character, so a, b and c beep once each.
        QTest::newRow(qPrintable(m + " testo")) << 2 << m << "12abc"
                                                << "7|,00" << (m == "metodo di input" ? 3 : 1);
    }
    // Nine integer digits are one too many: the paste is refused and not cut to the part that
    // would fit.
    QTest::newRow("troppo lungo") << 2 << "tastiera"
                                  << "123456789"
                                  << "7|,00" << 1;
    QTest::newRow("intero") << 0 << "tastiera"
                            << "1234"
                            << "1.234|" << 0;
    QTest::newRow("intero con decimali") << 0 << "tastiera"
                                         << "12,5"
                                         << "7|" << 1;
}

void TestControls::valutaIncolla()
{
    QFETCH(int, decimali);
    QFETCH(QString, modo);
    QFETCH(QString, incollato);
    QFETCH(QString, atteso);
    QFETCH(int, beep);
    MessaggiFinti messaggi;
    ValutaBox box(messaggi);
    box.leggiProprieta(ValutaBox::proprietaImporto());
    box.setDecimali(decimali);
    // A digit already in the box tells the outcomes apart: a refused paste leaves "7,00", an
    // accepted one replaces it altogether.
    digita(box.txtValuta(), QStringLiteral("7"));
    if (modo == "tastiera") {
        QGuiApplication::clipboard()->setText(incollato);
        QTest::keyClick(box.txtValuta(), Qt::Key_V, Qt::ControlModifier);
    } else if (modo == "trascinamento") {
        QMimeData dati;
        dati.setText(incollato);
        // The events of a drag sent by hand in their natural order: the entry first, then the
        // drop.
        QDragEnterEvent entra(QPoint(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box.txtValuta(), &entra);
        QDropEvent evento(QPointF(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box.txtValuta(), &evento);
    } else {
        // An input method commits its text one filtered character at a time.
        box.txtValuta()->setText(QString());
        QInputMethodEvent evento;
        // The box was just emptied, so in the refused case the 7 is part of the committed text: it
        // is accepted and the letters after it are not.
        evento.setCommitString(incollato.trimmed() == "12abc" ? QStringLiteral("7abc") : QStringLiteral("1234,5"));
        QCoreApplication::sendEvent(box.txtValuta(), &evento);
        // Typed one by one, the characters leave the caret behind the 5, as in "1.234,5|0", and
        // not where a paste leaves it. So the accepted case checks the text and stops here.
        if (incollato.trimmed() != "12abc") {
            QCOMPARE(box.Text(), QStringLiteral("1.234,50"));
            return;
        }
    }
    // A drag moves the caret as it passes over the text: only the text counts there.
    if (modo == "trascinamento")
        QCOMPARE(box.Text(), Campo(atteso).testo);
    else
        QCOMPARE(Notazione(statoDi(box.txtValuta())), atteso);
    QCOMPARE(messaggi.beep_, beep);
}

void TestControls::valutaProprietaSalvate()
{
    MessaggiFinti messaggi;
    // Declared before the box: a child on the stack has to be destroyed before its parent, which
    // would otherwise delete it too.
    QWidget finestra;
    ValutaBox box(messaggi, &finestra);
    box.leggiProprieta(ValutaBox::proprietaImporto());
    box.setBackColor(QColor(1, 2, 3));
    box.setFontItalic(true);
    box.setText(QStringLiteral("1.234,50"));
    box.setToolTipText(QStringLiteral("Entrate"));
    // In ten-thousandths, so this is 1936,27.
    box.setCambio(Importo::daDecimillesimi(19362700));
    box.setValuta(QStringLiteral("ITL"));
    box.setValuta2(QStringLiteral("EUR"));
    box.setDecimali(3);
    box.setEnabled(false);

    ProprietaSalvate salvate;
    box.scriviProprieta(salvate);
    // Written in the fixed order, defaults left out.
    const QStringList ordine = {"BackColor",   "Enabled", "Font",   "FontItalic", "FontName", "FontSize",  "Text",
                                "ToolTipText", "Cambio",  "Valuta", "Valuta2",    "Decimali", "Decimali2", "MaxLength"};
    // Joined into one text so that a failure shows the order of all the keys. ForeColor and
    // MousePointer are absent because they still have their defaults.
    QCOMPARE(QStringList(salvate.chiavi()).join(u' '), ordine.join(u' '));

    // Keys as a window definition holds them, in lower case.
    ProprietaSalvate minuscole;
    // Reading has to find the keys whatever their case, while writing uses the mixed case listed
    // above.
    for (const auto &[chiave, valore] : salvate.valori())
        minuscole.imposta(chiave.toLower(), valore);
    ValutaBox letto(messaggi, &finestra);
    letto.leggiProprieta(minuscole);
    // Compared by name through the meta-object, including the two properties that were not
    // written: for those the second box has to arrive at the same defaults.
    for (const char *nome :
         {"BackColor", "ForeColor", "Enabled", "Font", "FontItalic", "FontName", "FontSize", "Text", "ToolTipText",
          "Cambio", "Valuta", "Valuta2", "Decimali", "Decimali2", "MaxLength", "MousePointer"})
        QCOMPARE(letto.property(nome), box.property(nome));
    QCOMPARE(letto.Text(), QStringLiteral("1.234,50")); // not re-rendered while reading
}

void TestControls::valutaProprietaAssenti()
{
    MessaggiFinti messaggi;
    ValutaBox box(messaggi);
    // Moved away from the defaults first, so that reading an empty set has to reset them and not
    // just leave them alone.
    box.setEnabled(false);
    box.setDecimali(2);
    box.leggiProprieta(ProprietaSalvate());
    QCOMPARE(box.Text(), QStringLiteral("Text1"));
    QVERIFY(box.Enabled());
    QCOMPARE(box.Decimali(), 0);
    QCOMPARE(box.MaxLength(), 0);
    QCOMPARE(box.Cambio(), Importo());
    QVERIFY(box.FontSize() > 0); // an absent size leaves the font usable

    ProprietaSalvate imposta;
    // The colour is given as a number here, not as a QColor, and comes out as the colour of a
    // locked field. One key is in lower case, the other in upper case.
    imposta.imposta(QStringLiteral("backcolor"), 0x8000000Fu);
    imposta.imposta(QStringLiteral("ENABLED"), false);
    box.leggiProprieta(imposta);
    QCOMPARE(box.BackColor(), ColoreBloccato());
    QVERIFY(!box.Enabled());
}

void TestControls::valutaComeWidget_data()
{
    // Lower case through a QWidget*, upper case through a ValutaBox*: d disables, a enables,
    // f sets a font.
    QTest::addColumn<QString>("passi");
    QTest::addColumn<bool>("abilitata");
    QTest::addColumn<bool>("carattereNuovo");
    QTest::newRow("disabilitata") << "d" << false << false;
    QTest::newRow("riabilitata") << "Da" << true << false;
    QTest::newRow("riabilitata dal box") << "dA" << true << false;
    QTest::newRow("carattere") << "f" << true << true;
    QTest::newRow("carattere da disabilitata") << "Df" << false << true;
}

// QWidget's setEnabled and setFont are not virtual, so a call through a QWidget* runs Qt's own
// version. The box has to end in the same state as when it is called by its own type; a second box
// that takes the same steps directly shows what that state is.
void TestControls::valutaComeWidget()
{
    QFETCH(QString, passi);
    QFETCH(bool, abilitata);
    QFETCH(bool, carattereNuovo);
    MessaggiFinti messaggi;
    QWidget finestra;
    const QFont nuovo = CarattereSchermo(QStringLiteral("Times New Roman"), 12, true);
    // The same steps all through ValutaBox*: what the box must look like whichever way it is
    // reached.
    ValutaBox box(messaggi, &finestra);
    ValutaBox riferimento(messaggi, &finestra);
    for (ValutaBox *b : {&box, &riferimento}) {
        b->leggiProprieta(ValutaBox::proprietaImporto());
        // A colour of its own, so that a step that reset the colours would show.
        b->setBackColor(QColor(1, 2, 3));
    }
    for (QChar passo : passi) {
        QWidget *generico = &box;
        switch (passo.unicode()) {
        case u'd': generico->setEnabled(false); break;
        case u'a': generico->setEnabled(true); break;
        case u'f': generico->setFont(nuovo); break;
        case u'D': box.setEnabled(false); break;
        case u'A': box.setEnabled(true); break;
        case u'F': box.setFont(nuovo); break;
        }
        // Whatever the letter's case, the reference box takes the step through ValutaBox.
        switch (passo.toLower().unicode()) {
        case u'd': riferimento.setEnabled(false); break;
        case u'a': riferimento.setEnabled(true); break;
        case u'f': riferimento.setFont(nuovo); break;
        }
    }

    QCOMPARE(box.txtValuta()->isEnabled(), abilitata);
    QCOMPARE(box.Enabled(), abilitata);
    // 12 points and bold are those of the new font; 9 is the size the amount properties give.
    QCOMPARE(box.txtValuta()->font().pointSizeF(), carattereNuovo ? 12.0 : 9.0);
    QCOMPARE(box.txtValuta()->font().bold(), carattereNuovo);
    QCOMPARE(box.Font(), riferimento.Font());
    // The inner box draws with the colours of its enabled or disabled state.
    const QPalette colori = box.txtValuta()->palette();
    const QPalette coloriAttesi = riferimento.txtValuta()->palette();
    // A palette holds separate colours for enabled and disabled widgets, and just the group in use
    // is drawn; comparing the other would test colours nobody sees.
    const QPalette::ColorGroup gruppo = abilitata ? QPalette::Active : QPalette::Disabled;
    for (QPalette::ColorRole ruolo : {QPalette::Base, QPalette::Text})
        QCOMPARE(colori.color(gruppo, ruolo), coloriAttesi.color(gruppo, ruolo));
    QCOMPARE(box.BackColor(), QColor(1, 2, 3));
    ProprietaSalvate salvate, attese;
    box.scriviProprieta(salvate);
    riferimento.scriviProprieta(attese);
    // The way the box was reached must not show in what is saved either, for instance as a font or
    // an Enabled value missing from one of the two.
    QCOMPARE(salvate.valori(), attese.valori());
}

void TestControls::campoDecimaleReale()
{
    MessaggiFinti messaggi;
    QLineEdit campo;
    campo.setMaxLength(6);
    ApplicaFiltroDecimale(&campo, messaggi);
    // "123,00" already fills the 6 characters, so the 4 is refused with the first beep.
    digita(&campo, QStringLiteral("1234"));
    QCOMPARE(Notazione(statoDi(&campo)), QStringLiteral("123|,00"));
    QCOMPARE(messaggi.beep_, 1);
    // The comma moves behind the one already there, and each 9 is written over the zeros:
    // "123,90", then "123,99".
    digita(&campo, QStringLiteral(",99"));
    QCOMPARE(Notazione(statoDi(&campo)), QStringLiteral("123,99|"));
    digita(&campo, QStringLiteral("9"));
    QCOMPARE(Notazione(statoDi(&campo)), QStringLiteral("124,00|")); // rounded, never cut to 6
    campo.setCursorPosition(0);
    digita(&campo, QStringLiteral("a-")); // a letter, and a minus in a full field
    QCOMPARE(campo.text(), QStringLiteral("124,00"));
    QCOMPARE(messaggi.beep_, 3);
    // Backspace behind the 4 leaves "12,00", 5 characters, so that the minus refused above now
    // fits.
    campo.setCursorPosition(3);
    digita(&campo, QStringLiteral("B"));
    campo.setCursorPosition(0);
    digita(&campo, QStringLiteral("-"));
    QCOMPARE(campo.text(), QStringLiteral("-12,00"));
    // Undo must not bring back an earlier text behind the filter's back.
    QTest::keyClick(&campo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(campo.text(), QStringLiteral("-12,00"));

    // On entry the field takes the focus colour and its whole text is selected, the minus
    // included.
    EvidenziaCampoDecimale(&campo);
    QCOMPARE(Sfondo(&campo), ColoreFuoco());
    QCOMPARE(campo.selectedText(), QStringLiteral("-12,00"));
}

// A percentage is valid strictly between -100 and 100: 99,99 passes, while 100 and -100 are both
// refused. An empty field counts as zero.
void TestControls::controllaPercentuale_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<bool>("valida");
    QTest::newRow("vuoto") << ""
                           << "0,00" << true;
    QTest::newRow("99,99") << "99,99"
                           << "99,99" << true;
    QTest::newRow("100") << "100,00"
                         << "100,00" << false;
    QTest::newRow("-100") << "-100,00"
                          << "-100,00" << false;
    QTest::newRow("-5") << "-5,00"
                        << "-5,00" << true;
    // Points in the integer part are ignored wherever they stand: "1.2,5" is read as 12,5 and
    // written back as "12,50".
    QTest::newRow("raggruppato") << "1.2,5"
                                 << "12,50" << true;
    // A number too large for an amount is refused like any other value out of range, with the same
    // message, and it still gets its decimals.
    QTest::newRow("enorme") << "99999999999999999999"
                            << "99999999999999999999,00" << false;
}

void TestControls::controllaPercentuale()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QFETCH(bool, valida);
    MessaggiFinti messaggi;
    QLineEdit campo;
    campo.setText(testo);
    QCOMPARE(ControllaPercentuale(&campo, messaggi), valida);
    QCOMPARE(campo.text(), atteso);
    // The normal colour comes back for refused values too; these are reported by the message and
    // the beep.
    QCOMPARE(Sfondo(&campo), ColoreNormale());
    QCOMPARE(messaggi.mostrati.size(), valida ? 0 : 1);
    if (!valida) {
        QCOMPARE(messaggi.mostrati[0].testo, QStringLiteral("VALORE ERRATO!"));
        QCOMPARE(messaggi.mostrati[0].titolo, QStringLiteral("Attenzione"));
        QCOMPARE(messaggi.beep_, 1);
    }
}

void TestControls::normalizzaData_data()
{
    const QString anno = QString::number(QDate::currentDate().year());
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<bool>("valida");
    QTest::newRow("vuota") << "__/__/____"
                           << "__/__/____" << true;
    // Just the year can be left out: the current one is filled in. Without the month, as in the
    // last row, the date is refused.
    QTest::newRow("senza anno") << "05/03/____"
                                << "05/03/" + anno << true;
    QTest::newRow("completa") << "29/02/2004"
                              << "29/02/2004" << true;
    // Two digits followed by blanks are a year of this century: "05__" becomes 2005.
    QTest::newRow("anno a due cifre") << "05/03/05__"
                                      << "05/03/2005" << true;
    // A refused date stays in the field as typed, so the user can correct it.
    QTest::newRow("giorno 32") << "32/01/2005"
                               << "32/01/2005" << false;
    QTest::newRow("senza mese") << "05/__/____"
                                << "05/__/____" << false;
}

void TestControls::normalizzaData()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QFETCH(bool, valida);
    MessaggiFinti messaggi;
    CampoData campo;
    // A new field already holds the empty mask, which is also the text that counts as "no date"
    // and is valid.
    QCOMPARE(campo.testoMaschera(), DataVuota);
    campo.impostaTestoMaschera(testo);
    QCOMPARE(campo.testoMaschera(), testo);
    QCOMPARE(NormalizzaData(&campo, messaggi), valida);
    QCOMPARE(campo.testoMaschera(), atteso);
    QCOMPARE(messaggi.beep_, valida ? 0 : 1);
}

void TestControls::campiTesto()
{
    QVERIFY(!ContieneNonCifre(QStringLiteral("012")));
    // An empty text has no character that is not a digit, so the answer is no.
    QVERIFY(!ContieneNonCifre(QString()));
    QVERIFY(ContieneNonCifre(QStringLiteral("01A")));
    QVERIFY(ContieneNonCifre(QStringLiteral("1 2")));

    MessaggiFinti messaggi;
    // The keys are variables because the filter changes them in place: a digit and Backspace stay,
    // anything else becomes 0 with a beep.
    int cifra = '7', backspace = 8, lettera = 'x';
    FiltraCifre(cifra, messaggi);
    FiltraCifre(backspace, messaggi);
    FiltraCifre(lettera, messaggi);
    QCOMPARE(QList<int>({cifra, backspace, lettera}), QList<int>({'7', 8, 0}));
    QCOMPARE(messaggi.beep_, 1);

    QLineEdit campo;
    campo.setText(QStringLiteral("  abc "));
    // The blanks at both ends stay out of the selection.
    EvidenziaESelezionaCampo(&campo);
    QCOMPARE(campo.selectedText(), QStringLiteral("abc"));
    QCOMPARE(Sfondo(&campo), ColoreFuoco());
    campo.setText(QString());
    EvidenziaESelezionaCampo(&campo);
    QVERIFY(!campo.hasSelectedText());
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral(" Vendita "));
    NormalizzaCampo(&combo);
    QCOMPARE(combo.currentText(), QStringLiteral("Vendita"));
}

void TestControls::bloccaSblocca()
{
    MessaggiFinti messaggi;
    QWidget finestra;
    // Gives a field its parent, which owns it from then on, and its name, which is how locking is
    // told which fields to leave alone. Passing the frame as parent makes a nested field, which
    // must be found as well. The type is kept, so the caller has no need to cast.
    auto crea = [&](auto *w, const char *nome, QWidget *dove = nullptr) {
        w->setParent(dove ? dove : &finestra);
        w->setObjectName(QString::fromLatin1(nome));
        return w;
    };
    auto *codice = crea(new QLineEdit, "txtCodiceIva");
    auto *descrizione = crea(new QLineEdit, "txtDescrizioneIva");
    auto *cornice = crea(new QFrame, "fraDati");
    auto *aliquota = crea(new QLineEdit, "txtAliquota", cornice);
    auto *data = crea(new CampoData, "txtData", cornice);
    auto *nota = crea(new QLineEdit, "txtNota", cornice);
    auto *scelta = crea(new QCheckBox, "chkEsente");
    auto *combo = crea(new QComboBox, "cmbTipo");
    auto *salva = crea(new QPushButton, "cmdSalva");
    auto *precedente = crea(new QPushButton, "cmdPre");
    auto *etichetta = crea(new QLabel, "lblAliquota");
    auto *importo = crea(new ValutaBox(messaggi), "txtImporto");
    // Disabled before PreparaMaschera, which notes the state of the fields at load: unlocking has
    // to give these two back disabled.
    DisabilitaCampo(nota);
    salva->setEnabled(false);

    PreparaMaschera(&finestra);
    QCOMPARE(aliquota->height(), 21);
    // Whatever happens in between, unlocking gives back the state at load.
    salva->setEnabled(true);
    AbilitaCampo(nota);
    DisabilitaCampo(aliquota);

    // The two names are the fields that stay usable while the rest is locked. The button cmdPre
    // stays enabled too, unlike cmdSalva.
    BloccaMaschera(QStringLiteral("txtCodiceIva"), QStringLiteral("txtDescrizioneIva"), &finestra);
    QCOMPARE(ModoFinestra(&finestra), QString());
    QVERIFY(codice->isEnabled() && descrizione->isEnabled() && precedente->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{aliquota, data, nota, scelta, combo, salva, etichetta})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QCOMPARE(Sfondo(data), ColoreBloccato());
    QVERIFY(importo->Enabled()); // the amount control is not one of the locked kinds

    SbloccaMaschera(QStringLiteral("txtCodiceIva"), QStringLiteral("txtDescrizioneIva"), &finestra);
    QCOMPARE(ModoFinestra(&finestra), QStringLiteral("DATI"));
    // The rate was disabled after loading and comes back enabled; the note and the save button
    // went the other way and come back disabled below. What counts is the state noted at load, not
    // the one just before locking.
    for (QWidget *w : std::initializer_list<QWidget *>{aliquota, data, scelta, combo, etichetta})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(!nota->isEnabled());
    QVERIFY(!salva->isEnabled());
    QCOMPARE(Sfondo(aliquota), ColoreNormale());
    QCOMPARE(Sfondo(combo), ColoreNormale());
    QCOMPARE(Sfondo(nota), ColoreBloccato());
    QVERIFY(!importo->txtValuta()->property("Tag").isValid()); // parts of a control are not controls
}

// The result says whether the caller may go on. "No" gives up the changes and goes on without
// saving; "yes" with required fields missing saves nothing and keeps the user in the window.
void TestControls::confermaModifiche_data()
{
    QTest::addColumn<bool>("modificato");
    QTest::addColumn<int>("risposta"); // Messaggi::Risposta
    QTest::addColumn<bool>("verifica");
    QTest::addColumn<bool>("atteso");
    QTest::addColumn<int>("salvataggi");
    QTest::newRow("non modificato") << false << int(Messaggi::Risposta::Si) << true << true << 0;
    QTest::newRow("no") << true << int(Messaggi::Risposta::No) << true << true << 0;
    QTest::newRow("si, campi mancanti") << true << int(Messaggi::Risposta::Si) << false << false << 0;
    QTest::newRow("si") << true << int(Messaggi::Risposta::Si) << true << true << 1;
}

void TestControls::confermaModifiche()
{
    QFETCH(bool, modificato);
    QFETCH(int, risposta);
    QFETCH(bool, verifica);
    QFETCH(bool, atteso);
    QFETCH(int, salvataggi);
    MessaggiFinti messaggi;
    // The answer is prepared in advance. In the row without changes it stays unused, since no
    // question may be asked there.
    messaggi.risposte = {Messaggi::Risposta(risposta)};
    FinestraProva finestra;
    finestra.verifica = verifica;
    QCOMPARE(ConfermaModifiche(modificato, finestra, messaggi), atteso);
    QCOMPARE(finestra.salvataggi, salvataggi);
    QCOMPARE(messaggi.mostrati.size(), modificato ? 1 : 0);
    if (modificato) {
        QCOMPARE(messaggi.mostrati[0].testo, QStringLiteral("Vuoi mantenere le modifiche?"));
        QCOMPARE(messaggi.mostrati[0].titolo, QStringLiteral("DATI MODIFICATI!"));
        QCOMPARE(messaggi.mostrati[0].icona, Messaggi::Icona::Domanda);
        QCOMPARE(messaggi.mostrati[0].pulsanti, Messaggi::Pulsanti::SiNo);
        QCOMPARE(messaggi.beep_, 1);
    }
}

void TestControls::modoSfondo()
{
    // Painting on an image needs no window. The image is declared first because it has to outlive
    // the painter working on it.
    QImage immagine(10, 10, QImage::Format_RGB32);
    QPainter pittore(&immagine);
    ImpostaModoSfondo(pittore, false);
    QCOMPARE(pittore.backgroundMode(), Qt::OpaqueMode);
    ImpostaModoSfondo(pittore, true);
    QCOMPARE(pittore.backgroundMode(), Qt::TransparentMode);
}

void TestControls::centraDopoMostrata_data()
{
    QTest::addColumn<bool>("mostrataDiNuovo");
    QTest::newRow("prima volta") << false;
    QTest::newRow("di nuovo, sulla finestra spostata") << true;
}

// Each time the program shows it, the window is centred over its main window on its final size.
void TestControls::centraDopoMostrata()
{
    QFETCH(bool, mostrataDiNuovo);
    QWidget principale;
    principale.setGeometry(200, 150, 300, 200);
    principale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principale));
    DialogoCrescente dialogo(&principale);
    dialogo.resize(100, 100);
    // Called once, before the first show: the second row checks that it also holds for later ones.
    CentraDopoMostrata(&dialogo);
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    if (mostrataDiNuovo) {
        dialogo.hide();
        // Waits until the window has really gone; otherwise the wait after the next show could end
        // at once on the old exposure.
        QTRY_VERIFY(!dialogo.windowHandle()->isExposed());
        // Moved while the dialog is hidden: one that simply reappeared in its old place would be
        // 50 pixels off both ways.
        principale.move(250, 200);
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    }
    // Measured on the frames, title bars included. One pixel of difference is allowed because the
    // centre of an even size falls between two pixels.
    const QPoint scarto = dialogo.frameGeometry().center() - principale.frameGeometry().center();
    QVERIFY2(qAbs(scarto.x()) <= 1 && qAbs(scarto.y()) <= 1,
             qPrintable(QString("%1,%2").arg(scarto.x()).arg(scarto.y())));
}

void TestControls::delegatoTestoComeLoStile_data()
{
    QTest::addColumn<QString>("carattere");
    QTest::addColumn<int>("punti");
    QTest::addColumn<bool>("attiva");
    QTest::addColumn<bool>("abilitata");
    QTest::newRow("griglia del mese") << "Courier New" << 9 << true << true;
    // Qt keeps separate colours for active, inactive and disabled windows, and selected rows show
    // them, so these states are drawn apart.
    QTest::newRow("finestra non attiva") << "Courier New" << 9 << false << true;
    QTest::newRow("disabilitata") << "Courier New" << 9 << true << false;
    QTest::newRow("carattere proporzionale") << "Sans Serif" << 11 << true << true;
}

// Every kind of cell the month grid shows, drawn by the fast delegate and by the style's own
// item drawing, must come out as the same pixels: the fast path may never move a glyph.
void TestControls::delegatoTestoComeLoStile()
{
    QFETCH(QString, carattere);
    QFETCH(int, punti);
    QFETCH(bool, attiva);
    QFETCH(bool, abilitata);

    // Texts on which a shorter way of drawing could differ from the style: accented letters, an
    // empty cell, a text wider than its column, a line separator inside the text, blanks at the
    // end.
    const QStringList testi = {
        QStringLiteral("15/12/2026"),
        QStringLiteral("Incasso giornaliero è più caro dell'àncora"),
        QStringLiteral("1.234.567,89"),
        QString(),
        QStringLiteral("-0,01"),
        QStringLiteral("Una descrizione molto più lunga della colonna che la deve mostrare tutta"),
        QStringLiteral("due\x2028righe"),
        QStringLiteral("€ 12,50  ")};
    const Qt::Alignment allineamenti[] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight};
    // Eight texts twice make 16 rows. The first round has some of its rows selected, the second
    // shows the same texts unselected.
    QStandardItemModel modello(int(testi.size()) * 2, 3);
    for (int riga = 0; riga < modello.rowCount(); ++riga)
        for (int colonna = 0; colonna < 3; ++colonna) {
            // The text depends on the row and the alignment on the column, so each text is drawn
            // centred, left and right.
            QStandardItem *cella = new QStandardItem(testi[riga % testi.size()]);
            cella->setTextAlignment(allineamenti[colonna] | Qt::AlignVCenter);
            cella->setEditable(false);
            modello.setItem(riga, colonna, cella);
        }

    // Builds a new view on each call with the same font, sizes and state, so that the delegate is
    // the one difference between the two images. Without a delegate the view keeps its default
    // one, which draws through the style.
    auto disegna = [&](QAbstractItemDelegate *delegato) {
        QTableView vista;
        vista.setFont(QFont(carattere, punti));
        vista.setWordWrap(false);
        vista.setTextElideMode(Qt::ElideNone);
        vista.setSelectionBehavior(QAbstractItemView::SelectRows);
        vista.verticalHeader()->setDefaultSectionSize(vista.fontMetrics().height() + 4);
        vista.setModel(&modello);
        if (delegato)
            vista.setItemDelegate(delegato);
        vista.setColumnWidth(0, 97);
        vista.setColumnWidth(1, 180);
        vista.setColumnWidth(2, 101);
        vista.resize(460, 420);
        vista.setEnabled(abilitata);
        vista.show();
        if (attiva)
            vista.activateWindow();
        // A failed wait gives a null image, which the caller checks: QVERIFY returns without a
        // value and cannot be used in a function that returns one.
        if (!(attiva ? QTest::qWaitForWindowActive(&vista) : QTest::qWaitForWindowExposed(&vista)))
            return QImage();
        // Rows selected, and the current cell with its focus frame among them.
        vista.selectionModel()->select(QItemSelection(modello.index(2, 0), modello.index(4, 2)),
                                       QItemSelectionModel::Select);
        // NoUpdate moves the current cell without touching the rows just selected.
        vista.selectionModel()->setCurrentIndex(modello.index(3, 1), QItemSelectionModel::NoUpdate);
        return vista.viewport()->grab().toImage();
    };
    const QImage stile = disegna(nullptr);
    // The view does not take ownership of a delegate, so this one lives outside the function and
    // outlasts the view that uses it.
    DelegatoTesto delegato;
    const QImage veloce = disegna(&delegato);
    // Two null images would have equal sizes and no pixels to compare, and the test would pass
    // without having drawn anything.
    QVERIFY(!stile.isNull() && !veloce.isNull());
    QCOMPARE(veloce.size(), stile.size());
    // Compared pixel by pixel so that a failure names the first place where the two drawings part.
    for (int y = 0; y < stile.height(); ++y)
        for (int x = 0; x < stile.width(); ++x)
            if (veloce.pixel(x, y) != stile.pixel(x, y))
                QFAIL(qPrintable(QString("pixel %1,%2 differs").arg(x).arg(y)));
}

// Creates the QApplication that widgets need, where the guiless variant would not do.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
