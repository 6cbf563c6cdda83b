#pragma once

#include <QString>

class Messaggi;
class QLineEdit;
class QWidget;

// True only while a lookup started from a code field is open: the leave handling of the code
// fields waits for the code chosen instead of checking the half-typed text.
inline bool RicercaInCorso = false;

class clsRicerca {
public:
    // The modal pick list of "Codici Iva" on its own read-only connection to the archive file.
    // Returns the code of the line chosen (3 characters, the blanks of a shorter code kept) or
    // empty text. `tipoArchivio` is kept for the callers' sake and not used.
    static QString F4CodIva(Messaggi &messaggi, const QString &stringaIniziale, const QString &percorsoArchivio,
                            const QString &tipoArchivio = QString(), QWidget *parent = nullptr);
};

// F4 in a code field, done the same way by every window: white background, RicercaInCorso
// set while the list is open, the field's text as initial text; the field gets the code chosen
// (empty when none was chosen).
void RicercaCodiceIvaDaCampo(QLineEdit *campo, Messaggi &messaggi, const QString &percorsoArchivio);
