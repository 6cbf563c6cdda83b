#pragma once

class QWidget;

// Gives every control of `finestra` that takes the focus a name for screen readers, unless it
// has one already: the text of the label whose buddy it is, otherwise its own caption,
// otherwise its tooltip; a tooltip that is not the name becomes the description. A control
// whose focus passes to an inner box (the amount control) and that box share one name, and so
// do a drop-down box and its list. Called at the end of a window's construction; controls that
// have none of the three get their name where they are made.
void NominaControlli(QWidget *finestra);
