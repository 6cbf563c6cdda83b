#pragma once

#include "controls/SceltaFile.h"
#include "core/Messaggi.h"
#include "store/ArchivioDati.h"

class QWidget;

// "Importa da CSV…": a CSV file chosen in the open dialog brought into the archive, which must
// have no entries. The program's own export is read as it is; a spreadsheet's file first shows
// frmImportaCsv, whose choice is kept beside the archive for the next import (and for
// --importa-csv). The file is read and checked, then written in one transaction, beside the
// window on a connection of its own, with progress; the report or the fault is told. True when
// entries were written: the caller shows them.
bool ImportaCsvNellArchivio(QWidget *finestra, ArchivioDati &archivio, Messaggi &messaggi, SceltaFile &sceltaFile);
