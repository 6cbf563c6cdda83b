// A search across the 1,000,000-entry archive as the search window runs it (its own thread and
// connection, the results delivered in batches into the results' model) against a bare
// statement with the same conditions stepped to its end on the caller's thread; and the time
// to the first results shown against the bare statement's first row.
#include "Confronto.h"
#include "GeneraArchivio.h"

#include "cassa/ModelloRicerca.h"
#include "cassa/RicercaRegistrazioni.h"
#include "cassa/ScritturaCassa.h"
#include "store/Registrazioni.h"
#include "core/Numeri.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <vector>
#include <string>

namespace {

ArchivioGenerato &archivio()
{
    static ArchivioGenerato generato;
    return generato;
}

// One search measured: the window's criteria and the bare statement's conditions and values.
struct Ricerca {
    const char *nome;
    CriteriRicerca criteri;
    const char *condizioni;
    std::vector<std::string> testi; // bound in order, then `interi`
    std::vector<qint64> interi;
};

std::array<Ricerca, 5> &ricerche()
{
    static std::array<Ricerca, 5> r = [] {
        std::array<Ricerca, 5> elenco;
        CriteriRicerca testo;
        testo.testo = QStringLiteral("CASSA 42");
        elenco[0] = {"testo", testo, "\"Operazione\" LIKE ?1", {"%cassa 42%"}, {}};
        CriteriRicerca anno = testo;
        anno.dal = QDate(2004, 1, 1);
        anno.al = QDate(2004, 12, 31);
        elenco[1] = {"testo_e_anno",
                     anno,
                     "\"Operazione\" LIKE ?1 AND \"Data Registrazione\" >= ?2 AND \"Data Registrazione\" <= ?3",
                     {"%cassa 42%", "2004-01-01", "2004-12-31"},
                     {}};
        CriteriRicerca importo;
        importo.importoDa = importo.importoA = ValoreImporto(QStringLiteral("123,45"));
        elenco[2] = {"importo_esatto",
                     importo,
                     "(\"Entrate\" BETWEEN ?1 AND ?2 OR \"Uscite\" BETWEEN ?1 AND ?2)",
                     {},
                     {1234500, 1234500}};
        CriteriRicerca iva;
        iva.codiceIva = QStringLiteral("003");
        iva.dal = QDate(2000, 1, 1);
        iva.al = QDate(2000, 12, 31);
        elenco[3] = {"codice_iva_e_anno",
                     iva,
                     "\"Codice Iva\" = ?1 AND \"Data Registrazione\" >= ?2 AND \"Data Registrazione\" <= ?3",
                     {"003", "2000-01-01", "2000-12-31"},
                     {}};
        CriteriRicerca nessuno;
        nessuno.testo = QStringLiteral("inesistente");
        elenco[4] = {"nessun_risultato", nessuno, "\"Operazione\" LIKE ?1", {"%inesistente%"}, {}};
        return elenco;
    }();
    return r;
}

// The floor under a search: the same conditions, newest first, in a bare statement on a
// read-only connection of its own, each column taken as the engine hands it over.
class RicercaNuda {
public:
    explicit RicercaNuda(const Ricerca &ricerca)
    {
        sqlite3_open_v2(archivio().archivio().percorso().toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        const std::string sql = std::string("SELECT \"Numero Progressivo\", \"Data Registrazione\", \"Operazione\","
                                            " \"Entrate\", \"Uscite\", \"Codice Iva\", \"Imponibile Iva\","
                                            " \"Data documento\" FROM \"Zentovo\" WHERE ") +
                                ricerca.condizioni +
                                " ORDER BY \"Data Registrazione\" DESC, \"Numero Progressivo\" DESC";
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_q, nullptr);
        int i = 1;
        for (const std::string &t : ricerca.testi)
            sqlite3_bind_text(m_q, i++, t.c_str(), int(t.size()), SQLITE_TRANSIENT);
        for (const qint64 v : ricerca.interi)
            sqlite3_bind_int64(m_q, i++, v);
    }
    ~RicercaNuda()
    {
        sqlite3_finalize(m_q);
        sqlite3_close(m_db);
    }

