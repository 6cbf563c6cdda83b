/*
 * Paints, trims, checks and locks the fields of a data window. Colours go through ImpostaSfondo
 * and Sfondo, which choose the palette role or the BackColor property by the control's class.
 * PreparaMaschera stores the controls' own enabled state in their `Tag` property and must run
 * before the first BloccaMaschera; SbloccaMaschera restores from it, while the window's own `Tag`
 * holds the mode that ModoFinestra reads. The decimal functions copy a box into a StatoCampo, let
 * the core rules work on it and write it back.
 */
#include "FormattazioneCampi.h"

#include "CampoData.h"
#include "TastiQt.h"
#include "core/Formato.h"
#include "core/Numeri.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// On a control it holds a bool, the enabled state to restore; on the window it holds the mode as
// text.
const char *const tag = "Tag";
// At 15 twips to the pixel, 315 / 15 = 21.
constexpr int altezzaCampo = 21; // 315 twips

// Gives null for a combo box that is not editable and for any other kind of control, so callers
// test the result before touching the text.
QLineEdit *lineaDi(QWidget *campo)
{
    if (auto *linea = qobject_cast<QLineEdit *>(campo))
        return linea;
    if (auto *combo = qobject_cast<QComboBox *>(campo))
        return combo->lineEdit();
    return nullptr;
}

// Push and tool buttons are QAbstractButtons too, so they must be tested first; check boxes and
// radio buttons then fall to Window with the labels.
QPalette::ColorRole ruoloSfondo(const QWidget *controllo)
{
    if (qobject_cast<const QPushButton *>(controllo) || qobject_cast<const QToolButton *>(controllo))
        return QPalette::Button;
    if (qobject_cast<const QAbstractButton *>(controllo) || qobject_cast<const QLabel *>(controllo))
        return QPalette::Window;
    return QPalette::Base;
}

// A control of our own that shows its background through a "BackColor" property (the amount
// control, whose inner box is its own part).
bool conSfondoProprio(const QWidget *w)
{
    // indexOfProperty finds only properties declared in the class; one added at run time with
    // setProperty does not count.
    return w->metaObject()->indexOfProperty("BackColor") >= 0;
}

// Controls that hold no controls of the window inside them: their children are their own parts.
bool foglia(const QWidget *w)
{
    // Without this stop the inner box of an editable combo box would be collected too, then locked
    // and coloured apart from its owner.
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTabBar *>(w) || conSfondoProprio(w);
}

void raccogli(QWidget *contenitore, QList<QWidget *> &controlli)
{
    for (QObject *figlio : contenitore->children()) {
        auto *w = qobject_cast<QWidget *>(figlio);
        // Layouts and actions are children but not widgets; a dialog whose parent is this window
        // is a window of its own and is left alone.
        if (!w || w->isWindow())
            continue;
        // Qt's own parts of a container (a scroll area's viewport) are not controls.
        if (!w->objectName().startsWith(QStringLiteral("qt_")))
            controlli.append(w);
        // A `qt_` part is kept off the list but still entered: the controls in a scroll area sit
        // under its viewport.
        if (!foglia(w))
            raccogli(w, controlli);
    }
}

QList<QWidget *> controlliDi(QWidget *finestra)
{
    QList<QWidget *> controlli;
    raccogli(finestra, controlli);
    return controlli;
}

// List boxes, text boxes, masked boxes and combo boxes: they show a background of their own.
bool campoConSfondo(const QWidget *w)
{
    // Tables and trees are not QListViews, so locking and unlocking pass them by.
    return qobject_cast<const QListView *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QComboBox *>(w);
}

bool pulsanteOScelta(const QWidget *w)
{
    return qobject_cast<const QPushButton *>(w) || qobject_cast<const QCheckBox *>(w) ||
           qobject_cast<const QRadioButton *>(w);
}

// Labels and picture buttons: only their enabled state changes.
bool etichettaOPulsanteGrafico(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QToolButton *>(w);
}

bool escluso(const QWidget *w, const QString &chiave1, const QString &chiave2)
{
    const QString nome = w->objectName();
    return nome == chiave1 || nome == chiave2;
}

