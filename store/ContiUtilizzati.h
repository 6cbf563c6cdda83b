#pragma once

#include "ArchivioDati.h"

#include <QStringList>

// Access paths of "Conti Utilizzati", the descriptions already used.

// In index order, empty descriptions left out.
QStringList LeggiContiUtilizzati(ArchivioDati &archivio);
// Remembers the description unless it is already there (compared exactly as typed).
void AggiungiContoUtilizzato(ArchivioDati &archivio, const QString &descrizione);
