#pragma once

#include <QDate>
#include <QString>

// The years the cash book is kept for: the year list offers them and an entry's date must
// fall in them. The first is fixed; the last is 2008 unless the user has extended it for the
// archive in use, so every user of the range asks for it here rather than keeping a copy.
constexpr int PrimoAnnoGestito = 1996;
constexpr int UltimoAnnoPredefinito = 2008;

int UltimoAnnoGestito();
// Moves the last managed year; a year before the default leaves the default.
void ImpostaUltimoAnnoGestito(int anno);

inline QDate PrimoGiornoGestito()
{
    return QDate(PrimoAnnoGestito, 1, 1);
}
inline QDate UltimoGiornoGestito()
{
    return QDate(UltimoAnnoGestito(), 12, 31);
}

// The Italian name of a month, 1 to 12 ("Gennaio"); its first three letters name the month
// tabs. Empty for any other number.
QString NomeMese(int mese);
