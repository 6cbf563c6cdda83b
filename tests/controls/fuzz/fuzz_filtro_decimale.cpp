// libFuzzer target: random decimal and integer fields under random key sequences.
// Invariants: no crash, caret and selection inside the text, the filter lets only the minus
// through to the box, and the text stays one of the forms the filters write.

#include "cassa/FiltroDecimale.h"
#include "cassa/FiltroIntero.h"
#include "core/Formato.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

namespace {

// Hands out the input one byte at a time. Past the end it gives 0 without moving, so a choice made
// on exhausted input still has a defined value.
struct Lettore {
    const uint8_t *dati;
    size_t resto;
    uint8_t prossimo()
    {
        if (resto == 0)
            return 0;
        --resto;
        return *dati++;
    }
};

// Aborting is what libFuzzer records as a crash, and unlike assert it also works in a build with
// NDEBUG.
void verifica(bool condizione)
{
    if (!condizione)
        std::abort();
}

bool formaDecimale(const QString &testo, int decimali)
{
    // Optional minus, grouped integer part (possibly empty), then the comma with all decimals.
    static QRegularExpression forme[5];
    // One expression per number of decimals, filled in on first use because this runs after each
    // key. `decimali` must be 0 to 4. With 2, "-1.234,50" and ",50" match, "1234,50" and "1,5" do
    // not.
    QRegularExpression &forma = forme[decimali];
    if (forma.pattern().isEmpty())
        forma.setPattern(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})*)?(,\\d{%1})?$").arg(decimali));
    return testo.isEmpty() || testo == QStringLiteral("-") || forma.match(testo).hasMatch();
}

bool formaIntera(const QString &testo)
{
    static const QRegularExpression forma(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})*)?$"));
    return forma.match(testo).hasMatch();
}

QString testoCasuale(Lettore &l)
{
    static const char alfabeto[] = "0123456789.,- a";
    QString t;
    // The first byte gives a length of 0 to 11; sizeof alfabeto - 1 keeps the terminating null out
    // of the choice.
    for (int n = l.prossimo() % 12; n > 0; --n)
        t += QLatin1Char(alfabeto[l.prossimo() % (sizeof alfabeto - 1)]);
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    Lettore l{dati, dimensione};
    const uint8_t tipo = l.prossimo();
    const int decimali = tipo % 5; // 0: integer mode
    // The top bit counts only with two decimals: 0x84 is 132, 132 % 5 is 2, so it chooses
    // modulo(), while 0x02 chooses valuta(2).
    const bool modulo = decimali == 2 && (tipo & 0x80);
    const ProfiloDecimale profilo = modulo ? ProfiloDecimale::modulo() : ProfiloDecimale::valuta(decimali);

    StatoCampo campo;
    campo.lunghezzaMassima = l.prossimo() % 21;
    // A starting text as the filters would have left it.
    if (l.prossimo() & 1) {
        QString cifre;
        for (int n = l.prossimo() % 12; n > 0; --n)
            cifre += QChar(u'0' + l.prossimo() % 10);
        const Decimale numero{bool(l.prossimo() & 1), cifre, QStringLiteral("5")};
        campo.testo = decimali == 0 ? FormattaNumero(numero, u"##,###,###,##0")
                                    : FormattaNumero(numero, profilo.patternCancellazione);
    }

    while (l.resto > 0) {
        const uint8_t comando = l.prossimo();
        int tasto = 0;
        switch (comando % 20) {
        case 10: tasto = ','; break;
        case 11: tasto = '-'; break;
        case 12: tasto = 8; break;
        case 13: tasto = Tasto::CancFiltro; break;
        case 14: tasto = l.prossimo(); break; // any character at all
        // The + 1 also allows the caret behind the last character and avoids a modulo by zero on
        // an empty text. `continue` skips the checks, since no filter has run.
        case 15: campo.impostaCursore(l.prossimo() % (campo.lunghezza() + 1)); continue;
        case 16: {
            const int inizio = l.prossimo() % (campo.lunghezza() + 1);
            campo.cursore = inizio;
            campo.selezione = l.prossimo() % (campo.lunghezza() - inizio + 1);
            continue;
        }
        case 17: {
            const QString incollato = testoCasuale(l);
            if (decimali == 0)
                IncollaIntero(campo, incollato);
            else
                IncollaDecimale(campo, incollato, profilo);
            break;
        }
        case 18:
        case 19: tasto = '0' + l.prossimo() % 10; break;
        // Here comando % 20 is 0 to 9, so comando % 10 is the same digit: 27 types "7".
        default: tasto = '0' + comando % 10; break;
        }
        if (comando % 20 != 17) {
            // In integer mode the character is typed or deleted first and CambiaIntero then puts
            // the text in order; the decimal filter edits the field itself.
            if (decimali == 0) {
                if (tasto == Tasto::CancFiltro) {
                    CancellaAvanti(campo);
                } else {
                    FiltraIntero(campo, tasto);
                    if (tasto != 0)
                        InserisciCarattere(campo, tasto);
                }
                CambiaIntero(campo);
            } else if (tasto == Tasto::CancFiltro) {
                int codice = Tasto::Canc;
                TastoGiuDecimale(campo, codice, profilo);
                // A code left standing would make the box delete a second time.
                verifica(codice == 0);
            } else {
                FiltraDecimale(campo, tasto, profilo);
                verifica(tasto == 0 || tasto == '-');
                if (tasto != 0)
                    InserisciCarattere(campo, tasto);
            }
        }
        verifica(campo.cursore >= 0 && campo.cursore <= campo.lunghezza());
        verifica(campo.selezione >= 0 && campo.cursore + campo.selezione <= campo.lunghezza());
        verifica(decimali == 0 ? formaIntera(campo.testo) : formaDecimale(campo.testo, decimali));
        // Whatever the filters leave must also pass the check on a whole text.
        verifica(TestoDecimaleAmmesso(campo.testo));
    }
    return 0;
}
