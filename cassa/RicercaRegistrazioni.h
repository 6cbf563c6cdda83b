#pragma once

#include "store/LavoroInDisparte.h"
#include "store/Record.h"
#include "store/RicercaArchivio.h"

#include <QList>
#include <QObject>
#include <QString>

// Searches of the cash book run beside the window (LavoroInDisparte), on a read-only connection
// of their own opened on the archive's file, so that a search never holds up the window: each
// new search stops the one still running. What is found reaches the owner's thread in batches,
// the first as soon as there is something to show, tagged with the number of the search that
// found it; batches of a search that has been replaced are never delivered.
class RicercaRegistrazioni : public QObject {
    Q_OBJECT

public:
    explicit RicercaRegistrazioni(const QString &percorsoArchivio, QObject *parent = nullptr);
    // Starts a search in place of the one running, if any; returns its number.
    quint64 avvia(const CriteriRicerca &criteri);
    // Stops the search running; nothing more of it is delivered.
    void annulla();
    // The number of the last search started, 0 before the first.
    quint64 ricercaCorrente() const { return m_lavoro.corrente(); }

signals:
    // Entries found, in the order of the search, after those delivered before.
    void trovate(quint64 ricerca, const QList<RegistrazioneCassa> &registrazioni);
    // The search has found everything.
    void finita(quint64 ricerca);
    // The search could not be made: `codice` is the error's number.
    void fallita(quint64 ricerca, int codice);

private:
    LavoroInDisparte m_lavoro;
};
