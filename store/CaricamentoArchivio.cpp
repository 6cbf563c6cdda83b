/*
 * Fills the tables of a new archive row by row, through inserts prepared in the constructor and
 * run again for each record. Each method below starts its statement over, binds the record's
 * fields by position and runs it. None of them opens a transaction, so a caller that wants all
 * rows or none must hold one around the calls.
 */
#include "CaricamentoArchivio.h"

#include "Istruzione.h"

CaricamentoArchivio::CaricamentoArchivio(ArchivioDati &archivio)
    : m_registrazioni(archivio),
      m_totali(std::make_unique<Istruzione>(
          archivio, "INSERT INTO \"Totali di Cassa\" (\"Anno\", \"mese\", \"Totale Entrate\", \"Totale Uscite\")"
                    " VALUES (?1, ?2, ?3, ?4)")),
      m_conto(std::make_unique<Istruzione>(archivio,
                                           "INSERT INTO \"Conti Utilizzati\" (\"Descrizione conto\") VALUES (?1)")),
      m_codice(std::make_unique<Istruzione>(
          archivio,
          "INSERT INTO \"Codici Iva\" (\"Codice Iva\", \"Descrizione Iva\", \"Aliquota\", \"Flag Articolo 8\","
          " \"Flag Fatture Esenti\", \"Flag Altre Esenzioni\") VALUES (?1, ?2, ?3, ?4, ?5, ?6)")),
      m_parametri(std::make_unique<Istruzione>(
          archivio, "INSERT INTO \"Parametri\" (\"Gestione Iva\", \"Codice Iva Standard\", \"Iva Trimestrale\")"
                    " VALUES (?1, ?2, ?3)"))
{}

// Defined here, where Istruzione is a complete type: the header only declares it, and unique_ptr
// cannot delete an incomplete one.
CaricamentoArchivio::~CaricamentoArchivio() = default;

void CaricamentoArchivio::totali(const TotaliMese &totali)
{
    // SQLite refuses new values on a statement that has been stepped and not reset, so riparti
    // must come before lega.
    m_totali->riparti();
    m_totali->lega(1, qint64(totali.anno))
        .lega(2, qint64(totali.mese))
        .lega(3, totali.totaleEntrate)
        .lega(4, totali.totaleUscite);
    m_totali->esegui();
}

void CaricamentoArchivio::conto(const std::optional<QString> &descrizione)
{
    m_conto->riparti();
    m_conto->lega(1, descrizione);
    m_conto->esegui();
}

void CaricamentoArchivio::codiceIva(const CodiceIvaRecord &codice)
{
    m_codice->riparti();
    m_codice->lega(1, codice.codiceIva)
        .lega(2, codice.descrizioneIva)
        .lega(3, codice.aliquota)
        .lega(4, codice.flagArticolo8)
        .lega(5, codice.flagFattureEsenti)
        .lega(6, codice.flagAltreEsenzioni);
    m_codice->esegui();
}

void CaricamentoArchivio::parametri(const ParametriRecord &parametri)
{
    m_parametri->riparti();
    m_parametri->lega(1, parametri.gestioneIva).lega(2, parametri.codiceIvaStandard).lega(3, parametri.ivaTrimestrale);
    m_parametri->esegui();
}
