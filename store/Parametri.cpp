/*
 * Reads and writes the program's settings as a single record. Both functions settle on the row
 * with the lowest rowid, so what is written is what the next read returns, even if the table held
 * more rows.
 */
#include "Parametri.h"

#include "Istruzione.h"

std::optional<ParametriRecord> LeggiParametri(ArchivioDati &archivio)
{
    Istruzione q(archivio, "SELECT \"Gestione Iva\", \"Codice Iva Standard\", \"Iva Trimestrale\" FROM \"Parametri\""
                           " ORDER BY rowid LIMIT 1");
    if (!q.passo())
        return std::nullopt;
    return ParametriRecord{q.flag(0), q.testo(1), q.flag(2)};
}

void ScriviParametri(ArchivioDati &archivio, const ParametriRecord &parametri)
{
    Transazione transazione(archivio);
    Istruzione modifica(archivio, "UPDATE \"Parametri\" SET \"Gestione Iva\" = ?1, \"Codice Iva Standard\" = ?2,"
                                  " \"Iva Trimestrale\" = ?3 WHERE rowid = (SELECT min(rowid) FROM \"Parametri\")");
    modifica.lega(1, parametri.gestioneIva).lega(2, parametri.codiceIvaStandard).lega(3, parametri.ivaTrimestrale);
    modifica.esegui();
    // On an empty table min(rowid) is null and the update matches nothing, so zero changed rows
    // means that the row must be added. Both statements belong to the one transaction confirmed
    // below.
    if (archivio.righeModificate() == 0) {
        Istruzione aggiunta(archivio, "INSERT INTO \"Parametri\" (\"Gestione Iva\", \"Codice Iva Standard\","
                                      " \"Iva Trimestrale\") VALUES (?1, ?2, ?3)");
        aggiunta.lega(1, parametri.gestioneIva).lega(2, parametri.codiceIvaStandard).lega(3, parametri.ivaTrimestrale);
        aggiunta.esegui();
    }
    transazione.conferma();
}
