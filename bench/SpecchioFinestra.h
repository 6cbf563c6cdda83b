#pragma once

#include <QDir>
#include <QJsonObject>

class QMainWindow;
class QWidget;

// The floor under the program's start, with everything the user sees: a window of plain Qt
// controls with the same kinds, places, fonts, captions and pictures as a real window, and no
// data or logic behind them. A real window is described once, into JSON and the pictures of
// its buttons (written into `icone`); the mirror is built from that description.
QJsonObject DescriviFinestra(const QMainWindow &finestra, const QDir &icone);
void CostruisciSpecchio(QMainWindow &specchio, const QJsonObject &descrizione, const QDir &icone);
