#pragma once

#include "core/Messaggi.h"

// Real message boxes, beep and mouse pointer.
class MessaggiQt : public Messaggi {
public:
    Risposta mostra(const QString &testo, const QString &titolo, Icona icona, Pulsanti pulsanti) override;
    void beep() override;
    void cursoreAttesa() override;
    void cursoreNormale() override;
};
