// The month load as the main window does it, grid and totals included, for months of growing
// size: the time per row must stay flat as the month grows.
#include "GeneraArchivio.h"

#include "register/GrigliaMese.h"
#include "register/VistaMese.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Says nothing and waits for nothing: only the load is measured.
class MessaggiMuti : public Messaggi {
public:
    Risposta mostra(const QString &, const QString &, Icona, Pulsanti) override { return Risposta::Ok; }
    void beep() override {}
    void cursoreAttesa() override {}
    void cursoreNormale() override {}
};

void CaricaMeseGriglia(benchmark::State &state)
{
    // 156 months in the archive: range(0) entries per month on average.
    ArchivioGenerato generato(state.range(0) * 156);
    MessaggiMuti messaggi;
    QWidget finestra;
    auto *griglia = new GrigliaMese(&finestra);
    auto *mesi = new QTabBar(&finestra);
    for (int i = 0; i < 12; ++i)
        mesi->addTab(QString::number(i + 1));
    auto *anni = new QComboBox(&finestra);
    anni->addItem("2004");
    std::array<QLineEdit *, 8> totali;
    for (auto &casella : totali)
        casella = new QLineEdit(&finestra);
    finestra.resize(700, 500);
    finestra.show();
    VistaMese vista(generato.archivio(), messaggi, &finestra, {griglia, mesi, anni, totali});
    mesi->setCurrentIndex(2);
    for (auto _ : state)
        vista.CaricaMese(QDate(2004, 3, 1));
    state.counters["righe"] = griglia->righe() - 2;
    state.SetItemsProcessed(state.iterations() * (griglia->righe() - 2));
}

} // namespace

BENCHMARK(CaricaMeseGriglia)->Arg(500)->Arg(2000)->Arg(6400)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
