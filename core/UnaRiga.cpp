/*
 * Finds the first character to change, copies what stands before it and rebuilds the rest, so a
 * plain text returns without a new string.
 */
#include "UnaRiga.h"

namespace {

bool aCapo(char16_t c)
{
    return (c >= u'\n' && c <= u'\r') || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

bool daTogliere(char16_t c)
{
    return c < u' ' || (c >= u'\u007f' && c <= u'\u009f') || aCapo(c);
}

} // namespace

QString TestoSuUnaRiga(const QString &testo)
{
    qsizetype i = 0;
    while (i < testo.size() && !daTogliere(testo[i].unicode()))
        ++i;
    if (i == testo.size())
        return testo;
    QString riga = testo.left(i);
    riga.reserve(testo.size());
    for (; i < testo.size(); ++i) {
        const char16_t c = testo[i].unicode();
        // CR LF is one line break, as the clipboard of Windows writes it.
        if (c == u'\n' && i > 0 && testo[i - 1] == u'\r')
            continue;
        // Tested before daTogliere, which is true for these too: "a", CR, LF, tab, "b" gives "a",
        // two blanks, "b".
        if (c == u'\t' || aCapo(c))
            riga += u' ';
        else if (!daTogliere(c))
            riga += QChar(c);
    }
    return riga;
}
