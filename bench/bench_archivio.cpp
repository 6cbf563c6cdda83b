// The month read through the store into the month model against the bare statement over the
// same rows, the insert and delete of one entry as the entry buttons do them (every write on
// disk), and the check of the archive at start against a bare read of every entry.
#include "Confronto.h"
#include "GeneraArchivio.h"
#include "MeseNudo.h"

#include "cassa/MeseRegistro.h"
#include "cassa/ScritturaCassa.h"
#include "store/ControlloIntegrita.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <sqlite3.h>

namespace {

ArchivioGenerato &archivio()
{
    static ArchivioGenerato generato;
    return generato;
}

const QDate meseMisurato(2004, 3, 1);

// All that the month view keeps of the month: its entries as stored and their totals.
void MeseNelModello(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    MeseNudo nudo(a.connessione());
    MeseRegistro mese;
    ConfrontaConNuda(
        state, [&] { mese.carica(a, meseMisurato); }, [&] { benchmark::DoNotOptimize(nudo.leggi(meseMisurato)); });
    state.counters["righe"] = double(mese.quante());
}
BENCHMARK(MeseNelModello)->UseManualTime()->Unit(benchmark::kMicrosecond);

RegistrazioneCassa nuovaRegistrazione(qint32 numero)
{
    RegistrazioneCassa r;
    r.numeroProgressivo = numero;
    r.dataRegistrazione = QDate(2004, 3, 31);
    r.operazione = QStringLiteral("Incasso");
    r.entrate = Importo::daUnita(10);
    r.uscite = Importo();
    r.codiceIva = QString();
    r.imponibileIva = Importo();
    return r;
}

// One row written by a bare statement in a transaction of its own, on disk when it ends: the
// floor under any write of the archive.
class InserimentoNudo {
public:
    explicit InserimentoNudo(ArchivioDati &archivio) : m_db(archivio.connessione())
    {
        sqlite3_prepare_v2(m_db, "INSERT INTO \"Zentovo\" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1, &m_q, nullptr);
    }
    ~InserimentoNudo() { sqlite3_finalize(m_q); }
    void inserisci(qint64 numero)
    {
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(m_q, 1, numero);
        sqlite3_bind_text(m_q, 2, "2004-03-31", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_q, 3, "Incasso", -1, SQLITE_STATIC);
        sqlite3_bind_int64(m_q, 4, 100000);
        sqlite3_bind_int64(m_q, 5, 0);
        sqlite3_bind_text(m_q, 6, "", -1, SQLITE_STATIC);
        sqlite3_bind_int64(m_q, 7, 0);
        sqlite3_bind_null(m_q, 8);
        sqlite3_step(m_q);
        sqlite3_reset(m_q);
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_q = nullptr;
};

// An insert as the insert button does it: the next number, then the row and the month's totals
// moved by the entry as one change, every write on disk.
void InserimentoRegistrazione(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    InserimentoNudo nudo(a);
    // Below zero, the bare rows never touch the numbers the program gives.
    static qint64 numeroNudo = 0;
    ConfrontaConNuda(
        state,
        [&] {
            const qint32 numero = UltimoNumeroProgressivo(a).value_or(0) + 1;
            InserisciRegistrazioneConTotali(a, nuovaRegistrazione(numero));
        },
        [&] { nudo.inserisci(--numeroNudo); });
}
BENCHMARK(InserimentoRegistrazione)->UseManualTime()->Unit(benchmark::kMillisecond);

// A delete as the delete button does it: the row removed with its month's totals as one
// change, then the month shown loaded again with its totals and the totals brought forward.
void CancellazioneRegistrazione(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    MeseRegistro mese;
    for (auto _ : state) {
        state.PauseTiming();
        const qint32 numero = UltimoNumeroProgressivo(a).value_or(0) + 1;
        InserisciRegistrazione(a, nuovaRegistrazione(numero));
        state.ResumeTiming();
        EliminaRegistrazioni(a, {numero});
        mese.carica(a, meseMisurato);
        SalvaTotaliMese(a, {2004, 3, mese.totali().entrateMese, mese.totali().usciteMese});
        mese.caricaTotaliPrecedenti(a);
    }
}
BENCHMARK(CancellazioneRegistrazione)->Unit(benchmark::kMillisecond);

// The check at start reads through a read-only connection of its own, as the program's does.
ArchivioDati &lettura()
{
    static ArchivioDati connessione(archivio().archivio().percorso(), ArchivioDati::Accesso::SolaLettura);
    return connessione;
}

// Every entry stepped once by a bare statement, reading what the totals check needs: the floor
// under anything that looks at the whole cash book.
void LetturaNudaDiTutto()
{
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(lettura().connessione(),
                       "SELECT \"Data Registrazione\", \"Entrate\", \"Uscite\" FROM \"Zentovo\"", -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(q, 0));
        benchmark::DoNotOptimize(sqlite3_column_int64(q, 1));
        benchmark::DoNotOptimize(sqlite3_column_int64(q, 2));
    }
    sqlite3_finalize(q);
}

// The months whose stored totals are out of step, found in one grouped pass.
void ControlloTotali(benchmark::State &state)
{
    ConfrontaConNuda(
        state, [] { benchmark::DoNotOptimize(MesiFuoriPasso(lettura())); }, LetturaNudaDiTutto);
}
BENCHMARK(ControlloTotali)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// SQLite's quick check of the whole file.
void ControlloIntegrita(benchmark::State &state)
{
    ConfrontaConNuda(
        state, [] { benchmark::DoNotOptimize(ArchivioIntegro(lettura())); }, LetturaNudaDiTutto);
}
BENCHMARK(ControlloIntegrita)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// The worst healing: every month of an archive that never stored its totals, summed again as
// the month load does and stored in one change.
void RiallineamentoDiTutto(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    QList<QDate> mesi;
    for (QDate mese(1996, 1, 1); mese.year() <= 2008; mese = mese.addMonths(1))
        mesi << mese;
    ConfrontaConNuda(
        state,
        [&] {
            a.esegui("DELETE FROM \"Totali di Cassa\"");
            RiallineaTotaliMesi(a, mesi);
        },
        LetturaNudaDiTutto);
}
BENCHMARK(RiallineamentoDiTutto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    archivio();
    return EseguiConfronti(argc, argv);
}
