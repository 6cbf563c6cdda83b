// A month chosen in the real main window until it is painted, totals included, against the
// bare statement over the same rows, for months of growing size in the 1,000,000-entry archive:
// the ratio and the time per row must stay flat as the month grows. The same for the month of
// 5,000 entries in the modern view at 1920x1080, about 45 rows painted; and a step of a live
// resize of the modern view on that month, against the same step of the classic window.
#include "Confronto.h"
#include "GeneraArchivio.h"
#include "MeseNudo.h"
#include "MessaggiMuti.h"

#include "app/frmZentovo.h"
#include "cassa/ScritturaCassa.h"
#include "controls/AiutoPittura.h"
#include "register/GrigliaMese.h"
#include "store/Istruzione.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabBar>
#include <QWindow>

#include <array>

namespace {

// The months of 2004 measured, by tab, and the entries each keeps; May is left empty, to be
// chosen between two measures.
struct MeseMisurato {
    int tab;
    qint64 voci;
};
constexpr std::array<MeseMisurato, 4> mesiMisurati = {{{0, 500}, {1, 2000}, {3, 5000}, {2, 6500}}};
constexpr int tabVuoto = 4;

// Counts the paints of a widget, to make sure a measure has waited for one.
class ContaDipinti : public QObject {
public:
    int dipinti = 0;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint)
            ++dipinti;
        return false;
    }
};

// The generated archive with the months of 2004 cut down to the sizes measured, their totals
// stored as the program would store them, and the main window on it, shown.
class Banco {
public:
    Banco()
    {
        ArchivioDati &a = m_generato.archivio();
        for (const MeseMisurato &m : mesiMisurati)
            lascia(a, m.tab, m.voci);
        lascia(a, tabVuoto, 0);
        QList<QDate> mesi;
        for (int mese = 1; mese <= 12; ++mese)
            mesi << QDate(2004, mese, 1);
        RiallineaTotaliMesi(a, mesi);

        m_finestra = std::make_unique<frmZentovo>(a, m_messaggi);
        m_finestra->avvia(QDate(2004, tabVuoto + 1, 15));
        m_finestra->showMaximized();
        while (!m_finestra->windowHandle() || !m_finestra->windowHandle()->isExposed())
            QApplication::processEvents();
        m_tabMesi = m_finestra->controlli().mese.tabMesi;
        m_finestra->controlli().mese.grdGesca->viewport()->installEventFilter(&dipintiGriglia);
    }

    ArchivioDati &archivio() { return m_generato.archivio(); }
    frmZentovo &finestra() { return *m_finestra; }
    // The tab chosen as a click on it would, then everything it changed painted.
    void scegli(int tab)
    {
        m_tabMesi->setCurrentIndex(tab);
        QApplication::processEvents();
    }

