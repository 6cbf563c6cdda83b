#pragma once

#include "ErroreArchivio.h"

#include <QString>

struct sqlite3;

// The one connection to the archive file. A missing file is created as a new, empty archive;
// an existing file is used only when it is a Zentovo archive, and is never written before
// that has been checked. Every failure raises ErroreArchivio.
class ArchivioDati {
public:
    enum class Accesso { LetturaScrittura, SolaLettura };

    static constexpr int identificativoApplicazione = 0x5A454E54; // "ZENT"
    static constexpr int versioneSchema = 1;

    explicit ArchivioDati(const QString &percorso, Accesso accesso = Accesso::LetturaScrittura,
                          int attesaBloccoMs = 3000);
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

private:
    void apriEsistente(Accesso accesso, int attesaBloccoMs);
    void verificaArchivio();

    QString m_percorso;
    sqlite3 *m_db = nullptr;
};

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
