#pragma once

#include "ControlloArchivio.h"
#include "CopiaAvvio.h"
#include "IstanzaUnica.h"
#include "core/Messaggi.h"
#include "store/ArchivioDati.h"

#include <QString>

#include <memory>

class QWidget;
class VistaMese;

// The start of the program on its archive: the lock in the archive's folder that keeps a second
// copy out, the archive and its check, then the day's safety copy. Holds them for the whole run.
class Avvio {
public:
    Avvio(const QString &percorsoArchivio, Messaggi &messaggi);
    ~Avvio();

    // The archive, or nullptr after the message that ends the program; nothing has been
    // written then.
    ArchivioDati *apri();

    // Starts the check of the open archive in the background and ties its outcome to the
    // main window: a damaged archive closes it and ends the program, totals put right show at
    // once in the totals brought forward. A sound archive then gets its safety copy.
    // `finestra` is the main window and `vista` its month.
    void controlla(QWidget &finestra, VistaMese &vista);
    const ControlloArchivio &controllo() const { return *m_controllo; }
    // The safety copy, once the check has passed.
    const CopiaAvvio *copia() const { return m_copia.get(); }
    // The check found the archive damaged and a copy has taken its place: the program is to
    // start again, on it.
    bool daRiavviare() const { return m_riavvio; }

private:
    QString m_percorso;
    QString m_cartella;
    Messaggi &m_messaggi;
    IstanzaUnica m_istanza;
    std::unique_ptr<ArchivioDati> m_archivio;
    std::unique_ptr<ControlloArchivio> m_controllo;
    std::unique_ptr<CopiaAvvio> m_copia;
    bool m_riavvio = false;
};
