// The year overview's figures for a year of the 1,000,000-entry archive against the bare
// statements over the same rows and columns: the year's receipts and payments summed by month
// at the cent, and the stored totals of the years before it.
#include "Confronto.h"
#include "GeneraArchivio.h"

#include "cassa/RiepilogoAnno.h"
#include "cassa/ScritturaCassa.h"

#include <sqlite3.h>

#include <array>

namespace {

constexpr int annoMisurato = 2004;

// The generated archive with every month's totals stored, as the month view stores them.
class Banco {
public:
    Banco()
    {
        QList<QDate> mesi;
        for (int anno = 1996; anno <= 2008; ++anno)
            for (int mese = 1; mese <= 12; ++mese)
                mesi << QDate(anno, mese, 1);
        RiallineaTotaliMesi(m_generato.archivio(), mesi);
    }
    ArchivioDati &archivio() { return m_generato.archivio(); }
    qint64 voci() const { return m_generato.voci(); }

private:
    ArchivioGenerato m_generato;
};

// Half a cent away from zero, in ten-thousandths.
qint64 alCentesimo(qint64 v)
{
    const qint64 resto = v % 100;
    return v - resto + (resto >= 50 ? 100 : resto <= -50 ? -100 : 0);
}

// The floor: the year's rows by date with their two amounts, and the stored totals of the
// years before, each with a bare prepared statement and plain sums.
class RiepilogoNudo {
public:
    explicit RiepilogoNudo(sqlite3 *db)
    {
        sqlite3_prepare_v2(db,
                           "SELECT \"Data Registrazione\", \"Entrate\", \"Uscite\""
                           " FROM \"Zentovo\" INDEXED BY \"Key Data Registrazione\""
                           " WHERE \"Data Registrazione\" >= ?1 AND \"Data Registrazione\" < ?2"
                           " ORDER BY \"Data Registrazione\", \"Numero Progressivo\"",
                           -1, &m_voci, nullptr);
        sqlite3_prepare_v2(db,
                           "SELECT \"Anno\", \"Totale Entrate\", \"Totale Uscite\" FROM \"Totali di Cassa\""
                           " ORDER BY \"Anno\", \"mese\"",
                           -1, &m_totali, nullptr);
    }
    ~RiepilogoNudo()
    {
        sqlite3_finalize(m_voci);
        sqlite3_finalize(m_totali);
    }
    RiepilogoNudo(const RiepilogoNudo &) = delete;
    RiepilogoNudo &operator=(const RiepilogoNudo &) = delete;

    qint64 calcola(int anno)
    {
        std::array<qint64, 12> entrate{}, uscite{};
        const QByteArray dal = QDate(anno, 1, 1).toString(Qt::ISODate).toLatin1();
        const QByteArray al = QDate(anno + 1, 1, 1).toString(Qt::ISODate).toLatin1();
        sqlite3_bind_text(m_voci, 1, dal.constData(), int(dal.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_voci, 2, al.constData(), int(al.size()), SQLITE_STATIC);
        while (sqlite3_step(m_voci) == SQLITE_ROW) {
            const char *data = reinterpret_cast<const char *>(sqlite3_column_text(m_voci, 0));
            const int mese = (data[5] - '0') * 10 + (data[6] - '0') - 1;
            entrate[size_t(mese)] += alCentesimo(sqlite3_column_int64(m_voci, 1));
            uscite[size_t(mese)] += alCentesimo(sqlite3_column_int64(m_voci, 2));
        }
        sqlite3_reset(m_voci);
        qint64 saldo = 0;
        while (sqlite3_step(m_totali) == SQLITE_ROW)
            if (sqlite3_column_int(m_totali, 0) < anno)
                saldo +=
                    alCentesimo(sqlite3_column_int64(m_totali, 1)) - alCentesimo(sqlite3_column_int64(m_totali, 2));
        sqlite3_reset(m_totali);
        for (size_t m = 0; m < 12; ++m)
            saldo += entrate[m] - uscite[m];
        return saldo;
    }

private:
    sqlite3_stmt *m_voci = nullptr;
    sqlite3_stmt *m_totali = nullptr;
};

Banco *banco = nullptr;

void RiepilogoDellAnno(benchmark::State &state)
{
    ArchivioDati &a = banco->archivio();
    RiepilogoNudo nudo(a.connessione());
    Importo saldo;
    qint64 saldoNudo = 0;
    ConfrontaConNuda(
        state, [&] { saldo = CalcolaRiepilogoAnno(a, annoMisurato).mesi.back().saldo(); },
        [&] { saldoNudo = nudo.calcola(annoMisurato); });
    // Both sides must have done the same sums.
    if (saldo.decimillesimi() != saldoNudo)
        state.SkipWithError("the overview and its bare baseline disagree");
    state.counters["voci"] = double(banco->voci());
}
BENCHMARK(RiepilogoDellAnno)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    Banco b;
    banco = &b;
    return EseguiConfronti(argc, argv);
}
