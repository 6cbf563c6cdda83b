#pragma once

#include "core/Messaggi.h"
#include "print/SceltaStampante.h"

#include <QList>
#include <QString>

// Records every message and answers questions from a script (Yes when the script is empty);
// answers the print dialog too.
class MessaggiFinti : public Messaggi, public SceltaStampante {
public:
    struct Messaggio {
        QString testo;
        QString titolo;
        Icona icona;
        Pulsanti pulsanti;
    };

    Risposta mostra(const QString &testo, const QString &titolo, Icona icona, Pulsanti pulsanti) override;
    void beep() override { ++beep_; }
    bool scegliStampante(QPrinter &) override
    {
        ++dialoghiStampante;
        return stampanteScelta;
    }
    void cursoreAttesa() override { ++attese; }
    void cursoreNormale() override { attese = 0; }

    QList<Messaggio> mostrati;
    QList<Risposta> risposte;
    int beep_ = 0;
    int dialoghiStampante = 0;
    bool stampanteScelta = true; // false: the user cancels the print dialog
    int attese = 0;
    // Each message is a real modal window: it takes the focus from the active window, which gets
    // it back as a window manager gives it, afterwards, from the event loop.
    bool modale = false;
};
