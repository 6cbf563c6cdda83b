#pragma once

#include <functional>

class QWidget;

// Runs `azione` once, after the first paint of `dipinto` (not during it), or after
// `ritardoMassimoMs` when that comes first: a window never exposed is never painted. Work the
// first sight of a window does not need waits for it. Nothing runs if the widget goes away first.
void DopoPrimaPittura(QWidget &dipinto, std::function<void()> azione, int ritardoMassimoMs);
