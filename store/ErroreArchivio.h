#pragma once

#include <QString>

#include <stdexcept>

// A failure of the archive, carrying the number the windows show as "Codice errore = N".
// SQLite's own failures carry its primary result code (5 locked, 8 read-only, 26 not a
// database, ...); the program's own conditions use the numbers below.
class ErroreArchivio : public std::runtime_error {
public:
    // The file is a database, but not a Zentovo archive (or one of a newer version).
    static constexpr int ArchivioNonRiconosciuto = 3343;
    // The row an operation expected is not there.
    static constexpr int NessunRecordCorrente = 3021;
    // The archive's name is a symbolic link whose target is missing (a network share not
    // mounted): it is never replaced by a new, empty archive.
    static constexpr int FileNonTrovato = 3024;

    ErroreArchivio(int codice, const QString &descrizione)
        : std::runtime_error(descrizione.toStdString()), m_codice(codice), m_descrizione(descrizione)
    {}

    int codice() const { return m_codice; }
    const QString &descrizione() const { return m_descrizione; }

private:
    int m_codice;
    QString m_descrizione;
};

// Whether a failure's number says the file holds no sound archive any more (damaged, or not a
// database at all), as opposed to one that cannot be reached.
bool FileDanneggiato(int codice);

// The number the program shows when memory runs out.
constexpr int CodiceMemoriaEsaurita = 7;

// The number a message shows for a failure: the archive's own number (also the one behind an
// ErroreOperazione, 0 when none is), ErroreImporto::codice beyond the currency range, CodiceMemoriaEsaurita when memory ran out, 0 for anything else.
int CodiceErrore(const std::exception &errore);
