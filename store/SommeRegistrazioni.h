#pragma once

#include "ArchivioDati.h"
#include "Record.h"

#include <QDate>
#include <QList>

#include <map>
#include <vector>

// The entries of each month summed up: how many, their amounts exact, and receipts and payments
// each counted at two decimals as the month view counts them (a missing amount counts 0).
struct SommeMese {
    qint64 registrazioni = 0;
    Importo entrate;
    Importo uscite;
    Importo imponibileIva;
    Importo entrateAlCentesimo;
    Importo usciteAlCentesimo;

    // Adds one entry; a sum that would leave the range of the amounts raises ErroreImporto.
    void aggiungi(const std::optional<Importo> &entrate, const std::optional<Importo> &uscite,
                  const std::optional<Importo> &imponibileIva);

    bool operator==(const SommeMese &) const = default;
};

struct SommeRegistrazioni {
    // By the first day of the month of the registration date.
    std::map<QDate, SommeMese> mesi;
    QDate primaData;
    QDate ultimaData;
};

// One pass over the whole cash book in its stored order. Sums beyond the range of the amounts
// raise ErroreArchivio, as the engine's own sums do.
SommeRegistrazioni SommaRegistrazioni(ArchivioDati &archivio);

// The first day of every month whose stored totals are not what its load in the month view
// would store: a month with entries and no row is out of step, and so is a null total; a month
// with neither entries nor row is not.
QList<QDate> MesiFuoriPasso(const std::map<QDate, SommeMese> &mesi, const std::vector<TotaliMese> &totali);
