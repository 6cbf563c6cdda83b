/*
 * Edits a StatoCampo in place, clamping caret and selection first so that offsets stay within the
 * text.
 */
#include "StatoCampo.h"

void InserisciCarattere(StatoCampo &campo, int carattere)
{
    campo.limita();
    if (carattere == 8) {
        if (campo.selezione == 0 && campo.cursore == 0)
            return;
        // The selection starts at the caret, which then stays; without one, caret 3 removes
        // character 2 and becomes 2.
        const int inizio = campo.selezione > 0 ? campo.cursore : campo.cursore - 1;
        const int quanti = campo.selezione > 0 ? campo.selezione : 1;
        campo.testo.remove(inizio, quanti);
        campo.cursore = inizio;
        campo.selezione = 0;
        return;
    }
    // Selected characters are about to go: a full box of 5 with 2 selected gives 4 and accepts.
    if (campo.lunghezzaMassima > 0 && campo.lunghezza() - campo.selezione + 1 > campo.lunghezzaMassima)
        return;
    campo.testo.replace(campo.cursore, campo.selezione, QChar(char16_t(carattere)));
    campo.cursore += 1;
    campo.selezione = 0;
}

void CancellaAvanti(StatoCampo &campo)
{
    campo.limita();
    if (campo.selezione == 0 && campo.cursore == campo.lunghezza())
        return;
    campo.testo.remove(campo.cursore, campo.selezione > 0 ? campo.selezione : 1);
    campo.selezione = 0;
}
