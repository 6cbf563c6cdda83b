#pragma once

#include "StatoCampo.h"

#include <QString>

// Key codes the decimal filter knows.
namespace Tasto {
constexpr int Backspace = 8;
constexpr int Virgola = 44;
constexpr int Meno = 45;
constexpr int Canc = 46;        // the Delete key, as a key-down code
constexpr int CancFiltro = 257; // the Delete key turned into a filter key by the key-down step
} // namespace Tasto

// The two ways the decimal filter is run: the plain decimal fields (VAT rate, two decimals)
// and the amount control in decimal mode.
struct ProfiloDecimale {
    enum class Tipo { Modulo, Valuta };

    Tipo tipo = Tipo::Modulo;
    int decimali = 2;
    QString patternCancellazione; // after Backspace, Delete and comma
    QString patternCifra;         // after a digit
    QString patternPrimaCifra;    // a digit typed into an empty or fully selected field
    QString testoZero;            // Backspace on a fully selected text
    QString testoVirgola;         // appended by the comma key
    int cursoreVirgolaDallaFine;  // where the comma key leaves the caret, from the end
    QString testoCanc;            // what the lone "," becomes after Delete

    static ProfiloDecimale modulo();
    static ProfiloDecimale valuta(int decimali);

    // Text length at which the integer part takes no more digits; 0 never.
    int lunghezzaPiena(int lunghezzaMassima) const;
};

// The key-down step: Delete is cancelled (set to 0) and run through the filter as 257.
// Returns true when the standard beep is due.
bool TastoGiuDecimale(StatoCampo &campo, int &codiceTasto, const ProfiloDecimale &profilo);

// The decimal entry filter for one typed character. The character is set to 0 when the filter
// handled or refused it; left unchanged, the text box inserts it (only an accepted minus).
// Returns true when the standard beep is due.
bool FiltraDecimale(StatoCampo &campo, int &carattere, const ProfiloDecimale &profilo);

// The texts the filter keeps a decimal field in: empty, a lone "-", or a number by the
// reading rule of typed numbers.
bool TestoDecimaleAmmesso(const QString &testo);

// A pasted text: when it reads as a number it replaces the whole field, rendered as after a
// digit, with the caret before the comma; false (nothing changes) when it is not an amount or
// does not fit the field.
bool IncollaDecimale(StatoCampo &campo, const QString &incollato, const ProfiloDecimale &profilo);
