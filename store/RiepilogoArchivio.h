#pragma once

#include "ArchivioDati.h"
#include "Record.h"
#include "SommeRegistrazioni.h"

#include <QDate>

#include <map>
#include <vector>

// The figures by which an archive brought over from another file is checked against its
// source: rows per table, each month's entries and sums, the VAT codes and the parameters.

struct RiepilogoArchivio {
    qint64 righeZentovo = 0;
    qint64 righeTotali = 0;
    qint64 righeConti = 0;
    qint64 righeCodiciIva = 0;
    qint64 righeParametri = 0;
    // By the first day of the month.
    std::map<QDate, SommeMese> mesi;
    QDate primaData;
    QDate ultimaData;
    // By code.
    std::vector<CodiceIvaRecord> codiciIva;
    // In the order stored.
    std::vector<ParametriRecord> parametri;

    bool operator==(const RiepilogoArchivio &) const = default;
};

// What the archive holds. An archive whose month sums leave the range of the amounts raises
// ErroreArchivio.
RiepilogoArchivio LeggiRiepilogoArchivio(ArchivioDati &archivio);
