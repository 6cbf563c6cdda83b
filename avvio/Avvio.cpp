#include "Avvio.h"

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

#include <sqlite3.h>

namespace {

const QString titolo = QStringLiteral("ZENTOVO");

// A file that holds no sound archive any more, as opposed to one that cannot be reached.
bool danneggiato(int codice)
{
    return codice == SQLITE_CORRUPT || codice == SQLITE_NOTADB;
}

} // namespace

QString MotivoArchivioInutilizzabile(int codice, const QString &percorso)
{
    switch (codice) {
    case SQLITE_BUSY: return QStringLiteral("L'archivio è in uso da un altro programma.");
    case SQLITE_READONLY: return QStringLiteral("L'archivio è di sola lettura.");
    case SQLITE_CORRUPT:
        return QStringLiteral("L'archivio è danneggiato. Il file è stato lasciato com'è: ripristinarne una copia "
                              "di sicurezza.");
    case SQLITE_CANTOPEN: return QStringLiteral("Il file non può essere aperto o creato.");
    case SQLITE_FULL: return QStringLiteral("Il disco è pieno: liberare spazio e riavviare il programma.");
    case SQLITE_NOTADB: return QStringLiteral("Il file non è un archivio di dati.");
    case ErroreArchivio::ArchivioNonRiconosciuto: return QStringLiteral("Il file non è un archivio Zentovo.");
    case ErroreArchivio::FileNonTrovato:
        return QStringLiteral("È un collegamento a un file che non esiste:\r%1\rSe l'archivio è su un disco di "
                              "rete, collegare il disco e riavviare il programma.")
            .arg(QDir::toNativeSeparators(QFileInfo(percorso).symLinkTarget()));
    default: return QStringLiteral("L'archivio non può essere usato.");
    }
}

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
        if (!danneggiato(errore.codice()) || !ProponiCopiaPerArchivioDanneggiato(m_percorso, m_messaggi))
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
        vista.salvaTotaliInSospeso();
        m_copia = std::make_unique<CopiaAvvio>(m_percorso, m_messaggi);
    });
}

QString PercorsoArchivio(const QString &cartella)
{
    return QDir(cartella).filePath(QStringLiteral("ZENTOVO.MDB"));
}

void MostraArchivioInutilizzabile(Messaggi &messaggi, const QString &percorso, int codice)
{
    messaggi.avvisa(QStringLiteral("Impossibile usare l'archivio\r%1\r\r%2\r\rCodice errore = %3")
                        .arg(QDir::toNativeSeparators(percorso), MotivoArchivioInutilizzabile(codice, percorso))
                        .arg(codice),
                    titolo, Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
}
