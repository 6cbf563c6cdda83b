#pragma once

#include "support/ArchivioProva.h"
#include "support/MessaggiFinti.h"

#include "app/frmZentovo.h"

#include <QDate>
#include <QList>

#include <functional>
#include <memory>

// The main window on a temporary archive, which `prepara` fills first, started on `oggi` with
// `risposte` ready for the questions of the start; as the program starts it, with its first
// month read in advance while the window is built.
struct FinestraZentovo {
    explicit FinestraZentovo(const std::function<void(ArchivioDati &)> &prepara = {}, QDate oggi = QDate(2004, 3, 15),
                             const QList<Messaggi::Risposta> &risposte = {})
    {
        if (prepara)
            prepara(prova.archivio());
        messaggi.risposte = risposte;
        auto meseAnticipato = frmZentovo::anticipaMeseDiAvvio(prova.archivio(), oggi);
        finestra = std::make_unique<frmZentovo>(prova.archivio(), messaggi);
        finestra->avvia(oggi, std::move(meseAnticipato));
    }

    const ControlliZentovo &c() const { return finestra->controlli(); }
    const ControlliRegistrazione &r() const { return c().registrazione; }
    GrigliaMese *griglia() const { return c().mese.grdGesca; }
    // A control named in a table of cases.
    template <typename W> W *w(const char *nome) const { return finestra->findChild<W *>(nome); }

    ArchivioProva prova;
    MessaggiFinti messaggi;
    std::unique_ptr<frmZentovo> finestra;
};