class CampoDecimale : public GestoreCampo {
public:
    using GestoreCampo::GestoreCampo;

protected:
    void tastoGiu(int &codice, int) override { TastoCancDecimale(campo(), codice, messaggi()); }
    void carattere(int &c) override { FiltraDecimale(campo(), c, messaggi()); }
    bool incolla(StatoCampo &stato, const QString &testo) override
    {
        return IncollaDecimale(stato, testo, ProfiloDecimale::modulo());
    }
    void cancellaSelezione() override
    {
        // Removing the selection follows the same rules as the Canc key; the code sits in a
        // variable because TastoCancDecimale takes it by reference.
        int canc = Tasto::Canc;
        TastoCancDecimale(campo(), canc, messaggi());
    }
};

} // namespace

QColor ColoreFuoco()
{
    return QColor(255, 255, 0);
}

QColor ColoreNormale()
{
    return QColor(255, 255, 255);
}

QColor ColoreBloccato()
{
    return QApplication::palette().color(QPalette::Button);
}

void ImpostaSfondo(QWidget *controllo, const QColor &colore)
{
    // The amount control shows the background of its inner box.
    if (conSfondoProprio(controllo)) {
        controllo->setProperty("BackColor", colore);
        return;
    }
    QPalette p = controllo->palette();
    // With no colour group given, setColor sets active, inactive and disabled alike, so the colour
    // shows on a disabled control too.
    p.setColor(ruoloSfondo(controllo), colore);
    controllo->setPalette(p);
}

QColor Sfondo(const QWidget *controllo)
{
    if (conSfondoProprio(controllo))
        return controllo->property("BackColor").value<QColor>();
    return controllo->palette().color(ruoloSfondo(controllo));
}

void AbilitaCampo(QWidget *controllo)
{
    controllo->setEnabled(true);
    ImpostaSfondo(controllo, ColoreNormale());
}

void DisabilitaCampo(QWidget *controllo)
{
    controllo->setEnabled(false);
    ImpostaSfondo(controllo, ColoreBloccato());
}

namespace {

// Rewriting an unchanged text would lose the selection and the caret.
void TogliSpazi(QLineEdit *linea)
{
    const QString testo = linea->text().trimmed();
    if (testo != linea->text())
        linea->setText(testo);
}

} // namespace

void EvidenziaCampo(QWidget *campo)
{
    ImpostaSfondo(campo, ColoreFuoco());
    if (QLineEdit *linea = lineaDi(campo))
        TogliSpazi(linea);
}

void EvidenziaESelezionaCampo(QWidget *campo)
{
    // The trim comes first: its setText would drop a selection made before it.
    EvidenziaCampo(campo);
    if (QLineEdit *linea = lineaDi(campo); linea && !linea->text().isEmpty())
        linea->setSelection(0, int(linea->text().size()));
}

void NormalizzaCampo(QWidget *campo)
{
    ImpostaSfondo(campo, ColoreNormale());
    if (QLineEdit *linea = lineaDi(campo))
        TogliSpazi(linea);
}

// Selects at once and again when the event loop next runs; with the box as the timer's context,
// the second call is dropped if the box is destroyed meanwhile.
void SelezionaDopoIlMessaggio(QLineEdit *campo)
{
    campo->selectAll();
    // A box left with Tab or the mouse drops its selection once its leave handling is over.
    QTimer::singleShot(0, campo, [campo] { campo->selectAll(); });
}

bool NormalizzaData(CampoData *campo, Messaggi &messaggi)
{
    const QString testo = campo->testoMaschera();
    if (testo == DataVuota)
        return true;
    const auto data = LeggiDataMaschera(testo, QDate::currentDate());
    if (!data) {
        // The text stays as typed, for the user to correct.
        campo->setFocus();
        messaggi.beep();
        return false;
    }
    campo->impostaTestoMaschera(FormattaData(*data));
    return true;
}

QString ModoFinestra(const QWidget *finestra)
{
    return finestra->property(tag).toString();
}

void PreparaMaschera(QWidget *finestra)
{
    for (QWidget *c : controlliDi(finestra)) {
        // WA_ForceDisabled tells whether the control itself was disabled; isEnabled would also be
        // false under a disabled parent. Run on a locked window, this would remember the locked
        // fields as disabled, and SbloccaMaschera would leave them so.
        c->setProperty(tag, !c->testAttribute(Qt::WA_ForceDisabled));
        if (auto *linea = qobject_cast<QLineEdit *>(c))
            linea->resize(linea->width(), altezzaCampo);
    }
}

