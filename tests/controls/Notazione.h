/*
 * Converts between a field's state and a one-line text showing its caret or selection, so that
 * test tables can state both.
 */
#pragma once

#include "cassa/StatoCampo.h"

// Field states written as texts: "|" marks the caret, "[...]" a selection («1.2[34,5]6»).
inline StatoCampo Campo(const QString &notazione, int lunghezzaMassima = 0)
{
    StatoCampo s;
    s.lunghezzaMassima = lunghezzaMassima;
    QString t = notazione;
    const qsizetype apre = t.indexOf(u'[');
    if (apre >= 0) {
        const qsizetype chiude = t.indexOf(u']');
        s.cursore = int(apre);
        // In "1.2[34,5]6" the brackets are at 3 and 8: 8 - 3 - 1 gives 4 characters.
        s.selezione = int(chiude - apre - 1);
        t.remove(chiude, 1);
        t.remove(apre, 1);
    } else {
        const qsizetype barra = t.indexOf(u'|');
        s.cursore = barra < 0 ? int(t.size()) : int(barra);
        if (barra >= 0)
            t.remove(barra, 1);
    }
    s.testo = t;
    return s;
}

inline QString Notazione(const StatoCampo &s)
{
    QString t = s.testo;
    if (s.selezione > 0) {
        // The closing bracket goes in first, while its position still counts.
        t.insert(s.cursore + s.selezione, u']');
        t.insert(s.cursore, u'[');
    } else {
        t.insert(s.cursore, u'|');
    }
    return t;
}
