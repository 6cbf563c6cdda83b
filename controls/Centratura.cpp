#include "Centratura.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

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
