#pragma once

#include "ArchivioDati.h"
#include "Registrazioni.h"
#include "core/Importo.h"

#include <QDate>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// What a search across the whole cash book asks of an entry; every criterion given must hold,
// an empty one asks nothing.
struct CriteriRicerca {
    // Which amounts of an entry the amount range applies to.
    enum class Lato { EntrateOUscite, Entrate, Uscite };

    // Anywhere in the operation's description, without regard to case or accents.
    QString testo;
    // Both bounds included, at two decimals as the grid shows amounts; the same amount twice
    // asks for that amount exactly. A blank or zero amount never matches.
    std::optional<Importo> importoDa;
    std::optional<Importo> importoA;
    Lato lato = Lato::EntrateOUscite;
    // Registration dates, both included.
    std::optional<QDate> dal;
    std::optional<QDate> al;
    // As stored, exactly.
    QString codiceIva;

    bool operator==(const CriteriRicerca &) const = default;
};

// Makes the comparison of descriptions the search uses known to `archivio`'s connection: a
// function of the connection alone, never written into the file.
void PreparaRicerca(ArchivioDati &archivio);

// The entries that meet `criteri`, newest first (by registration date, entries of one day by
// number, both descending), handed one at a time to `riga` until it answers false. The
// connection must have been prepared by PreparaRicerca. Every value the user gave reaches the
// engine as a bound parameter.
// The file is read in stretches of about `lettura`: between two, the statement is ended, so
// that a save of the program never waits for more than one stretch, and `traLetture` is called.
void PercorriRicerca(ArchivioDati &archivio, const CriteriRicerca &criteri,
                     const std::function<bool(const RigaRegistrazione &)> &riga,
                     const std::function<void()> &traLetture = {},
                     std::chrono::milliseconds lettura = std::chrono::milliseconds(10));
