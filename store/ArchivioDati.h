#pragma once

#include "ErroreArchivio.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The one connection to the archive file. A missing file (no file and no link by that name) is
// created as a new, empty archive; an existing file is used only when it is a Zentovo archive,
// and is never written before that has been checked. Every failure raises ErroreArchivio.
class ArchivioDati {
public:
    enum class Accesso { LetturaScrittura, SolaLettura };

    static constexpr int identificativoApplicazione = 0x5A454E54; // "ZENT"
    static constexpr int versioneSchema = 1;
    // How long a statement waits for a lock held by another connection, unless told otherwise.
    static constexpr int attesaBloccoPredefinitaMs = 3000;

    explicit ArchivioDati(const QString &percorso, Accesso accesso = Accesso::LetturaScrittura,
                          int attesaBloccoMs = ArchivioDati::attesaBloccoPredefinitaMs);
    ~ArchivioDati();
    ArchivioDati(const ArchivioDati &) = delete;
    ArchivioDati &operator=(const ArchivioDati &) = delete;

    const QString &percorso() const { return m_percorso; }
    sqlite3 *connessione() const { return m_db; }

    // Runs statements without parameters (schema, pragmas, transactions).
    void esegui(const char *sql);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    qint64 righeModificate() const;

    // The engine's current failure as an error to raise.
    ErroreArchivio errore() const;

    // From now on every statement that is not a read first waits for `verifica` (a check of the
    // file running elsewhere) and is refused with SQLITE_AUTH when it answers false, so nothing
    // is written into a file before it is known to be sound. Once it has answered true, writes
    // go on without asking again. A `verifica` that throws refuses the write. `integro` answers,
    // without waiting, whether the file is already known to be sound.
    void subordinaScritture(std::function<bool()> verifica, std::function<bool()> integro);
    // Whether a write would now wait for the check, or be refused by it: a write the user did not
    // ask for (a month's totals stored as it is first opened) is put off instead.
    bool scrittureInSospeso() const { return !m_scrittureConsentite && !m_integro(); }

    // The file under the archive's name replaced by `cambio` (a copy restored) while this
    // connection is closed, then opened again, the write gate as it was. A `cambio` that raises
    // has left the old file: it is opened again and the exception goes on.
    void sostituisciFile(const std::function<void()> &cambio);

    // A prepared statement for `sql`, kept from an earlier use when there is one: a month change
    // runs the same few reads each time, an insert the same two writes. Given back, a read is
    // kept for the next use; a write only while the write gate lets writes through without
    // asking (none set, or its check passed), since the engine asks the gate while preparing:
    // until then every write is prepared anew, so that the gate sees each one, and setting a
    // gate drops the writes kept.
    sqlite3_stmt *prendiIstruzione(const char *sql);
    void restituisciIstruzione(sqlite3_stmt *istruzione);

private:
    void apriEsistente(Accesso accesso, int attesaBloccoMs);
    void chiudi();
    void verificaArchivio();
    static int autorizza(void *archivio, int azione, const char *, const char *, const char *, const char *);

    QString m_percorso;
    int m_attesaBloccoMs;
    sqlite3 *m_db = nullptr;
    std::function<bool()> m_verifica;
    std::function<bool()> m_integro;
    bool m_scrittureConsentite = true;
    // Reads given back, reset and with no values bound; a few distinct texts at most.
    struct IstruzioneLibera {
        std::string sql;
        sqlite3_stmt *istruzione;
    };
    std::vector<IstruzioneLibera> m_libere;
};

// The five tables of an archive, and its marks, written into the empty file `percorso`.
void ScriviSchemaArchivio(const QString &percorso);

// All or nothing: rolled back unless confirmed before it ends.
class Transazione {
public:
    explicit Transazione(ArchivioDati &archivio);
    ~Transazione();
    Transazione(const Transazione &) = delete;
    Transazione &operator=(const Transazione &) = delete;

    void conferma();

private:
    ArchivioDati &m_archivio;
    bool m_confermata = false;
};
