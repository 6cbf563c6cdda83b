#include "ControlloArchivio.h"

#include "ArchivioInutilizzabile.h"
#include "cassa/ScritturaCassa.h"
#include "store/ControlloIntegrita.h"
#include "store/TotaliCassa.h"

#include <sqlite3.h>

void ControlloArchivio::Conclusione::imposta(Esito esito)
{
    {
        const std::lock_guard<std::mutex> blocco(m_mutex);
        m_esito = std::move(esito);
    }
    m_pronto.notify_all();
}

ControlloArchivio::Esito ControlloArchivio::Conclusione::attendi()
{
    std::unique_lock<std::mutex> blocco(m_mutex);
    m_pronto.wait(blocco, [this] { return m_esito.has_value(); });
    return *m_esito;
}

bool ControlloArchivio::Conclusione::integro()
{
    const std::lock_guard<std::mutex> blocco(m_mutex);
    return m_esito && m_esito->stato == Esito::Stato::Integro;
}

ControlloArchivio::ControlloArchivio(ArchivioDati &archivio, Messaggi &messaggi, QObject *parent)
    : QObject(parent), m_archivio(archivio), m_messaggi(messaggi), m_lavoro(archivio.percorso())
{
    // A write that comes before the check has been started starts it, then waits for it.
    m_archivio.subordinaScritture(
        [this] {
            avvia();
            return m_conclusione->attendi().stato == Esito::Stato::Integro;
        },
        [conclusione = m_conclusione] { return conclusione->integro(); });
}

ControlloArchivio::~ControlloArchivio()
{
    m_lavoro.annulla();
    m_lavoro.attendi();
    // Writes after this point were never waited for: they pass only if the check did.
    const auto integro = [conclusione = m_conclusione] { return conclusione->integro(); };
    m_archivio.subordinaScritture(integro, integro);
}

void ControlloArchivio::avvia()
{
    std::call_once(m_avviato, [this] {
        m_lavoro.avvia(
            // The outcome reaches the write gate as soon as it is known, even a check interrupted.
            [conclusione = m_conclusione](LavoroInDisparte::Lavoro &lavoro) { conclusione->imposta(verifica(lavoro)); },
            [this](EsitoLavoro<void> &) { concludi(); });
    });
}

ControlloArchivio::Esito ControlloArchivio::verifica(LavoroInDisparte::Lavoro &lavoro)
{
    Esito esito;
    try {
        ArchivioDati &lettura = lavoro.archivio();
        if (!ArchivioIntegro(lettura)) {
            esito.stato = Esito::Stato::Danneggiato;
            return esito;
        }
        esito.stato = Esito::Stato::Integro;
        try {
            esito.mesiFuoriPasso = MesiFuoriPasso(lettura);
        } catch (const ErroreArchivio &errore) {
            esito.codice = errore.codice(); // a sound file whose totals could not be compared
        }
    } catch (const ErroreArchivio &errore) {
        esito.stato = FileDanneggiato(errore.codice()) ? Esito::Stato::Danneggiato : Esito::Stato::NonVerificato;
        esito.codice = errore.codice();
    }
    return esito;
}

void ControlloArchivio::concludi()
{
    const Esito esito = m_conclusione->attendi();
    m_concluso = true;
    if (esito.stato != Esito::Stato::Integro) {
        m_inutilizzabile = true;
        MostraArchivioInutilizzabile(m_messaggi, m_archivio.percorso(),
                                     esito.stato == Esito::Stato::Danneggiato ? SQLITE_CORRUPT : esito.codice);
        emit archivioInutilizzabile();
        return;
    }
    bool riuscito = esito.codice == 0;
    int codice = esito.codice;
    if (riuscito && !esito.mesiFuoriPasso.isEmpty()) {
        try {
            CursoreAttesa attesa(m_messaggi);
            RiallineaTotaliMesi(m_archivio, esito.mesiFuoriPasso);
            emit totaliRiallineati();
        } catch (const std::exception &errore) {
            riuscito = false;
            codice = CodiceErrore(errore);
        }
    }
    if (!riuscito) {
        // The archive is sound and stays as it was: only the totals brought forward may be off.
        m_messaggi.erroreTabella(QStringLiteral("Totali di Cassa"), codice, QStringLiteral("ZENTOVO"));
    }
    emit archivioIntegro();
}
