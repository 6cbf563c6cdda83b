/*
 * Reads and changes the entries of the cash book through prepared SQL statements. The queries that
 * return entries share one list of columns, and RigaRegistrazione reads them by position, so the
 * list, its indexes and the numbers bound for writing must change together. Walks step a statement
 * and hand each row to a callback, either as a view over the current row or as a complete record.
 * Single changes report through the number of rows modified whether the entry existed.
 */
#include "Registrazioni.h"

#include "Istruzione.h"

namespace {

#define CAMPI_REGISTRAZIONE                                                                                            \
    "\"Numero Progressivo\", \"Data Registrazione\", \"Operazione\", \"Entrate\", \"Uscite\", \"Codice Iva\", "        \
    "\"Imponibile Iva\", \"Data documento\""

// Parameter N takes the Nth column of CAMPI_REGISTRAZIONE. The insert and the update both number
// their parameters this way, so one function serves both.
void legaRegistrazione(Istruzione &q, const RegistrazioneCassa &r)
{
    q.lega(1, qint64(r.numeroProgressivo))
        .lega(2, r.dataRegistrazione)
        .lega(3, r.operazione)
        .lega(4, r.entrate)
        .lega(5, r.uscite)
        .lega(6, r.codiceIva)
        .lega(7, r.imponibileIva)
        .lega(8, r.dataDocumento);
}

} // namespace

// The columns in the order of CAMPI_REGISTRAZIONE.
qint32 RigaRegistrazione::numeroProgressivo() const
{
    return qint32(m_q.intero(0));
}

QDate RigaRegistrazione::dataRegistrazione() const
{
    // The stored text is compared before it is parsed: thirty entries of one day cost one parse
    // and twenty-nine comparisons. The text is copied when it changes because the view does not
    // outlive the row. An empty cache goes with an invalid date, which is also the answer if the
    // first row has no date.
    const QByteArrayView testo = m_q.testoUtf8(1);
    if (testo != QByteArrayView(m_testoGiorno)) {
        m_testoGiorno = testo.toByteArray();
        m_giorno = LeggiDataArchivio(testo).value_or(QDate());
    }
    return m_giorno;
}

QByteArrayView RigaRegistrazione::operazioneUtf8() const
{
    return m_q.testoUtf8(2);
}

std::optional<Importo> RigaRegistrazione::entrate() const
{
    return m_q.importo(3);
}

std::optional<Importo> RigaRegistrazione::uscite() const
{
    return m_q.importo(4);
}

QByteArrayView RigaRegistrazione::codiceIvaUtf8() const
{
    return m_q.testoUtf8(5);
}

std::optional<Importo> RigaRegistrazione::imponibileIva() const
{
    return m_q.importo(6);
}

std::optional<QDate> RigaRegistrazione::dataDocumento() const
{
    return m_q.data(7);
}

// Copies every field out of the statement, so the record stays valid after the walk moves on. A
// missing registration date becomes an invalid QDate, while the other nullable fields stay empty
// optionals.
RegistrazioneCassa RigaRegistrazione::registrazione() const
{
    RegistrazioneCassa r;
    r.numeroProgressivo = numeroProgressivo();
    r.dataRegistrazione = m_q.data(1).value_or(QDate());
    r.operazione = m_q.testo(2);
    r.entrate = entrate();
    r.uscite = uscite();
    r.codiceIva = m_q.testo(5);
    r.imponibileIva = imponibileIva();
    r.dataDocumento = dataDocumento();
    return r;
}

void PercorriPeriodo(ArchivioDati &archivio, QDate dal, QDate al,
                     const std::function<void(const RigaRegistrazione &)> &riga)
{
    // INDEXED BY makes SQLite refuse the statement if that index is missing or unusable, instead
    // of scanning the table. The upper bound is excluded, so adjoining periods share no entry.
    Istruzione q(archivio, "SELECT " CAMPI_REGISTRAZIONE " FROM \"Zentovo\" INDEXED BY \"Key Data Registrazione\""
                           " WHERE \"Data Registrazione\" >= ?1 AND \"Data Registrazione\" < ?2"
                           " ORDER BY \"Data Registrazione\", \"Numero Progressivo\"");
    q.lega(1, dal).lega(2, al);
    // One view serves the whole walk: it refers to the statement, so each step changes what it
    // reads, and its cached day carries over from row to row.
    const RigaRegistrazione corrente(q);
    while (q.passo())
        riga(corrente);
}

