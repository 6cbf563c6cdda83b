#pragma once

#include "store/Record.h"

#include <QString>
#include <QStringList>

// The columns of the month grid, in their order.
enum class Colonna : int { Data, Operazione, Entrate, Uscite, Numero };

// The five texts of one entry of the month grid, at their fixed widths: what the copy and the
// print take from a row.
struct RigaGriglia {
    QString data;       // 10
    QString operazione; // 100
    // The grid shows the amounts as formatted ("###,###,##0.00" gives the same text as the
    // field's own pattern), so they are kept without padding.
    QString entrate;
    QString uscite;
    QString numero; // 6

    static RigaGriglia daRegistrazione(const RegistrazioneCassa &registrazione);
    // One of the five texts alone, for a grid that formats only the cells it draws.
    static QString cella(const RegistrazioneCassa &registrazione, Colonna colonna);

    // The five cells of the grid row, in column order.
    QStringList celle() const { return {data, operazione, entrate, uscite, numero}; }
};

// A cell's text on screen: the padding kept for the copy and the print would only push a
// right-aligned number away from its edge.
QString TestoAVideo(QString testo);
