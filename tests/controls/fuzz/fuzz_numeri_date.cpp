// libFuzzer target: the readers of typed numbers and dates and the display-pattern formatter.
// Input: a pattern, a line feed, then a text (UTF-8). Every reader must agree with a reference
// written here from the reading rules, in 128-bit arithmetic so that a value beyond the currency
// range shows up as such instead of wrapping; a formatted number must read back as the number
// rounded to the pattern's decimals, and the formatter's shortcut for stored values and whole
// numbers must give the same text as its digit-string path.

#include "cassa/CampiTesto.h"
#include "core/Formato.h"
#include "core/Numeri.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

using Intero = __int128;

void verifica(bool condizione)
{
    if (!condizione)
        std::abort();
}

// Beyond every value the tests need and still far from the limits of 128 bits.
constexpr Intero enorme = Intero(1'000'000'000'000'000'000LL) * 1'000'000'000'000'000'000LL;

Intero potenza10(int n)
{
    Intero p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The number written as digit strings, times 10^scala; nothing when a digit beyond `scala`
// decimals is not 0 or the value is enormous.
std::optional<Intero> scalato(bool negativo, QStringView intere, QStringView decimali, int scala)
{
    Intero valore = 0;
    const auto aggiungi = [&valore](QChar cifra) {
        valore = valore * 10 + (cifra.unicode() - u'0');
        return valore <= enorme;
    };
    for (QChar c : intere)
        if (!aggiungi(c))
            return std::nullopt;
    for (qsizetype i = 0; i < std::max<qsizetype>(scala, decimali.size()); ++i) {
        const QChar c = i < decimali.size() ? decimali[i] : QChar(u'0');
        if (i >= scala && c != u'0')
            return std::nullopt;
        if (i < scala && !aggiungi(c))
            return std::nullopt;
    }
    return negativo ? -valore : valore;
}

// Rounded to `decimali` decimals, halves away from zero; `valore` is in ten-thousandths and the
// result too.
Intero arrotondato(Intero valore, int decimali)
{
    if (decimali >= 4)
        return valore;
    const Intero passo = potenza10(4 - decimali);
    const Intero modulo = valore < 0 ? -valore : valore;
    Intero r = modulo / passo * passo;
    if (modulo % passo * 2 >= passo)
        r += passo;
    return valore < 0 ? -r : r;
}

bool nellIntervallo(Intero decimillesimi)
{
    return decimillesimi >= std::numeric_limits<qint64>::min() && decimillesimi <= std::numeric_limits<qint64>::max();
}

// A number in ten-thousandths, rounded half away from zero at the fifth decimal; nothing when
// enormous.
std::optional<Intero> inDecimillesimi(bool negativo, QStringView intere, QStringView decimali)
{
    const auto troncato = scalato(false, intere, decimali.left(4), 4);
    if (!troncato)
        return std::nullopt;
    const Intero modulo = *troncato + (decimali.size() > 4 && decimali[4] >= u'5' ? 1 : 0);
    return negativo ? -modulo : modulo;
}

struct Letto {
    bool negativo = false;
    QString intere;
    QString decimali;
    bool virgola = false; // the form with "," and at least one digit and no integer digits
};

// The reading rule of typed numbers, as written in the program's rules.
std::optional<Letto> regolaDiLettura(const QString &testo)
{
    static const QRegularExpression forma(QStringLiteral("^(-?)(?:([0-9][0-9.]*)(?:,([0-9]*))?|,([0-9]+))\\z"));
    const auto m = forma.match(testo);
    if (!m.hasMatch())
        return std::nullopt;
    Letto l;
    l.negativo = !m.captured(1).isEmpty();
    l.intere = m.captured(2).remove(u'.');
    l.virgola = m.hasCaptured(4);
    l.decimali = l.virgola ? m.captured(4) : m.captured(3);
    return l;
}

// Leading blanks, an optional sign, digits, optionally "." and digits.
Letto numeroIniziale(const QString &testo)
{
    static const QRegularExpression forma(QStringLiteral("^[ \\t]*([-+]?)([0-9]*)(?:\\.([0-9]*))?"));
    const auto m = forma.match(testo);
    return Letto{m.captured(1) == u"-", m.captured(2), m.captured(3), false};
}

int decimaliDelPattern(const QString &pattern)
{
    const qsizetype punto = pattern.indexOf(u'.');
    if (punto < 0)
        return 0;
    int n = 0;
    for (qsizetype i = punto + 1; i < pattern.size(); ++i)
        n += pattern[i] == u'0' || pattern[i] == u'#';
    return n;
}

void verificaLetture(const QString &testo)
{
    const QString pulito = testo.trimmed();
    const auto regola = regolaDiLettura(pulito);

    const auto digitato = LeggiNumeroDigitato(testo);
    const auto attesoDigitato = regolaDiLettura(testo);
    verifica(digitato.has_value() == attesoDigitato.has_value());
    if (digitato) {
        verifica(digitato->negativo == attesoDigitato->negativo);
        verifica(digitato->intere == attesoDigitato->intere);
        verifica(digitato->decimali == attesoDigitato->decimali);
        // Nothing beyond the currency range becomes an amount.
        const auto atteso = inDecimillesimi(digitato->negativo, digitato->intere, digitato->decimali);
        const auto importo = digitato->comeImporto();
        verifica(importo.has_value() == (atteso && nellIntervallo(*atteso)));
        verifica(!importo || importo->decimillesimi() == *atteso);
    }

    // ValoreImporto: the reading rule, else the leading number, else the error.
    std::optional<Intero> atteso;
    if (pulito.isEmpty()) {
        atteso = 0;
    } else {
        if (regola)
            atteso = inDecimillesimi(regola->negativo, regola->intere, regola->decimali);
        if (!atteso || !nellIntervallo(*atteso)) {
            const Letto iniziale = numeroIniziale(testo);
            atteso = inDecimillesimi(iniziale.negativo, iniziale.intere, iniziale.decimali);
        }
    }
    try {
        const Importo valore = ValoreImporto(testo);
        verifica(atteso && nellIntervallo(*atteso) && valore.decimillesimi() == *atteso);
    } catch (const ErroreImporto &) {
        verifica(!atteso || !nellIntervallo(*atteso));
    }

    // A whole number within 32 bits.
    std::optional<qint32> intero;
    if (regola && !regola->virgola && regola->decimali.isEmpty())
        if (const auto v = scalato(regola->negativo, regola->intere, {}, 0);
            v && *v >= std::numeric_limits<qint32>::min() && *v <= std::numeric_limits<qint32>::max())
            intero = qint32(*v);
    verifica(LeggiNumeroIntero(testo) == intero);

    // A date read is a real date and is written back as it was typed; a date read from a masked
    // box reads the same once written out.
    if (const auto data = LeggiData(testo)) {
        verifica(data->isValid());
        verifica(FormattaData(*data) == testo);
    }
    if (const auto data = LeggiDataMaschera(testo, QDate(2004, 3, 15))) {
        verifica(data->isValid() && data->year() >= 1 && data->year() <= 9999);
        verifica(LeggiData(FormattaData(*data)) == data);
        verifica(LeggiDataMaschera(FormattaData(*data), QDate(2004, 3, 15)) == data);
    }
}

// A formatted text read back, in ten-thousandths: a text without digits is zero.
Intero rilettura(const QString &testo)
{
    bool cifre = false;
    for (QChar c : testo)
        cifre = cifre || (c >= u'0' && c <= u'9');
    if (!cifre) {
        verifica(testo.isEmpty() || testo == u",");
        return 0;
    }
    const auto letto = LeggiNumeroDigitato(testo);
    verifica(letto.has_value());
    const auto valore = scalato(letto->negativo, letto->intere, letto->decimali, 4);
    verifica(valore.has_value());
    return *valore;
}

void verificaFormato(const QString &pattern, const QString &testo)
{
    const int decimali = decimaliDelPattern(pattern);

    std::optional<Importo> importo;
    try {
        importo = ValoreImporto(testo);
    } catch (const ErroreImporto &) {
    }
    if (importo) {
        // Stored values go a shorter way than digit strings: the same text either way.
        const QString testoImporto = FormattaNumero(*importo, pattern);
        verifica(testoImporto == FormattaNumero(Decimale::daImporto(*importo), pattern));
        verifica(rilettura(testoImporto) == arrotondato(importo->decimillesimi(), decimali));

        const qint64 intero = importo->decimillesimi();
        const quint64 modulo = intero < 0 ? quint64(0) - quint64(intero) : quint64(intero);
        const QString testoIntero = FormattaNumero(intero, pattern);
        verifica(testoIntero == FormattaNumero(Decimale{intero < 0, QString::number(modulo), {}}, pattern));
        verifica(rilettura(testoIntero) == Intero(intero) * 10000);
    }

    const auto letto = LeggiNumeroDigitato(testo);
    verifica(RiformattaTesto(testo, pattern) == (letto ? FormattaNumero(*letto, pattern) : testo));
    if (letto) {
        // Any length of digits: checked where the reference can hold the value.
        const QString formattato = FormattaNumero(*letto, pattern);
        const int scala = int(std::max<qsizetype>(decimali, letto->decimali.size()));
        const auto esatto =
            scala <= 30 ? scalato(letto->negativo, letto->intere, letto->decimali, scala) : std::nullopt;
        const auto riletto = LeggiNumeroDigitato(formattato);
        if (esatto && decimali <= 30) {
            const Intero passo = potenza10(scala - decimali);
            const Intero modulo = *esatto < 0 ? -*esatto : *esatto;
            Intero r = modulo / passo + (modulo % passo * 2 >= passo ? 1 : 0);
            if (*esatto < 0)
                r = -r;
            if (r == 0)
                verifica(!formattato.startsWith(u'-'));
            if (riletto)
                verifica(scalato(riletto->negativo, riletto->intere, riletto->decimali, decimali) == r);
            else
                verifica(r == 0 && (formattato.isEmpty() || formattato == u","));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    const QByteArray ingresso = QByteArray::fromRawData(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    const qsizetype a = ingresso.indexOf('\n');
    const QString pattern = QString::fromLatin1(a < 0 ? ingresso : ingresso.left(a));
    const QString testo = a < 0 ? QString() : QString::fromUtf8(ingresso.mid(a + 1));
    verificaLetture(testo);
    verificaFormato(pattern, testo);
    return 0;
}