void PercorriMese(ArchivioDati &archivio, QDate primoGiorno, const std::function<void(const RigaRegistrazione &)> &riga)
{
    // Any day of the month will do: 2024-12-15 gives the period from 2024-12-01 up to, but not
    // including, 2025-01-01.
    const QDate inizio(primoGiorno.year(), primoGiorno.month(), 1);
    PercorriPeriodo(archivio, inizio, inizio.addMonths(1), riga);
}

std::optional<RegistrazioneCassa> CercaRegistrazione(ArchivioDati &archivio, qint32 numero)
{
    Istruzione q(archivio, "SELECT " CAMPI_REGISTRAZIONE " FROM \"Zentovo\" WHERE \"Numero Progressivo\" = ?1");
    q.lega(1, qint64(numero));
    if (!q.passo())
        return std::nullopt;
    return RigaRegistrazione(q).registrazione();
}

std::optional<qint32> UltimoNumeroProgressivo(ArchivioDati &archivio)
{
    Istruzione q(archivio, "SELECT max(\"Numero Progressivo\") FROM \"Zentovo\"");
    // An aggregate without GROUP BY yields one row even on an empty table. Here max is then null,
    // which interoOpz tells apart from a number.
    q.passo();
    const auto numero = q.interoOpz(0);
    return numero ? std::optional<qint32>(qint32(*numero)) : std::nullopt;
}

qint64 ContaRegistrazioni(ArchivioDati &archivio)
{
    Istruzione q(archivio, "SELECT count(*) FROM \"Zentovo\"");
    q.passo();
    return q.intero(0);
}

void InserisciRegistrazione(ArchivioDati &archivio, const RegistrazioneCassa &registrazione)
{
    InserimentoRegistrazioni(archivio).inserisci(registrazione);
}

InserimentoRegistrazioni::InserimentoRegistrazioni(ArchivioDati &archivio)
    : m_q(std::make_unique<Istruzione>(archivio, "INSERT INTO \"Zentovo\" (" CAMPI_REGISTRAZIONE
                                                 ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"))
{}

InserimentoRegistrazioni::~InserimentoRegistrazioni() = default;

void InserimentoRegistrazioni::inserisci(const RegistrazioneCassa &registrazione)
{
    // SQLite takes no new bindings on a statement that has been stepped until it is reset, so this
    // must come before the values are bound.
    m_q->riparti();
    legaRegistrazione(*m_q, registrazione);
    m_q->esegui();
}

bool ModificaRegistrazione(ArchivioDati &archivio, const RegistrazioneCassa &registrazione)
{
    // The number only selects the entry and is never rewritten, so an entry cannot be renumbered
    // here.
    Istruzione q(archivio, "UPDATE \"Zentovo\" SET \"Data Registrazione\" = ?2, \"Operazione\" = ?3, \"Entrate\" = ?4,"
                           " \"Uscite\" = ?5, \"Codice Iva\" = ?6, \"Imponibile Iva\" = ?7, \"Data documento\" = ?8"
                           " WHERE \"Numero Progressivo\" = ?1");
    legaRegistrazione(q, registrazione);
    q.esegui();
    return archivio.righeModificate() > 0;
}

bool EliminaRegistrazione(ArchivioDati &archivio, qint32 numero)
{
    Istruzione q(archivio, "DELETE FROM \"Zentovo\" WHERE \"Numero Progressivo\" = ?1");
    q.lega(1, qint64(numero));
    q.esegui();
    return archivio.righeModificate() > 0;
}

void PercorriDatiIva(ArchivioDati &archivio, QDate dal, const std::function<bool(const RegistrazioneCassa &)> &riga)
{
    // A null date fails the comparison, which is what leaves out entries without one.
    Istruzione q(archivio, "SELECT " CAMPI_REGISTRAZIONE " FROM \"Zentovo\" INDEXED BY \"Key Data Documento\""
                           " WHERE \"Data documento\" >= ?1 ORDER BY \"Data documento\", \"Numero Progressivo\"");
    q.lega(1, dal);
    // Each row is handed over as a full record that the callback may keep; the first false ends
    // the walk.
    while (q.passo())
        if (!riga(RigaRegistrazione(q).registrazione()))
            return;
}
