// Month read through the store against the bare statement over the same rows, the insert and
// delete of one entry as the entry buttons do them, every write on disk, and the check of the
// archive at start against a bare read of every entry.
#include "GeneraArchivio.h"

#include "cassa/RigaGriglia.h"
#include "cassa/ScritturaCassa.h"
#include "cassa/TotaliRegistro.h"
#include "core/Numeri.h"
#include "store/ControlloIntegrita.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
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

// `misurata` and the bare read in turn, each going first every other time so that neither
// gets the warmer cache, with both times and their ratio as counters.
void AllaLetturaNuda(benchmark::State &state, const std::function<void()> &misurata)
{
    using Orologio = std::chrono::steady_clock;
    Orologio::duration tempoMisurata{}, tempoNudo{};
    auto misura = [](const std::function<void()> &f, Orologio::duration &tempo) {
        const auto inizio = Orologio::now();
        f();
        tempo += Orologio::now() - inizio;
    };
    bool primaNuda = false;
    for (auto _ : state) {
        if (primaNuda)
            misura(LetturaNudaDiTutto, tempoNudo);
        misura(misurata, tempoMisurata);
        if (!primaNuda)
            misura(LetturaNudaDiTutto, tempoNudo);
        primaNuda = !primaNuda;
    }
    const auto ms = [&](Orologio::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    state.counters["misurata_ms"] = ms(tempoMisurata);
    state.counters["nuda_ms"] = ms(tempoNudo);
    state.counters["rapporto"] = ms(tempoMisurata) / ms(tempoNudo);
}

// The months whose stored totals are out of step, found in one grouped pass.
void ControlloTotali(benchmark::State &state)
{
    AllaLetturaNuda(state, [] { benchmark::DoNotOptimize(MesiFuoriPasso(lettura())); });
}
BENCHMARK(ControlloTotali)->Unit(benchmark::kMillisecond)->Iterations(6);

// SQLite's quick check of the whole file.
void ControlloIntegrita(benchmark::State &state)
{
    AllaLetturaNuda(state, [] { benchmark::DoNotOptimize(ArchivioIntegro(lettura())); });
}
BENCHMARK(ControlloIntegrita)->Unit(benchmark::kMillisecond)->Iterations(6);

// The worst healing: every month of an archive that never stored its totals, summed again as
// the month load does and stored in one change.
void RiallineamentoDiTutto(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    QList<QDate> mesi;
    for (QDate mese(1996, 1, 1); mese.year() <= 2008; mese = mese.addMonths(1))
        mesi << mese;
    AllaLetturaNuda(state, [&] {
        a.esegui("DELETE FROM \"Totali di Cassa\"");
        RiallineaTotaliMesi(a, mesi);
    });
}
BENCHMARK(RiallineamentoDiTutto)->Unit(benchmark::kMillisecond)->Iterations(2);

// Remembers each benchmark's time and counters so that ratios can be reported.
class Rapporto : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            tempi[run.benchmark_name()] = run.GetAdjustedRealTime();
            if (const auto r = run.counters.find("rapporto"); r != run.counters.end())
                rapporti[run.benchmark_name()] = r->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> tempi;
    std::map<std::string, double> rapporti;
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
    for (const auto &[nome, valore] : rapporto.rapporti)
        std::printf("%s / lettura nuda di tutte le voci = %.2f\n", nome.c_str(), valore);
    benchmark::Shutdown();
    return 0;
}
