#include "MessaggiFinti.h"

Messaggi::Risposta MessaggiFinti::mostra(const QString &testo, const QString &titolo, Icona icona, Pulsanti pulsanti)
{
    mostrati.append({testo, titolo, icona, pulsanti});
    if (pulsanti == Pulsanti::Ok)
        return Risposta::Ok;
    return risposte.isEmpty() ? Risposta::Si : risposte.takeFirst();
}
