#include "ArchivioDati.h"

#include "Istruzione.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <algorithm>
#include <exception>

namespace {

ErroreArchivio erroreDi(sqlite3 *db, int codice)
{
    const char *testo = db ? sqlite3_errmsg(db) : sqlite3_errstr(codice);
    return ErroreArchivio(codice & 0xff, QString::fromUtf8(testo));
}

// Builds the schema in a file of its own next to the archive and moves it into place only
// when complete, so that an interrupted first start never leaves a half-made archive, and an
// archive that appeared in the meantime is never overwritten.
void creaArchivioNuovo(const QString &percorso)
{
    QTemporaryFile provvisorio(QFileInfo(percorso).absolutePath() + QStringLiteral("/zentovo-nuovo-XXXXXX"));
    provvisorio.setAutoRemove(false);
    if (!provvisorio.open())
        throw ErroreArchivio(SQLITE_CANTOPEN, QStringLiteral("Impossibile creare l'archivio %1").arg(percorso));
    const QString percorsoProvvisorio = provvisorio.fileName();
    provvisorio.close();
    try {
        ScriviSchemaArchivio(percorsoProvvisorio);
    } catch (const ErroreArchivio &) {
        QFile::remove(percorsoProvvisorio);
        throw;
    }
    if (!QFile::rename(percorsoProvvisorio, percorso)) {
        QFile::remove(percorsoProvvisorio);
        throw ErroreArchivio(SQLITE_CANTOPEN, QStringLiteral("Impossibile creare l'archivio %1").arg(percorso));
    }
}

} // namespace

void ScriviSchemaArchivio(const QString &percorso)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray sql = QByteArray("BEGIN;") + SchemaArchivio + QByteArray("PRAGMA application_id = ") +
                               QByteArray::number(ArchivioDati::identificativoApplicazione) +
                               ";PRAGMA user_version = " + QByteArray::number(ArchivioDati::versioneSchema) +
                               ";COMMIT;";
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    const ErroreArchivio errore = erroreDi(db, rc);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw errore;
}

ArchivioDati::ArchivioDati(const QString &percorso, Accesso accesso, int attesaBloccoMs)
    : m_percorso(percorso), m_attesaBloccoMs(attesaBloccoMs)
{
    const QFileInfo file(percorso);
    // A link to a file that is not there (an archive on a share not mounted) is not a missing
    // archive: a new one made in its place would take the books away from the real one.
    if (file.isSymLink() && !file.exists())
        throw ErroreArchivio(ErroreArchivio::FileNonTrovato,
                             QStringLiteral("%1 punta a %2, che non esiste").arg(percorso, file.symLinkTarget()));
    if (!file.exists()) {
        if (accesso == Accesso::SolaLettura)
            throw ErroreArchivio(SQLITE_CANTOPEN, QStringLiteral("Archivio %1 non trovato").arg(percorso));
        creaArchivioNuovo(percorso);
    }
    apriEsistente(accesso, attesaBloccoMs);
}

ArchivioDati::~ArchivioDati()
{
    chiudi();
}

void ArchivioDati::chiudi()
{
    // A statement still prepared would keep the connection, and the file, open.
    for (const IstruzioneLibera &libera : m_libere)
        sqlite3_finalize(libera.istruzione);
    m_libere.clear();
    sqlite3_close(m_db);
    m_db = nullptr;
}

sqlite3_stmt *ArchivioDati::prendiIstruzione(const char *sql)
{
    for (auto libera = m_libere.begin(); libera != m_libere.end(); ++libera) {
        if (libera->sql == sql) {
            sqlite3_stmt *istruzione = libera->istruzione;
            m_libere.erase(libera);
            return istruzione;
        }
    }
    sqlite3_stmt *istruzione = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &istruzione, nullptr) != SQLITE_OK) {
        sqlite3_finalize(istruzione);
        throw errore();
    }
    return istruzione;
}

void ArchivioDati::restituisciIstruzione(sqlite3_stmt *istruzione)
{
    // Texts built at run time would keep the list growing: it keeps the program's few
    // statements. A write is kept only once the write gate has let writes through for good (or
    // where there is none): until then each one is prepared anew, so the gate sees it.
    constexpr size_t massimoLibere = 16;
    const char *sql = sqlite3_sql(istruzione);
    const bool tenuta = (m_scrittureConsentite || sqlite3_stmt_readonly(istruzione)) &&
                        m_libere.size() < massimoLibere && sql &&
                        std::none_of(m_libere.begin(), m_libere.end(),
                                     [sql](const IstruzioneLibera &libera) { return libera.sql == sql; });
    // A statement that stopped on a failure is prepared anew next time.
    if (!tenuta || sqlite3_reset(istruzione) != SQLITE_OK) {
        sqlite3_finalize(istruzione);
        return;
    }
    sqlite3_clear_bindings(istruzione);
    m_libere.push_back({sql, istruzione});
}

