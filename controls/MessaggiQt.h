#pragma once

#include "core/Messaggi.h"

// Real message boxes, beep and mouse pointer.
class MessaggiQt : public Messaggi {
public:
    void beep() override;

protected:
    Risposta mostraFinestra(const QString &testo, const QString &titolo, Icona icona, Pulsanti pulsanti) override;
    void mostraAttesa(bool attesa) override;
};
