// The conversion of a Jet cash book into a new archive against the bare work under it: every
// row of the five tables fetched through libmdb, each written by one prepared SQLite insert in
// one transaction, into a new file with the archive's schema and the conversion's pragmas.
#include "Confronto.h"

#include "cassa/ConversioneJet.h"
#include "store/Schema.h"
#include "support/CassaJet.h"

#include <QFile>
#include <QTemporaryDir>

#include <mdbtools.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// The made-up cash book in a Jet file, of ZENTOVO_BENCH_VOCI entries (the smoke run uses a
// small one).
class CassaJetGenerata {
public:
    CassaJetGenerata() : m_jet(m_cartella.filePath(QStringLiteral("CASSA.MDB")))
    {
        const qint64 voci = qEnvironmentVariableIsSet("ZENTOVO_BENCH_VOCI")
                                ? qEnvironmentVariable("ZENTOVO_BENCH_VOCI").toLongLong()
                                : 1000000;
        ScriviFileJet4(m_jet, CassaJetDiProva(voci).tabelle);
    }

    const QString &jet() const { return m_jet; }
    QString uscita(const QString &nome) const { return m_cartella.filePath(nome); }

private:
    QTemporaryDir m_cartella;
    QString m_jet;
};

CassaJetGenerata &cassa()
{
    static CassaJetGenerata generata;
    return generata;
}

// The bind size the program's reader gives libmdb, which sizes its text buffers by it.
constexpr size_t latoBind = 1 << 20;

// One table walked as the program's reader walks it, without its checks: the texts bound, the
// rest read from the row's bytes once libmdb has cracked it again for its null mask.
class TabellaNuda {
public:
    TabellaNuda(MdbHandle *mdb, const char *nome, std::initializer_list<const char *> campi) : m_mdb(mdb)
    {
        m_t = mdb_read_table(mdb_get_catalogentry_by_name(mdb, nome));
        mdb_read_columns(m_t);
        m_campi.resize(campi.size());
        auto campo = m_campi.begin();
        for (const char *nomeCampo : campi) {
            for (unsigned int i = 0; i < m_t->num_cols; ++i) {
                auto *colonna = static_cast<MdbColumn *>(g_ptr_array_index(m_t->columns, i));
                if (std::strcmp(colonna->name, nomeCampo) == 0) {
                    campo->indice = int(i);
                    campo->tipo = colonna->col_type;
                }
            }
            if (campo->tipo == MDB_TEXT || campo->tipo == MDB_MEMO) {
                campo->testo.resize(latoBind);
                mdb_bind_column(m_t, campo->indice + 1, campo->testo.data(), &campo->lato);
            }
            ++campo;
        }
        m_riga.resize(m_t->num_cols);
        mdb_rewind_table(m_t);
    }
    ~TabellaNuda() { mdb_free_tabledef(m_t); }
    TabellaNuda(const TabellaNuda &) = delete;
    TabellaNuda &operator=(const TabellaNuda &) = delete;

    bool prossima()
    {
        if (!mdb_fetch_row(m_t))
            return false;
        int inizio = 0;
        size_t lato = 0;
        mdb_find_row(m_mdb, int(m_t->cur_row) - 1, &inizio, &lato);
        mdb_crack_row(m_t, inizio & 0x1fff, lato, m_riga.data());
        return true;
    }

    // A yes/no field keeps its value in the null mask.
    bool nullo(int c) const { return m_campi[c].tipo != MDB_BOOL && campo(c).is_null; }
    qint64 intero(int c) const
    {
        const unsigned char *p = m_mdb->pg_buf + campo(c).start;
        switch (m_campi[c].tipo) {
        case MDB_BOOL: return campo(c).is_null ? 0 : 1;
        case MDB_BYTE: return p[0];
        case MDB_INT: return qint16(quint16(p[0] | p[1] << 8));
        case MDB_LONGINT: return qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
        default: {
            qint64 valuta = 0;
            std::memcpy(&valuta, p, sizeof valuta);
            return valuta;
        }
        }
    }
    double giorni(int c) const
    {
        double giorni = 0;
        std::memcpy(&giorni, m_mdb->pg_buf + campo(c).start, sizeof giorni);
        return giorni;
    }
    const char *testo(int c) const { return m_campi[c].testo.data(); }
    int latoTesto(int c) const { return m_campi[c].lato; }

private:
    struct Campo {
        int indice = 0;
        int tipo = 0;
        std::vector<char> testo;
        int lato = 0;
    };
    const MdbField &campo(int c) const { return m_riga[size_t(m_campi[c].indice)]; }

