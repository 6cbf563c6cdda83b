#pragma once

class QApplication;

// From here on every one-line text box of the program — plain boxes, the box of an editable
// combo box, masked boxes — keeps its text on one line (TestoSuUnaRiga), whichever way the text
// comes in: paste by keys, menu or middle button, drop, input method. Boxes with a validator of
// their own (digits only) are left to it. Called once, right after the application is made.
void CampiSuUnaRiga(QApplication &applicazione);
