#pragma once

#include <functional>

class QWidget;

// Runs `azione` once `dipinto` has been painted for the first time, after that paint has reached
// the screen: work the first sight of a window does not need waits for it. Nothing runs if the
// widget goes away first.
void DopoPrimaPittura(QWidget *dipinto, std::function<void()> azione);
