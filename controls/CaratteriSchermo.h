#pragma once

#include <QFont>
#include <QString>

// Once at start: each font the program names that the machine lacks is drawn with its stand-in
// (core/Caratteri.h).
void SostituisciCaratteriMancanti();

// A font the program names, in points, with the style hint of its shape, so that a machine
// without the font or its stand-in still draws fixed-width columns with a fixed-width font.
QFont CarattereSchermo(const QString &nome, qreal punti, bool grassetto = false);
