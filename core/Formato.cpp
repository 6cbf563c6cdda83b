#include "Formato.h"

#include "Numeri.h"

#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace {

struct Pattern {
    int cifreIntereMinime = 0;
    bool raggruppa = false;
    bool virgola = false;
    int decimaliObbligatori = 0;
    int decimaliFacoltativi = 0;
};

Pattern analizza(QStringView pattern)
{
    // One pass: the month grid formats several amounts per row.
    Pattern p;
    for (QChar c : pattern) {
        if (c == u'.')
            p.virgola = true;
        else if (c == u',' && !p.virgola)
            p.raggruppa = true;
        else if (c == u'0')
            ++(p.virgola ? p.decimaliObbligatori : p.cifreIntereMinime);
        else if (c == u'#' && p.virgola)
            ++p.decimaliFacoltativi;
    }
    return p;
}

QString raggruppa(const QString &cifre)
{
    QString risultato;
    risultato.reserve(cifre.size() + cifre.size() / 3);
    for (qsizetype i = 0; i < cifre.size(); ++i) {
        if (i > 0 && (cifre.size() - i) % 3 == 0)
            risultato += u'.';
        risultato += cifre[i];
    }
    return risultato;
}

// `scalato` is the magnitude already rounded to `decimali` decimals (value x 10^decimali).
QString formattaScalato(bool negativo, quint64 scalato, int decimali, const Pattern &p)
{
    // Room for the longest text the pattern can give: the 20 digits of a 64-bit magnitude or
    // the pattern's required ones if more, their grouping points, sign, comma and decimals.
    // The program's own patterns fit on the stack; longer ones are still written in full.
    const int cifre = std::max(std::numeric_limits<quint64>::digits10 + 1, p.cifreIntereMinime);
    QVarLengthArray<char16_t, 64> buffer(1 + cifre + (p.raggruppa ? cifre / 3 : 0) + 1 + decimali);
    char16_t *fine = buffer.data() + buffer.size();
    char16_t *inizio = fine;
    int obbligatori = p.decimaliObbligatori;
    bool scritto = false;
    for (int i = 0; i < decimali; ++i, scalato /= 10) {
        const auto cifra = char16_t(u'0' + scalato % 10);
        // Optional decimals show only up to the last significant one.
        if (scritto || cifra != u'0' || decimali - i <= obbligatori) {
            *--inizio = cifra;
            scritto = true;
        }
    }
    if (p.virgola)
        *--inizio = u',';
    int cifreIntere = 0;
    while (scalato > 0 || cifreIntere < p.cifreIntereMinime) {
        if (p.raggruppa && cifreIntere > 0 && cifreIntere % 3 == 0)
            *--inizio = u'.';
        *--inizio = char16_t(u'0' + scalato % 10);
        scalato /= 10;
        ++cifreIntere;
    }
    // A value that rounds to zero shows no sign.
    bool zero = true;
    for (const char16_t *c = inizio; c < fine; ++c)
        zero = zero && (*c < u'1' || *c > u'9');
    if (negativo && !zero)
        *--inizio = u'-';
    return QString(reinterpret_cast<const QChar *>(inizio), fine - inizio);
}

} // namespace

QString FormattaNumero(const Decimale &numero, QStringView pattern)
{
    const Pattern p = analizza(pattern);
    const Decimale r = numero.arrotondato(p.decimaliObbligatori + p.decimaliFacoltativi);

    QString intere = r.intere;
    qsizetype primaSignificativa = 0;
    while (primaSignificativa < intere.size() && intere[primaSignificativa] == u'0')
        ++primaSignificativa;
    intere = intere.mid(primaSignificativa).rightJustified(p.cifreIntereMinime, u'0');
    if (p.raggruppa)
        intere = raggruppa(intere);

    QString decimali = r.decimali;
    while (decimali.size() > p.decimaliObbligatori && decimali.endsWith(u'0'))
        decimali.chop(1);

    // A value that rounds to zero shows no sign.
    QString testo = r.negativo && !r.zero() ? QStringLiteral("-") : QString();
    testo += intere;
    if (p.virgola)
        testo += u',' + decimali;
    return testo;
}

// The month grid formats several amounts per row: stored values are formatted straight from
// their integer, without going through digit strings.
QString FormattaNumero(Importo importo, QStringView pattern)
{
    const Pattern p = analizza(pattern);
    const int decimali = p.decimaliObbligatori + p.decimaliFacoltativi;
    if (decimali > 4)
        return FormattaNumero(Decimale::daImporto(importo), pattern);
    const qint64 valore = importo.decimillesimi();
    const quint64 modulo = valore < 0 ? quint64(0) - quint64(valore) : quint64(valore);
    quint64 divisore = 1;
    for (int i = decimali; i < 4; ++i)
        divisore *= 10;
    quint64 arrotondato = modulo / divisore;
    if ((modulo % divisore) * 2 >= divisore)
        ++arrotondato; // halves away from zero
    return formattaScalato(valore < 0, arrotondato, decimali, p);
}

QString FormattaNumero(qint64 intero, QStringView pattern)
{
    const Pattern p = analizza(pattern);
    const quint64 modulo = intero < 0 ? quint64(0) - quint64(intero) : quint64(intero);
    if (p.decimaliObbligatori + p.decimaliFacoltativi > 0 || modulo > std::numeric_limits<quint64>::max() / 10)
        return FormattaNumero(Decimale{intero < 0, QString::number(modulo), {}}, pattern);
    return formattaScalato(intero < 0, modulo, 0, p);
}

QString RiformattaTesto(const QString &testo, QStringView pattern)
{
    const auto numero = LeggiNumeroDigitato(testo);
    return numero ? FormattaNumero(*numero, pattern) : testo;
}

QString AllineaADestra(const QString &valore, int larghezza)
{
    const QString pulito = valore.trimmed();
    return pulito.size() > larghezza ? pulito.left(larghezza) : pulito.rightJustified(larghezza, u' ');
}

QString TestoFisso(const QString &valore, int larghezza)
{
    return valore.leftJustified(larghezza, u' ', true);
}

QString FormattaData(QDate data)
{
    int anno = 0, mese = 0, giorno = 0;
    data.getDate(&anno, &mese, &giorno);
    const char16_t testo[] = {
        char16_t(u'0' + giorno / 10),      char16_t(u'0' + giorno % 10),     u'/',
        char16_t(u'0' + mese / 10),        char16_t(u'0' + mese % 10),       u'/',
        char16_t(u'0' + anno / 1000 % 10), char16_t(u'0' + anno / 100 % 10), char16_t(u'0' + anno / 10 % 10),
        char16_t(u'0' + anno % 10)};
    return QString(reinterpret_cast<const QChar *>(testo), 10);
}

std::optional<QDate> LeggiData(QStringView testo)
{
    if (testo.size() != 10 || testo[2] != u'/' || testo[5] != u'/')
        return std::nullopt;
    for (qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (testo[i] < u'0' || testo[i] > u'9')
            return std::nullopt;
    bool okG = false, okM = false, okA = false;
    const int giorno = testo.mid(0, 2).toInt(&okG);
    const int mese = testo.mid(3, 2).toInt(&okM);
    const int anno = testo.mid(6, 4).toInt(&okA);
    const QDate data(anno, mese, giorno);
    if (!okG || !okM || !okA || !data.isValid())
        return std::nullopt;
    return data;
}
