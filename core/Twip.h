#pragma once

// Window geometry is designed in twips: 15 twips are one pixel at 96 dpi.
constexpr int DaTwip(int twip)
{
    return twip >= 0 ? (twip + 7) / 15 : -((-twip + 7) / 15);
}

constexpr int ATwip(int pixel)
{
    return pixel * 15;
}
