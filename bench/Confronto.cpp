#include "Confronto.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

void ConfrontaConNuda(benchmark::State &state, const std::function<void()> &misurata, const std::function<void()> &nuda,
                      const std::function<void()> &prepara)
{
    using Orologio = std::chrono::steady_clock;
    using Secondi = std::chrono::duration<double>;
    Secondi tempoMisurata{}, tempoNudo{};
    auto misura = [&prepara](const std::function<void()> &f) {
        if (prepara)
            prepara();
        const auto inizio = Orologio::now();
        f();
        return Secondi(Orologio::now() - inizio);
    };
    // Each iteration times the two sides back to back; the ratio reported is the median of the
    // iterations' own ratios, so a burst of load from another process on this shared machine,
    // which hits one pair, does not move it.
    std::vector<double> rapporti;
    bool primaNuda = false;
    for (auto _ : state) {
        Secondi nudaQuesta{};
        if (primaNuda)
            nudaQuesta = misura(nuda);
        const Secondi questa = misura(misurata);
        tempoMisurata += questa;
        state.SetIterationTime(questa.count());
        if (!primaNuda)
            nudaQuesta = misura(nuda);
        tempoNudo += nudaQuesta;
        rapporti.push_back(questa / nudaQuesta);
        primaNuda = !primaNuda;
    }
    const double iterazioni = double(state.iterations());
    state.counters["misurata_ms"] = 1000 * tempoMisurata.count() / iterazioni;
    state.counters["nuda_ms"] = 1000 * tempoNudo.count() / iterazioni;
    const auto mezzo = rapporti.begin() + std::ptrdiff_t(rapporti.size() / 2);
    std::nth_element(rapporti.begin(), mezzo, rapporti.end());
    state.counters["rapporto"] = rapporti.empty() ? 0.0 : *mezzo;
}

void RapportiNudi::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs)
        for (const auto &[nome, contatore] : run.counters)
            if (nome.rfind("rapporto", 0) == 0)
                m_rapporti.emplace_back(run.benchmark_name() + ' ' + nome, contatore.value);
    ConsoleReporter::ReportRuns(runs);
}

void RapportiNudi::Finalize()
{
    ConsoleReporter::Finalize();
    for (const auto &[nome, rapporto] : m_rapporti)
        std::printf("%s = %.2f\n", nome.c_str(), rapporto);
}

int EseguiConfronti(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RapportiNudi rapporti;
    benchmark::RunSpecifiedBenchmarks(&rapporti);
    benchmark::Shutdown();
    return 0;
}
