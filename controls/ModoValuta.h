#pragma once

#include "core/Messaggi.h"

#include <memory>

class QLineEdit;
class QString;
struct StatoCampo;

// How the amount box edits its text, chosen once by its number of decimals: with decimals,
// typing goes through the decimal filter and the text stays formatted at every key; without (a
// currency without decimals), a digit filter applies and the text is re-rendered with grouping
// points at every change.
class ModoValuta {
public:
    static std::unique_ptr<const ModoValuta> scegli(int decimali);
    virtual ~ModoValuta() = default;

    // Key down, with the key code by reference: 0 cancels what the box would do with the key.
    virtual void tastoGiu(QLineEdit *campo, int &codice, Messaggi &messaggi) const = 0;
    // A typed character; what is left in it is what the box inserts.
    virtual void carattere(QLineEdit *campo, int &carattere, Messaggi &messaggi) const = 0;
    // A pasted text: true when the field took it.
    virtual bool incolla(StatoCampo &stato, const QString &testo) const = 0;
    // Cut: the selection goes as with the Delete key.
    virtual void cancella(StatoCampo &stato, Messaggi &messaggi) const = 0;
    virtual void testoCambiato(QLineEdit *campo) const = 0;
    // Leaving the box: the text it is left with.
    virtual void uscita(QLineEdit *campo, Messaggi &messaggi) const = 0;
};
