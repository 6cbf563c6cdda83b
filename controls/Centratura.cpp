#include "Centratura.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Centres the window when it is first on the screen after being shown, and once more if the
// window manager's frame shows up only after that: centred before, it was placed for a window
// without one.
class CentraturaDopoMostrata : public QObject {
public:
    explicit CentraturaDopoMostrata(QWidget *finestra) : QObject(finestra), m_finestra(finestra)
    {
        finestra->installEventFilter(this);
    }

    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        QWindow *schermata = m_finestra->windowHandle();
        if (oggetto == m_finestra) {
            // Shown by the program; a window given back by the user (from an icon) stays where it was.
            if (evento->type() == QEvent::Show && !evento->spontaneous() && schermata) {
                m_centrata = false;
                schermata->installEventFilter(this);
            }
        } else if (oggetto == schermata && schermata->isExposed()) {
            const bool incorniciata = m_finestra->frameGeometry() != m_finestra->geometry();
            if (incorniciata)
                schermata->removeEventFilter(this);
            if (incorniciata || !m_centrata)
                CentraFinestra(m_finestra);
            m_centrata = true;
        }
        return false;
    }

private:
    QWidget *m_finestra;
    bool m_centrata = false;
};

} // namespace

void CentraFinestra(QWidget *finestra)
{
    const QWidget *principale =
        finestra->parentWidget() ? finestra->parentWidget()->window() : QApplication::activeWindow();
    if (principale == finestra || (principale && !principale->isVisible()))
        principale = nullptr;
    const QScreen *schermo = principale ? principale->screen() : QGuiApplication::primaryScreen();
    if (!schermo)
        return;
    const QRect libero = schermo->availableGeometry();
    const QPoint centro = principale ? principale->frameGeometry().center() : libero.center();
    QRect posto(QPoint(), finestra->frameGeometry().size());
    posto.moveCenter(centro);
    // Whole on the screen, its title bar first when it is taller than the screen.
    posto.moveRight(qMin(posto.right(), libero.right()));
    posto.moveBottom(qMin(posto.bottom(), libero.bottom()));
    posto.moveLeft(qMax(posto.left(), libero.left()));
    posto.moveTop(qMax(posto.top(), libero.top()));
    finestra->move(posto.topLeft());
}

void CentraDopoMostrata(QWidget *finestra)
{
    new CentraturaDopoMostrata(finestra);
}
