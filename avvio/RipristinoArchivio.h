#pragma once

#include "core/ErroreOperazione.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The steps of a restore, shared by the command line, the copies window and the start: the copy
// checked before anything is touched, the archive as it stands kept among the copies, the copy
// written and checked before it takes a name. Each step that fails leaves the archive as it was.

// A step that could not be done, with the reason in Italian (a sentence without its capital,
// ready to follow "zentovo: " on the command line).
class ErroreRipristino : public ErroreOperazione {
public:
    using ErroreOperazione::ErroreOperazione;
    // The same as a sentence of its own, for a message window.
    QString frase() const;
};

// A copy as a restore names it: when it was made, what it holds, whether it can be used.
struct DescrizioneCopia {
    QString percorso;
    QDateTime fatta; // from its name
    qint64 dimensione = 0;
    bool integra = false; // a Zentovo archive that passes SQLite's check
    qint64 registrazioni = 0;
    QDate ultimaRegistrazione;
};

// What the copy's name and its folder tell at once: its path, when it was made, its size.
DescrizioneCopia DescrizioneDalNome(const QString &copia);
// Reads the copy `copia` (its check included, the long part); never raises.
DescrizioneCopia DescriviCopia(const QString &copia);

// The newest copy of `archivio` that passes the check, or one with an empty path.
DescrizioneCopia CopiaPiuRecenteIntegra(const QString &archivio);

// Raises ErroreRipristino when `copia` cannot be restored: missing, damaged, not an archive.
void VerificaCopiaDaRipristinare(const QString &copia);

// The archive `archivio` as it stands, damaged or not, kept among its copies, with a journal
// SQLite could not put back moved beside it; its path, empty when there is no archive.
QString ConservaArchivioPrimaDelRipristino(const QString &archivio);

// The copy `copia` written, checked, into `destinazione`, which it replaces in one step.
void ScriviCopiaRipristinata(const QString &copia, const QString &destinazione);

// A damaged archive given a second name that says so beside it
// ("ZENTOVO-danneggiato-2026-12-18-0930.MDB"), its journal moved to that name, before a copy
// takes the archive's name: the name always holds the damaged file or the whole copy. Returns the
// new name.
QString ConservaArchivioDanneggiato(const QString &archivio, const QDateTime &adesso);
// Undoes ConservaArchivioDanneggiato when the copy could not take the archive's name.
void AnnullaConservazioneDanneggiato(const QString &archivio, const QString &conservato);
