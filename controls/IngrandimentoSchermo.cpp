#include "IngrandimentoSchermo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cstdlib>

namespace {

int passoAttuale = IngrandimentoSchermo::Normale;

} // namespace

namespace IngrandimentoSchermo {

int attuale()
{
    return passoAttuale;
}

void imposta(int percento)
{
    const int passo = *std::min_element(Passi.begin(), Passi.end(), [percento](int a, int b) {
        return std::abs(a - percento) < std::abs(b - percento);
    });
    if (passo == passoAttuale)
        return;
    passoAttuale = passo;
    // Qt's own factor of each screen: fonts, geometry and pictures grow together, and every
    // window keeps its layout in its own pixels.
    for (QScreen *schermo : QGuiApplication::screens())
        QHighDpiScaling::setScreenFactor(schermo, passo / 100.0);
    for (QWidget *finestra : QApplication::topLevelWidgets()) {
        QWindow *nativa = finestra->windowHandle();
        if (!finestra->isVisible() || !nativa || !nativa->handle())
            continue;
        if (finestra->isMaximized() || finestra->isFullScreen()) {
            // The window manager keeps its size on the screen: its pixels are counted again in
            // the new factor, and it is laid out in them.
            QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
                nativa, nativa->handle()->geometry());
        } else {
            // Its own pixels kept, it grows on the screen once it is given its geometry again.
            const QRect posto = finestra->geometry();
            finestra->setGeometry(posto.adjusted(0, 0, 1, 0));
            finestra->setGeometry(posto);
        }
    }
}

void ingrandisci()
{
    const auto dopo = std::upper_bound(Passi.begin(), Passi.end(), passoAttuale);
    imposta(dopo == Passi.end() ? Passi.back() : *dopo);
}

void riduci()
{
    const auto prima = std::lower_bound(Passi.begin(), Passi.end(), passoAttuale);
    imposta(prima == Passi.begin() ? Passi.front() : *(prima - 1));
}

} // namespace IngrandimentoSchermo
