#pragma once

#include "core/Importo.h"

// The VAT contained in `lordo` (an amount including VAT) at `aliquota` percent: the net
// amount is the double quotient rounded to four decimals with halves to even, the VAT the
// exact difference.
Importo CalcolaImpostaIva(Importo lordo, Importo aliquota);
