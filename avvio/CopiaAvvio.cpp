#include "CopiaAvvio.h"

#include "cassa/CopieArchivio.h"
#include "store/ErroreArchivio.h"

#include <sqlite3.h>

CopiaAvvio::CopiaAvvio(const QString &percorsoArchivio, Messaggi &messaggi, const QDateTime &adesso, QObject *parent)
    : QObject(parent), m_archivio(percorsoArchivio), m_messaggi(messaggi)
{
    m_thread = std::thread([this, adesso] {
        std::optional<int> errore;
        try {
            const CopieArchivio copie(m_archivio);
            if (!copie.fattaIl(adesso.date()))
                copie.copia(adesso, &m_interrompi);
        } catch (const std::exception &e) {
            errore = CodiceErrore(e);
        }
        QMetaObject::invokeMethod(
            this, [this, errore] { concludi(errore); }, Qt::QueuedConnection);
    });
}

CopiaAvvio::~CopiaAvvio()
{
    m_interrompi = true;
    m_thread.join();
}

void CopiaAvvio::concludi(std::optional<int> errore)
{
    m_conclusa = true;
    if (errore && *errore != SQLITE_INTERRUPT)
        AvvisaCopiaNonRiuscita(m_messaggi, QStringLiteral("ZENTOVO"), CopieArchivio(m_archivio).cartella(), *errore);
}
