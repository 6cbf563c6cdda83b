#include "Formato.h"

#include "Numeri.h"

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
    Pattern p;
    const qsizetype punto = pattern.indexOf(u'.');
    const QStringView intera = punto < 0 ? pattern : pattern.left(punto);
    p.raggruppa = intera.contains(u',');
    p.cifreIntereMinime = int(intera.count(u'0'));
    if (punto >= 0) {
        p.virgola = true;
        const QStringView decimale = pattern.mid(punto + 1);
        p.decimaliObbligatori = int(decimale.count(u'0'));
        p.decimaliFacoltativi = int(decimale.count(u'#'));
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

QString FormattaNumero(Importo importo, QStringView pattern)
{
    return FormattaNumero(Decimale::daImporto(importo), pattern);
}

QString FormattaNumero(qint64 intero, QStringView pattern)
{
    const QString cifre = QString::number(intero);
    const bool negativo = intero < 0;
    return FormattaNumero(Decimale{negativo, negativo ? cifre.mid(1) : cifre, {}}, pattern);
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

QString FormattaData(QDate data)
{
    return QString::asprintf("%02d/%02d/%04d", data.day(), data.month(), data.year());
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
