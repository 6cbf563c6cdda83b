/*
 * Starts the day's safety copy from the constructor and takes its outcome in a callback. The job
 * skips the copy when one with today's date exists, and gets its own path and time rather than
 * reaching into this object.
 */
#include "CopiaAvvio.h"

#include "cassa/CopieArchivio.h"
#include "store/ErroreArchivio.h"

#include <sqlite3.h>

CopiaAvvio::CopiaAvvio(const QString &percorsoArchivio, Messaggi &messaggi, const QDateTime &adesso, QObject *parent)
    : QObject(parent), m_archivio(percorsoArchivio), m_messaggi(messaggi)
{
    m_lavoro.avvia(
        [archivio = m_archivio, adesso](LavoroInDisparte::Lavoro &lavoro) {
            const CopieArchivio copie(archivio);
            if (!copie.fattaIl(adesso.date()))
                copie.copia(adesso, lavoro.interruzione());
        },
        [this](EsitoLavoro<void> &esito) {
            try {
                esito.prendi();
                concludi(std::nullopt);
            } catch (const std::exception &e) {
                concludi(CodiceErrore(e));
            }
        });
}

void CopiaAvvio::concludi(std::optional<int> errore)
{
    m_conclusa = true;
    // SQLITE_INTERRUPT is a copy stopped on request, not a failure to tell.
    if (errore && *errore != SQLITE_INTERRUPT)
        AvvisaCopiaNonRiuscita(m_messaggi, QStringLiteral("ZENTOVO"), CopieArchivio(m_archivio).cartella(), *errore);
}
