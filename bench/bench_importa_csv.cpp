// A CSV file of the program's form imported into an archive without entries, against the bare
// work under it: the file read, its lines split at ';', and one prepared SQLite insert per line in
// one transaction, on a connection opened as the program opens the archive. Then the same file
// imported by the program's command, as a process, against the sqlite3 shell's .import of it
// into a new table.
#include "Confronto.h"
#include "EseguiProcesso.h"

#include "cassa/ImportazioneCsv.h"
#include "store/ArchivioDati.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// The made-up CSV of ZENTOVO_BENCH_VOCI lines (100,000 unless told; the smoke run uses a small
// one), spread over the managed years, with a few hundred descriptions and some VAT data.
class CsvGenerato {
public:
    CsvGenerato() : m_csv(m_cartella.filePath(QStringLiteral("cassa.csv")))
    {
        const qint64 voci = qEnvironmentVariableIsSet("ZENTOVO_BENCH_VOCI")
                                ? qEnvironmentVariable("ZENTOVO_BENCH_VOCI").toLongLong()
                                : 100000;
        QByteArray testo = "\xEF\xBB\xBFNumero;Data registrazione;Operazione;Entrate;Uscite;Codice Iva;Importo Iva "
                           "compresa;Data competenza Iva\r\n";
        const QDate inizio(1996, 1, 1);
        const qint64 giorni = inizio.daysTo(QDate(2008, 12, 31));
        for (qint64 i = 0; i < voci; ++i) {
            const QDate giorno = inizio.addDays(i * giorni / std::max<qint64>(voci, 1));
            const QByteArray data = giorno.toString(u"dd/MM/yyyy").toLatin1();
            const QByteArray importo = QByteArray::number(10 + i % 9000) + ',' + QByteArray::number(10 + i % 90);
            testo += QByteArray::number(i + 1) + ';' + data + ";Descrizione n. " + QByteArray::number(i % 300) + ';';
            testo += i % 3 == 0 ? importo + ";;" : ";" + importo + ';';
            testo += i % 5 == 0 ? "20;" + importo + ';' + data : QByteArray(";;");
            testo += "\r\n";
        }
        QFile file(m_csv);
        file.open(QIODevice::WriteOnly);
        file.write(testo);
    }

    const QString &csv() const { return m_csv; }
    QString uscita(const QString &nome) const { return m_cartella.filePath(nome); }

private:
    QTemporaryDir m_cartella;
    QString m_csv;
};

CsvGenerato &generato()
{
    static CsvGenerato csv;
    return csv;
}

