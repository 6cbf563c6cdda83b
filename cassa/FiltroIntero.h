#pragma once

#include "StatoCampo.h"

// Integer mode of the amount control, for a currency without decimals.

// Key filter: Backspace and digits pass, the minus only at the start of a text without one.
// Returns true when the standard beep is due (the character is then set to 0).
bool FiltraIntero(const StatoCampo &campo, int &carattere);

// Re-rendering after every change of the text, with grouping points; the caret follows the
// change in length. Returns true when the text changed.
bool CambiaIntero(StatoCampo &campo);

// A pasted whole number replaces the field, caret at the end; false when it is not one or
// does not fit.
bool IncollaIntero(StatoCampo &campo, const QString &incollato);
