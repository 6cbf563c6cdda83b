#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

// Tells a field being entered or left from its window losing and getting back the focus.
// A message box, the lookup or another program takes the focus from the window; when the
// window gets it back, the control that held it is not entered again, while a field the
// program sent the focus to meanwhile (after a failed check, say) is entered as if the user
// had moved there.
class PassaggiFuoco : public QObject {
    Q_OBJECT

public:
    enum class Passaggio { Nessuno, Entrata, Uscita };

    // What a focus event of `campo` means for its window; any other event is `Nessuno`.
    static Passaggio di(QWidget *campo, const QEvent *evento);

private:
    explicit PassaggiFuoco(QWidget *finestra);
    Passaggio valuta(QWidget *campo, const QEvent *evento);

    QWidget *m_finestra;
    // The window's control that holds the focus as the user sees it, kept while the window
    // itself has lost the focus.
    QPointer<QWidget> m_fuoco;
};
