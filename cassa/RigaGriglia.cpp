#include "RigaGriglia.h"

#include "store/Campi.h"

namespace {

// Padded with blanks to the width, or cut at it.
QString fisso(const QString &valore, int larghezza)
{
    return valore.leftJustified(larghezza, u' ', true);
}

} // namespace

RigaGriglia RigaGriglia::daRegistrazione(const RegistrazioneCassa &r)
{
    // Numbers are never cut: a cut "100.000" would read back as another entry, a cut amount
    // as another amount. Amounts go to the grid trimmed, so they are kept without padding.
    return {fisso(FormattaCampo(r.dataRegistrazione, QString()), 10),
            fisso(FormattaCampo(r.operazione, QString()), 100), FormattaCampo(r.entrate, QString()),
            FormattaCampo(r.uscite, QString()), FormattaCampo(r.numeroProgressivo, QString()).leftJustified(6, u' ')};
}
