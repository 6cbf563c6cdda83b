/*
 * Keeps a whole-number field readable in two steps: FiltraIntero judges a key before the text box
 * applies it, and CambiaIntero regroups the text once it has changed. Pasting takes another way:
 * IncollaIntero reads the whole text and writes it already grouped.
 */
#include "FiltroIntero.h"

#include "core/Formato.h"
#include "core/Numeri.h"

namespace {
const QString patternIntero = QStringLiteral("##,###,###,##0");
}

bool FiltraIntero(const StatoCampo &campo, int &carattere)
{
    if (carattere == 8)
        return false;
    if (carattere >= '0' && carattere <= '9') {
        // A digit in front of the minus would leave a text that is not a number.
        if (campo.cursore == 0 && campo.selezione == 0 && campo.testo.startsWith(u'-')) {
            carattere = 0;
            return true;
        }
        return false;
    }
    if (carattere == '-' && campo.cursore == 0 && !campo.testo.startsWith(u'-'))
        return false;
    carattere = 0;
    return true;
}

bool CambiaIntero(StatoCampo &campo)
{
    campo.limita();
    const QString prima = campo.testo;
    if (campo.testo.startsWith(u'.'))
        campo.impostaTesto(campo.testo.mid(1));
    // Deleting the first digit of «-1.234» leaves «-.234»: the point goes as it would at the start.
    else if (campo.testo.startsWith(QStringLiteral("-.")))
        campo.impostaTesto(u'-' + campo.testo.mid(2));
    // Taken after a leading point is dropped, so that only the rendering's own points move the
    // caret.
    const int c = campo.cursore;
    const int n = campo.lunghezza();
    const QString nuovo = RiformattaTesto(campo.testo, patternIntero);
    if (nuovo != campo.testo) {
        campo.impostaTesto(nuovo);
        const int m = campo.lunghezza();
        // «1234» with the caret at 4 becomes «1.234» with the caret at 5.
        campo.impostaCursore(m > n ? c + 1 : (m < n ? c - 1 : c));
    }
    // Compared with the text on entry, so dropping a leading point counts as a change too.
    return campo.testo != prima;
}

bool IncollaIntero(StatoCampo &campo, const QString &incollato)
{
    const auto numero = LeggiNumeroIntero(incollato.trimmed());
    if (!numero)
        return false;
    const QString testo = FormattaNumero(qint64(*numero), patternIntero);
    if (campo.lunghezzaMassima > 0 && testo.size() > campo.lunghezzaMassima)
        return false;
    campo.impostaTesto(testo);
    campo.impostaCursore(campo.lunghezza());
    return true;
}
