#pragma once

class QWidget;

// Places a window centred over the window it belongs to (its parent's, else the active one),
// so that it opens on the screen the user works on; with no such window, centred on the
// screen. It is kept whole inside that screen's free area.
void CentraFinestra(QWidget *finestra);

// The same, each time the window is shown, once it is on the screen: for a window whose size is
// settled only as it is shown, and whose frame (title bar and borders) the window manager gives
// it only then; placed before, it would be centred for a frame Qt can only guess.
void CentraDopoMostrata(QWidget *finestra);
