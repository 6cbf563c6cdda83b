#include "Avvio.h"

#include "ArchivioInutilizzabile.h"
#include "ConversioneAvvio.h"
#include "RipristinoAvvio.h"
#include "cassa/CopieArchivio.h"
#include "controls/PrimaPittura.h"
#include "core/SostituzioneFile.h"
#include "register/VistaMese.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

const QString titolo = QStringLiteral("ZENTOVO");

} // namespace

Avvio::Avvio(const QString &percorsoArchivio, Messaggi &messaggi)
    : m_percorso(percorsoArchivio), m_cartella(QFileInfo(percorsoArchivio).absolutePath()), m_messaggi(messaggi),
      m_istanza(m_cartella)
{}

Avvio::~Avvio() = default;

ArchivioDati *Avvio::apri()
{
    switch (m_istanza.acquisisci()) {
    case IstanzaUnica::Esito::Acquisita: break;
    case IstanzaUnica::Esito::AltraCopia:
        m_messaggi.avvisa(QStringLiteral("Applicazione già attiva!"), titolo, Messaggi::Icona::Esclamazione,
                          Messaggi::Pulsanti::Ok);
        return nullptr;
    case IstanzaUnica::Esito::Impossibile:
        m_messaggi.avvisa(QStringLiteral("Impossibile avviare il programma dalla cartella\r%1\r\r%2\r\rL'archivio "
                                         "non è stato aperto.")
                              .arg(QDir::toNativeSeparators(m_cartella), m_istanza.motivo()),
                          titolo, Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
        return nullptr;
    }

    // What a run that died was writing beside the archive or among its copies is of no use to
    // anyone; a file still being written, by a command line running now, holds its own lock and
    // stays.
    RimuoviFileProvvisoriAbbandonati(m_cartella);
    RimuoviFileProvvisoriAbbandonati(CopieArchivio(m_percorso).cartella());
    // A cash book kept so far by Access comes along, if the user wants it.
    if (const FormatoJet formato = FormatoFileJet(m_percorso); formato != FormatoJet::Nessuno) {
        if (!ConvertiArchivioJetAllAvvio(m_percorso, formato, m_messaggi))
            return nullptr;
    } else if (!QFileInfo::exists(m_percorso) && !QFileInfo(m_percorso).isSymLink()) {
        // Never an empty archive in silence beside the books of Access, or where copies are.
        if (!ProponiOriginaleJetRimasto(m_percorso, m_messaggi))
            return nullptr;
        if (!QFileInfo::exists(m_percorso) && !ProponiCopiaPerArchivioMancante(m_percorso, m_messaggi))
            return nullptr;
    }
    try {
        m_archivio = std::make_unique<ArchivioDati>(m_percorso);
    } catch (const ErroreArchivio &errore) {
        MostraArchivioInutilizzabile(m_messaggi, m_percorso, errore.codice());
        if (!FileDanneggiato(errore.codice()) || !ProponiCopiaPerArchivioDanneggiato(m_percorso, m_messaggi))
            return nullptr;
        try {
            m_archivio = std::make_unique<ArchivioDati>(m_percorso);
        } catch (const ErroreArchivio &ancora) {
            MostraArchivioInutilizzabile(m_messaggi, m_percorso, ancora.codice());
            return nullptr;
        }
    }
    return m_archivio.get();
}

void Avvio::controlla(QWidget &finestra, VistaMese &vista)
{
    m_controllo = std::make_unique<ControlloArchivio>(*m_archivio, m_messaggi);
    // The check reads the whole file: it waits for the window to be painted, so that it does not
    // slow the window's start on a machine with few cores.
    DopoPrimaPittura(
        finestra, [c = m_controllo.get()] { c->avvia(); }, 1000);
    QObject::connect(m_controllo.get(), &ControlloArchivio::archivioInutilizzabile, &finestra, [this, &finestra] {
        // The damaged file is only read by this run: a copy may take its name, and the program
        // starts again on it.
        m_riavvio = ProponiCopiaPerArchivioDanneggiato(m_percorso, m_messaggi);
        finestra.close();
        QCoreApplication::exit(m_riavvio ? 0 : 1);
    });
    QObject::connect(m_controllo.get(), &ControlloArchivio::totaliRiallineati, &finestra,
                     [&vista] { vista.aggiornaTotaliPrecedenti(); });
    // Only a file known to be sound is worth a copy; one made of a damaged file would push a
    // good copy out.
    QObject::connect(m_controllo.get(), &ControlloArchivio::archivioIntegro, &finestra, [this, &vista] {
        vista.controlloSuperato();
        m_copia = std::make_unique<CopiaAvvio>(m_percorso, m_messaggi);
    });
}
