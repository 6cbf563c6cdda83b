#pragma once

#include <QFile>
#include <QString>

// A file written for the user takes its name only when whole: it is written under a temporary
// name in the same folder, flushed to disk, then renamed over its name in one step, so that the
// name holds either what it held before or the whole new file, whenever the program stops.

// The names of the program's temporary files, "<prefisso>XXXXXX<suffisso>", by which those of a
// run that died are recognised; a user's own file that only begins the same way is not one.
struct FormaFileProvvisorio {
    const char *prefisso;
    const char *suffisso;
};
inline constexpr FormaFileProvvisorio FormeFileProvvisori[] = {
    {"copia-in-corso-", ""},         {"zentovo-nuovo-", ""},      {"zentovo-conversione-", ".MDB"},
    {"zentovo-ripristino-", ".MDB"}, {"zentovo-stampa-", ".pdf"}, {"zentovo-esporta-", ".csv"}};

// A temporary file beside its destination, "<prefisso>XXXXXX<suffisso>", made empty. While it lives
// it is locked, so that no start of the program takes it for one left by a run that died; it is
// removed, with a journal SQLite may have left beside it, unless it took its destination's name.
class FileProvvisorio {
public:
    FileProvvisorio(const QString &destinazione, const char *prefisso, const QString &suffisso = QString());
    ~FileProvvisorio();
    FileProvvisorio(const FileProvvisorio &) = delete;
    FileProvvisorio &operator=(const FileProvvisorio &) = delete;

    // False when the folder could not be written: errore() says why.
    bool valido() const { return !m_percorso.isEmpty(); }
    const QString &errore() const { return m_errore; }
    const QString &percorso() const { return m_percorso; }

    // Flushes the file to disk, renames it over `destinazione` and flushes the folder's entry.
    // False when that fails: then `destinazione` is as it was.
    bool sostituisci(const QString &destinazione);

private:
    QString m_percorso;
    QString m_errore;
    int m_blocco = -1;
    bool m_tenuto = false;
};

// A file that remembers a write that did not go through whole. QFile forgets one once a later
// write or its close succeeds; opened Unbuffered, each write reaches the system as it is made.
class FileScrittoPerIntero : public QFile {
public:
    using QFile::QFile;
    bool guasto() const { return m_guasto; }

protected:
    qint64 writeData(const char *dati, qint64 lato) override
    {
        const qint64 scritti = QFile::writeData(dati, lato);
        m_guasto |= scritti != lato;
        return scritti;
    }

private:
    bool m_guasto = false;
};

// Gives the file `file` a second name `nome`, free, in the same folder: a hard link, or where the
// file system has none a copy compared byte for byte with the file; flushed to disk with its
// folder either way. Returns why it could not, in Italian, or an empty text.
QString AggiungiNome(const QString &file, const QString &nome);

// The permission bits of `da` given to `a`. False when they could not be.
bool CopiaPermessi(const QString &da, const QString &a);

// Flushes a folder's entries (names made, changed or removed) to disk.
void SalvaCartella(const QString &cartella);

// Removes from `cartella` the temporary files of the program's runs that died: recognised by
// their names and by no run holding their lock. Their journals go with them.
void RimuoviFileProvvisoriAbbandonati(const QString &cartella);
