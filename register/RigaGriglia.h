#pragma once

#include "store/Record.h"

#include <QString>

// The five texts of one entry of the month grid, at their fixed widths.
struct RigaGriglia {
    QString data;       // 10
    QString operazione; // 100
    QString entrate;    // as formatted, not padded
    QString uscite;     // as formatted, not padded
    QString numero;     // 6

    static RigaGriglia daRegistrazione(const RegistrazioneCassa &registrazione);

    // The grid row: cells separated by tab characters, amounts formatted again for the grid.
    QString testo() const;
};
