#pragma once

#include "core/Messaggi.h"

#include <QString>

// The message of an archive the program cannot work on, with the reason of `codice` (SQLite's
// code, or one of ErroreArchivio's own).
void MostraArchivioInutilizzabile(Messaggi &messaggi, const QString &percorso, int codice);
// A short reason for an archive failure a user can meet: `codice` is SQLite's code, or one of
// ErroreArchivio's own.
QString MotivoArchivioInutilizzabile(int codice, const QString &percorso);
