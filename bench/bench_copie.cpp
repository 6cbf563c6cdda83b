// The safety copy of the start against SQLite's bare online backup of the same file; an insert of
// the window while that copy is being written on a slow disk against the same insert with no
// copy running; and the CSV export of a year against one bare statement over the same rows
// written to a file, on an archive of 1,040,000 entries (80,000 a year).
#include "Confronto.h"
#include "GeneraArchivio.h"

#include "cassa/CopieArchivio.h"
#include "cassa/EsportazioneCsv.h"
#include "cassa/ScritturaCassa.h"
#include "store/Istruzione.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>

#include <unistd.h>

namespace {

ArchivioGenerato &archivio()
{
    static ArchivioGenerato generato(1040000);
    return generato;
}

QTemporaryDir &uscite()
{
    static QTemporaryDir cartella;
    return cartella;
}

// The backup API alone, in one step, into a new file.
void CopiaNuda(const QString &sorgente, const QString &destinazione)
{
    sqlite3 *origine = nullptr;
    sqlite3 *copia = nullptr;
    sqlite3_open_v2(QFile::encodeName(sorgente).constData(), &origine, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(QFile::encodeName(destinazione).constData(), &copia);
    sqlite3_backup *backup = sqlite3_backup_init(copia, "main", origine, "main");
    sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    sqlite3_close(copia);
    sqlite3_close(origine);
}

// The start's copy: its own connection, the backup, the quick check of the copy, the pruning.
void CopiaAllAvvio(benchmark::State &state)
{
    const QString percorso = archivio().archivio().percorso();
    const CopieArchivio copie(percorso);
    const QString nuda = uscite().filePath(QStringLiteral("nuda.MDB"));
    QDateTime momento(QDate(2026, 1, 1), QTime(9, 30));
    ConfrontaConNuda(
        state, [&] { copie.copia(momento = momento.addSecs(60)); }, [&] { CopiaNuda(percorso, nuda); },
        [&] {
            QDir(copie.cartella()).removeRecursively();
            QFile::remove(nuda);
        });
}
BENCHMARK(CopiaAllAvvio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// The day's copy, on a thread of its own as the program makes it, into a Copie/ whose disk
// takes 2 ms to write a page (the preloaded disco_lento; ZENTOVO_DISCO_LENTO_US=0 for a disk as
// it is); stopped on request.
class CopiaSuDiscoLento {
public:
    explicit CopiaSuDiscoLento(const QString &archivio) : m_copie(archivio)
    {
        QDir().mkpath(m_copie.cartella());
        qputenv("ZENTOVO_DISCO_LENTO", QFile::encodeName(QDir(m_copie.cartella()).canonicalPath()));
        if (!qEnvironmentVariableIsSet("ZENTOVO_DISCO_LENTO_US"))
            qputenv("ZENTOVO_DISCO_LENTO_US", "2000");
    }
    ~CopiaSuDiscoLento()
    {
        ferma();
        qunsetenv("ZENTOVO_DISCO_LENTO");
    }

    void avvia()
    {
        if (m_filo)
            return;
        m_interrompi = false;
        m_filo.emplace([this] {
            try {
                m_copie.copia(QDateTime(QDate(2026, 1, 1), QTime(9, 30)), &m_interrompi);
            } catch (const std::exception &) {
                // stopped: its temporary is gone with it
            }
        });
    }
    void ferma()
    {
        if (!m_filo)
            return;
        m_interrompi = true;
        m_filo->join();
        m_filo.reset();
        QDir(m_copie.cartella()).removeRecursively();
        QDir().mkpath(m_copie.cartella());
    }

private:
    CopieArchivio m_copie;
    std::atomic<bool> m_interrompi = false;
    std::optional<std::thread> m_filo;
};

// An entry and its month's totals, as the insert button writes them, on a connection of the
// window's kind (the write gate open, every commit on disk).
void InserimentoDuranteCopia(benchmark::State &state)
{
    ArchivioDati finestra(archivio().archivio().percorso());
    qint32 numero = [&] {
        Istruzione q(finestra, "SELECT max(\"Numero Progressivo\") FROM \"Zentovo\"");
        q.passo();
        return qint32(q.intero(0));
    }();
    const auto inserisci = [&] {
        RegistrazioneCassa r;
        r.numeroProgressivo = ++numero;
        r.dataRegistrazione = QDate(2008, 12, 31);
        r.operazione = QStringLiteral("Incasso");
        r.entrate = Importo::daDecimillesimi(125000);
        InserisciRegistrazioneConTotali(finestra, r);
    };
    CopiaSuDiscoLento copia(finestra.percorso());
    // The insert comes at any moment of the copy, not only as it starts; the bare one after as
    // long a pause, which on its own makes the next work slower on a virtual machine.
    std::mt19937 caso(1);
    const auto pausa = [&caso] { std::this_thread::sleep_for(std::chrono::milliseconds(caso() % 300)); };
    ConfrontaConNuda(
        state, inserisci, inserisci,
        [&] {
            copia.avvia();
            pausa();
        },
        [&] {
            copia.ferma();
            pausa();
        });
}
BENCHMARK(InserimentoDuranteCopia)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// One statement over the year's entries, every column written as SQLite gives it as text.
void AnnoNudo(sqlite3 *db, const char *dal, const char *al, const QString &file)
{
    FILE *uscita = std::fopen(QFile::encodeName(file).constData(), "wb");
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT \"Numero Progressivo\", \"Data Registrazione\", \"Operazione\", \"Entrate\", "
                       "\"Uscite\", \"Codice Iva\", \"Imponibile Iva\", \"Data documento\" FROM \"Zentovo\" "
                       "WHERE \"Data Registrazione\" >= ?1 AND \"Data Registrazione\" < ?2 "
                       "ORDER BY \"Data Registrazione\", \"Numero Progressivo\"",
                       -1, &q, nullptr);
    sqlite3_bind_text(q, 1, dal, -1, SQLITE_STATIC);
    sqlite3_bind_text(q, 2, al, -1, SQLITE_STATIC);
    while (sqlite3_step(q) == SQLITE_ROW) {
        for (int c = 0; c < 8; ++c) {
            if (const unsigned char *testo = sqlite3_column_text(q, c))
                std::fputs(reinterpret_cast<const char *>(testo), uscita);
            std::fputc(c < 7 ? ';' : '\n', uscita);
        }
    }
    sqlite3_finalize(q);
    std::fclose(uscita);
}

void EsportazioneAnno(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    const QString csv = uscite().filePath(QStringLiteral("anno.csv"));
    const QString nudo = uscite().filePath(QStringLiteral("nudo.csv"));
    ConfrontaConNuda(
        state, [&] { EsportaCsv(a, QDate(2004, 1, 1), QDate(2005, 1, 1), csv); },
        [&] { AnnoNudo(a.connessione(), "2004-01-01", "2005-01-01", nudo); });
    state.counters["byte"] = double(QFile(csv).size());
}
BENCHMARK(EsportazioneAnno)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The slow disk is a library loaded before the program: started again with it.
    if (!qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral(ZENTOVO_DISCO_LENTO_LIB))) {
        setenv("LD_PRELOAD", ZENTOVO_DISCO_LENTO_LIB, 1);
        execv("/proc/self/exe", argv);
        std::perror("bench_copie");
        return 1;
    }
    archivio();
    return EseguiConfronti(argc, argv);
}
