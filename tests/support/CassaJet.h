#pragma once

#include "ScrittoreJet.h"

#include "store/Record.h"

#include <QList>
#include <QString>

// A cash book kept in a Jet file, as the program's five tables with their fields and types.

// Entry `i` (from 0) of a made-up cash book of `righe` entries over 1996-2008: numbers that
// skip, amounts of four decimals (0,005 and -12,3456 among them), nulls and empty texts, texts
// with quotes, ";", accents and Greek, one of 20.000 characters, VAT data on some.
RegistrazioneCassa RegistrazioneDiProva(qint64 i, qint64 righe);
// Whether its registration date carries a time of day in the Jet file.
bool ConOraDiProva(qint64 i);

// Stored totals out of step in the made-up cash book: March 2004's are wrong, July 1999 has
// none.
inline const QDate MeseTotaliErrati(2004, 3, 1);
inline const QDate MeseSenzaTotali(1999, 7, 1);

struct CassaJet {
    // "Parametri", "Codici Iva", "Conti Utilizzati", "Totali di Cassa", "Zentovo".
    QList<TabellaJet> tabelle;
    TabellaJet &tabella(const QString &nome);
};

// The made-up cash book of `righe` entries with its VAT codes, descriptions, parameters and
// month totals (right but for the two months above).
CassaJet CassaJetDiProva(qint64 righe);

// The Jet values of an entry, in the order of the fields of "Zentovo".
void ValoriRegistrazioneJet(const RegistrazioneCassa &r, bool conOra, std::vector<ValoreJet> &valori);

// The day count of a date, as Jet keeps it.
ValoreJet DataJet(const std::optional<QDate> &data, bool conOra = false);
