// Writes the manual page zentovo(1) from its frame and the command line's table (OpzioniRiga),
// so that the manual lists the options with the very texts the program's --help shows.
//
//   zentovo_manuale CORNICE USCITA
//
// CORNICE is the page in roff with two marker lines: ".\" DESCRIZIONE" becomes the program's
// description, ".\" OPZIONI" the list of options and of the argument. Every character beyond
// ASCII is written as a roff escape, so that the page reads the same in any locale.

#include "riga/OpzioniRiga.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// One character of UTF-8 beyond ASCII as \[uXXXX]; the texts are well-formed UTF-8.
std::string senzaNonAscii(const std::string &testo)
{
    std::string risultato;
    for (std::size_t i = 0; i < testo.size();) {
        const auto byte = static_cast<unsigned char>(testo[i]);
        if (byte < 0x80) {
            risultato += testo[i++];
            continue;
        }
        const int seguiti = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        unsigned long punto = byte & (0x3F >> seguiti);
        for (int k = 1; k <= seguiti && i + k < testo.size(); ++k)
            punto = (punto << 6) | (static_cast<unsigned char>(testo[i + k]) & 0x3F);
        char codice[16];
        std::snprintf(codice, sizeof codice, "\\[u%04lX]", punto);
        risultato += codice;
        i += 1 + seguiti;
    }
    return risultato;
}

// A text of the table as roff: backslashes kept, hyphens as the minus sign of options (so that
// "--verifica" can be copied from the page), no line taken for a request.
std::string inRoff(const std::string &testo)
{
    std::string risultato;
    for (const char c : testo) {
        if (c == '\\')
            risultato += "\\e";
        else if (c == '-')
            risultato += "\\-";
        else
            risultato += c;
    }
    if (!risultato.empty() && (risultato.front() == '.' || risultato.front() == '\''))
        risultato.insert(0, "\\&");
    return risultato;
}

std::string opzioni()
{
    std::ostringstream pagina;
    for (const OpzioneRiga &opzione : OpzioniRiga) {
        pagina << ".TP\n";
        if (opzione.breve)
            pagina << "\\fB\\-" << inRoff(opzione.breve) << "\\fR, ";
        pagina << "\\fB\\-\\-" << inRoff(opzione.nome) << "\\fR";
        if (opzione.valore)
            pagina << " \\fI" << inRoff(opzione.valore) << "\\fR";
        pagina << "\n" << inRoff(opzione.descrizione) << "\n";
    }
    pagina << ".TP\n\\fI" << inRoff(ArgomentoRiga) << "\\fR\n" << inRoff(DescrizioneArgomentoRiga) << "\n";
    return pagina.str();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "uso: zentovo_manuale CORNICE USCITA\n";
        return 2;
    }
    std::ifstream cornice(argv[1]);
    if (!cornice) {
        std::cerr << "zentovo_manuale: impossibile leggere " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream pagina;
    int segni = 0;
    for (std::string riga; std::getline(cornice, riga);) {
        if (riga == ".\\\" DESCRIZIONE") {
            pagina << inRoff(DescrizioneRiga) << "\n";
            ++segni;
        } else if (riga == ".\\\" OPZIONI") {
            pagina << opzioni();
            ++segni;
        } else {
            pagina << riga << "\n";
        }
    }
    if (segni != 2) {
        std::cerr << "zentovo_manuale: la cornice deve avere una riga DESCRIZIONE e una OPZIONI\n";
        return 1;
    }
    std::ofstream uscita(argv[2], std::ios::binary);
    uscita << senzaNonAscii(pagina.str());
    uscita.close();
    if (!uscita) {
        std::cerr << "zentovo_manuale: impossibile scrivere " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