    MdbHandle *m_mdb;
    MdbTableDef *m_t = nullptr;
    std::vector<Campo> m_campi;
    std::vector<MdbField> m_riga;
};

// "yyyy-mm-dd" of a Jet day count, its time of day dropped: 30/12/1899, Jet's day 0, is Julian
// day 2415019, and from the Julian day back to the Gregorian date (Fliegel and Van Flandern).
void TestoDataJet(double giorni, char (&testo)[10])
{
    qint64 l = 2415019 + qint64(std::trunc(giorni)) + 68569;
    const qint64 n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const qint64 a = 4000 * (l + 1) / 1461001;
    l = l - 1461 * a / 4 + 31;
    const qint64 j = 80 * l / 2447;
    const qint64 giorno = l - 2447 * j / 80;
    l = j / 11;
    const qint64 mese = j + 2 - 12 * l;
    const qint64 anno = 100 * (n - 49) + a + l;
    const auto cifre = [&testo](int da, int quante, qint64 valore) {
        for (int k = da + quante - 1; k >= da; --k, valore /= 10)
            testo[k] = char('0' + valore % 10);
    };
    cifre(0, 4, anno);
    testo[4] = '-';
    cifre(5, 2, mese);
    testo[7] = '-';
    cifre(8, 2, giorno);
}

// One prepared insert, bound straight from the Jet row and run once per row.
class InserimentoNudo {
public:
    InserimentoNudo(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_q, nullptr); }
    ~InserimentoNudo() { sqlite3_finalize(m_q); }
    InserimentoNudo(const InserimentoNudo &) = delete;
    InserimentoNudo &operator=(const InserimentoNudo &) = delete;

    InserimentoNudo &intero(int i, const TabellaNuda &t, int c)
    {
        if (t.nullo(c))
            sqlite3_bind_null(m_q, i);
        else
            sqlite3_bind_int64(m_q, i, t.intero(c));
        return *this;
    }
    InserimentoNudo &flag(int i, const TabellaNuda &t, int c)
    {
        if (t.nullo(c))
            sqlite3_bind_null(m_q, i);
        else
            sqlite3_bind_int64(m_q, i, t.intero(c) != 0);
        return *this;
    }
    InserimentoNudo &testo(int i, const TabellaNuda &t, int c)
    {
        if (t.nullo(c))
            sqlite3_bind_null(m_q, i);
        else
            sqlite3_bind_text(m_q, i, t.testo(c), t.latoTesto(c), SQLITE_STATIC);
        return *this;
    }
    InserimentoNudo &data(int i, const TabellaNuda &t, int c)
    {
        if (t.nullo(c)) {
            sqlite3_bind_null(m_q, i);
            return *this;
        }
        char testo[10];
        TestoDataJet(t.giorni(c), testo);
        sqlite3_bind_text(m_q, i, testo, sizeof testo, SQLITE_TRANSIENT);
        return *this;
    }
    void esegui()
    {
        sqlite3_step(m_q);
        sqlite3_reset(m_q);
    }

private:
    sqlite3_stmt *m_q = nullptr;
};