    // Steps until `finoA` rows have been read, or to the end; the rows read.
    long long leggi(long long finoA = -1)
    {
        sqlite3_reset(m_q);
        long long righe = 0;
        long long somma = 0;
        while ((finoA < 0 || righe < finoA) && sqlite3_step(m_q) == SQLITE_ROW) {
            somma += sqlite3_column_int64(m_q, 0);
            benchmark::DoNotOptimize(sqlite3_column_text(m_q, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(m_q, 2));
            somma += sqlite3_column_int64(m_q, 3) + sqlite3_column_int64(m_q, 4);
            benchmark::DoNotOptimize(sqlite3_column_text(m_q, 5));
            somma += sqlite3_column_int64(m_q, 6);
            benchmark::DoNotOptimize(sqlite3_column_text(m_q, 7));
            ++righe;
        }
        benchmark::DoNotOptimize(somma);
        return righe;
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_q = nullptr;
};

// The search as the window runs it, its results in the model the window shows.
class RicercaNelModello {
public:
    RicercaNelModello() : m_ricerca(archivio().archivio().percorso())
    {
        QObject::connect(&m_ricerca, &RicercaRegistrazioni::trovate, &m_modello,
                         [this](quint64, const QList<RegistrazioneCassa> &lotto) { m_modello.aggiungi(lotto); });
        QObject::connect(&m_ricerca, &RicercaRegistrazioni::finita, &m_modello, [this] { m_finita = true; });
        QObject::connect(&m_ricerca, &RicercaRegistrazioni::fallita, &m_modello,
                         [this] { m_finita = m_fallita = true; });
    }

    // Until everything is found, or only until the first results are in the model.
    void cerca(const CriteriRicerca &criteri, bool soloPrimi)
    {
        m_modello.svuota();
        m_finita = false;
        m_ricerca.avvia(criteri);
        while (!m_finita && !(soloPrimi && m_modello.quante() > 0))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (soloPrimi)
            m_ricerca.annulla();
    }
    // The search left running by a measure of the first results ends before the next measure.
    void attendiFine()
    {
        // A search replaced is never reported: one more, over a day without entries, is the
        // mark that the thread is free.
        CriteriRicerca nessuna;
        nessuna.dal = nessuna.al = QDate(1900, 1, 1);
        cerca(nessuna, false);
    }

    qsizetype quante() const { return m_modello.quante(); }
    bool fallita() const { return m_fallita; }

private:
    RicercaRegistrazioni m_ricerca;
    ModelloRicerca m_modello;
    bool m_finita = false;
    bool m_fallita = false;
};

RicercaNelModello &nelModello()
{
    static RicercaNelModello r;
    return r;
}

void RicercaCompleta(benchmark::State &state)
{
    const Ricerca &r = ricerche()[size_t(state.range(0))];
    state.SetLabel(r.nome);
    RicercaNuda nuda(r);
    long long righeNude = 0;
    ConfrontaConNuda(
        state, [&] { nelModello().cerca(r.criteri, false); }, [&] { righeNude = nuda.leggi(); });
    if (nelModello().fallita())
        state.SkipWithError("the search failed");
    else if (nelModello().quante() != righeNude)
        state.SkipWithError("the search and the bare statement found different rows");
    state.counters["righe"] = double(righeNude);
}
BENCHMARK(RicercaCompleta)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond);

// From Enter to the first results in the model, against the bare statement's first row.
void PrimiRisultati(benchmark::State &state)
{
    const Ricerca &r = ricerche()[size_t(state.range(0))];
    state.SetLabel(r.nome);
    RicercaNuda nuda(r);
    ConfrontaConNuda(
        state, [&] { nelModello().cerca(r.criteri, true); }, [&] { benchmark::DoNotOptimize(nuda.leggi(1)); },
        [&] { nelModello().attendiFine(); });
    if (nelModello().fallita())
        state.SkipWithError("the search failed");
}
BENCHMARK(PrimiRisultati)->Arg(0)->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A save made while a search walks the whole archive finding nothing, against the same save with
// no search running: how long the search's reading makes a save wait. The walk reads in short
// stretches and lets the file go between them.
void SalvataggioDuranteRicerca(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    CriteriRicerca nessunRisultato;
    nessunRisultato.testo = QStringLiteral("descrizione che nessuna registrazione ha");
    RicercaRegistrazioni ricerca(a.percorso());
    const auto salva = [&a] {
        RegistrazioneCassa r;
        r.numeroProgressivo = UltimoNumeroProgressivo(a).value_or(0) + 1;
        r.dataRegistrazione = QDate(2004, 3, 31);
        r.operazione = QStringLiteral("Salvata durante la ricerca");
        r.entrate = Importo::daUnita(1);
        const auto inizio = std::chrono::steady_clock::now();
        InserisciRegistrazioneConTotali(a, r);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    };
    std::vector<double> rapporti;
    double attesa = 0;
    for (auto _ : state) {
        ricerca.avvia(nessunRisultato);
        // Well into the walk before the save.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const double durante = salva();
        ricerca.annulla();
        const double sola = salva();
        state.SetIterationTime(durante);
        attesa += durante;
        rapporti.push_back(durante / sola);
    }
    std::sort(rapporti.begin(), rapporti.end());
    state.counters["attesa_ms"] = 1000 * attesa / double(state.iterations());
    state.counters["rapporto"] = rapporti[rapporti.size() / 2];
}
BENCHMARK(SalvataggioDuranteRicerca)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication applicazione(argc, argv);
    archivio();
    return EseguiConfronti(argc, argv);
}
