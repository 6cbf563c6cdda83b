#pragma once

#include "core/Messaggi.h"

// Says nothing and waits for nothing: a window driven by a benchmark answers every question at
// once with Ok, so only its own work is measured.
class MessaggiMuti : public Messaggi {
public:
    void beep() override {}

protected:
    Risposta mostraFinestra(const QString &, const QString &, Icona, Pulsanti) override { return Risposta::Ok; }
    void mostraAttesa(bool) override {}
};
