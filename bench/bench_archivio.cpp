// Month read through the store against the bare statement over the same rows, and the
// insert and delete of one entry as the entry buttons do them, every write on disk.
#include "GeneraArchivio.h"

#include "core/Numeri.h"
#include "register/RigaGriglia.h"
#include "register/ScritturaCassa.h"
#include "register/TotaliRegistro.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>

namespace {

ArchivioGenerato &archivio()
{
    static ArchivioGenerato generato;
    return generato;
}

const QDate meseMisurato(2004, 3, 1);

// What the month grid needs of every entry: the texts of its five cells.
void MeseArchivio(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    qint64 righe = 0;
    for (auto _ : state) {
        PercorriMese(a, meseMisurato, [&](const RegistrazioneCassa &r) {
            const RigaGriglia riga = RigaGriglia::daRegistrazione(r);
            benchmark::DoNotOptimize(riga);
            ++righe;
        });
    }
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(MeseArchivio)->Unit(benchmark::kMicrosecond);

// The same rows stepped by a bare statement, reading the columns as the engine gives them.
void MeseIstruzioneNuda(benchmark::State &state)
{
    sqlite3 *db = archivio().archivio().connessione();
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT \"Numero Progressivo\", \"Data Registrazione\", \"Operazione\", \"Entrate\", \"Uscite\","
                       " \"Codice Iva\", \"Imponibile Iva\", \"Data documento\" FROM \"Zentovo\""
                       " WHERE \"Data Registrazione\" >= ?1 AND \"Data Registrazione\" < ?2"
                       " ORDER BY \"Data Registrazione\", \"Numero Progressivo\"",
                       -1, &q, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(q, 1, "2004-03-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(q, 2, "2004-04-01", -1, SQLITE_STATIC);
        while (sqlite3_step(q) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(q, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(q, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(q, 2));
            benchmark::DoNotOptimize(sqlite3_column_int64(q, 3));
            benchmark::DoNotOptimize(sqlite3_column_int64(q, 4));
        }
        sqlite3_reset(q);
    }
    sqlite3_finalize(q);
}
BENCHMARK(MeseIstruzioneNuda)->Unit(benchmark::kMicrosecond);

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

// An insert as the insert button does it: the next number, then the row and the month's
// totals summed again as one change, every write on disk.
void InserimentoRegistrazione(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    for (auto _ : state) {
        const qint32 numero = UltimoNumeroProgressivo(a).value_or(0) + 1;
        InserisciRegistrazioneConTotali(a, nuovaRegistrazione(numero));
    }
}
BENCHMARK(InserimentoRegistrazione)->Unit(benchmark::kMillisecond);

// A delete as the delete button does it: the row removed with its month's totals as one
// change, then the month shown loaded again with its totals and the totals brought forward.
void CancellazioneRegistrazione(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    for (auto _ : state) {
        state.PauseTiming();
        const qint32 numero = UltimoNumeroProgressivo(a).value_or(0) + 1;
        InserisciRegistrazione(a, nuovaRegistrazione(numero));
        state.ResumeTiming();
        EliminaRegistrazioni(a, {numero});
        TotaliMese totali{2004, 3, Importo(), Importo()};
        PercorriMese(a, meseMisurato, [&](const RegistrazioneCassa &r) {
            const RigaGriglia riga = RigaGriglia::daRegistrazione(r);
            *totali.totaleEntrate += ValoreImporto(riga.entrate);
            *totali.totaleUscite += ValoreImporto(riga.uscite);
            benchmark::DoNotOptimize(riga);
        });
        SalvaTotaliMese(a, totali);
        benchmark::DoNotOptimize(SommaTotaliPrecedenti(a, 2004, 2));
    }
}
BENCHMARK(CancellazioneRegistrazione)->Unit(benchmark::kMillisecond);

// Remembers each benchmark's time so the month read can be reported as a ratio.
class Rapporto : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            tempi[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> tempi;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    archivio();
    Rapporto rapporto;
    benchmark::RunSpecifiedBenchmarks(&rapporto);
    const auto archivioMese = rapporto.tempi.find("MeseArchivio");
    const auto nuda = rapporto.tempi.find("MeseIstruzioneNuda");
    if (archivioMese != rapporto.tempi.end() && nuda != rapporto.tempi.end())
        std::printf("Lettura del mese: archivio / istruzione nuda = %.2f\n", archivioMese->second / nuda->second);
    benchmark::Shutdown();
    return 0;
}
