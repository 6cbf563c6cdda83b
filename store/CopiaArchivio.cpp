#include "CopiaArchivio.h"

#include "ArchivioDati.h"
#include "ControlloIntegrita.h"
#include "Istruzione.h"
#include "core/SostituzioneFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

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
                       : numero == EROFS                    ? SQLITE_READONLY
                                                            : SQLITE_IOERR;
    return ErroreArchivio(codice,
                          QStringLiteral("Impossibile scrivere la copia %1: %2")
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

// The copy being written. Its pages are always written from the first on, so it holds the
// first `pagine()` pages of the archive, as they were when each was read.
class PagineCopia {
public:
    PagineCopia(const QString &percorso, int lato) : m_percorso(percorso), m_lato(lato)
    {
        m_fd = ::open(QFile::encodeName(percorso).constData(), O_RDWR | O_CLOEXEC);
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

    // Reads up to `quante` pages from page `prima` (from 0) into `dove`; gives how many the copy
    // holds.
    qint64 leggi(qint64 prima, qint64 quante, char *dove) const
    {
        const qint64 presenti = qBound<qint64>(0, m_pagine - prima, quante);
        qint64 letti = 0;
        while (letti < presenti * m_lato) {
            const ssize_t n = ::pread(m_fd, dove + letti, size_t(presenti * m_lato - letti), prima * m_lato + letti);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw ErroreArchivio(
                    SQLITE_IOERR,
                    QStringLiteral("La copia %1 non può essere riletta.").arg(QDir::toNativeSeparators(m_percorso)));
            letti += n;
        }
        return presenti;
    }

    void scrivi(qint64 prima, QByteArrayView dati)
    {
        qint64 scritti = 0;
        while (scritti < dati.size()) {
            const ssize_t n =
                ::pwrite(m_fd, dati.data() + scritti, size_t(dati.size() - scritti), prima * m_lato + scritti);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw erroreScrittura(n < 0 ? errno : ENOSPC, m_percorso);
            scritti += n;
        }
        m_pagine = qMax(m_pagine, prima + dati.size() / m_lato);
    }

    void tronca(qint64 pagine)
    {
        if (::ftruncate(m_fd, pagine * m_lato) != 0)
            throw erroreScrittura(errno, m_percorso);
    }

private:
    QString m_percorso;
    int m_lato;
    int m_fd = -1;
    qint64 m_pagine = 0;
};

// Pages read under one lock, waiting to be written into the copy: one buffer, kept for the
// whole copy, and the runs of neighbouring pages it holds, each written in one go.
class PagineLette {
public:
    explicit PagineLette(int lato)
        : m_lato(lato), m_dati(datiTenutiMassimi + lato * pagineLetteInsieme, Qt::Uninitialized)
    {}

    // Room for `quante` more pages, read there; then `tieni` or leave each of them.
    bool haSpazioPer(int quante) const { return m_usati + qsizetype(quante) * m_lato <= m_dati.size(); }
    char *spazio() { return m_dati.data() + m_usati; }

    // Keeps page `indice`, read at `dati` in the space given: moved down over the pages left.
    void tieni(qint64 indice, const char *dati)
    {
        char *qui = m_dati.data() + m_usati;
        if (dati != qui)
            std::memmove(qui, dati, size_t(m_lato));
        if (m_tratti.empty() || m_tratti.back().prima + m_tratti.back().pagine != indice)
            m_tratti.push_back({indice, m_usati, 0});
        ++m_tratti.back().pagine;
        m_usati += m_lato;
    }

    // Each run, a few pages at a time.
    template <class Scrivi> void perPezzi(Scrivi scrivi) const
    {
        for (const Tratto &tratto : m_tratti)
            for (qint64 i = 0; i < tratto.pagine; i += pagineLetteInsieme)
                scrivi(tratto.prima + i, QByteArrayView(m_dati.constData() + tratto.inizio + i * m_lato,
                                                        qMin<qint64>(pagineLetteInsieme, tratto.pagine - i) * m_lato));
    }

    void svuota()
    {
        m_tratti.clear();
        m_usati = 0;
    }

private:
    struct Tratto {
        qint64 prima;
        qsizetype inizio;
        qint64 pagine;
    };
    int m_lato;
    QByteArray m_dati;
    qsizetype m_usati = 0;
    std::vector<Tratto> m_tratti;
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
    const int lato = archivio.dimensione();
    PagineCopia copia(percorso, lato);
    PagineLette lette(lato);
    QByteArray confronto(lato * pagineLetteInsieme, Qt::Uninitialized);
    for (int passata = 0; passata < passateMassime; ++passata) {
        bool ferma = true;
        QByteArray contatore;
        qint64 pagineAllInizio = -1;
        qint64 pagine = 0;
        qint64 prossima = 0;
        do {
            controllaInterruzione(interrompi);
            lette.svuota();
            QElapsedTimer lasciato;
            {
                QElapsedTimer bloccato;
                pagine = archivio.blocca();
                bloccato.start();
                if (pagineAllInizio < 0) {
                    contatore = archivio.contatore();
                    pagineAllInizio = pagine;
                }
                ferma = ferma && archivio.contatore() == contatore && pagine == pagineAllInizio;
                while (prossima < pagine && bloccato.elapsed() < bloccoMassimoMs &&
                       lette.haSpazioPer(pagineLetteInsieme)) {
                    const int quante = int(qMin<qint64>(pagineLetteInsieme, pagine - prossima));
                    char *lettura = lette.spazio();
                    archivio.leggi(prossima * lato, lettura, quante * lato);
                    const qint64 presenti = copia.leggi(prossima, quante, confronto.data());
                    for (int i = 0; i < quante; ++i) {
                        const char *pagina = lettura + qsizetype(i) * lato;
                        if (i >= presenti ||
                            std::memcmp(pagina, confronto.constData() + qsizetype(i) * lato, size_t(lato)) != 0)
                            lette.tieni(prossima + i, pagina);
                    }
                    prossima += quante;
                }
                archivio.sblocca();
                lasciato.start();
            }
            // A few pages at a time, so that a copy no longer wanted stops soon even on a slow disk.
            lette.perPezzi([&](qint64 prima, QByteArrayView dati) {
                controllaInterruzione(interrompi);
                copia.scrivi(prima, dati);
            });
            if (prossima < pagine && lasciato.elapsed() < pausaDopoBloccoMs)
                sqlite3_sleep(int(pausaDopoBloccoMs - lasciato.elapsed()));
        } while (prossima < pagine);
        if (ferma) {
            copia.tronca(pagine);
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
        // A copy no longer wanted stops in its check too (seconds, on a large archive), and never
        // takes the destination's name.
        if (interrompi)
            sqlite3_progress_handler(
                copia.connessione(), 1000,
                [](void *flag) { return static_cast<const std::atomic<bool> *>(flag)->load() ? 1 : 0; },
                const_cast<std::atomic<bool> *>(interrompi));
        if (!ArchivioIntegro(copia))
            throw ErroreArchivio(
                SQLITE_CORRUPT,
                QStringLiteral("La copia %1 non ha superato la verifica").arg(QDir::toNativeSeparators(destinazione)));
    }
    // Only a checked copy, on disk, takes the place of what the destination held, in one step.
    controllaInterruzione(interrompi);
    if (!file.sostituisci(destinazione))
        throw ErroreArchivio(SQLITE_CANTOPEN,
                             QStringLiteral("Impossibile scrivere %1").arg(QDir::toNativeSeparators(destinazione)));
}
