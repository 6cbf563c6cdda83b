#include "CopiaArchivio.h"

#include "ArchivioDati.h"
#include "ControlloIntegrita.h"
#include "Istruzione.h"
#include "core/SostituzioneFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include <sqlite3.h>

namespace {

// How long the copy holds the archive's read lock at a time: a save of the program, which must
// wait for every reader to let go before it commits, waits for this long and the engine's next
// try at most (a few milliseconds).
constexpr qint64 bloccoMassimoMs = 5;
// After letting go, the copy leaves the archive alone for a moment, so that a save that was
// waiting takes its lock before the copy asks for its own again.
constexpr int pausaDopoBloccoMs = 2;
// Pages read from the archive in one read of the disk, and the most kept in memory (in bytes)
// before they are written into the copy.
constexpr int pagineLetteInsieme = 32;
constexpr qint64 datiTenutiMassimi = 4 << 20;
// Passes over the archive before the copy gives up on an archive that never stays still.
constexpr int passateMassime = 50;
// How long the copy waits for a writer holding the file before it gives up.
constexpr int attesaMassimaMs = 10000;

ErroreArchivio erroreScrittura(int numero, const QString &percorso)
{
    const int codice = numero == ENOSPC || numero == EDQUOT ? SQLITE_FULL
                       : numero == EROFS                     ? SQLITE_READONLY
                                                             : SQLITE_IOERR;
    return ErroreArchivio(codice, QStringLiteral("Impossibile scrivere la copia %1: %2")
                                      .arg(QDir::toNativeSeparators(percorso), QString::fromLocal8Bit(strerror(numero))));
}

// The archive's pages read through the engine's own open file, while its read lock is held:
// with the rollback journal no writer changes the file under a reader, so what is read then
// is the archive as committed. Reading through a descriptor of our own would not do: closing
// it would drop the record locks SQLite holds on the same file for every connection of the
// program.
class PagineArchivio {
public:
    explicit PagineArchivio(ArchivioDati &archivio) : m_archivio(archivio), m_conta(archivio, "PRAGMA page_count")
    {
        if (sqlite3_file_control(archivio.connessione(), "main", SQLITE_FCNTL_FILE_POINTER, &m_file) != SQLITE_OK ||
            !m_file || !m_file->pMethods)
            throw ErroreArchivio(SQLITE_CANTOPEN, QStringLiteral("L'archivio non può essere letto."));
        Istruzione dimensione(archivio, "PRAGMA page_size");
        dimensione.passo();
        m_dimensione = int(dimensione.intero(0));
    }
    ~PagineArchivio() { sblocca(); }

    int dimensione() const { return m_dimensione; }

    // Takes the read lock, waiting for a writer that holds the file; gives the pages the
    // archive has then.
    qint64 blocca()
    {
        m_archivio.esegui("BEGIN");
        m_bloccato = true;
        QElapsedTimer attesa;
        attesa.start();
        for (;;) {
            m_conta.riparti();
            try {
                m_conta.passo();
                break;
            } catch (const ErroreArchivio &errore) {
                if (errore.codice() != SQLITE_BUSY || attesa.elapsed() > attesaMassimaMs)
                    throw;
            }
        }
        const qint64 pagine = m_conta.intero(0);
        m_conta.riparti();
        // A file with a write-ahead log keeps committed pages outside itself: a copy of the file
        // alone would lose them. The program's archives never have one.
        char intestazione[100];
        leggi(0, intestazione, sizeof intestazione);
        if (intestazione[18] != 1)
            throw ErroreArchivio(SQLITE_CANTOPEN,
                                 QStringLiteral("L'archivio usa un giornale che la copia non sa leggere."));
        m_contatore = QByteArray(intestazione + 24, 4);
        return pagine;
    }

    void sblocca()
    {
        if (m_bloccato)
            sqlite3_exec(m_archivio.connessione(), "COMMIT", nullptr, nullptr, nullptr);
        m_bloccato = false;
    }

