#include "RicercaRegistrazioni.h"

#include "store/ErroreArchivio.h"
#include "store/Registrazioni.h"

#include <QElapsedTimer>

namespace {

// The first batch goes out once it fills a screen, or with what has been found once this much
// time has passed since the search began; the next ones when full or every so often, so that
// the window is not flooded. The time is looked at between the stretches of reading too: a few
// entries found are shown soon even when no more are found after them.
constexpr qint64 primoLottoMs = 20;
constexpr qsizetype primoLottoRighe = 50;
constexpr qint64 lottoMs = 50;
constexpr qsizetype lottoRighe = 20000;

} // namespace

RicercaRegistrazioni::RicercaRegistrazioni(const QString &percorsoArchivio, QObject *parent)
    : QObject(parent), m_lavoro(percorsoArchivio, ArchivioDati::attesaBloccoPredefinitaMs, PreparaRicerca)
{}

quint64 RicercaRegistrazioni::avvia(const CriteriRicerca &criteri)
{
    // What is delivered belongs to the search still wanted: the helper's current task.
    const auto consegna = [this](LavoroInDisparte::Lavoro &lavoro, QList<RegistrazioneCassa> &&lotto) {
        lavoro.consegna([this, righe = std::move(lotto)] { emit trovate(m_lavoro.corrente(), righe); });
    };
    return m_lavoro.avvia(
        [criteri, consegna](LavoroInDisparte::Lavoro &lavoro) {
            QList<RegistrazioneCassa> lotto;
            QElapsedTimer tempo;
            tempo.start();
            bool primo = true;
            const auto consegnaSeTempo = [&] {
                const qint64 trascorsi = tempo.elapsed();
                if (!lotto.isEmpty() && (primo ? (trascorsi >= primoLottoMs || lotto.size() >= primoLottoRighe)
                                               : (trascorsi >= lottoMs || lotto.size() >= lottoRighe))) {
                    consegna(lavoro, std::exchange(lotto, {}));
                    primo = false;
                    tempo.restart();
                }
            };
            PercorriRicerca(
                lavoro.archivio(), criteri,
                [&](const RigaRegistrazione &riga) {
                    lotto.append(riga.registrazione());
                    consegnaSeTempo();
                    return !lavoro.interrotto();
                },
                consegnaSeTempo);
            if (!lotto.isEmpty())
                consegna(lavoro, std::move(lotto));
        },
        // A search stopped because another took its place delivers nothing, failure included.
        [this](EsitoLavoro<void> &esito) {
            try {
                esito.prendi();
                emit finita(m_lavoro.corrente());
            } catch (const std::exception &errore) {
                emit fallita(m_lavoro.corrente(), CodiceErrore(errore));
            }
        });
}

void RicercaRegistrazioni::annulla()
{
    m_lavoro.annulla();
}
