#pragma once

#include "PagineJet.h"

#include <QString>

// What libmdb walks of a table before its rows, checked first: libmdb takes page numbers, counts
// and lengths from the file as they stand, and a damaged one can make it read where nothing is.
// Why the table defined at page `pagina` is damaged, in Italian, to follow "è danneggiata: ";
// empty when its definition (every page of it, its columns and their names), the row of its
// usage map, every page that map lists and the row of its map of free pages are in the file.
QString DifettoTabellaJet(const PagineJet &pagine, quint32 pagina);

// Whether a row of a Jet 4 table, `lato` bytes at `riga`, keeps its null mask and, when the
// table has fields of variable length, the table of their offsets within itself: the offsets in
// order, between the row's count of fields and the table itself, as libmdb cracks them. The rows
// of Jet 3, with their jump tables, are left to libmdb's own checks.
bool RigaIntegraJet(FormatoJet formato, const unsigned char *riga, int lato, bool conVariabili);
