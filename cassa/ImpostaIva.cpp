/*
 * Splits the tax out of a gross amount: 122 at 22 gives 22.
 */
#include "ImpostaIva.h"

Importo CalcolaImpostaIva(Importo lordo, Importo aliquota)
{
    const double netto = lordo.comeDouble() / (aliquota.comeDouble() / 100 + 1);
    return lordo - Importo::daDoubleAlPari(netto);
}
