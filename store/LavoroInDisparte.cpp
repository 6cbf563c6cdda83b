/*
 * Runs tasks one at a time on a single worker thread and brings their results back to the owner's
 * thread through Qt's queued calls. The owner numbers each task and shares a small state with it,
 * through which a stop request goes in and progress comes out. The worker holds at most one
 * waiting task, runs it outside its mutex and posts the conclusion. Back on the owner's thread, a
 * delivery runs only if its number is still the current one, so replacing or cancelling a task
 * also silences what it had already posted.
 */
#include "LavoroInDisparte.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// Instructions of the engine between two looks at whether the task is still wanted.
constexpr int passiTraControlli = 1000;
} // namespace

// Shared by the owner and the worker, so it lasts until both have let go of it. The two atomics
// are read and written across threads without the worker's mutex; -1 means no progress has been
// given yet.
struct LavoroInDisparte::Stato {
    explicit Stato(quint64 n) : numero(n) {}
    const quint64 numero;
    std::atomic<bool> interrotto{false};
    std::atomic<int> millesimi{-1};
};

// The thread and what lives on it: the task waiting to run, the one running, the connection.
class LavoroInDisparte::Esecutore {
public:
    using Compito = std::function<std::function<void()>(Lavoro &)>;

    Esecutore(const QString &percorso, int attesaBloccoMs, std::function<void(ArchivioDati &)> prepara)
        : m_percorso(percorso), m_attesaBloccoMs(attesaBloccoMs), m_prepara(std::move(prepara))
    {}

    ~Esecutore()
    {
        {
            const std::lock_guard<std::mutex> blocco(m_mutex);
            m_fine = true;
        }
        m_cambiato.notify_all();
        // The thread is created by the first task queued, so there may be none to join.
        if (m_thread.joinable())
            m_thread.join();
    }

    void accoda(LavoroInDisparte &proprietario, std::shared_ptr<Stato> stato, Compito compito)
    {
        {
            const std::lock_guard<std::mutex> blocco(m_mutex);
            // A task still waiting is dropped: the new one takes its place.
            m_prossimo = InAttesa{&proprietario, std::move(stato), std::move(compito)};
        }
        m_cambiato.notify_all();
        // Started after the task is in place, so the new thread finds it even though the
        // notification came earlier.
        if (!m_thread.joinable())
            m_thread = std::thread(&Esecutore::esegui, this);
    }

    // The task waiting, if any, will not run.
    void scarta()
    {
        {
            const std::lock_guard<std::mutex> blocco(m_mutex);
            m_prossimo.reset();
        }
        // Dropping the waiting task can make the condition in attendi() true, so whoever waits
        // there has to be woken.
        m_cambiato.notify_all();
    }

    void attendi()
    {
        std::unique_lock<std::mutex> blocco(m_mutex);
        m_cambiato.wait(blocco, [this] { return !m_prossimo && !m_occupato; });
    }

    // On the work's thread only.
    ArchivioDati &archivio()
    {
        if (!m_archivio) {
            auto archivio =
                std::make_unique<ArchivioDati>(m_percorso, ArchivioDati::Accesso::SolaLettura, m_attesaBloccoMs);
            // Runs before the progress handler is installed, so a stop request does not interrupt
            // it. If it throws, m_archivio stays empty and the next call opens a new connection.
            if (m_prepara)
                m_prepara(*archivio);
            sqlite3_progress_handler(archivio->connessione(), passiTraControlli, &Esecutore::controlla, this);
            m_archivio = std::move(archivio);
        }
        return *m_archivio;
    }

private:
    struct InAttesa {
        LavoroInDisparte *proprietario;
        std::shared_ptr<Stato> stato;
        Compito compito;
    };

    void esegui()
    {
        std::unique_lock<std::mutex> blocco(m_mutex);
        for (;;) {
            m_cambiato.wait(blocco, [this] { return m_fine || m_prossimo; });
            // Looked at before the waiting task, which is therefore not run once closing has
            // begun.
            if (m_fine)
                break;
            InAttesa prossimo = std::move(*m_prossimo);
            m_prossimo.reset();
            // Set under the same lock that empties m_prossimo, so attendi() cannot see a moment
            // with neither a waiting nor a running task.
            m_occupato = true;
            m_statoInCorso = prossimo.stato.get();
            blocco.unlock();

            Lavoro lavoro(*prossimo.proprietario, prossimo.stato, *this);
            // Run with the mutex released, so the owner can queue or drop a task meanwhile. The
            // conclusion is posted before m_occupato is cleared: when attendi() returns, it is
            // already in the owner's event queue.
            std::function<void()> conclusione = prossimo.compito(lavoro);
            LavoroInDisparte *proprietario = prossimo.proprietario;
            const quint64 numero = prossimo.stato->numero;
            // The owner outlives this thread, and what is posted to it goes with it.
            QMetaObject::invokeMethod(
                proprietario,
                [proprietario, numero, conclusione = std::move(conclusione)] {
                    proprietario->consegnaSeVoluto(numero, conclusione, true);
                },
                Qt::QueuedConnection);
            // Frees the task and what it captured here, while the mutex is not held.
            prossimo = {};

            blocco.lock();
            m_statoInCorso = nullptr;
            m_occupato = false;
            m_cambiato.notify_all();
        }
        blocco.unlock();
        // Closed by the thread that used it.
        m_archivio.reset();
    }

