/*
 * Reads a month's rows through SQLite's C interface alone, as a baseline for slower paths. The
 * constructor prepares the statement once, each leggi binds, steps and resets it, and the
 * destructor finalizes it. The connection is borrowed and must stay open for as long as the object
 * lives.
 */
#include "MeseNudo.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

MeseNudo::MeseNudo(sqlite3 *connessione)
{
    sqlite3_prepare_v2(connessione,
                       "SELECT \"Numero Progressivo\", \"Data Registrazione\", \"Operazione\", \"Entrate\", \"Uscite\","
                       " \"Codice Iva\", \"Imponibile Iva\", \"Data documento\""
                       " FROM \"Zentovo\" INDEXED BY \"Key Data Registrazione\""
                       " WHERE \"Data Registrazione\" >= ?1 AND \"Data Registrazione\" < ?2"
                       " ORDER BY \"Data Registrazione\", \"Numero Progressivo\"",
                       -1, &m_istruzione, nullptr);
}

MeseNudo::~MeseNudo()
{
    sqlite3_finalize(m_istruzione);
}

long long MeseNudo::leggi(QDate primoGiorno)
{
    // ISO dates sort as text in date order, so the month is a half-open range: December 2008 runs
    // from "2008-12-01" up to, but without, "2009-01-01".
    const QByteArray dal = primoGiorno.toString(Qt::ISODate).toLatin1();
    const QByteArray al = primoGiorno.addMonths(1).toString(Qt::ISODate).toLatin1();
    // SQLITE_STATIC makes no copy, so dal and al must live until the stepping ends.
    sqlite3_bind_text(m_istruzione, 1, dal.constData(), int(dal.size()), SQLITE_STATIC);
    sqlite3_bind_text(m_istruzione, 2, al.constData(), int(al.size()), SQLITE_STATIC);
    long long righe = 0;
    while (sqlite3_step(m_istruzione) == SQLITE_ROW) {
        // Keeps the compiler from dropping reads whose values nobody uses.
        benchmark::DoNotOptimize(sqlite3_column_int64(m_istruzione, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(m_istruzione, 1));
        benchmark::DoNotOptimize(sqlite3_column_text(m_istruzione, 2));
        benchmark::DoNotOptimize(sqlite3_column_int64(m_istruzione, 3));
        benchmark::DoNotOptimize(sqlite3_column_int64(m_istruzione, 4));
        benchmark::DoNotOptimize(sqlite3_column_text(m_istruzione, 5));
        benchmark::DoNotOptimize(sqlite3_column_int64(m_istruzione, 6));
        benchmark::DoNotOptimize(sqlite3_column_text(m_istruzione, 7));
        ++righe;
    }
    // Without the reset the next call could not bind its dates.
    sqlite3_reset(m_istruzione);
    return righe;
}
