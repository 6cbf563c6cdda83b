#include "RigaGriglia.h"

#include "core/Formato.h"
#include "store/Campi.h"

RigaGriglia RigaGriglia::daRegistrazione(const RegistrazioneCassa &r)
{
    return {cella(r, Colonna::Data), cella(r, Colonna::Operazione), cella(r, Colonna::Entrate),
            cella(r, Colonna::Uscite), cella(r, Colonna::Numero)};
}

QString RigaGriglia::cella(const RegistrazioneCassa &r, Colonna colonna)
{
    // Numbers are never cut: a cut "100.000" would read as another entry, a cut amount as
    // another amount. Amounts go to the grid trimmed, so they are kept without padding.
    switch (colonna) {
    case Colonna::Data: return TestoFisso(FormattaCampo(r.dataRegistrazione, QString()), 10);
    case Colonna::Operazione: return TestoFisso(FormattaCampo(r.operazione, QString()), 100);
    case Colonna::Entrate: return FormattaCampo(r.entrate, QString());
    case Colonna::Uscite: return FormattaCampo(r.uscite, QString());
    case Colonna::Numero: return FormattaCampo(r.numeroProgressivo, QString()).leftJustified(6, u' ');
    }
    return QString();
}

QString TestoAVideo(QString testo)
{
    qsizetype fine = testo.size();
    while (fine > 0 && testo.at(fine - 1) == u' ')
        --fine;
    testo.truncate(fine);
    return testo;
}
