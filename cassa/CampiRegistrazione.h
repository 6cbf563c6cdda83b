#pragma once

#include "core/Calendario.h"

#include "cassa/CampiTesto.h"
#include "store/Record.h"

#include <QString>

// The texts of the entry area as the user left them.
struct CampiRegistrazione {
    QString dataRegistrazione; // "__/__/____" when empty
    QString operazione;
    QString entrate;
    QString uscite;
    QString numeroProgressivo; // empty for a new entry
    QString codiceIva;
    QString imponibileIva;
    QString dataDocumento; // "__/__/____" when empty
};

// The first check an entry fails, in the order they are made.
enum class EsitoVerifica {
    Valida,
    DataMancante,
    DataFuoriIntervallo, // also a date that does not read as one
    DescrizioneMancante,
    DataIvaMancante,  // an amount including VAT without its competence date
    DataIvaNonValida, // a competence date that does not read as one
};
EsitoVerifica VerificaCampi(const CampiRegistrazione &campi, const AnniGestiti &anni);

// The row the entry area stands for, with the given number. Raises ErroreImporto for an
// amount beyond the currency range.
RegistrazioneCassa RegistrazioneDaCampi(const CampiRegistrazione &campi, qint32 numero);
