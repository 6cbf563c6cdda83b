/*
 * Turns raw Qt focus events into entering and leaving a field. An event goes to di(), which finds
 * the tracker among the window's direct children or creates it, and valuta() weighs the focus
 * reason against m_fuoco, the control last recorded. The tracker also follows the application's
 * focus changes, so controls that do not call di() are recorded too.
 */
#include "PassaggiFuoco.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

PassaggiFuoco::PassaggiFuoco(QWidget *finestra) : QObject(finestra), m_finestra(finestra)
{
    // Every control of the window counts, buttons too: a field left for a button and sent the
    // focus back after a message is entered again.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ora) {
        if (ora && ora->window() == m_finestra)
            m_fuoco = ora;
    });
}

PassaggiFuoco::Passaggio PassaggiFuoco::di(QWidget *campo, const QEvent *evento)
{
    if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut)
        return Passaggio::Nessuno;
    QWidget *finestra = campo->window();
    auto *passaggi = finestra->findChild<PassaggiFuoco *>(QString(), Qt::FindDirectChildrenOnly);
    if (!passaggi)
        passaggi = new PassaggiFuoco(finestra);
    return passaggi->valuta(campo, evento);
}

PassaggiFuoco::Passaggio PassaggiFuoco::valuta(QWidget *campo, const QEvent *evento)
{
    const Qt::FocusReason motivo = static_cast<const QFocusEvent *>(evento)->reason();
    const bool dallaFinestra = motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
    if (evento->type() == QEvent::FocusOut) {
        // m_fuoco is left as it is here, since the FocusIn on coming back is recognised by it.
        if (dallaFinestra)
            return Passaggio::Nessuno;
        if (m_fuoco == campo)
            m_fuoco = nullptr;
        return Passaggio::Uscita;
    }
    if (dallaFinestra && m_fuoco == campo)
        return Passaggio::Nessuno;
    m_fuoco = campo;
    return Passaggio::Entrata;
}
