#pragma once

#include <QLockFile>
#include <QString>

// Keeps a second copy of the program from starting: a lock file in the program's folder,
// held for the whole run. A lock left by a copy that crashed is taken over.
class IstanzaUnica {
public:
    explicit IstanzaUnica(const QString &cartella);
    // False when another copy is running.
    bool acquisisci();

private:
    QLockFile m_blocco;
};
