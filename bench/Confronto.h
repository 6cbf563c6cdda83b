#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

// `misurata` and its bare baseline `nuda` in turn, each going first every other iteration so
// that neither gets the warmer cache; `prepara`, untimed, comes before each of them (before
// `nuda`, `preparaNuda` instead when there is one). The
// benchmark's time is that of `misurata` (register it with UseManualTime()); the counters give
// both mean times per iteration, "rapporto", the median of the iterations' own ratios, and
// "dispersione_p25" / "dispersione_p75", their quartiles.
void ConfrontaConNuda(benchmark::State &state, const std::function<void()> &misurata, const std::function<void()> &nuda,
                      const std::function<void()> &prepara = {}, const std::function<void()> &preparaNuda = {});

// The console report, then every benchmark's ratios to its bare baseline (its counters whose
// names begin with "rapporto"), the median's quartiles beside it, together at the end.
class RapportiNudi : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    std::vector<std::string> m_rapporti;
};

// Initialises Google Benchmark, runs what the command line chooses and reports with
// RapportiNudi. Returns the process's exit code.
int EseguiConfronti(int argc, char **argv);
