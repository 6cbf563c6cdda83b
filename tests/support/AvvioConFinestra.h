#pragma once

#include "support/MessaggiFinti.h"

#include "app/frmZentovo.h"
#include "avvio/Avvio.h"

#include <QDate>
#include <QString>

#include <memory>

// The program's start on the archive `percorso`, on `oggi`, as main() makes it: the lock, the
// archive opened, the main window with the archive's check tied to it (and, once the check has
// passed, the day's copy). `finestra` is null when the start refused the archive.
struct AvvioConFinestra {
    AvvioConFinestra(const QString &percorso, QDate oggi) : avvio(percorso, messaggi)
    {
        if (ArchivioDati *archivio = avvio.apri()) {
            finestra = std::make_unique<frmZentovo>(*archivio, messaggi);
            avvio.controlla(*finestra, finestra->vista());
            finestra->avvia(oggi);
        }
    }

    MessaggiFinti messaggi;
    Avvio avvio;
    std::unique_ptr<frmZentovo> finestra;
};
