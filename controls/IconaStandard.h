#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

// One of the style's standard pictures for a button of `widget`. On a screen of ordinary
// density it is the style's single small picture: the full icon decodes every size the style
// has, the largest ones included, and the main window's ten buttons would spend more on that
// than on reading the month. A denser screen gets the full icon, sharp at any size.
QIcon IconaStandard(const QWidget &widget, QStyle::StandardPixmap picture);
