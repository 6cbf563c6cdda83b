#pragma once

#include <array>

// How large the program shows every window, text and control, in percent of their designed
// size: the whole of each window grows together, as on a screen of higher density, so that the
// classic window at 150% is the classic window half as large again. What is printed does not
// change with it.
namespace IngrandimentoSchermo {

inline constexpr std::array<int, 8> Passi = {80, 90, 100, 110, 125, 150, 175, 200};
inline constexpr int Normale = 100;

int attuale();
// The nearest step to `percento`, applied to every screen and to the windows open.
void imposta(int percento);
// The step after or before the current one, at most the last or the first.
void ingrandisci();
void riduci();

} // namespace IngrandimentoSchermo
