#pragma once

#include "ArchivioDati.h"

// SQLite's quick check of the whole file: every page, record and index entry is read and
// checked, without matching each index against its table in full. True when nothing is
// wrong; a file too damaged to be walked counts as not sound. Any other failure (the file
// locked, a read error of the disk) raises ErroreArchivio: it says nothing about the file.
bool ArchivioIntegro(ArchivioDati &archivio);
