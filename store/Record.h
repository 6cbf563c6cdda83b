#pragma once

#include "core/Importo.h"

#include <QDate>
#include <QString>

#include <optional>

// One row of each table; a field that may hold null is optional.

// Table "Zentovo", the cash book.
struct RegistrazioneCassa {
    qint32 numeroProgressivo = 0;
    QDate dataRegistrazione;
    std::optional<QString> operazione;
    std::optional<Importo> entrate;
    std::optional<Importo> uscite;
    std::optional<QString> codiceIva;
    std::optional<Importo> imponibileIva;
    std::optional<QDate> dataDocumento;

    bool operator==(const RegistrazioneCassa &) const = default;
};

// Table "Totali di Cassa".
struct TotaliMese {
    qint16 anno = 0;
    qint16 mese = 0;
    std::optional<Importo> totaleEntrate;
    std::optional<Importo> totaleUscite;

    bool operator==(const TotaliMese &) const = default;
};

// Table "Codici Iva".
struct CodiceIvaRecord {
    QString codiceIva;
    std::optional<QString> descrizioneIva;
    std::optional<Importo> aliquota;
    std::optional<bool> flagArticolo8;
    std::optional<bool> flagFattureEsenti;
    std::optional<bool> flagAltreEsenzioni;

    bool operator==(const CodiceIvaRecord &) const = default;
};

// The one row of "Parametri".
struct ParametriRecord {
    std::optional<bool> gestioneIva;
    std::optional<QString> codiceIvaStandard;
    std::optional<bool> ivaTrimestrale;

    bool operator==(const ParametriRecord &) const = default;
};
