/*
 * Leaves the picture to the widget's own style, a pixel ratio above 1.0 deciding between full icon
 * and single pixmap.
 */
#include "IconaStandard.h"

#include <QWidget>

QIcon IconaStandard(const QWidget &widget, QStyle::StandardPixmap picture)
{
    QStyle *stile = widget.style();
    if (widget.devicePixelRatioF() > 1.0)
        return stile->standardIcon(picture, nullptr, &widget);
    return QIcon(stile->standardPixmap(picture, nullptr, &widget));
}
