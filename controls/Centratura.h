#pragma once

class QWidget;

// Places a window centred over the window it belongs to (its parent's, else the active one),
// so that it opens on the screen the user works on; with no such window, centred on the
// screen. It is kept whole inside that screen's free area.
void CentraFinestra(QWidget *finestra);
