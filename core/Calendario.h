#pragma once

#include <QDate>
#include <QString>

// The years the cash book is kept for: the year list offers them and an entry's date must
// fall in them. The first is fixed; the last is 2008 unless the user has extended it for the
// archive in use, which the running program (the window, a command) reads from the archive's
// settings and hands to whatever checks a date.
constexpr int PrimoAnnoGestito = 1996;
constexpr int UltimoAnnoPredefinito = 2008;

inline QDate PrimoGiornoGestito()
{
    return QDate(PrimoAnnoGestito, 1, 1);
}

struct AnniGestiti {
    int ultimo = UltimoAnnoPredefinito;

    QDate ultimoGiorno() const { return QDate(ultimo, 12, 31); }
    bool contiene(int anno) const { return anno >= PrimoAnnoGestito && anno <= ultimo; }
};

// The Italian name of a month, 1 to 12 ("Gennaio"); its first three letters name the month
// tabs. Empty for any other number.
QString NomeMese(int mese);