QByteArray leggi(const QString &percorso)
{
    QFile file(percorso);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// "dd/mm/yyyy" as the archive keeps it, "yyyy-mm-dd"; nothing for an empty field.
void legaData(sqlite3_stmt *q, int indice, QByteArrayView campo)
{
    if (campo.size() != 10) {
        sqlite3_bind_null(q, indice);
        return;
    }
    char iso[10] = {campo[6], campo[7], campo[8], campo[9], '-', campo[3], campo[4], '-', campo[0], campo[1]};
    sqlite3_bind_text(q, indice, iso, 10, SQLITE_TRANSIENT);
}

// Ten-thousandths of "1234,56"; nothing for an empty field.
void legaImporto(sqlite3_stmt *q, int indice, QByteArrayView campo)
{
    if (campo.isEmpty()) {
        sqlite3_bind_null(q, indice);
        return;
    }
    qint64 valore = 0;
    int decimali = -1;
    for (const char c : campo) {
        if (c == ',') {
            decimali = 0;
            continue;
        }
        valore = valore * 10 + (c - '0');
        if (decimali >= 0)
            ++decimali;
    }
    for (int d = std::max(decimali, 0); d < 4; ++d)
        valore *= 10;
    sqlite3_bind_int64(q, indice, valore);
}

void legaTesto(sqlite3_stmt *q, int indice, QByteArrayView campo)
{
    if (campo.isEmpty())
        sqlite3_bind_null(q, indice);
    else
        sqlite3_bind_text(q, indice, campo.data(), int(campo.size()), SQLITE_TRANSIENT);
}

// The floor: the file read, each line split at ';' (the file has no quoted fields), its fields
// bound to one prepared insert, all in one transaction.
qint64 ImportazioneNuda(const QString &csv, const QString &archivio)
{
    ArchivioDati dati(archivio);
    sqlite3 *db = dati.connessione();
    const QByteArray testo = leggi(csv);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"Zentovo\" (\"Numero Progressivo\", \"Data Registrazione\", \"Operazione\", "
                       "\"Entrate\", \"Uscite\", \"Codice Iva\", \"Imponibile Iva\", \"Data documento\") VALUES "
                       "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                       -1, &q, nullptr);
    qint64 righe = 0;
    qsizetype inizio = testo.indexOf('\n') + 1; // after the heading
    while (inizio < testo.size()) {
        qsizetype fine = testo.indexOf('\n', inizio);
        if (fine < 0)
            fine = testo.size();
        const QByteArrayView riga(testo.constData() + inizio, fine - inizio - 1); // without CR
        QByteArrayView campi[8];
        qsizetype da = 0;
        for (int c = 0; c < 8; ++c) {
            qsizetype a = riga.indexOf(';', da);
            if (a < 0)
                a = riga.size();
            campi[c] = riga.sliced(da, a - da);
            da = a + 1;
        }
        sqlite3_bind_int64(q, 1, campi[0].toLongLong());
        legaData(q, 2, campi[1]);
        legaTesto(q, 3, campi[2]);
        legaImporto(q, 4, campi[3]);
        legaImporto(q, 5, campi[4]);
        legaTesto(q, 6, campi[5]);
        legaImporto(q, 7, campi[6]);
        legaData(q, 8, campi[7]);
        sqlite3_step(q);
        sqlite3_reset(q);
        ++righe;
        inizio = fine + 1;
    }
    sqlite3_finalize(q);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return righe;
}

// The import as the command line runs it, file read to commit, against the bare floor, each into
// a new, empty archive.
void ImportazioneCsvNelArchivio(benchmark::State &state)
{
    const QString csv = generato().csv();
    const QString archivio = generato().uscita(QStringLiteral("ZENTOVO.MDB"));
    const QString nudo = generato().uscita(QStringLiteral("nudo.MDB"));
    qint64 righe = 0;
    ConfrontaConNuda(
        state,
        [&] {
            const ImportazioneCsv letta = LeggiImportazioneCsv(LeggiFileCsv(leggi(csv)), std::nullopt, AnniGestiti{});
            ArchivioDati dati(archivio);
            benchmark::DoNotOptimize(ScriviImportazioneCsv(dati, letta));
        },
        [&] { righe = ImportazioneNuda(csv, nudo); },
        [&] {
            QFile::remove(archivio);
            QFile::remove(nudo);
            ArchivioDati{archivio};
            ArchivioDati{nudo};
        });
    state.counters["righe"] = double(righe);
}
BENCHMARK(ImportazioneCsvNelArchivio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// `--importa-csv` started as a user's script starts it, into an archive that does not exist yet,
// against the sqlite3 shell reading the file as CSV with ';' into a new table of text fields.
void ImportazioneCsvDaRigaDiComando(benchmark::State &state)
{
    const QByteArray csv = QFile::encodeName(generato().csv());
    const QString archivio = generato().uscita(QStringLiteral("comando.MDB"));
    const QString nudo = generato().uscita(QStringLiteral("shell.db"));
    bool riuscite = true;
    ConfrontaConNuda(
        state,
        [&] {
            riuscite &= EseguiProcesso({ZENTOVO_PROGRAMMA, "--archivio", QFile::encodeName(archivio), "--importa-csv", csv});
        },
        [&] {
            riuscite &= EseguiProcesso(
                {"/usr/bin/sqlite3", QFile::encodeName(nudo), ".mode csv", ".separator ;", ".import " + csv + " cassa"});
        },
        [&] {
            QFile::remove(archivio);
            QFile::remove(nudo);
        });
    if (!riuscite)
        state.SkipWithError("an import failed");
}
BENCHMARK(ImportazioneCsvDaRigaDiComando)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    // Neither side may need a display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    generato();
    return EseguiConfronti(argc, argv);
}
