/*
 * Picks the name from a constant table by position, testing the range before mese - 1 becomes an
 * index, so 0 or 13 never reaches the array.
 */
#include "Calendario.h"

#include <array>

QString NomeMese(int mese)
{
    static const std::array<const char *, 12> nomi = {"Gennaio",   "Febbraio", "Marzo",    "Aprile",
                                                      "Maggio",    "Giugno",   "Luglio",   "Agosto",
                                                      "Settembre", "Ottobre",  "Novembre", "Dicembre"};
    return mese >= 1 && mese <= 12 ? QString::fromLatin1(nomi[size_t(mese - 1)]) : QString();
}
