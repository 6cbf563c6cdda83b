#pragma once

#include <QDate>
#include <QString>

// The years the cash book is kept for: the year list offers them and an entry's date must
// fall in them.
constexpr int PrimoAnnoGestito = 1996;
constexpr int UltimoAnnoGestito = 2008;

inline QDate PrimoGiornoGestito()
{
    return QDate(PrimoAnnoGestito, 1, 1);
}
inline QDate UltimoGiornoGestito()
{
    return QDate(UltimoAnnoGestito, 12, 31);
}

// The Italian name of a month, 1 to 12 ("Gennaio"); its first three letters name the month
// tabs. Empty for any other number.
QString NomeMese(int mese);
