#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// `misurata` and its bare baseline `nuda` in turn, each going first every other iteration so
// that neither gets the warmer cache; `prepara`, untimed, comes before each of them. The
// benchmark's time is that of `misurata` (register it with UseManualTime()); the counters give
// both mean times per iteration and "rapporto", the median of the iterations' own ratios.
void ConfrontaConNuda(benchmark::State &state, const std::function<void()> &misurata, const std::function<void()> &nuda,
                      const std::function<void()> &prepara = {});

// The console report, then every benchmark's ratios to its bare baseline (its counters whose
// names begin with "rapporto"), together at the end.
class RapportiNudi : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    std::vector<std::pair<std::string, double>> m_rapporti;
};

// Initialises Google Benchmark, runs what the command line chooses and reports with
// RapportiNudi. Returns the process's exit code.
int EseguiConfronti(int argc, char **argv);
