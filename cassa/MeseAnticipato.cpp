#include "MeseAnticipato.h"

#include "store/Istruzione.h"

#include <sqlite3.h>

#include <utility>

MeseAnticipato::MeseAnticipato(ArchivioDati &archivio, QDate primoGiorno)
    : m_archivio(archivio), m_primoGiorno(primoGiorno), m_statoIniziale(statoDi(archivio)),
      m_lettura(&MeseAnticipato::leggi, this, archivio.percorso())
{}

MeseAnticipato::~MeseAnticipato()
{
    m_fermato = true;
}

std::optional<MeseAnticipato::StatoArchivio> MeseAnticipato::statoDi(ArchivioDati &archivio)
{
    try {
        Istruzione versione(archivio, "PRAGMA data_version");
        if (versione.passo())
            return StatoArchivio{versione.intero(0), sqlite3_total_changes64(archivio.connessione())};
    } catch (const ErroreArchivio &) {
    }
    return std::nullopt;
}

void MeseAnticipato::leggi(const QString &percorso)
{
    try {
        // No wait for a lock: a file busy elsewhere is left to the window's own read.
        ArchivioDati propria(percorso, ArchivioDati::Accesso::SolaLettura, 0);
        sqlite3_progress_handler(
            propria.connessione(), 1000,
            [](void *fermato) { return int(static_cast<std::atomic<bool> *>(fermato)->load()); }, &m_fermato);
        MeseRegistro mese;
        mese.carica(propria, m_primoGiorno);
        m_letto = std::move(mese);
    } catch (const std::exception &) {
        // The window reads the month itself and shows what went wrong.
    }
}

void MeseAnticipato::attendiLettura()
{
    if (m_lettura.joinable())
        m_lettura.join();
}

std::optional<MeseRegistro> MeseAnticipato::prendi(QDate primoGiorno)
{
    if (primoGiorno != m_primoGiorno)
        m_fermato = true;
    attendiLettura();
    std::optional<MeseRegistro> letto = std::exchange(m_letto, std::nullopt);
    if (!letto || primoGiorno != m_primoGiorno || !m_statoIniziale || statoDi(m_archivio) != m_statoIniziale)
        return std::nullopt;
    return letto;
}
