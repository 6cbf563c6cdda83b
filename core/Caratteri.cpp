#include "Caratteri.h"

#include <array>

namespace {

// MS Sans Serif and Fixedsys have no free twin: the fonts nearest in width and shape take
// their place.
constexpr std::array<CarattereSostituibile, 5> caratteri = {{
    {"Courier New", "Liberation Mono", FormaCarattere::Fissa},
    {"Fixedsys", "Liberation Mono", FormaCarattere::Fissa},
    {"Arial", "Liberation Sans", FormaCarattere::Lineare},
    {"MS Sans Serif", "Liberation Sans", FormaCarattere::Lineare},
    {"Times New Roman", "Liberation Serif", FormaCarattere::Graziata},
}};

} // namespace

std::span<const CarattereSostituibile> CaratteriSostituibili()
{
    return caratteri;
}

const CarattereSostituibile *CercaCarattere(const QString &nome)
{
    for (const CarattereSostituibile &c : caratteri)
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}
