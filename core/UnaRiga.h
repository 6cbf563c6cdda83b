#pragma once

#include <QString>

// A text made fit for a one-line box: each line break (CR, LF, CR LF, VT, FF, NEL, the Unicode
// line and paragraph separators) and each tab becomes one blank, any other control character
// is dropped. A text that needs none of this comes back as it is.
QString TestoSuUnaRiga(const QString &testo);