    // The archive's change counter, as read by the last `blocca`: every commit changes it.
    const QByteArray &contatore() const { return m_contatore; }

    void leggi(qint64 posizione, char *dove, int lato)
    {
        const int rc = m_file->pMethods->xRead(m_file, dove, lato, posizione);
        if (rc != SQLITE_OK)
            throw ErroreArchivio(rc & 0xff, QStringLiteral("L'archivio non può essere letto."));
    }

private:
    ArchivioDati &m_archivio;
    Istruzione m_conta;
    sqlite3_file *m_file = nullptr;
    int m_dimensione = 0;
    bool m_bloccato = false;
    QByteArray m_contatore;
};

// The copy being written, page by page, remembering what each page holds.
class PagineCopia {
public:
    explicit PagineCopia(const QString &percorso) : m_percorso(percorso)
    {
        m_fd = ::open(QFile::encodeName(percorso).constData(), O_WRONLY | O_CLOEXEC);
        if (m_fd < 0)
            throw erroreScrittura(errno, percorso);
    }
    ~PagineCopia()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PagineCopia(const PagineCopia &) = delete;
    PagineCopia &operator=(const PagineCopia &) = delete;

    // Whether the copy's page `indice` (from 0) already holds `dati`.
    bool uguale(qint64 indice, QByteArrayView dati) const
    {
        return indice < qint64(m_impronte.size()) && m_scritte[size_t(indice)] && m_impronte[size_t(indice)] == impronta(dati);
    }

    void scrivi(qint64 posizione, QByteArrayView dati)
    {
        qint64 scritti = 0;
        while (scritti < dati.size()) {
            const ssize_t n = ::pwrite(m_fd, dati.data() + scritti, size_t(dati.size() - scritti), posizione + scritti);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw erroreScrittura(n < 0 ? errno : ENOSPC, m_percorso);
            scritti += n;
        }
    }

    void annota(qint64 indice, QByteArrayView dati)
    {
        if (indice >= qint64(m_impronte.size())) {
            m_impronte.resize(size_t(indice) + 1);
            m_scritte.resize(size_t(indice) + 1);
        }
        m_impronte[size_t(indice)] = impronta(dati);
        m_scritte[size_t(indice)] = true;
    }

    void tronca(qint64 lato)
    {
        if (::ftruncate(m_fd, lato) != 0)
            throw erroreScrittura(errno, m_percorso);
    }

private:
    static size_t impronta(QByteArrayView dati) { return qHashBits(dati.data(), size_t(dati.size()), 0x5A454E54); }

    QString m_percorso;
    int m_fd = -1;
    std::vector<size_t> m_impronte;
    std::vector<bool> m_scritte;
};

// Pages read under one lock, waiting to be written into the copy: runs of neighbours, each
// written in one go.
struct PagineLette {
    struct Tratto {
        qint64 prima;
        QByteArray dati;
    };
    std::vector<Tratto> tratti;
    qint64 dati = 0;

