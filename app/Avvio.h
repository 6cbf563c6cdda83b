#pragma once

#include "ControlloArchivio.h"
#include "IstanzaUnica.h"
#include "core/Messaggi.h"
#include "store/ArchivioDati.h"

#include <QString>

#include <memory>

class frmZentovo;

// The start of the program from its folder: the lock that keeps a second copy out, the archive
// ZENTOVO.MDB of the folder and its check. Holds all three for the whole run.
class Avvio {
public:
    Avvio(const QString &cartella, Messaggi &messaggi);
    ~Avvio();

    // The archive, or nullptr after the message that ends the program; nothing has been
    // written then.
    ArchivioDati *apri();

    // Starts the check of the open archive in the background and ties its outcome to the
    // main window: a damaged archive closes it and ends the program, totals put right show at
    // once in the totals brought forward.
    void controlla(frmZentovo &finestra);
    const ControlloArchivio &controllo() const { return *m_controllo; }

private:
    QString m_cartella;
    Messaggi &m_messaggi;
    IstanzaUnica m_istanza;
    std::unique_ptr<ArchivioDati> m_archivio;
    std::unique_ptr<ControlloArchivio> m_controllo;
};

// The archive ZENTOVO.MDB of `cartella`.
QString PercorsoArchivio(const QString &cartella);

// The message of an archive the program cannot work on, with the reason of `codice` (SQLite's
// code, or one of ErroreArchivio's own).
void MostraArchivioInutilizzabile(Messaggi &messaggi, const QString &percorso, int codice);
