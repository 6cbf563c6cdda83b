#pragma once

#include <QString>

// What a key filter sees of a text box: its text, caret, selection and maximum length.
// The caret counts the characters before it; the selection is the `selezione` characters
// that follow it. `lunghezzaMassima` 0 means no limit.
struct StatoCampo {
    QString testo;
    int cursore = 0;
    int selezione = 0;
    int lunghezzaMassima = 0;

    int lunghezza() const { return int(testo.size()); }
    bool tuttoSelezionato() const { return !testo.isEmpty() && cursore == 0 && selezione == lunghezza(); }

    // Replacing the whole text puts the caret at 0, as a text box does.
    void impostaTesto(const QString &nuovo)
    {
        testo = nuovo;
        cursore = 0;
        selezione = 0;
    }
    // Beyond the text goes to its end, below 0 goes to 0; the selection is dropped.
    void impostaCursore(int posizione)
    {
        cursore = posizione < 0 ? 0 : (posizione > lunghezza() ? lunghezza() : posizione);
        selezione = 0;
    }
    // Brings caret and selection back inside the text.
    void limita()
    {
        cursore = cursore < 0 ? 0 : (cursore > lunghezza() ? lunghezza() : cursore);
        selezione = selezione < 0 ? 0 : (selezione > lunghezza() - cursore ? lunghezza() - cursore : selezione);
    }
};

// What the text box does by itself with a character a filter left alone: Backspace (8) deletes
// the selection or the character before the caret; any other character replaces the selection,
// unless the maximum length forbids it.
void InserisciCarattere(StatoCampo &campo, int carattere);
// The Delete key as the text box handles it: the selection, or the character after the caret.
void CancellaAvanti(StatoCampo &campo);
