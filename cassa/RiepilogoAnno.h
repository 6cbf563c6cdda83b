#pragma once

#include "TotaliRegistro.h"
#include "store/ArchivioDati.h"

#include <QString>

#include <array>

// How a year went, month by month: for each month the totals the main window shows for it, its
// receipts and payments, its balance and the general balance reached at its end, which runs on
// from the totals brought forward into January.
struct RiepilogoAnno {
    int anno = 0;
    // The months from January, each as the totals area holds it when the months are opened in
    // turn: its own sums, and brought forward the general totals of the month before (for
    // January, the stored totals of every earlier year).
    std::array<TotaliRegistro, 12> mesi{};

    // The receipts and payments brought forward into January, and their balance.
    Importo entrateRiportate() const { return mesi[0].entratePrecedenti; }
    Importo usciteRiportate() const { return mesi[0].uscitePrecedenti; }
    Importo saldoRiportato() const { return entrateRiportate() - usciteRiportate(); }
    // The year's own totals and balance; its general balance is December's. A sum beyond the
    // currency range raises ErroreImporto.
    Importo entrateAnno() const;
    Importo usciteAnno() const;
    Importo saldoAnno() const { return entrateAnno() - usciteAnno(); }
};

// The year's months, each walked and summed as its load in the month view walks and sums it; the totals brought forward
// into January as the month load sums them for January. Archive failures raise ErroreArchivio; a month's sum beyond the
// currency range raises ErroreImporto.
RiepilogoAnno CalcolaRiepilogoAnno(ArchivioDati &archivio, int anno);

// The table of the overview: a row per month, then the year's.
inline constexpr int RigheRiepilogo = 13;
inline constexpr int RigaTotaleAnno = 12;
enum class ColonnaRiepilogo { Mese, Entrate, Uscite, SaldoMese, SaldoProgressivo };
inline constexpr int ColonneRiepilogo = 5;

// The headings of the table's columns.
QString IntestazioneRiepilogo(ColonnaRiepilogo colonna);
// The amount of a cell; none in the month column. Raises ErroreImporto beyond the currency range.
Importo ImportoRiepilogo(const RiepilogoAnno &riepilogo, int riga, ColonnaRiepilogo colonna);
// A cell as the window, the print and the PDF show it: the month's name ("Totale anno" on the
// last row), amounts with the pattern of the totals area, "Overflow" for a sum beyond the range.
QString TestoRiepilogo(const RiepilogoAnno &riepilogo, int riga, ColonnaRiepilogo colonna);
// An amount as the totals area writes it, without its blanks in front.
QString TestoImportoRiepilogo(Importo importo);
// The line of the totals brought forward into January, as the window and the print show it.
QString TestoRiportato(const RiepilogoAnno &riepilogo);
