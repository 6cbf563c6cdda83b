#pragma once

#include "store/ArchivioDati.h"
#include "store/Record.h"

#include <QDate>
#include <QList>
#include <QString>

class QIODevice;

// The entries of a period as CSV, for the accountant and for spreadsheets. UTF-8 with a
// byte-order mark, so that a spreadsheet reads accented and non-Latin text right; ';' between
// fields and CRLF after each row, as a spreadsheet set to Italian expects; a heading row, then
// one row per entry in date order (entries of one day by number): number, registration date
// (dd/mm/yyyy), operation (trimmed), receipts, payments, VAT code, amount including VAT, VAT
// competence date. Amounts are written at two decimals, as the grid shows them and the totals
// count them, with a decimal comma and no grouping; a null amount or date is an empty field. A
// field holding ';', '"' or a line break is quoted as RFC 4180 says, so it stays one field.

// The entries dated from `dal` to the day before `al`. Archive failures raise ErroreArchivio;
// the device's own are for the caller to see.
void ScriviCsv(ArchivioDati &archivio, QDate dal, QDate al, QIODevice &uscita);

// The same into the file `percorso`, written whole or not at all: a failure leaves what was
// there. False when the file could not be written; archive failures raise ErroreArchivio.
bool EsportaCsv(ArchivioDati &archivio, QDate dal, QDate al, const QString &percorso);

// The entries given, in their order, in the same form: the results of a search.
void ScriviCsv(const QList<RegistrazioneCassa> &registrazioni, QIODevice &uscita);
bool EsportaCsv(const QList<RegistrazioneCassa> &registrazioni, const QString &percorso);

// Why a file of the program's could not be written, for the user.
QString MotivoFileNonScritto();
