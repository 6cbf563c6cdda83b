#include "RicercaRegistrazioni.h"

#include "store/ArchivioDati.h"
#include "store/ErroreArchivio.h"
#include "store/Registrazioni.h"

#include <QElapsedTimer>
#include <QThread>

#include <sqlite3.h>

namespace {

// The first batch goes out once it fills a screen, or with what has been found once this much
// time has passed since the search began; the next ones when full or every so often, so that
// the window is not flooded. The time is looked at between the stretches of reading too: a few
// entries found are shown soon even when no more are found after them.
constexpr qint64 primoLottoMs = 20;
constexpr qsizetype primoLottoRighe = 50;
constexpr qint64 lottoMs = 50;
constexpr qsizetype lottoRighe = 20000;
// Instructions of the engine between two looks at whether the search is still wanted.
constexpr int passiTraControlli = 10000;

} // namespace

// Lives on the search thread, with its connection, opened at the first search.
class RicercaRegistrazioni::Esecutore : public QObject {
public:
    Esecutore(const QString &percorso, std::atomic<quint64> &corrente, RicercaRegistrazioni &ricerca)
        : m_percorso(percorso), m_corrente(corrente), m_ricerca(ricerca)
    {}

    void esegui(quint64 numero, const CriteriRicerca &criteri)
    {
        if (m_corrente.load() != numero)
            return; // replaced before it began
        try {
            apri();
            m_numero = numero;
            QList<RegistrazioneCassa> lotto;
            QElapsedTimer tempo;
            tempo.start();
            bool primo = true;
            const auto consegnaSeTempo = [&] {
                const qint64 trascorsi = tempo.elapsed();
                if (!lotto.isEmpty() && (primo ? (trascorsi >= primoLottoMs || lotto.size() >= primoLottoRighe)
                                               : (trascorsi >= lottoMs || lotto.size() >= lottoRighe))) {
                    consegna(numero, std::move(lotto));
                    lotto = {};
                    primo = false;
                    tempo.restart();
                }
            };
            PercorriRicerca(
                *m_archivio, criteri,
                [&](const RigaRegistrazione &riga) {
                    lotto.append(riga.registrazione());
                    consegnaSeTempo();
                    return m_corrente.load() == numero;
                },
                consegnaSeTempo);
            if (!lotto.isEmpty())
                consegna(numero, std::move(lotto));
            if (m_corrente.load() == numero)
                QMetaObject::invokeMethod(
                    &m_ricerca, [r = &m_ricerca, numero] { r->consegnaFine(numero); }, Qt::QueuedConnection);
        } catch (const std::exception &errore) {
            // A search stopped because another took its place is no failure.
            if (m_corrente.load() != numero)
                return;
            const int codice = CodiceErrore(errore);
            QMetaObject::invokeMethod(
                &m_ricerca, [r = &m_ricerca, numero, codice] { r->consegnaErrore(numero, codice); },
                Qt::QueuedConnection);
        }
    }

    // Runs while this thread's connection works, so nothing leaves it by exception: it only
    // says whether the search it is running has been replaced.
    static int controlla(void *esecutore)
    {
        const auto *e = static_cast<const Esecutore *>(esecutore);
        return e->m_corrente.load() != e->m_numero ? 1 : 0;
    }

private:
    void apri()
    {
        if (m_archivio)
            return;
        m_archivio = std::make_unique<ArchivioDati>(m_percorso, ArchivioDati::Accesso::SolaLettura);
        PreparaRicerca(*m_archivio);
        sqlite3_progress_handler(m_archivio->connessione(), passiTraControlli, &Esecutore::controlla, this);
    }

    void consegna(quint64 numero, QList<RegistrazioneCassa> &&lotto)
    {
        QMetaObject::invokeMethod(
            &m_ricerca, [r = &m_ricerca, numero, righe = std::move(lotto)] { r->consegnaLotto(numero, righe); },
            Qt::QueuedConnection);
    }

    QString m_percorso;
    std::atomic<quint64> &m_corrente;
    RicercaRegistrazioni &m_ricerca;
    std::unique_ptr<ArchivioDati> m_archivio;
    // The search running, read by the progress handler on this same thread.
    quint64 m_numero = 0;
};

RicercaRegistrazioni::RicercaRegistrazioni(const QString &percorsoArchivio, QObject *parent)
    : QObject(parent), m_thread(new QThread), m_esecutore(new Esecutore(percorsoArchivio, m_corrente, *this))
{
    m_thread->setObjectName(QStringLiteral("Ricerca registrazioni"));
    m_esecutore->moveToThread(m_thread);
    m_thread->start();
}

RicercaRegistrazioni::~RicercaRegistrazioni()
{
    annulla();
    m_thread->quit();
    m_thread->wait();
    // The thread has ended: its connection is closed here, by the only thread left using it.
    delete m_esecutore;
    delete m_thread;
}

quint64 RicercaRegistrazioni::avvia(const CriteriRicerca &criteri)
{
    const quint64 numero = ++m_corrente;
    QMetaObject::invokeMethod(
        m_esecutore, [e = m_esecutore, numero, criteri] { e->esegui(numero, criteri); }, Qt::QueuedConnection);
    return numero;
}

void RicercaRegistrazioni::annulla()
{
    ++m_corrente;
}

void RicercaRegistrazioni::consegnaLotto(quint64 ricerca, const QList<RegistrazioneCassa> &registrazioni)
{
    if (ricerca == m_corrente.load())
        emit trovate(ricerca, registrazioni);
}

void RicercaRegistrazioni::consegnaFine(quint64 ricerca)
{
    if (ricerca == m_corrente.load())
        emit finita(ricerca);
}

void RicercaRegistrazioni::consegnaErrore(quint64 ricerca, int codice)
{
    if (ricerca == m_corrente.load())
        emit fallita(ricerca, codice);
}
