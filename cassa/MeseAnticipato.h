#pragma once

#include "MeseRegistro.h"
#include "store/ArchivioDati.h"
#include "store/LavoroInDisparte.h"

#include <QDate>

#include <optional>

// The month a start opens on, read on another core while the main window is being built, so
// that a long month costs the start hardly more than an empty one. The read runs on a read-only
// connection of its own and is handed over only when it is the month asked for and nothing has
// been written to the archive since it began; otherwise the window reads the month itself, and
// shows any failure as it always does.
class MeseAnticipato {
public:
    // Starts reading the month of `primoGiorno` from the file of `archivio`, the program's own
    // connection, which is watched for writes. A read still running when this goes away is
    // interrupted.
    MeseAnticipato(ArchivioDati &archivio, QDate primoGiorno);
    MeseAnticipato(const MeseAnticipato &) = delete;
    MeseAnticipato &operator=(const MeseAnticipato &) = delete;

    // Blocks until the read has ended, whatever its outcome.
    void attendiLettura();
    // The month read, once it has been read, when it is `primoGiorno`'s and still what the
    // archive holds; nothing otherwise. Only the first call can give it.
    std::optional<MeseRegistro> prendi(QDate primoGiorno);

private:
    struct StatoArchivio {
        qint64 versione;  // changes committed by other connections
        qint64 modifiche; // rows written through this one
        bool operator==(const StatoArchivio &) const = default;
    };
    // Nothing when the connection cannot tell: the month is then read again.
    static std::optional<StatoArchivio> statoDi(ArchivioDati &archivio);

    ArchivioDati &m_archivio;
    const QDate m_primoGiorno;
    const std::optional<StatoArchivio> m_statoIniziale;
    std::optional<MeseRegistro> m_letto; // written by the read, taken once it has ended
    LavoroInDisparte m_lettura;
};
