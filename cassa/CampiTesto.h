#pragma once

#include "core/Importo.h"
#include "core/Messaggi.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// Field helpers that need no window.

// Digit-only codes: Backspace (8) and the digits pass; anything else is refused with a beep
// and set to 0.
void FiltraCifre(int &carattere, Messaggi &messaggi);

// True as soon as one character is not a digit 0-9; false for the empty text.
bool ContieneNonCifre(const QString &testo);

// The text of an empty masked date box.
inline const QString DataVuota = QStringLiteral("__/__/____");

// Reads a masked date text ("_" in the unfilled places) in day/month/year order: only the
// part before the first "_" counts, a missing year is `oggi`'s year and a two-digit year is
// 2000-2029 or 1930-1999. Nothing when that part is not a date.
std::optional<QDate> LeggiDataMaschera(const QString &testo, QDate oggi);

// A window that edits one record at a time and can check and store it.
class FinestraRecord {
public:
    virtual ~FinestraRecord() = default;
    virtual bool verifica_campi_necessari() = 0;
    virtual void Salva_record() = 0;
};

// Before moving off a record: true when the caller may move. With changes pending the user is
// asked whether to keep them; Yes checks and saves the record through the window.
bool ConfermaModifiche(bool modificato, FinestraRecord &finestra, Messaggi &messaggi);

// Currency value of any value, with the rules of ValoreImporto: null and the empty text give
// 0, numbers convert directly, texts by the reading rule or their leading number.
// Raises ErroreImporto beyond the currency range.
Importo MyCcur(const QVariant &numero);