void ArchivioDati::apriEsistente(Accesso accesso, int attesaBloccoMs)
{
    // Never SQLITE_OPEN_CREATE here: an existing file is only read until it has been checked.
    // One connection serves one thread: no engine mutex on every column read.
    const int flag =
        (accesso == Accesso::SolaLettura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(m_percorso).constData(), &m_db, flag, nullptr);
    if (rc != SQLITE_OK) {
        const ErroreArchivio errore = erroreDi(m_db, rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw errore;
    }
    try {
        sqlite3_busy_timeout(m_db, attesaBloccoMs);
        verificaArchivio();
        if (accesso == Accesso::LetturaScrittura && sqlite3_db_readonly(m_db, "main") == 1)
            throw ErroreArchivio(SQLITE_READONLY, QStringLiteral("L'archivio %1 è di sola lettura").arg(m_percorso));
        // The file may sit on a shared folder: rollback journal, every write on disk. EXTRA also
        // flushes the folder once the journal is deleted, which is the commit: with FULL, a power
        // cut could bring the journal back and roll a write reported done back.
        esegui("PRAGMA synchronous = EXTRA");
    } catch (...) {
        chiudi();
        throw;
    }
}

void ArchivioDati::verificaArchivio()
{
    // SQLite reads the file only on the first statement: a file that is not a database, or
    // one locked by another program, shows up here.
    {
        Istruzione prova(*this, "SELECT count(*) FROM sqlite_master");
        prova.passo();
    }
    Istruzione id(*this, "PRAGMA application_id");
    id.passo();
    Istruzione versione(*this, "PRAGMA user_version");
    versione.passo();
    if (id.intero(0) != identificativoApplicazione || versione.intero(0) > versioneSchema)
        throw ErroreArchivio(ErroreArchivio::ArchivioNonRiconosciuto,
                             QStringLiteral("%1 non è un archivio Zentovo").arg(m_percorso));
    Istruzione tabella(*this, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    for (const char *nome : TabelleArchivio) {
        tabella.riparti();
        tabella.lega(1, QString::fromUtf8(nome));
        if (!tabella.passo())
            throw ErroreArchivio(ErroreArchivio::ArchivioNonRiconosciuto,
                                 QStringLiteral("Nell'archivio %1 manca la tabella '%2'").arg(m_percorso, nome));
    }
}

void ArchivioDati::esegui(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw errore();
}

qint64 ArchivioDati::righeModificate() const
{
    return sqlite3_changes64(m_db);
}

ErroreArchivio ArchivioDati::errore() const
{
    return erroreDi(m_db, sqlite3_errcode(m_db));
}

void ArchivioDati::sostituisciFile(const std::function<void()> &cambio)
{
    chiudi();
    std::exception_ptr errore;
    try {
        cambio();
    } catch (...) {
        errore = std::current_exception();
    }
    apriEsistente(Accesso::LetturaScrittura, m_attesaBloccoMs);
    if (m_integro)
        sqlite3_set_authorizer(m_db, &ArchivioDati::autorizza, this);
    if (errore)
        std::rethrow_exception(errore);
}

void ArchivioDati::subordinaScritture(std::function<bool()> verifica, std::function<bool()> integro)
{
    m_verifica = std::move(verifica);
    m_integro = std::move(integro);
    m_scrittureConsentite = false;
    sqlite3_set_authorizer(m_db, &ArchivioDati::autorizza, this);
    // A write kept from before was never asked of this gate.
    std::erase_if(m_libere, [](const IstruzioneLibera &libera) {
        if (sqlite3_stmt_readonly(libera.istruzione))
            return false;
        sqlite3_finalize(libera.istruzione);
        return true;
    });
}

namespace {

// What reads the archive and nothing more: reading rows, calling functions, a transaction's
// bounds, a pragma asked without a value.
bool lettura(int azione, const char *valorePragma)
{
    switch (azione) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT: return true;
    case SQLITE_PRAGMA: return valorePragma == nullptr;
    default: return false;
    }
}

} // namespace

// Asked by the engine while it prepares each statement: anything but a read waits for the check,
// whatever kind of write it is.
int ArchivioDati::autorizza(void *archivio, int azione, const char *, const char *valore, const char *, const char *)
{
    if (lettura(azione, valore))
        return SQLITE_OK;
    auto *a = static_cast<ArchivioDati *>(archivio);
    // Called from inside SQLite: nothing may leave it by exception. A check that fails to
    // answer has not said the file is sound.
    try {
        if (!a->m_scrittureConsentite && a->m_verifica())
            a->m_scrittureConsentite = true;
    } catch (...) {
        return SQLITE_DENY;
    }
    return a->m_scrittureConsentite ? SQLITE_OK : SQLITE_DENY;
}

Transazione::Transazione(ArchivioDati &archivio) : m_archivio(archivio)
{
    // Takes the write lock at once, so a busy archive fails here and not halfway through.
    m_archivio.esegui("BEGIN IMMEDIATE");
}

Transazione::~Transazione()
{
    if (!m_confermata)
        sqlite3_exec(m_archivio.connessione(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transazione::conferma()
{
    m_archivio.esegui("COMMIT");
    m_confermata = true;
}
