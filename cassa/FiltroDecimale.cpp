#include "FiltroDecimale.h"

#include "core/Formato.h"
#include "core/Numeri.h"

#include <exception>

namespace {

bool cifra(int carattere)
{
    return carattere >= '0' && carattere <= '9';
}

QString zeri(int quanti)
{
    return QString(quanti, u'0');
}

void backspace(StatoCampo &campo, const ProfiloDecimale &profilo)
{
    if (campo.cursore == 0) {
        if (campo.tuttoSelezionato())
            campo.impostaTesto(RiformattaTesto(profilo.testoZero, profilo.patternCancellazione));
        return;
    }
    int c = campo.cursore;
    const int n = campo.lunghezza();
    const QString &t = campo.testo;
    // Backspace right after the comma takes the digit before it: the comma always stays.
    if (t[c - 1] == u',') {
        if (c > 1) {
            campo.impostaTesto(t.left(c - 2) + u',' + t.mid(c));
            c -= 1;
        }
    } else {
        campo.impostaTesto(t.left(c - 1) + t.mid(c));
    }
    campo.impostaTesto(RiformattaTesto(campo.testo, profilo.patternCancellazione));
    campo.impostaCursore(c);
    // Keeps the caret on the same digit while grouping points come and go.
    const int m = campo.lunghezza();
    if (m > n)
        campo.impostaCursore(campo.cursore + 1);
    else if (m == n - 2)
        campo.impostaCursore(campo.cursore - 2);
    else if (m < n)
        campo.impostaCursore(campo.cursore - 1);
    else
        campo.impostaCursore(c - 1);
    if (campo.testo.startsWith(QStringLiteral("-."))) {
        campo.impostaTesto(u'-' + campo.testo.mid(2));
        campo.impostaCursore(1);
    }
    if (campo.testo.startsWith(u'.'))
        campo.impostaTesto(campo.testo.mid(1));
}

void virgola(StatoCampo &campo, const ProfiloDecimale &profilo)
{
    const int posizione = int(campo.testo.indexOf(u','));
    if (posizione >= 0) {
        campo.impostaCursore(posizione + 1);
        return;
    }
    campo.impostaTesto(RiformattaTesto(campo.testo + profilo.testoVirgola, profilo.patternCancellazione));
    campo.impostaCursore(campo.lunghezza() - profilo.cursoreVirgolaDallaFine);
}

void canc(StatoCampo &campo, const ProfiloDecimale &profilo)
{
    int c = campo.cursore;
    const int fineSelezione = campo.cursore + campo.selezione;
    bool virgolaSelezionata = false;
    int z = 0; // selected decimals, replaced by zeros so that the comma keeps its place
    int g = 0; // grouping points left outside the selection
    for (int i = 0; i < campo.lunghezza(); ++i) {
        const bool selezionato = i >= campo.cursore && i < fineSelezione;
        if (selezionato && campo.testo[i] == u',') {
            virgolaSelezionata = true;
            z = fineSelezione - i - 1;
        } else if (!selezionato && campo.testo[i] == u'.') {
            ++g;
        }
    }
    const QString &t = campo.testo;
    if (campo.selezione == 0) {
        if (c < campo.lunghezza() && t[c] == u',') {
            // Delete before the comma takes the first decimal instead.
            campo.impostaTesto(t.left(c + 1) + t.mid(c + 2));
            c += 1;
        } else if (c < campo.lunghezza()) {
            campo.impostaTesto(t.left(c) + t.mid(c + 1));
        }
    } else {
        campo.impostaTesto(t.left(campo.cursore) + (virgolaSelezionata ? u',' + zeri(z) : QString()) +
                           t.mid(fineSelezione));
    }
    campo.impostaCursore(c);
    c = campo.cursore;
    if (campo.testo.startsWith(QStringLiteral("-."))) {
        campo.impostaTesto(u'-' + campo.testo.mid(2));
        c += 1;
    } else if (campo.testo.startsWith(u'.')) {
        campo.impostaTesto(campo.testo.mid(1));
    } else if (campo.testo == QStringLiteral(",")) {
        campo.impostaTesto(profilo.testoCanc);
    }
    campo.impostaCursore(c);
    c = campo.cursore;
    campo.impostaTesto(RiformattaTesto(campo.testo, profilo.patternCancellazione));
    g -= int(campo.testo.count(u'.'));
    campo.impostaCursore(c - g);
}

// Returns true when the digit is refused.
bool cifraDigitata(StatoCampo &campo, int carattere, const ProfiloDecimale &profilo)
{
    const QString digitata{QChar(char16_t(carattere))};
    if (campo.testo.isEmpty() || campo.tuttoSelezionato()) {
        campo.impostaTesto(RiformattaTesto(digitata, profilo.patternPrimaCifra));
        campo.impostaCursore(1);
        return false;
    }
    if (campo.testo.mid(campo.cursore, campo.selezione).contains(u','))
        return true;
    const int d = profilo.decimali;
    if (profilo.tipo == ProfiloDecimale::Tipo::Valuta && campo.cursore - d - 1 >= 0 &&
        campo.testo[campo.cursore - d - 1] == u',')
        return true;
    const bool soloMeno = campo.testo == QStringLiteral("-");
    const int c = campo.cursore;
    campo.impostaTesto(campo.testo.left(c) + digitata + campo.testo.mid(c + campo.selezione));
    const int l = campo.lunghezza();
    campo.impostaTesto(RiformattaTesto(campo.testo, profilo.patternCifra));
    campo.impostaCursore(c + 1);
    const bool saltaCorrezione = soloMeno && profilo.tipo == ProfiloDecimale::Tipo::Valuta;
    // In the integer part a grouping point may have appeared or gone before the caret.
    if (!saltaCorrezione && campo.cursore < campo.lunghezza() - d) {
        if (campo.lunghezza() > l)
            campo.impostaCursore(campo.cursore + 1);
        else if (campo.lunghezza() < l)
            campo.impostaCursore(campo.cursore - 1);
    }
    return false;
}

// Returns true when the minus is refused; otherwise the text box inserts it.
bool meno(const StatoCampo &campo)
{
    if (campo.testo.startsWith(u'-') || campo.cursore != 0)
        return true;
    // Nor may it take the comma away with a selection, as a digit may not («1,0000» with «1,»
    // selected would give «-0000»).
    if (campo.testo.mid(campo.cursore, campo.selezione).contains(u','))
        return true;
    // A minus replacing part of the text must still leave a number («1.234,00» with «1»
    // selected would give «-.234,00»).
    const QString risultato = u'-' + campo.testo.mid(campo.selezione);
    return !TestoDecimaleAmmesso(risultato);
}

} // namespace

