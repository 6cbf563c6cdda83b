/*
 * Takes over the editing of a QLineEdit so that typing, paste, cut and drops pass through filter
 * methods instead of the box's own editing. GestoreCampo watches the field's events; tasto() turns
 * a key press into a key code and a character, lets the handlers change or cancel them, and then
 * edits. An edit reads the field into a StatoCampo with StatoDi, changes that copy and writes it
 * back with ApplicaStato. The length limit and the incoming caret travel as dynamic properties of
 * the field, so the free functions need no GestoreCampo.
 */
#include "TastiQt.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace {

constexpr int senzaLimite = 32767; // a QLineEdit's own "no limit"
const char *const proprietaLunghezza = "lunghezzaMassima";
// The caret a text is being written with, for change handlers that run inside setText.
const char *const cursoreInArrivo = "cursoreInArrivo";

} // namespace

// Letters, digits and space keep Qt's value, which equals their character code; a comma is the key
// 188 here, not the character 44. The 0 for other keys cannot be confused with a cancelled key in
// tasto(), which consults the code only for Delete and the caret keys, all non-zero.
int CodiceTasto(const QKeyEvent *evento)
{
    const int k = evento->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Space)
        return k;
    // F1 gives 112 and F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    default: return 0;
    }
}

int StatoMaiuscole(Qt::KeyboardModifiers modificatori)
{
    // A sum of bits: Shift with Ctrl gives 1 + 2 = 3, all three keys give 7.
    return (modificatori & Qt::ShiftModifier ? 1 : 0) | (modificatori & Qt::ControlModifier ? 2 : 0) |
           (modificatori & Qt::AltModifier ? 4 : 0);
}

int CarattereTasto(const QKeyEvent *evento)
{
    const int k = evento->key();
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    // Qt gives Return, Escape and Tab a text as well, so they are refused by key before text() is
    // read; Delete is handled apart in tasto().
    switch (k) {
    case Qt::Key_Backspace: return ctrl ? 127 : 8;
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return -1;
    default: break;
    }
    const bool alt = evento->modifiers() & Qt::AltModifier;
    // Ctrl+A gives 1 and Ctrl+Z gives 26, while Ctrl with a digit gives -1. Ctrl and Alt together
    // go on to the text, as AltGr characters can arrive that way.
    if (ctrl && !alt)
        return k >= Qt::Key_A && k <= Qt::Key_Z ? k - Qt::Key_A + 1 : -1;
    // Alt with a key is a window's shortcut, not typing.
    if (alt && !ctrl)
        return -1;
    const QString testo = evento->text();
    return testo.isEmpty() ? -1 : testo[0].unicode();
}

int LunghezzaMassima(const QLineEdit *campo)
{
    // The saved limit comes first, because once ImpostaLunghezzaMassima has run the box itself
    // reports no limit. A result of 0 means no limit.
    const QVariant salvata = campo->property(proprietaLunghezza);
    if (salvata.isValid())
        return salvata.toInt();
    return campo->maxLength() >= senzaLimite ? 0 : campo->maxLength();
}

void ImpostaLunghezzaMassima(QLineEdit *campo, int lunghezza)
{
    campo->setProperty(proprietaLunghezza, lunghezza < 0 ? 0 : lunghezza);
    campo->setMaxLength(senzaLimite);
}

StatoCampo StatoDi(const QLineEdit *campo)
{
    StatoCampo s;
    s.testo = campo->text();
    // Inside a setText from ApplicaStato the box's caret is not yet the intended one, so the
    // announced position is used, clamped to the text.
    if (const QVariant arrivo = campo->property(cursoreInArrivo); arrivo.isValid()) {
        s.cursore = qBound(0, arrivo.toInt(), s.lunghezza());
    } else if (campo->hasSelectedText()) {
        // With "50" selected in "12,50" the caret is 3, the start of the selection, and the
        // selection is 2, whichever way it was dragged.
        s.cursore = campo->selectionStart();
        s.selezione = campo->selectionLength();
    } else {
        s.cursore = campo->cursorPosition();
    }
    s.lunghezzaMassima = LunghezzaMassima(campo);
    return s;
}

void ApplicaStato(QLineEdit *campo, const StatoCampo &stato)
{
    if (campo->text() != stato.testo) {
        campo->setProperty(cursoreInArrivo, stato.cursore);
        campo->setText(stato.testo);
        // An invalid QVariant removes the property, so later calls of StatoDi read the real caret
        // again.
        campo->setProperty(cursoreInArrivo, QVariant());
        // A change handler that re-rendered the text has placed the caret already.
        if (campo->text() != stato.testo)
            return;
    }
    if (stato.selezione > 0)
        campo->setSelection(stato.cursore, stato.selezione);
    else
        campo->setCursorPosition(stato.cursore);
}

GestoreCampo::GestoreCampo(QLineEdit *campo, Messaggi &messaggi) : QObject(campo), m_campo(campo), m_messaggi(messaggi)
{
    // A field with maxLength 10 gets 10 saved and its own limit lifted, so the box does not cut
    // what the filter writes; a limit already saved is kept.
    ImpostaLunghezzaMassima(campo, LunghezzaMassima(campo));
    // A drag out of the field would take the selected text away behind the filter's back, and an
    // input method would compose text the filter never sees.
    campo->setDragEnabled(false);
    campo->setAttribute(Qt::WA_InputMethodEnabled, false);
    campo->installEventFilter(this);
}

