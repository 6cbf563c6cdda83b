#include "MeseAnticipato.h"

#include "store/Istruzione.h"

#include <sqlite3.h>

#include <utility>

MeseAnticipato::MeseAnticipato(ArchivioDati &archivio, QDate primoGiorno)
    // No wait for a lock: a file busy elsewhere is left to the window's own read.
    : m_archivio(archivio), m_primoGiorno(primoGiorno), m_statoIniziale(statoDi(archivio)),
      m_lettura(archivio.percorso(), 0)
{
    m_lettura.avvia(
        [this](LavoroInDisparte::Lavoro &lavoro) {
            MeseRegistro mese;
            mese.carica(lavoro.archivio(), m_primoGiorno);
            m_letto = std::move(mese);
        },
        // A failure is left to the window, which reads the month itself and shows what went wrong.
        [](EsitoLavoro<void> &) {});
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

void MeseAnticipato::attendiLettura()
{
    m_lettura.attendi();
}

std::optional<MeseRegistro> MeseAnticipato::prendi(QDate primoGiorno)
{
    if (primoGiorno != m_primoGiorno)
        m_lettura.interrompi();
    attendiLettura();
    std::optional<MeseRegistro> letto = std::exchange(m_letto, std::nullopt);
    if (!letto || primoGiorno != m_primoGiorno || !m_statoIniziale || statoDi(m_archivio) != m_statoIniziale)
        return std::nullopt;
    return letto;
}