ProfiloDecimale ProfiloDecimale::modulo()
{
    ProfiloDecimale p;
    p.tipo = Tipo::Modulo;
    p.decimali = 2;
    p.patternCancellazione = QStringLiteral("###,###,###.00");
    p.patternCifra = QStringLiteral("###,###,###.00");
    p.patternPrimaCifra = QStringLiteral("0.00");
    p.testoZero = QStringLiteral("0,00");
    p.testoVirgola = QStringLiteral(",00");
    p.cursoreVirgolaDallaFine = 3;
    p.testoCanc = QStringLiteral(",00");
    return p;
}

ProfiloDecimale ProfiloDecimale::valuta(int decimali)
{
    ProfiloDecimale p;
    p.tipo = Tipo::Valuta;
    p.decimali = decimali < 0 ? 0 : decimali;
    const QString z = zeri(p.decimali);
    p.patternCancellazione = QStringLiteral("###,###,###,###,###.") + z;
    p.patternCifra = QStringLiteral("###,###,###,###,##0.") + z;
    p.patternPrimaCifra = QStringLiteral("0.") + z;
    p.testoZero = QStringLiteral("0,") + z;
    p.testoVirgola = u',' + z;
    p.cursoreVirgolaDallaFine = p.decimali;
    p.testoCanc = u',' + z;
    return p;
}

int ProfiloDecimale::lunghezzaPiena(int lunghezzaMassima) const
{
    // No maximum length: the integer part takes any number of digits.
    if (lunghezzaMassima <= 0)
        return 0;
    // With two decimals the last grouping point would push the text past the maximum.
    if (tipo == Tipo::Valuta && decimali % 3 == 2)
        return lunghezzaMassima - 1;
    return lunghezzaMassima;
}

bool TestoDecimaleAmmesso(const QString &testo)
{
    return testo.isEmpty() || testo == QStringLiteral("-") || LeggiNumeroDigitato(testo).has_value();
}

bool TastoGiuDecimale(StatoCampo &campo, int &codiceTasto, const ProfiloDecimale &profilo)
{
    if (codiceTasto != Tasto::Canc)
        return false;
    codiceTasto = 0;
    int pseudo = Tasto::CancFiltro;
    return FiltraDecimale(campo, pseudo, profilo);
}

bool FiltraDecimale(StatoCampo &campo, int &carattere, const ProfiloDecimale &profilo)
{
    campo.limita();
    const StatoCampo prima = campo;
    const int tasto = carattere;
    try {
        const int piena = profilo.lunghezzaPiena(campo.lunghezzaMassima);
        if (tasto != Tasto::Backspace && tasto != Tasto::CancFiltro && tasto != Tasto::Virgola && piena > 0 &&
            campo.lunghezza() >= piena && campo.selezione == 0 &&
            campo.cursore < campo.lunghezza() - profilo.decimali) {
            carattere = 0;
            return true;
        }
        bool rifiutato = false;
        if (tasto == Tasto::Backspace)
            backspace(campo, profilo);
        else if (tasto == Tasto::Virgola)
            virgola(campo, profilo);
        else if (tasto == Tasto::CancFiltro)
            canc(campo, profilo);
        else if (cifra(tasto))
            rifiutato = cifraDigitata(campo, tasto, profilo);
        else if (tasto == Tasto::Meno)
            rifiutato = meno(campo);
        else
            rifiutato = true;

        if (rifiutato) {
            campo = prima;
            carattere = 0;
            return true;
        }
        // A step that would turn a number into something that no longer reads as one (a digit
        // typed before the minus, say) is refused instead.
        if (TestoDecimaleAmmesso(prima.testo) && !TestoDecimaleAmmesso(campo.testo)) {
            campo = prima;
            carattere = 0;
            return true;
        }
        if (tasto != Tasto::Meno)
            carattere = 0;
        return false;
    } catch (const std::exception &) {
        // An unexpected failure leaves the field as it was; the key is not let through,
        // since the box would insert it unfiltered.
        campo = prima;
        carattere = 0;
        return true;
    }
}

bool IncollaDecimale(StatoCampo &campo, const QString &incollato, const ProfiloDecimale &profilo)
{
    const auto numero = LeggiNumeroDigitato(incollato.trimmed());
    if (!numero)
        return false;
    const QString testo = FormattaNumero(*numero, profilo.patternCifra);
    const int piena = profilo.lunghezzaPiena(campo.lunghezzaMassima);
    const int interi = int(testo.indexOf(u',') < 0 ? testo.size() : testo.indexOf(u','));
    // The same limit as typing: nothing longer than a full field.
    if (piena > 0 && testo.size() > piena)
        return false;
    campo.impostaTesto(testo);
    campo.impostaCursore(interi);
    return true;
}
