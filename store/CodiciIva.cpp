/*
 * Reads, saves and deletes the rows of "Codici Iva", keyed by code. The reads share one column
 * list and one row reader; the single-row ones differ in the clause added to the list and give
 * nullopt when no row matches.
 */
#include "CodiciIva.h"

#include "Istruzione.h"

namespace {

// A macro, so that the compiler joins it to the literal written after it; the trailing space keeps
// the two apart. The column order must match the indexes used in leggiCodice.
#define SELEZIONE_CODICI_IVA                                                                                           \
    "SELECT \"Codice Iva\", \"Descrizione Iva\", \"Aliquota\", \"Flag Articolo 8\", \"Flag Fatture Esenti\", "         \
    "\"Flag Altre Esenzioni\" FROM \"Codici Iva\" "

CodiceIvaRecord leggiCodice(const Istruzione &q)
{
    return {q.testo(0).value_or(QString()), q.testo(1), q.importo(2), q.flag(3), q.flag(4), q.flag(5)};
}

std::optional<CodiceIvaRecord> primaRiga(Istruzione &q)
{
    return q.passo() ? std::optional<CodiceIvaRecord>(leggiCodice(q)) : std::nullopt;
}

} // namespace

std::optional<CodiceIvaRecord> CercaCodiceIva(ArchivioDati &archivio, const QString &codice)
{
    Istruzione q(archivio, SELEZIONE_CODICI_IVA "WHERE \"Codice Iva\" = ?1");
    q.lega(1, codice);
    return primaRiga(q);
}

std::optional<CodiceIvaRecord> PrimoCodiceIva(ArchivioDati &archivio)
{
    Istruzione q(archivio, SELEZIONE_CODICI_IVA "ORDER BY \"Codice Iva\" LIMIT 1");
    return primaRiga(q);
}

std::optional<CodiceIvaRecord> UltimoCodiceIva(ArchivioDati &archivio)
{
    Istruzione q(archivio, SELEZIONE_CODICI_IVA "ORDER BY \"Codice Iva\" DESC LIMIT 1");
    return primaRiga(q);
}

std::optional<CodiceIvaRecord> CodiceIvaPrecedente(ArchivioDati &archivio, const QString &codice)
{
    // The nearest lower code comes first in descending order, and the given code need not exist:
    // with 04, 10 and 22 stored, 15 gives 10, and 04 gives nothing.
    Istruzione q(archivio, SELEZIONE_CODICI_IVA "WHERE \"Codice Iva\" < ?1 ORDER BY \"Codice Iva\" DESC LIMIT 1");
    q.lega(1, codice);
    return primaRiga(q);
}

std::optional<CodiceIvaRecord> CodiceIvaSuccessivo(ArchivioDati &archivio, const QString &codice)
{
    Istruzione q(archivio, SELEZIONE_CODICI_IVA "WHERE \"Codice Iva\" > ?1 ORDER BY \"Codice Iva\" LIMIT 1");
    q.lega(1, codice);
    return primaRiga(q);
}

void SalvaCodiceIva(ArchivioDati &archivio, const CodiceIvaRecord &codice)
{
    // An existing row is updated in place with the values offered (excluded), nulls included. ON
    // CONFLICT needs a unique index on the code, or preparing fails.
    Istruzione q(archivio, "INSERT INTO \"Codici Iva\" (\"Codice Iva\", \"Descrizione Iva\", \"Aliquota\","
                           " \"Flag Articolo 8\", \"Flag Fatture Esenti\", \"Flag Altre Esenzioni\")"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (\"Codice Iva\") DO UPDATE SET"
                           " \"Descrizione Iva\" = excluded.\"Descrizione Iva\", \"Aliquota\" = excluded.\"Aliquota\","
                           " \"Flag Articolo 8\" = excluded.\"Flag Articolo 8\","
                           " \"Flag Fatture Esenti\" = excluded.\"Flag Fatture Esenti\","
                           " \"Flag Altre Esenzioni\" = excluded.\"Flag Altre Esenzioni\"");
    q.lega(1, codice.codiceIva)
        .lega(2, codice.descrizioneIva)
        .lega(3, codice.aliquota)
        .lega(4, codice.flagArticolo8)
        .lega(5, codice.flagFattureEsenti)
        .lega(6, codice.flagAltreEsenzioni);
    q.esegui();
}

bool EliminaCodiceIva(ArchivioDati &archivio, const QString &codice)
{
    Istruzione q(archivio, "DELETE FROM \"Codici Iva\" WHERE \"Codice Iva\" = ?1");
    q.lega(1, codice);
    q.esegui();
    // Read straight after the DELETE, before another write on this connection changes the count.
    return archivio.righeModificate() > 0;
}

// In description order, coalesce compares a missing description as empty text: NULL >= ?1 is never
// true and would drop the row.
void PercorriCodiciIva(ArchivioDati &archivio, OrdineCodiciIva ordine, const QString &daChiave,
                       const std::function<bool(const CodiceIvaRecord &)> &riga)
{
    // Rows without a description come first in description order, as in the index.
    Istruzione q(archivio, ordine == OrdineCodiciIva::PerCodice
                               ? SELEZIONE_CODICI_IVA "WHERE \"Codice Iva\" >= ?1 ORDER BY \"Codice Iva\""
                               : SELEZIONE_CODICI_IVA "WHERE coalesce(\"Descrizione Iva\", '') >= ?1"
                                                      " ORDER BY \"Descrizione Iva\", \"Codice Iva\"");
    q.lega(1, daChiave);
    // The SELECT is still open while riga runs, so a change riga makes to this table may or may
    // not show in later rows.
    while (q.passo())
        if (!riga(leggiCodice(q)))
            return;
}
