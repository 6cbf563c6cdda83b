#pragma once

#include "cassa/MeseRegistro.h"
#include "print/StampaMese.h"

#include <array>

// What the month print takes from a month: its entries in the model's order, as the grid shows
// them, and the month's totals as the totals area writes them (TotaliRegistro::testi order). The
// print, its preview and its PDF file all start from here.
DatiStampaMese DatiStampaDelMese(const MeseRegistro &mese, const std::array<QString, 8> &testiTotali);
