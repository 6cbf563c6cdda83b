#pragma once

#include "core/Importo.h"
#include "store/ArchivioDati.h"

#include <QString>

#include <array>

// The four running totals of the month view.
struct TotaliRegistro {
    Importo entrateMese;
    Importo usciteMese;
    Importo entratePrecedenti;
    Importo uscitePrecedenti;

    // One entry of the month counted as the grid shows it: each amount at two decimals, a null
    // amount given as 0.
    void aggiungiVoce(Importo entrate, Importo uscite)
    {
        entrateMese += entrate.alCentesimo();
        usciteMese += uscite.alCentesimo();
    }

    // The figures of the totals area; a sum beyond the currency range raises ErroreImporto.
    Importo saldoMese() const { return entrateMese - usciteMese; }
    Importo entrateGenerali() const { return entrateMese + entratePrecedenti; }
    Importo usciteGenerali() const { return usciteMese + uscitePrecedenti; }
    Importo saldo() const { return entrateGenerali() - usciteGenerali(); }

    // The eight texts of the totals area, right-aligned in 14 characters, in the order:
    // month receipts, payments, balance; receipts and payments brought forward; general
    // receipts, payments, balance.
    std::array<QString, 8> testi() const;
};

// Sum of the stored totals of every month up to (`anno`, `mese`) included, over all years.
// Each stored amount counts at two decimals, as the window shows it.
struct TotaliPrecedenti {
    Importo entrate;
    Importo uscite;
};
TotaliPrecedenti SommaTotaliPrecedenti(ArchivioDati &archivio, int anno, int mese);

// An amount as the grid shows it and the totals count it: at two decimals, null as 0.
Importo ImportoADueDecimali(const std::optional<Importo> &importo);
