#pragma once

#include "FileJet.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Where a Jet format keeps what the checks read, in bytes from the start of a page.
struct DisposizioneJet {
    int latoPagina;
    int conteggioRighe;   // of a page of rows: the count, then each row's offset
    int colonneVariabili; // of a table definition, as the following
    int colonne;
    int indiciReali;
    int mappaUso;     // the row of the pages the table owns
    int mappaLibera;  // the row of its pages with room left
    int inizioIndici; // the real indexes, then the columns, then their names
    int latoIndice;
    int latoColonna;
    int latoLunghezzaNome;  // before each column's name
    int seguitoDefinizione; // where a table definition goes on, on each page after its first
};

// The pages of a Jet file, read by number, for what the program reads itself: every page
// number, row number and offset taken from the file is checked here against the file and the
// page before it is used.
class PagineJet {
public:
    // Refuses a file that cannot be read with ErroreJet.
    PagineJet(const QString &percorso, FormatoJet formato);

    const DisposizioneJet &disposizione() const { return m_disposizione; }
    quint32 numeroPagine() const { return m_pagine; }
    // The whole page, or nothing when the file has no such page.
    QByteArray pagina(quint32 numero) const;
    // Row `riga` of a whole page of rows (data, long texts, maps); nothing when the page has no
    // such row, or its offsets do not fit the page and the rows before it.
    std::optional<TrattoJet> riga(const unsigned char *pagina, int riga) const;

private:
    const DisposizioneJet &m_disposizione;
    mutable QFile m_file;
    quint32 m_pagine = 0;
};

// A row pointer of Jet: the page in the upper 24 bits, the row in the lowest 8.
inline quint32 PaginaPuntatoreJet(quint32 puntatore)
{
    return puntatore >> 8;
}
inline int RigaPuntatoreJet(quint32 puntatore)
{
    return int(puntatore & 0xff);
}

// Little-endian integers as Jet keeps them.
inline quint32 Leggi16Jet(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8;
}
inline quint32 Leggi32Jet(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