// The floor under the conversion: the same rows read the same way and written by the same
// inserts into a new file with the same schema, and nothing else (no check, no healing of the
// totals, no quick check, no flush to disk).
qint64 ConversioneNuda(const QString &jet, const QString &archivio)
{
    MdbHandle *mdb = mdb_open(QFile::encodeName(jet).constData(), MDB_NOFLAGS);
    mdb_set_bind_size(mdb, latoBind);
    mdb_read_catalog(mdb, MDB_TABLE);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(archivio).constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, SchemaArchivio, nullptr, nullptr, nullptr);
    qint64 righe = 0;
    {
        TabellaNuda t(mdb, "Parametri", {"Gestione Iva", "Codice Iva Standard", "Iva Trimestrale"});
        InserimentoNudo q(db, "INSERT INTO \"Parametri\" (\"Gestione Iva\", \"Codice Iva Standard\", "
                              "\"Iva Trimestrale\") VALUES (?1, ?2, ?3)");
        for (; t.prossima(); ++righe)
            q.flag(1, t, 0).testo(2, t, 1).flag(3, t, 2).esegui();
    }
    {
        TabellaNuda t(mdb, "Codici Iva",
                      {"Codice Iva", "Descrizione Iva", "Aliquota", "Flag Articolo 8", "Flag Fatture Esenti",
                       "Flag Altre Esenzioni"});
        InserimentoNudo q(db, "INSERT INTO \"Codici Iva\" (\"Codice Iva\", \"Descrizione Iva\", \"Aliquota\", "
                              "\"Flag Articolo 8\", \"Flag Fatture Esenti\", \"Flag Altre Esenzioni\") "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        for (; t.prossima(); ++righe)
            q.testo(1, t, 0).testo(2, t, 1).intero(3, t, 2).flag(4, t, 3).flag(5, t, 4).flag(6, t, 5).esegui();
    }
    {
        TabellaNuda t(mdb, "Conti Utilizzati", {"Descrizione conto"});
        InserimentoNudo q(db, "INSERT INTO \"Conti Utilizzati\" (\"Descrizione conto\") VALUES (?1)");
        for (; t.prossima(); ++righe)
            q.testo(1, t, 0).esegui();
    }
    {
        TabellaNuda t(mdb, "Totali di Cassa", {"Anno", "mese", "Totale Entrate", "Totale Uscite"});
        InserimentoNudo q(db, "INSERT INTO \"Totali di Cassa\" (\"Anno\", \"mese\", \"Totale Entrate\", "
                              "\"Totale Uscite\") VALUES (?1, ?2, ?3, ?4)");
        for (; t.prossima(); ++righe)
            q.intero(1, t, 0).intero(2, t, 1).intero(3, t, 2).intero(4, t, 3).esegui();
    }
    {
        TabellaNuda t(mdb, "Zentovo",
                      {"Numero Progressivo", "Data Registrazione", "Operazione", "Entrate", "Uscite", "Codice Iva",
                       "Imponibile Iva", "Data documento"});
        InserimentoNudo q(db, "INSERT INTO \"Zentovo\" (\"Numero Progressivo\", \"Data Registrazione\", "
                              "\"Operazione\", \"Entrate\", \"Uscite\", \"Codice Iva\", \"Imponibile Iva\", "
                              "\"Data documento\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        for (; t.prossima(); ++righe)
            q.intero(1, t, 0)
                .data(2, t, 1)
                .testo(3, t, 2)
                .intero(4, t, 3)
                .intero(5, t, 4)
                .testo(6, t, 5)
                .intero(7, t, 6)
                .data(8, t, 7)
                .esegui();
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    mdb_close(mdb);
    return righe;
}

// The whole conversion as the program runs it, into a new archive, against the bare floor.
void ConversioneArchivioJet(benchmark::State &state)
{
    const QString jet = cassa().jet();
    const QString archivio = cassa().uscita(QStringLiteral("ZENTOVO.MDB"));
    const QString nudo = cassa().uscita(QStringLiteral("nudo.MDB"));
    qint64 righe = 0;
    ConfrontaConNuda(
        state, [&] { benchmark::DoNotOptimize(ConvertiArchivioJet(jet, archivio)); },
        [&] { righe = ConversioneNuda(jet, nudo); },
        [&] {
            QFile::remove(archivio);
            QFile::remove(nudo);
        });
    state.counters["righe"] = double(righe);
    state.counters["s_per_milione"] = state.counters["misurata_ms"].value / 1000 / (double(righe) / 1e6);
}
BENCHMARK(ConversioneArchivioJet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    cassa();
    return EseguiConfronti(argc, argv);
}
