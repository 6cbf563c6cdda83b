/*
 * Holds the two editing behaviours of an amount box and picks one by the number of decimals. With
 * decimals, keys, paste and cut go through the decimal filter under one profile, and leaving the
 * box rewrites the amount with its fixed decimals. Without them, typed characters are judged first
 * and the text is regrouped afterwards in testoCambiato. Neither class changes after construction:
 * the methods work on the field or StatoCampo they are handed.
 */
#include "ModoValuta.h"

#include "FormattazioneCampi.h"
#include "TastiQt.h"
#include "cassa/CampiTesto.h"
#include "cassa/FiltroDecimale.h"
#include "cassa/FiltroIntero.h"
#include "core/Formato.h"

#include <QLineEdit>

namespace {

class ModoDecimale final : public ModoValuta {
public:
    // The output format gets one zero per decimal: 2 gives "###,###,###,###,##0.00", while 3 makes
    // it end in "0.000".
    explicit ModoDecimale(int decimali)
        : m_profilo(ProfiloDecimale::valuta(decimali)),
          m_formatoUscita(QStringLiteral("###,###,###,###,##0.") + QString(decimali, u'0'))
    {}

    void tastoGiu(QLineEdit *campo, int &codice, Messaggi &messaggi) const override
    {
        TastoCancDecimale(campo, codice, messaggi, m_profilo);
    }
    void carattere(QLineEdit *campo, int &c, Messaggi &messaggi) const override
    {
        FiltraDecimale(campo, c, messaggi, m_profilo);
    }
    bool incolla(StatoCampo &stato, const QString &testo) const override
    {
        return IncollaDecimale(stato, testo, m_profilo);
    }
    void cancella(StatoCampo &stato, Messaggi &messaggi) const override
    {
        // Cut is run as a press of the Delete key; what the filter leaves in this local code is
        // not read afterwards.
        int canc = Tasto::Canc;
        if (TastoGiuDecimale(stato, canc, m_profilo))
            messaggi.beep();
    }
    void testoCambiato(QLineEdit *) const override {}
    void uscita(QLineEdit *campo, Messaggi &messaggi) const override
    {
        try {
            const QString testo = FormattaNumero(MyCcur(campo->text()), m_formatoUscita);
            if (campo->text() != testo)
                campo->setText(testo);
        } catch (const ErroreImporto &) {
            // Beyond the currency range: the text stays as typed and the window's own check sees it.
            messaggi.beep();
        }
    }

private:
    ProfiloDecimale m_profilo;
    QString m_formatoUscita;
};

class ModoIntero final : public ModoValuta {
public:
    // The digit filter only judges the character: the box inserts what it lets through.
    void tastoGiu(QLineEdit *, int &, Messaggi &) const override {}
    void carattere(QLineEdit *campo, int &c, Messaggi &messaggi) const override
    {
        if (FiltraIntero(StatoDi(campo), c))
            messaggi.beep();
    }
    bool incolla(StatoCampo &stato, const QString &testo) const override { return IncollaIntero(stato, testo); }
    void cancella(StatoCampo &stato, Messaggi &) const override { CancellaAvanti(stato); }
    void testoCambiato(QLineEdit *campo) const override
    {
        StatoCampo stato = StatoDi(campo);
        // Written back only when the text was regrouped: the setText inside ApplicaStato can call
        // this handler again, and an unchanged text ends the round.
        if (CambiaIntero(stato))
            ApplicaStato(campo, stato);
    }
    void uscita(QLineEdit *campo, Messaggi &) const override
    {
        if (campo->text().trimmed().isEmpty())
            campo->setText(QStringLiteral("0"));
    }
};

} // namespace

std::unique_ptr<const ModoValuta> ModoValuta::scegli(int decimali)
{
    if (decimali > 0)
        return std::make_unique<ModoDecimale>(decimali);
    return std::make_unique<ModoIntero>();
}