void GestoreCampo::tastoGiu(int &, int) {}

void GestoreCampo::cancellaAvanti()
{
    StatoCampo s = StatoDi(m_campo);
    CancellaAvanti(s);
    ApplicaStato(m_campo, s);
}

void GestoreCampo::inserisci(int carattere)
{
    StatoCampo s = StatoDi(m_campo);
    InserisciCarattere(s, carattere);
    ApplicaStato(m_campo, s);
}

void GestoreCampo::incollaTesto(const QString &testo)
{
    StatoCampo s = StatoDi(m_campo);
    // A refused paste drops the changed copy, so the field stays as it was.
    if (!incolla(s, testo)) {
        messaggi().beep();
        return;
    }
    ApplicaStato(m_campo, s);
}

bool GestoreCampo::tasto(QKeyEvent *evento)
{
    int codice = CodiceTasto(evento);
    const int maiuscole = StatoMaiuscole(evento->modifiers());
    const bool canc = evento->key() == Qt::Key_Delete;
    tastoGiu(codice, maiuscole);

    // The shortcuts are matched before CarattereTasto, which would turn Ctrl+V into the character
    // 22.
    if (evento->matches(QKeySequence::Paste)) {
        incollaTesto(QGuiApplication::clipboard()->text());
        return true;
    }
    if (evento->matches(QKeySequence::Cut)) {
        if (m_campo->hasSelectedText()) {
            QGuiApplication::clipboard()->setText(m_campo->selectedText());
            cancellaSelezione();
        }
        return true;
    }
    if (evento->matches(QKeySequence::Copy) || evento->matches(QKeySequence::SelectAll))
        return false;

    int c = CarattereTasto(evento);
    if (c >= 0) {
        carattere(c);
        // carattere() may replace c, or set it to 0 to refuse it; the key is consumed either way,
        // so the box does not type it itself.
        if (c != 0)
            inserisci(c);
        return true;
    }
    if (canc) {
        // The decimal key-down step has already done the Delete key and cancelled it.
        if (codice != 0)
            cancellaAvanti();
        return true;
    }
    switch (evento->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Moving the caret never changes the text; a handler may still cancel it.
        return codice == 0;
    case Qt::Key_Undo:
    case Qt::Key_Redo:
    case Qt::Key_Clear:
        // Undo would bring back texts the filter did not write.
        return true;
    default:
        // Return, Escape and function keys are the window's: the box does nothing with them.
        return false;
    }
}

void GestoreCampo::menu(const QPoint &dove)
{
    // Built here in place of the box's own menu, so that Paste goes through incollaTesto. A menu
    // closed without a choice returns null and matches none of the three.
    QMenu menu(m_campo);
    QAction *copia = menu.addAction(QStringLiteral("&Copia"));
    copia->setEnabled(m_campo->hasSelectedText());
    QAction *incolla = menu.addAction(QStringLiteral("&Incolla"));
    incolla->setEnabled(m_campo->isEnabled() && !m_campo->isReadOnly());
    menu.addSeparator();
    QAction *tutto = menu.addAction(QStringLiteral("Seleziona &tutto"));
    QAction *scelta = menu.exec(dove);
    if (scelta == copia)
        m_campo->copy();
    else if (scelta == incolla)
        incollaTesto(QGuiApplication::clipboard()->text());
    else if (scelta == tutto)
        m_campo->selectAll();
}

// True keeps the event from the QLineEdit, false lets the box handle it as usual.
bool GestoreCampo::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto != m_campo)
        return false;
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (m_campo->isReadOnly())
            return false;
        return tasto(static_cast<QKeyEvent *>(evento));
    case QEvent::InputMethod: {
        // Committed text goes through the filter one character at a time.
        const QString testo = static_cast<QInputMethodEvent *>(evento)->commitString();
        for (QChar ch : testo) {
            int c = ch.unicode();
            carattere(c);
            if (c != 0)
                inserisci(c);
        }
        return true;
    }
    case QEvent::ContextMenu: menu(static_cast<QContextMenuEvent *>(evento)->globalPos()); return true;
    case QEvent::MouseButtonRelease: {
        auto *m = static_cast<QMouseEvent *>(evento);
        if (m->button() == Qt::MiddleButton) {
            // The selection paste of X11 is a paste like any other.
            if (QGuiApplication::clipboard()->supportsSelection())
                incollaTesto(QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto *d = static_cast<QDropEvent *>(evento);
        if (d->mimeData()->hasText())
            incollaTesto(d->mimeData()->text());
        d->acceptProposedAction();
        return true;
    }
    case QEvent::FocusIn:
        fuocoEntrato();
        // Sent on by its own entering handling, the box must not start its caret.
        return !campo()->hasFocus();
    case QEvent::FocusOut: fuocoUscito(); return false;
    default: return false;
    }
}
