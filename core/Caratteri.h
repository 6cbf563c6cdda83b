#pragma once

#include <QString>

#include <span>

// The fonts the windows and the print name are those of a Windows desktop. Each has a free
// font with the same widths that takes its place on a machine without it, so that texts keep
// the room they were designed in and fixed-width columns stay aligned.
enum class FormaCarattere { Fissa, Lineare, Graziata };

struct CarattereSostituibile {
    const char *nome;
    const char *sostituto;
    FormaCarattere forma;
};

// Every font the program names, with its stand-in.
std::span<const CarattereSostituibile> CaratteriSostituibili();

// The font `nome` with its stand-in; nullptr for a font the program does not name.
const CarattereSostituibile *CercaCarattere(const QString &nome);
