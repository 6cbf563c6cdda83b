#pragma once

#include "core/ErroreOperazione.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Reading a CSV file as spreadsheets and the program's own export write it.

// The file's bytes as text: UTF-8 when they are valid UTF-8 (a byte-order mark dropped),
// otherwise Windows-1252, as Excel writes a CSV on an Italian system.
// `utf8`, when given, says which it was.
QString DecodificaCsv(const QByteArray &byte, bool *utf8 = nullptr);
// Whether the bytes read as UTF-8 (a byte-order mark or plain ASCII included).
bool Utf8Valido(const QByteArray &byte);

// One row of the file: its fields and the line it begins on, counted from 1 as an editor counts
// them (a quoted field may run over several lines).
struct RigaCsv {
    qint64 linea = 0;
    // Views into the text read, or into `scorta` for a field whose quotes were taken away; valid
    // until the next row is read into it.
    QList<QStringView> campi;
    QStringList scorta;
};

// Splits the text into rows of fields as RFC 4180 says: `separatore` between fields, a field in
// double quotes may hold the separator, line breaks and quotes doubled. Lines end in CRLF or LF.
// With `togliApostrofo`, a quoted field that begins with an apostrophe followed by '=', '+', '-',
// '@', a tab or a carriage return loses the apostrophe: the export puts it there so that a
// spreadsheet does not run the text as a formula.
class LetturaCsv {
public:
    LetturaCsv(QStringView testo, QChar separatore, bool togliApostrofo = false)
        : m_testo(testo), m_separatore(separatore), m_togliApostrofo(togliApostrofo)
    {}

    // The next row into `riga`; false at the end of the text. A quote left open raises
    // ErroreLetturaCsv naming the line it was opened on.
    bool prossima(RigaCsv &riga);
    // How far into the text the reading is, in characters.
    qsizetype posizione() const { return m_pos; }

private:
    QStringView m_testo;
    QChar m_separatore;
    bool m_togliApostrofo;
    qsizetype m_pos = 0;
    qint64 m_linea = 1;
};

// A quote opened and never closed, on line `linea`.
class ErroreLetturaCsv : public ErroreOperazione {
public:
    explicit ErroreLetturaCsv(qint64 linea)
        : ErroreOperazione(
              QStringLiteral("Riga %1: le virgolette aperte qui non sono chiuse fino alla fine del file.").arg(linea))
    {}
};
