#pragma once

#include <QLockFile>
#include <QString>

// Keeps a second copy of the program from starting: a lock file in the program's folder,
// held for the whole run. A lock left by a copy that crashed is taken over, and so is one that a
// copy stopped dead while writing it.
class IstanzaUnica {
public:
    enum class Esito {
        Acquisita,
        AltraCopia, // another copy holds the lock
        Impossibile // the lock file cannot be made: see motivo()
    };

    explicit IstanzaUnica(const QString &cartella);
    Esito acquisisci();
    // Why the lock file could not be made, for the user.
    QString motivo() const;

private:
    QString m_percorso;
    QLockFile m_blocco;
};