void BloccaMaschera(const QString &campoChiave1, const QString &campoChiave2, QWidget *finestra)
{
    static const QStringList sempreLiberi = {QStringLiteral("lblCod"), QStringLiteral("lblDes"),
                                             QStringLiteral("cmdPre"), QStringLiteral("cmdSuc")};
    for (QWidget *c : controlliDi(finestra)) {
        if (escluso(c, campoChiave1, campoChiave2) || sempreLiberi.contains(c->objectName()))
            continue;
        if (campoConSfondo(c) || pulsanteOScelta(c)) {
            c->setEnabled(false);
            ImpostaSfondo(c, ColoreBloccato());
        } else if (etichettaOPulsanteGrafico(c)) {
            c->setEnabled(false);
        }
    }
    finestra->setProperty(tag, QString());
}

void SbloccaMaschera(const QString &campoChiave1, const QString &campoChiave2, QWidget *finestra)
{
    for (QWidget *c : controlliDi(finestra)) {
        // The names BloccaMaschera always leaves free are not spared here: they too go back to
        // their remembered state.
        if (escluso(c, campoChiave1, campoChiave2))
            continue;
        if (!campoConSfondo(c) && !pulsanteOScelta(c) && !etichettaOPulsanteGrafico(c))
            continue;
        // A control the window added after loading has no remembered state: it is left as it is.
        const QVariant stato = c->property(tag);
        if (!stato.isValid())
            continue;
        // A field disabled when PreparaMaschera ran stays disabled, in the locked colour.
        c->setEnabled(stato.toBool());
        if (campoConSfondo(c))
            ImpostaSfondo(c, stato.toBool() ? ColoreNormale() : ColoreBloccato());
    }
    finestra->setProperty(tag, QStringLiteral("DATI"));
}

void ImpostaModoSfondo(QPainter &superficie, bool trasparente)
{
    superficie.setBackgroundMode(trasparente ? Qt::TransparentMode : Qt::OpaqueMode);
}

void EvidenziaCampoDecimale(QLineEdit *campo)
{
    ImpostaSfondo(campo, ColoreFuoco());
    // Unlike EvidenziaESelezionaCampo, this does not trim the text; a box holding only blanks gets
    // no selection.
    if (!campo->text().trimmed().isEmpty())
        campo->setSelection(0, int(campo->text().size()));
}

void TastoCancDecimale(QLineEdit *campo, int &codiceTasto, Messaggi &messaggi, const ProfiloDecimale &profilo)
{
    StatoCampo stato = StatoDi(campo);
    if (TastoGiuDecimale(stato, codiceTasto, profilo))
        messaggi.beep();
    ApplicaStato(campo, stato);
}

void FiltraDecimale(QLineEdit *campo, int &carattere, Messaggi &messaggi, const ProfiloDecimale &profilo)
{
    StatoCampo stato = StatoDi(campo);
    // This is the core overload, chosen by its StatoCampo argument, not a call to itself. True
    // means beep; the state is written back either way.
    if (FiltraDecimale(stato, carattere, profilo))
        messaggi.beep();
    ApplicaStato(campo, stato);
}

bool ControllaPercentuale(QLineEdit *campo, Messaggi &messaggi)
{
    ImpostaSfondo(campo, ColoreNormale());
    QString testo = RiformattaTesto(campo->text(), u"#0.00");
    if (testo.trimmed().isEmpty())
        testo = QStringLiteral("0,00");
    // Writing only a changed text keeps the caret in place. The check below reads the reformatted
    // text, the one the box now shows.
    if (campo->text() != testo)
        campo->setText(testo);
    bool valida = false;
    try {
        const Importo valore = ValoreImporto(testo);
        // Both ends are excluded: 99,99 passes, 100,00 and -100,00 do not.
        valida = valore > Importo::daUnita(-100) && valore < Importo::daUnita(100);
    } catch (const ErroreImporto &) {
        valida = false; // beyond the currency range is certainly not a percentage
    }
    if (valida)
        return true;
    messaggi.avvisa(QStringLiteral("VALORE ERRATO!"), QStringLiteral("Attenzione"), Messaggi::Icona::Esclamazione,
                    Messaggi::Pulsanti::Ok);
    campo->setFocus();
    return false;
}

void ApplicaFiltroDecimale(QLineEdit *campo, Messaggi &messaggi)
{
    // Each call makes another filter, so calling this twice would put two on the same box.
    new CampoDecimale(campo, messaggi);
}
