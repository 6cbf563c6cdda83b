#include "RigaGriglia.h"

#include "core/Formato.h"
#include "store/Campi.h"

RigaGriglia RigaGriglia::daRegistrazione(const RegistrazioneCassa &r)
{
    return {cella(r, 0), cella(r, 1), cella(r, 2), cella(r, 3), cella(r, 4)};
}

QString RigaGriglia::cella(const RegistrazioneCassa &r, int colonna)
{
    // Numbers are never cut: a cut "100.000" would read as another entry, a cut amount as
    // another amount. Amounts go to the grid trimmed, so they are kept without padding.
    switch (colonna) {
    case 0: return TestoFisso(FormattaCampo(r.dataRegistrazione, QString()), 10);
    case 1: return TestoFisso(FormattaCampo(r.operazione, QString()), 100);
    case 2: return FormattaCampo(r.entrate, QString());
    case 3: return FormattaCampo(r.uscite, QString());
    case 4: return FormattaCampo(r.numeroProgressivo, QString()).leftJustified(6, u' ');
    default: return QString();
    }
}
