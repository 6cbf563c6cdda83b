// The VAT position of a year full of entries with VAT data: the computation alone, the
// window as the user opens it, and the computation with one seek in "Codici Iva" per entry.
#include "GeneraArchivio.h"

#include "cassa/ImpostaIva.h"
#include "cassa/SituazioneIva.h"
#include "store/CodiciIva.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"
#include "support/MessaggiFinti.h"
#include "vat/frmSituazioneIva.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

constexpr int annoMisurato = 2009;

// The generated cash book of 1996-2008, then a year of as many entries again, every one with
// VAT data, and a few in the next year so that the scan ends on a date.
class ArchivioIva {
public:
    ArchivioIva() : m_generato(100000)
    {
        ArchivioDati &a = m_generato.archivio();
        a.esegui("PRAGMA synchronous = OFF");
        Transazione transazione(a);
        const int aliquote[] = {4, 5, 10, 22, 0};
        for (int c = 1; c <= 20; ++c) {
            CodiceIvaRecord r;
            r.codiceIva = QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'));
            r.descrizioneIva = QStringLiteral("Codice %1").arg(c);
            r.aliquota = Importo::daUnita(aliquote[c % 5]);
            SalvaCodiceIva(a, r);
        }
        Istruzione q(a, "INSERT INTO \"Zentovo\" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        const qint64 voci = m_generato.voci();
        const QDate inizio(annoMisurato, 1, 1);
        qint64 numero = voci;
        for (qint64 i = 0; i < voci + 100; ++i) {
            const QDate data = inizio.addDays(i * 365 / voci);
            const Importo importo = Importo::daDecimillesimi((i % 50000 + 1) * 1100);
            const bool entrata = i % 3 != 0;
            q.riparti();
            q.lega(1, ++numero).lega(2, data).lega(3, QStringLiteral("Operazione di cassa %1").arg(i % 500));
            q.lega(4, entrata ? importo : Importo()).lega(5, entrata ? Importo() : importo);
            // One entry in fifty carries a code no longer in the table.
            q.lega(6, QStringLiteral("%1").arg(i % 50 == 0 ? 99 : i % 20 + 1, 3, 10, QLatin1Char('0')));
            q.lega(7, entrata ? importo : -importo);
            q.lega(8, data);
            q.esegui();
        }
        transazione.conferma();
        a.esegui("PRAGMA synchronous = FULL");
    }
    ArchivioDati &archivio() { return m_generato.archivio(); }
    qint64 voci() const { return m_generato.voci(); }

private:
    ArchivioGenerato m_generato;
};

ArchivioIva &archivio()
{
    static ArchivioIva generato;
    return generato;
}

void SituazioneIvaAnno(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcolaSituazioneIva(a, annoMisurato, state.range(0) != 0));
    state.counters["voci"] = double(archivio().voci());
}
BENCHMARK(SituazioneIvaAnno)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the user waits for: the window built, the year read and every box filled.
void FinestraSituazioneIva(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    MessaggiFinti messaggi;
    for (auto _ : state) {
        frmSituazioneIva finestra(a, messaggi, QString::number(annoMisurato), true);
        benchmark::DoNotOptimize(finestra.txtSaldoFinale()->text());
    }
}
BENCHMARK(FinestraSituazioneIva)->Unit(benchmark::kMillisecond);

// The same walk with one seek in "Codici Iva" per entry instead of one per code, to show
// what remembering the rates saves.
void SituazioneIvaUnaRicercaPerVoce(benchmark::State &state)
{
    ArchivioDati &a = archivio().archivio();
    const QDate fine(annoMisurato, 12, 31);
    for (auto _ : state) {
        Importo totale;
        PercorriDatiIva(a, QDate(annoMisurato, 1, 1), [&](const RegistrazioneCassa &r) {
            if (*r.dataDocumento > fine)
                return false;
            totale += CalcolaImpostaIva(r.imponibileIva.value_or(Importo()),
                                        Trova_aliquota_iva(a, r.codiceIva.value_or(QStringLiteral("0"))));
            return true;
        });
        benchmark::DoNotOptimize(totale);
    }
}
BENCHMARK(SituazioneIvaUnaRicercaPerVoce)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The window is measured without a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    archivio();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
