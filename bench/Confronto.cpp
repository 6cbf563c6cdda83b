/*
 * Times a piece of work against a bare baseline inside Google Benchmark and prints their ratios.
 * ConfrontaConNuda runs the benchmark's loop and leaves its results in the state's counters;
 * RapportiNudi later finds them there by name, keeps a line for each ratio and prints the lines
 * after the usual report. The counters' names are the only link between the two, so they must
 * change together. EseguiConfronti joins the parts into a main program.
 */
#include "Confronto.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Two decimals, so 1.256 gives "1.26".
std::string cifre(double valore)
{
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.2f", valore);
    return testo;
}

} // namespace

void ConfrontaConNuda(benchmark::State &state, const std::function<void()> &misurata, const std::function<void()> &nuda,
                      const std::function<void()> &prepara, const std::function<void()> &preparaNuda)
{
    using Orologio = std::chrono::steady_clock;
    using Secondi = std::chrono::duration<double>;
    Secondi tempoMisurata{}, tempoNudo{};
    const std::function<void()> &primaDellaNuda = preparaNuda ? preparaNuda : prepara;
    // The preparation runs before the clock is read, so its time is not counted; an empty function
    // is skipped.
    auto misura = [](const std::function<void()> &f, const std::function<void()> &prima) {
        if (prima)
            prima();
        const auto inizio = Orologio::now();
        f();
        return Secondi(Orologio::now() - inizio);
    };
    // Each iteration times the two sides back to back; the ratio reported is the median of the
    // iterations' own ratios, so a burst of load from another process on this shared machine,
    // which hits one pair, does not move it.
    std::vector<double> rapporti;
    // Flipped at the end of each iteration: the first starts with misurata, the second with nuda.
    bool primaNuda = false;
    for (auto _ : state) {
        Secondi nudaQuesta{};
        if (primaNuda)
            nudaQuesta = misura(nuda, primaDellaNuda);
        const Secondi questa = misura(misurata, prepara);
        tempoMisurata += questa;
        state.SetIterationTime(questa.count());
        if (!primaNuda)
            nudaQuesta = misura(nuda, primaDellaNuda);
        tempoNudo += nudaQuesta;
        // Dividing two durations gives a plain number: 6 ms over 4 ms is 1.5.
        rapporti.push_back(questa / nudaQuesta);
        primaNuda = !primaNuda;
    }
    const double iterazioni = double(state.iterations());
    state.counters["misurata_ms"] = 1000 * tempoMisurata.count() / iterazioni;
    state.counters["nuda_ms"] = 1000 * tempoNudo.count() / iterazioni;
    // The middle half of the iterations' ratios shows how far one run can be trusted.
    std::sort(rapporti.begin(), rapporti.end());
    // The position is cut down to a whole index, without interpolation: with 10 sorted ratios, 0.5
    // gives 4.5 and so index 4, 0.75 gives index 6. No ratios give 0.
    auto quantile = [&rapporti](double q) {
        return rapporti.empty() ? 0.0 : rapporti[size_t(q * double(rapporti.size() - 1))];
    };
    state.counters["rapporto"] = quantile(0.5);
    state.counters["dispersione_p25"] = quantile(0.25);
    state.counters["dispersione_p75"] = quantile(0.75);
}

void RapportiNudi::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs)
        for (const auto &[nome, contatore] : run.counters)
            if (nome.rfind("rapporto", 0) == 0) {
                std::string riga = run.benchmark_name() + ' ' + nome + " = " + cifre(contatore.value);
                const auto p25 = run.counters.find("dispersione_p25"), p75 = run.counters.find("dispersione_p75");
                // The quartiles belong to the plain "rapporto" only; other counters that begin
                // with that word get no range.
                if (nome == "rapporto" && p25 != run.counters.end() && p75 != run.counters.end())
                    riga += " (p25-p75 " + cifre(p25->second.value) + '-' + cifre(p75->second.value) + ')';
                m_rapporti.push_back(riga);
            }
    ConsoleReporter::ReportRuns(runs);
}

void RapportiNudi::Finalize()
{
    ConsoleReporter::Finalize();
    for (const std::string &riga : m_rapporti)
        std::printf("%s\n", riga.c_str());
}

int EseguiConfronti(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // An unknown argument stops here, before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RapportiNudi rapporti;
    benchmark::RunSpecifiedBenchmarks(&rapporti);
    benchmark::Shutdown();
    return 0;
}