    // Untimed: whatever the last choice left for the event loop (a delayed layout, a paint).
    static void finisci()
    {
        QElapsedTimer trascorso;
        trascorso.start();
        while (trascorso.elapsed() < 20)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    ContaDipinti dipintiGriglia;

private:
    // Keeps the first `voci` entries of the month of 2004 at `tab`.
    static void lascia(ArchivioDati &a, int tab, qint64 voci)
    {
        const QDate primo(2004, tab + 1, 1);
        Istruzione q(a, "DELETE FROM \"Zentovo\" WHERE \"Data Registrazione\" >= ?1 AND \"Data Registrazione\" < ?2"
                        " AND \"Numero Progressivo\" NOT IN (SELECT \"Numero Progressivo\" FROM \"Zentovo\""
                        " WHERE \"Data Registrazione\" >= ?1 AND \"Data Registrazione\" < ?2"
                        " ORDER BY \"Data Registrazione\", \"Numero Progressivo\" LIMIT ?3)");
        q.lega(1, primo).lega(2, primo.addMonths(1)).lega(3, voci);
        q.esegui();
    }

    ArchivioGenerato m_generato;
    MessaggiMuti m_messaggi;
    std::unique_ptr<frmZentovo> m_finestra;
    QTabBar *m_tabMesi = nullptr;
};

// Made and dropped by main(), while the application lives.
Banco *banco = nullptr;

void MeseNellaFinestra(benchmark::State &state)
{
    Banco &b = *banco;
    const MeseMisurato &m = mesiMisurati[size_t(state.range(0))];
    const QDate primo(2004, m.tab + 1, 1);
    MeseNudo nudo(b.archivio().connessione());
    long long righe = 0;
    // Paints are counted from each choice until everything it left for later is done, so that
    // a paint after the measured time still shows.
    int dipinti = 0;
    int dipintiDa = b.dipintiGriglia.dipinti;
    auto contaDipinti = [&] {
        b.finisci();
        dipinti += b.dipintiGriglia.dipinti - dipintiDa;
    };
    ConfrontaConNuda(
        state, [&] { b.scegli(m.tab); }, [&] { righe = nudo.leggi(primo); },
        [&] {
            contaDipinti();
            b.scegli(tabVuoto);
            b.finisci();
            dipintiDa = b.dipintiGriglia.dipinti;
        });
    contaDipinti();
    if (dipinti == 0)
        state.SkipWithError("the grid was never painted");
    state.counters["righe"] = double(righe);
    // One load, one layout, one paint: a second paint per choice is time the user waits for.
    state.counters["dipinti"] = double(dipinti) / double(state.iterations());
    state.counters["us_per_riga"] = 1000 * state.counters["misurata_ms"] / double(qMax(righe, 1LL));
}
BENCHMARK(MeseNellaFinestra)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main window in the modern view at `lato` while it lives, then as it was.
class VistaModernaA {
public:
    VistaModernaA(frmZentovo &finestra, QSize lato) : m_finestra(finestra), m_prima(finestra.size())
    {
        m_finestra.impostaVistaModerna(true);
        ridimensiona(m_finestra, lato);
    }
    ~VistaModernaA()
    {
        m_finestra.impostaVistaModerna(false);
        ridimensiona(m_finestra, m_prima);
    }
    // The window at `lato`, laid out and painted.
    static void ridimensiona(frmZentovo &finestra, QSize lato)
    {
        finestra.resize(lato);
        QApplication::processEvents();
    }

private:
    frmZentovo &m_finestra;
    QSize m_prima;
};

void MeseNellaVistaModerna(benchmark::State &state)
{
    Banco &b = *banco;
    const MeseMisurato &m = mesiMisurati[2];
    const VistaModernaA moderna(b.finestra(), QSize(1920, 1080));
    MeseNudo nudo(b.archivio().connessione());
    const QDate primo(2004, m.tab + 1, 1);
    int dipinti = 0;
    int dipintiDa = b.dipintiGriglia.dipinti;
    ConfrontaConNuda(
        state, [&] { b.scegli(m.tab); }, [&] { nudo.leggi(primo); },
        [&] {
            b.finisci();
            dipinti += b.dipintiGriglia.dipinti - dipintiDa;
            b.scegli(tabVuoto);
            b.finisci();
            dipintiDa = b.dipintiGriglia.dipinti;
        });
    b.finisci();
    dipinti += b.dipintiGriglia.dipinti - dipintiDa;
    state.counters["dipinti"] = double(dipinti) / double(state.iterations());
    const GrigliaMese *griglia = b.finestra().controlli().mese.grdGesca;
    state.counters["righe_visibili"] = double(griglia->viewport()->height() / griglia->rowHeight(0));
}
BENCHMARK(MeseNellaVistaModerna)->UseManualTime()->Unit(benchmark::kMillisecond);

// One step of a live resize, a few pixels at a time as a hand drags the window's corner, laid out
// and painted, on the month of 5,000 entries: the modern view against the classic window.
void RidimensionamentoVistaModerna(benchmark::State &state)
{
    Banco &b = *banco;
    frmZentovo &finestra = b.finestra();
    const QSize prima = finestra.size();
    b.scegli(mesiMisurati[2].tab);
    b.finisci();
    int passo = 0;
    const auto passoSuccessivo = [&] {
        ++passo;
        VistaModernaA::ridimensiona(finestra, QSize(1920 - 8 * (passo % 10), 1080 - 5 * (passo % 10)));
    };
    const auto vista = [&](bool moderna) {
        finestra.impostaVistaModerna(moderna);
        passoSuccessivo();
        b.finisci();
    };
    ConfrontaConNuda(
        state, passoSuccessivo, passoSuccessivo, [&] { vista(true); }, [&] { vista(false); });
    finestra.impostaVistaModerna(false);
    VistaModernaA::ridimensiona(finestra, prima);
}
BENCHMARK(RidimensionamentoVistaModerna)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The window is measured without a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    // Painted as the program paints.
    LimitaAiutoPittura();
    Banco b;
    banco = &b;
    return EseguiConfronti(argc, argv);
}
