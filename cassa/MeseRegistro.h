#pragma once

#include "TotaliRegistro.h"
#include "store/ArchivioDati.h"
#include "store/Record.h"

#include <QDate>

#include <functional>
#include <vector>

// The month shown: its entries as stored, in the order the grid shows them, and the running
// totals of the month view. Windows read the entries and totals from here, never from what
// they display.
class MeseRegistro {
public:
    // The first day of the month; invalid before the first load.
    QDate primoGiorno() const { return m_primoGiorno; }
    const std::vector<RegistrazioneCassa> &voci() const { return m_voci; }
    const TotaliRegistro &totali() const { return m_totali; }

    // The entries of the month of `primoGiorno` in one walk of the archive, in date order, each
    // amount counted into the month totals as the grid shows it. `ogniCinqueVoci` is called after
    // every fifth entry, so a long load can show its progress. A failure reaches the caller and
    // leaves the entries read so far, with their sums.
    void carica(ArchivioDati &archivio, QDate primoGiorno, const std::function<void()> &ogniCinqueVoci = {});

    // The totals of every stored month before this one, over all years. A failure reaches the
    // caller and leaves them at 0.
    void caricaTotaliPrecedenti(ArchivioDati &archivio);

    // An entry just written into this month joins its end, whatever its day; the month totals
    // become those stored with it.
    void aggiungi(const RegistrazioneCassa &registrazione, const TotaliMese &totaliSalvati);

private:
    QDate m_primoGiorno;
    std::vector<RegistrazioneCassa> m_voci;
    TotaliRegistro m_totali;
};
