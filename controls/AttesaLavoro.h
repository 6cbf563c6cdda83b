#pragma once

#include "core/Messaggi.h"
#include "store/LavoroInDisparte.h"

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

// What the progress window of a task the user waits for says.
struct TestiAttesa {
    QString titolo;
    QString testo;
    // The cancel button's caption; none when empty, for work that cannot stop halfway.
    QString annulla = {};
    // The text once the cancel button has been pressed, while the work ends.
    QString annullamento = {};
    // The progress window comes after this long: work done sooner shows only the hourglass.
    int ritardoMs = 400;
};

// Waits, with the window thread free, for the task `compito`: the hourglass at first, then, if
// it lasts, a modal progress window (with its thousandths when the task gives them). Input is
// held until the progress window is up, as a window busy with the work itself would hold it.
void AttendiConclusione(QWidget *genitore, Messaggi &messaggi, const TestiAttesa &testi, LavoroInDisparte &lavoro);

// Runs `compito(LavoroInDisparte::Lavoro &)` beside the window, with a read-only connection to
// `archivio` if it asks for one, and gives back what it returned or raised (EsitoLavoro).
template <class Compito>
auto AttendiLavoro(QWidget *genitore, Messaggi &messaggi, const TestiAttesa &testi, const QString &archivio,
                   Compito compito)
{
    using Valore = std::invoke_result_t<Compito &, LavoroInDisparte::Lavoro &>;
    std::optional<EsitoLavoro<Valore>> esito;
    LavoroInDisparte lavoro(archivio);
    lavoro.avvia(std::move(compito), [&esito](EsitoLavoro<Valore> &e) { esito = std::move(e); });
    AttendiConclusione(genitore, messaggi, testi, lavoro);
    return std::move(*esito);
}