    void aggiungi(qint64 indice, QByteArrayView pagina)
    {
        if (tratti.empty() || tratti.back().prima + tratti.back().dati.size() / pagina.size() != indice)
            tratti.push_back({indice, {}});
        tratti.back().dati.append(pagina);
        dati += pagina.size();
    }
};

void controllaInterruzione(const std::atomic<bool> *interrompi)
{
    if (interrompi && interrompi->load())
        throw ErroreArchivio(SQLITE_INTERRUPT, QStringLiteral("Copia interrotta"));
}

// The archive's pages into the file `percorso`. The archive is read under its lock for a few
// milliseconds at a time and written into the copy without it, so that a save of the program
// never waits for a slow disk. A save between two reads makes the pass unusable as it stands:
// the next pass reads the archive again and writes only the pages that differ from the copy's,
// until one pass has read the whole archive without a commit in between. The copy is then the
// archive as it was at that moment, byte for byte.
void copiaPagine(ArchivioDati &origine, const QString &percorso, const std::atomic<bool> *interrompi)
{
    PagineArchivio archivio(origine);
    PagineCopia copia(percorso);
    const int lato = archivio.dimensione();
    QByteArray lettura(lato * pagineLetteInsieme, Qt::Uninitialized);
    for (int passata = 0; passata < passateMassime; ++passata) {
        bool ferma = true;
        QByteArray contatore;
        qint64 pagineAllInizio = -1;
        qint64 pagine = 0;
        qint64 prossima = 0;
        do {
            controllaInterruzione(interrompi);
            PagineLette lette;
            {
                QElapsedTimer bloccato;
                pagine = archivio.blocca();
                bloccato.start();
                if (pagineAllInizio < 0) {
                    contatore = archivio.contatore();
                    pagineAllInizio = pagine;
                }
                ferma = ferma && archivio.contatore() == contatore && pagine == pagineAllInizio;
                while (prossima < pagine && bloccato.elapsed() < bloccoMassimoMs && lette.dati < datiTenutiMassimi) {
                    const int quante = int(qMin<qint64>(pagineLetteInsieme, pagine - prossima));
                    archivio.leggi(prossima * lato, lettura.data(), quante * lato);
                    for (int i = 0; i < quante; ++i) {
                        const QByteArrayView pagina(lettura.constData() + qsizetype(i) * lato, lato);
                        if (!copia.uguale(prossima + i, pagina))
                            lette.aggiungi(prossima + i, pagina);
                    }
                    prossima += quante;
                }
                archivio.sblocca();
            }
            // A few pages at a time, so that a copy no longer wanted stops soon even on a slow disk.
            for (const PagineLette::Tratto &tratto : lette.tratti)
                for (qsizetype i = 0; i * lato < tratto.dati.size(); i += pagineLetteInsieme) {
                    controllaInterruzione(interrompi);
                    const QByteArrayView pezzo = QByteArrayView(tratto.dati).sliced(
                        i * lato, qMin<qsizetype>(pagineLetteInsieme * lato, tratto.dati.size() - i * lato));
                    copia.scrivi((tratto.prima + i) * lato, pezzo);
                    for (qsizetype j = 0; j * lato < pezzo.size(); ++j)
                        copia.annota(tratto.prima + i + j, pezzo.sliced(j * lato, lato));
                }
            if (prossima < pagine)
                sqlite3_sleep(pausaDopoBloccoMs);
        } while (prossima < pagine);
        if (ferma) {
            copia.tronca(pagine * lato);
            return;
        }
    }
    throw ErroreArchivio(SQLITE_BUSY, QStringLiteral("L'archivio è cambiato di continuo durante la copia."));
}

} // namespace

void CopiaArchivio(const QString &sorgente, const QString &destinazione, const std::atomic<bool> *interrompi)
{
    ArchivioDati origine(sorgente, ArchivioDati::Accesso::SolaLettura);
    FileProvvisorio file(destinazione, "copia-in-corso-");
    if (!file.valido())
        throw ErroreArchivio(SQLITE_CANTOPEN,
                             QStringLiteral("Impossibile scrivere nella cartella %1: %2")
                                 .arg(QDir::toNativeSeparators(QFileInfo(destinazione).absolutePath()), file.errore()));
    copiaPagine(origine, file.percorso(), interrompi);
    {
        // Read through SQLite's own small page cache: a memory map would make the whole copy
        // resident in the program, beside the window being used.
        ArchivioDati copia(file.percorso(), ArchivioDati::Accesso::SolaLettura);
        if (!ArchivioIntegro(copia))
            throw ErroreArchivio(
                SQLITE_CORRUPT,
                QStringLiteral("La copia %1 non ha superato la verifica").arg(QDir::toNativeSeparators(destinazione)));
    }
    // Only a checked copy, on disk, takes the place of what the destination held, in one step.
    if (!file.sostituisci(destinazione))
        throw ErroreArchivio(SQLITE_CANTOPEN,
                             QStringLiteral("Impossibile scrivere %1").arg(QDir::toNativeSeparators(destinazione)));
}
