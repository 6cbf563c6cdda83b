#include "Calendario.h"

#include <QtGlobal>

#include <array>

namespace {

int ultimoAnno = UltimoAnnoPredefinito;

} // namespace

int UltimoAnnoGestito()
{
    return ultimoAnno;
}

void ImpostaUltimoAnnoGestito(int anno)
{
    ultimoAnno = qMax(anno, UltimoAnnoPredefinito);
}

QString NomeMese(int mese)
{
    static const std::array<const char *, 12> nomi = {"Gennaio",   "Febbraio", "Marzo",    "Aprile",
                                                      "Maggio",    "Giugno",   "Luglio",   "Agosto",
                                                      "Settembre", "Ottobre",  "Novembre", "Dicembre"};
    return mese >= 1 && mese <= 12 ? QString::fromLatin1(nomi[size_t(mese - 1)]) : QString();
}