    // Runs while the connection works, so nothing leaves it by exception.
    static int controlla(void *esecutore)
    {
        const Stato *stato = static_cast<Esecutore *>(esecutore)->m_statoInCorso;
        // A result other than 0 makes SQLite abandon the running statement with SQLITE_INTERRUPT.
        return stato && stato->interrotto.load() ? 1 : 0;
    }

    const QString m_percorso;
    const int m_attesaBloccoMs;
    const std::function<void(ArchivioDati &)> m_prepara;
    std::mutex m_mutex;
    std::condition_variable m_cambiato;
    std::optional<InAttesa> m_prossimo;
    bool m_occupato = false;
    bool m_fine = false;
    Stato *m_statoInCorso = nullptr; // read by the connection's progress handler, on this thread
    std::unique_ptr<ArchivioDati> m_archivio;
    std::thread m_thread;
};

LavoroInDisparte::Lavoro::Lavoro(LavoroInDisparte &proprietario, std::shared_ptr<Stato> stato, Esecutore &esecutore)
    : m_proprietario(proprietario), m_stato(std::move(stato)), m_esecutore(esecutore)
{}

bool LavoroInDisparte::Lavoro::interrotto() const
{
    return m_stato->interrotto.load();
}

const std::atomic<bool> *LavoroInDisparte::Lavoro::interruzione() const
{
    return &m_stato->interrotto;
}

std::atomic<int> *LavoroInDisparte::Lavoro::millesimi()
{
    return &m_stato->millesimi;
}

ArchivioDati &LavoroInDisparte::Lavoro::archivio()
{
    return m_esecutore.archivio();
}

void LavoroInDisparte::Lavoro::consegna(std::function<void()> consegna) const
{
    LavoroInDisparte *proprietario = &m_proprietario;
    // Posted from the same thread as the conclusion and ahead of it, so partial results arrive
    // first.
    QMetaObject::invokeMethod(
        proprietario,
        [proprietario, numero = m_stato->numero, consegna = std::move(consegna)] {
            proprietario->consegnaSeVoluto(numero, consegna, false);
        },
        Qt::QueuedConnection);
}

LavoroInDisparte::LavoroInDisparte(const QString &percorsoArchivio, int attesaBloccoMs,
                                   std::function<void(ArchivioDati &)> prepara, QObject *parent)
    : QObject(parent), m_esecutore(std::make_unique<Esecutore>(percorsoArchivio, attesaBloccoMs, std::move(prepara)))
{
    m_avanzamento.setInterval(50);
    connect(&m_avanzamento, &QTimer::timeout, this, &LavoroInDisparte::segnalaAvanzamento);
}

LavoroInDisparte::~LavoroInDisparte()
{
    // Cancelling first lets the join in the next step end sooner. The thread must be gone while
    // this object is still whole, because the worker posts to it.
    annulla();
    m_esecutore.reset();
}

quint64 LavoroInDisparte::accoda(std::function<std::function<void()>(Lavoro &)> compito)
{
    if (m_stato)
        m_stato->interrotto = true;
    const quint64 numero = ++m_corrente;
    m_stato = std::make_shared<Stato>(numero);
    m_inCorso = true;
    // Back to -1, so the new task's first figure is signalled even if it equals the last one of
    // the task before.
    m_millesimiSegnalati = -1;
    m_avanzamento.start();
    m_esecutore->accoda(*this, m_stato, std::move(compito));
    return numero;
}

void LavoroInDisparte::interrompi()
{
    if (m_stato)
        m_stato->interrotto = true;
}

void LavoroInDisparte::annulla()
{
    interrompi();
    m_esecutore->scarta();
    // Moves the number on so that deliveries already queued no longer match: with task 3 running
    // it becomes 4, and a conclusion carrying 3 is discarded.
    ++m_corrente;
    m_stato.reset();
    m_inCorso = false;
    m_avanzamento.stop();
}

int LavoroInDisparte::millesimi() const
{
    return m_stato ? m_stato->millesimi.load() : -1;
}

void LavoroInDisparte::attendi()
{
    m_esecutore->attendi();
}

void LavoroInDisparte::consegnaSeVoluto(quint64 numero, const std::function<void()> &consegna, bool finale)
{
    if (numero != m_corrente.load())
        return;
    if (finale) {
        // The last progress goes out while m_stato still exists. The state is cleared before the
        // conclusion runs, so a conclusion that starts another task does not have that task's
        // state and timer wiped afterwards.
        segnalaAvanzamento();
        m_stato.reset();
        m_inCorso = false;
        m_avanzamento.stop();
    }
    consegna();
}

void LavoroInDisparte::segnalaAvanzamento()
{
    if (!m_stato)
        return;
    const int millesimi = this->millesimi();
    // Only a changed figure is signalled: ticks that read 250, 250 and 300 give two signals.
    if (millesimi >= 0 && millesimi != m_millesimiSegnalati) {
        m_millesimiSegnalati = millesimi;
        emit avanzamento(millesimi);
    }
}
