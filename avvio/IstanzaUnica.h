#pragma once

#include <QString>

// Keeps a second copy of the program from starting: a lock file in the program's folder, locked
// (flock) for the whole run and removed at its end. The system lets the lock go with the process
// that held it, however that process ended: a lock file left behind, empty, unreadable or dated
// in the future, never keeps the next start out.
class IstanzaUnica {
public:
    enum class Esito {
        Acquisita,
        AltraCopia, // another copy holds the lock
        Impossibile // the lock file cannot be made: see motivo()
    };

    explicit IstanzaUnica(const QString &cartella);
    ~IstanzaUnica();
    IstanzaUnica(const IstanzaUnica &) = delete;
    IstanzaUnica &operator=(const IstanzaUnica &) = delete;

    Esito acquisisci();
    // Why the lock file could not be made, for the user.
    QString motivo() const;

private:
    QString m_percorso;
    int m_fd = -1;
    int m_errore = 0;
};
