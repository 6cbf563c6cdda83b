#pragma once

#include "ArchivioDati.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// What a task handed back: its value, or the exception it raised, raised again where it is
// taken, on the owner's thread.
template <class Valore> class EsitoLavoro {
public:
    Valore prendi()
    {
        if (m_errore)
            std::rethrow_exception(m_errore);
        return std::move(*m_valore);
    }

private:
    friend class LavoroInDisparte;
    std::optional<Valore> m_valore;
    std::exception_ptr m_errore;
};

template <> class EsitoLavoro<void> {
public:
    void prendi()
    {
        if (m_errore)
            std::rethrow_exception(m_errore);
    }

private:
    friend class LavoroInDisparte;
    std::exception_ptr m_errore;
};

// Work done beside the window, so that the window never waits for it: one thread of its own,
// kept for the tasks that follow, and on it a read-only connection of its own to the archive,
// opened when a task first asks for it (a connection is never used by two threads). A task
// learns from its `Lavoro` whether it is still wanted and says how far it has got; what it
// returns, or the exception it raises, reaches its conclusion on the owner's thread. A new task
// takes the place of the one running, which is asked to stop and whose deliveries are dropped.
// The owner goes away safely first: the destructor stops the task and waits for the thread,
// and nothing of it is delivered afterwards.
class LavoroInDisparte : public QObject {
    Q_OBJECT

    struct Stato;
    class Esecutore;

public:
    // What a task sees of its own work, on the work's thread.
    class Lavoro {
    public:
        // The task is no longer wanted: it should end as soon as it can.
        bool interrotto() const;
        // The same, for the archive's operations that look at a flag of their own.
        const std::atomic<bool> *interruzione() const;
        // How far it has got, in thousandths, shown by the owner's progress window.
        std::atomic<int> *millesimi();
        // The read-only connection of this thread, opened at the first call: it stops at once
        // with SQLITE_INTERRUPT when the task is no longer wanted.
        ArchivioDati &archivio();
        // `consegna` runs on the owner's thread, unless another task or none is wanted by then:
        // what a task finds before it ends (the first results of a search).
        void consegna(std::function<void()> consegna) const;

    private:
        friend class LavoroInDisparte;
        Lavoro(LavoroInDisparte &proprietario, std::shared_ptr<Stato> stato, Esecutore &esecutore);
        LavoroInDisparte &m_proprietario;
        std::shared_ptr<Stato> m_stato;
        Esecutore &m_esecutore;
    };

    // `percorsoArchivio`: the archive the tasks read, when they read one; `attesaBloccoMs` how long
    // its connection waits for a lock; `prepara` runs on the connection once it is opened.
    explicit LavoroInDisparte(const QString &percorsoArchivio = {},
                              int attesaBloccoMs = ArchivioDati::attesaBloccoPredefinitaMs,
                              std::function<void(ArchivioDati &)> prepara = {}, QObject *parent = nullptr);
    ~LavoroInDisparte() override;

    // Runs `compito(Lavoro &)` on the work's thread, in place of the task running, if any, and
    // then `conclusione(EsitoLavoro<…> &)` on this object's thread. Returns the task's number.
    template <class Compito, class Conclusione> quint64 avvia(Compito compito, Conclusione conclusione)
    {
        using Valore = std::invoke_result_t<Compito &, Lavoro &>;
        return accoda([compito = std::move(compito), conclusione = std::move(conclusione)](Lavoro &lavoro) mutable {
            auto esito = std::make_shared<EsitoLavoro<Valore>>();
            try {
                if constexpr (std::is_void_v<Valore>)
                    compito(lavoro);
                else
                    esito->m_valore.emplace(compito(lavoro));
            } catch (...) {
                esito->m_errore = std::current_exception();
            }
            return std::function<void()>([conclusione, esito]() mutable { conclusione(*esito); });
        });
    }

    // Asks the task running to stop; its conclusion still comes, with what it did.
    void interrompi();
    // Stops the task running; nothing more of it is delivered.
    void annulla();
    // Blocks until no task runs (its conclusion then waits for the event loop).
    void attendi();
    // A task has been started and its conclusion has not come yet.
    bool inCorso() const { return m_inCorso; }
    // How far the task running has got, in thousandths; -1 when it has not said.
    int millesimi() const;
    // The number of the last task started, 0 before the first.
    quint64 corrente() const { return m_corrente.load(); }

signals:
    // How far the task running has got, in thousandths, when it says so; at most every 50 ms.
    void avanzamento(int millesimi);

private:
    quint64 accoda(std::function<std::function<void()>(Lavoro &)> compito);
    void consegnaSeVoluto(quint64 numero, const std::function<void()> &consegna, bool finale);
    void segnalaAvanzamento();

    std::atomic<quint64> m_corrente{0};
    std::shared_ptr<Stato> m_stato; // the task running, as the owner knows it
    bool m_inCorso = false;
    int m_millesimiSegnalati = -1;
    QTimer m_avanzamento;
    std::unique_ptr<Esecutore> m_esecutore;
};
