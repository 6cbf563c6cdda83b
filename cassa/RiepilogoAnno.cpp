/*
 * Builds the figures of one year from the archive and turns them into the texts of the year table.
 * CalcolaRiepilogoAnno sums the entries of the twelve months and chains the totals carried from
 * one to the next; ImportoRiepilogo then picks the amount for a row and column, and TestoRiepilogo
 * formats it. A sum out of range raises ErroreImporto, which TestoRiepilogo turns into a word in
 * that cell, leaving the others readable.
 */
#include "RiepilogoAnno.h"

#include "core/Calendario.h"
#include "core/Formato.h"
#include "store/Registrazioni.h"

// The sum is made anew at each call and may raise ErroreImporto, which the caller must handle.
Importo RiepilogoAnno::entrateAnno() const
{
    Importo somma;
    for (const TotaliRegistro &mese : mesi)
        somma += mese.entrateMese;
    return somma;
}

Importo RiepilogoAnno::usciteAnno() const
{
    Importo somma;
    for (const TotaliRegistro &mese : mesi)
        somma += mese.usciteMese;
    return somma;
}

RiepilogoAnno CalcolaRiepilogoAnno(ArchivioDati &archivio, int anno)
{
    RiepilogoAnno r;
    r.anno = anno;
    // Each month walked as its load walks it, so that it counts the very rows the grid shows.
    for (int mese = 1; mese <= 12; ++mese) {
        TotaliRegistro &totali = r.mesi[size_t(mese - 1)];
        // An amount stored as null counts as zero.
        PercorriMese(archivio, QDate(anno, mese, 1), [&totali](const RigaRegistrazione &riga) {
            totali.aggiungiVoce(riga.entrate().value_or(Importo()), riga.uscite().value_or(Importo()));
        });
    }
    // What earlier years leave is asked for with December of the year before: for 2024, year 2023
    // and month 12.
    const TotaliPrecedenti riporto = SommaTotaliPrecedenti(archivio, anno - 1, 12);
    r.mesi[0].entratePrecedenti = riporto.entrate;
    r.mesi[0].uscitePrecedenti = riporto.uscite;
    // Goes forward from January, since each month takes over the general totals of the one before:
    // February January's, March February's.
    for (size_t m = 1; m < r.mesi.size(); ++m) {
        r.mesi[m].entratePrecedenti = r.mesi[m - 1].entrateGenerali();
        r.mesi[m].uscitePrecedenti = r.mesi[m - 1].usciteGenerali();
    }
    return r;
}

QString IntestazioneRiepilogo(ColonnaRiepilogo colonna)
{
    switch (colonna) {
    case ColonnaRiepilogo::Mese: return QStringLiteral("Mese");
    case ColonnaRiepilogo::Entrate: return QStringLiteral("Entrate");
    case ColonnaRiepilogo::Uscite: return QStringLiteral("Uscite");
    case ColonnaRiepilogo::SaldoMese: return QStringLiteral("Saldo del mese");
    case ColonnaRiepilogo::SaldoProgressivo: return QStringLiteral("Saldo progressivo");
    }
    return {};
}

Importo ImportoRiepilogo(const RiepilogoAnno &r, int riga, ColonnaRiepilogo colonna)
{
    if (riga == RigaTotaleAnno) {
        switch (colonna) {
        case ColonnaRiepilogo::Entrate: return r.entrateAnno();
        case ColonnaRiepilogo::Uscite: return r.usciteAnno();
        case ColonnaRiepilogo::SaldoMese: return r.saldoAnno();
        // The running balance is already cumulative, so the year's is December's and not a sum of
        // the twelve.
        case ColonnaRiepilogo::SaldoProgressivo: return r.mesi.back().saldo();
        case ColonnaRiepilogo::Mese: break;
        }
        return {};
    }
    // Rows 0 to 11 are January to December, and the caller must keep within them.
    const TotaliRegistro &mese = r.mesi[size_t(riga)];
    switch (colonna) {
    case ColonnaRiepilogo::Entrate: return mese.entrateMese;
    case ColonnaRiepilogo::Uscite: return mese.usciteMese;
    case ColonnaRiepilogo::SaldoMese: return mese.saldoMese();
    case ColonnaRiepilogo::SaldoProgressivo: return mese.saldo();
    case ColonnaRiepilogo::Mese: break;
    }
    return {};
}

QString TestoImportoRiepilogo(Importo importo)
{
    return FormattaNumero(importo, u"##,###,###,##0.00");
}

QString TestoRiepilogo(const RiepilogoAnno &r, int riga, ColonnaRiepilogo colonna)
{
    if (colonna == ColonnaRiepilogo::Mese)
        return riga == RigaTotaleAnno ? QStringLiteral("Totale anno") : NomeMese(riga + 1);
    try {
        return TestoImportoRiepilogo(ImportoRiepilogo(r, riga, colonna));
    } catch (const ErroreImporto &) {
        // The totals area says so too, rather than show a wrong figure.
        return QStringLiteral("Overflow");
    }
}

QString TestoRiportato(const RiepilogoAnno &r)
{
    QString saldo;
    // Only the balance gives way to the word when it overflows; the receipts and payments brought
    // forward keep their own figures.
    try {
        saldo = TestoImportoRiepilogo(r.saldoRiportato());
    } catch (const ErroreImporto &) {
        saldo = QStringLiteral("Overflow");
    }
    return QStringLiteral("Riportato dagli anni precedenti: entrate %1, uscite %2, saldo %3")
        .arg(TestoImportoRiepilogo(r.entrateRiportate()), TestoImportoRiepilogo(r.usciteRiportate()), saldo);
}
