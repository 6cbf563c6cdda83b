#pragma once

#include "controls/SceltaFile.h"
#include "core/Messaggi.h"
#include "print/SceltaStampante.h"

#include <QList>
#include <QString>
#include <QStringList>

// Records every message and answers questions from a script (Yes when the script is empty);
// answers the print and save dialogs too.
class MessaggiFinti : public Messaggi, public SceltaStampante, public SceltaFile {
public:
    struct Messaggio {
        QString testo;
        QString titolo;
        Icona icona;
        Pulsanti pulsanti;
    };

    void beep() override { ++beep_; }
    bool scegliStampante(QPrinter &stampante) override;
    QString fileDaSalvare(const QString &, const QString &proposto, const QString &) override
    {
        fileProposti << proposto;
        return fileScelto;
    }
    QString fileDaAprire(const QString &, const QString &, const QString &) override { return fileDaLeggere; }

    QList<Messaggio> mostrati;
    QList<Risposta> risposte;
    int beep_ = 0;
    int dialoghiStampante = 0;
    bool stampanteScelta = true; // false: the user cancels the print dialog
    QString filePdf;             // set: the user chooses to print into this PDF file
    QStringList fileProposti;    // what each save dialog started from
    QString fileScelto;          // empty: the user cancels the save dialog
    QString fileDaLeggere;       // empty: the user cancels the open dialog
    bool attesa = false;         // the hourglass is on
    // What the user saw, in order: "attesa" and "normale" as the pointer changes, "messaggio"
    // as a message opens (with "in attesa" if it opened under the hourglass).
    QStringList cronologia;
    // Each message is a real modal window: it takes the focus from the active window, which gets
    // it back as a window manager gives it, afterwards, from the event loop.
    bool modale = false;

protected:
    Risposta mostraFinestra(const QString &testo, const QString &titolo, Icona icona, Pulsanti pulsanti) override;
    void mostraAttesa(bool inAttesa) override
    {
        attesa = inAttesa;
        cronologia << (attesa ? QStringLiteral("attesa") : QStringLiteral("normale"));
    }
};
