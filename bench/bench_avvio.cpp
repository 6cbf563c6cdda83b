// The program's start until its main window is painted, splash wait 0, on the 1,000,000-entry
// archive, against three floors: a bare main window with one label, for time and peak memory;
// a mirror of the main window (SpecchioFinestra: the same controls, fonts and pictures, no data
// or logic); and the program itself on an empty archive. Every side is started as a process,
// from copies in an archive's folder, with the same environment: the plugin SegnaleAvvio, loaded
// into each by Qt, writes the peak memory and ends the process once its main window has been
// painted. With no wait the program leaves its splash out. Today falls outside the years the
// program manages, so its start asks whether to extend them; the plugin closes the question
// without a Yes, so the years stay as they are and every start opens the same long month of 2008.
#include "Confronto.h"
#include "GeneraArchivio.h"
#include "MessaggiMuti.h"
#include "SpecchioFinestra.h"

#include "app/frmZentovo.h"

#include "cassa/CopieArchivio.h"
#include "cassa/ScritturaCassa.h"
#include "controls/CaratteriSchermo.h"
#include "store/Istruzione.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

extern char **environ;

namespace {

// The copy of a program in `cartella`, started there.
QByteArray copiaProgramma(const char *eseguibile, const QDir &cartella)
{
    const QString copiato = cartella.filePath(QFileInfo(QString::fromLocal8Bit(eseguibile)).fileName());
    QFile::copy(QString::fromLocal8Bit(eseguibile), copiato);
    return QFile::encodeName(copiato);
}

// The generated archive as the program leaves it: every month's totals stored and the
// descriptions learned, so that a start writes nothing. Beside it, copies of the programs and
// the description of the main window for its mirror; in a folder of its own, the program with
// an empty archive.
class Cartella {
public:
    Cartella()
    {
        ArchivioDati &a = m_generato.archivio();
        QList<QDate> mesi;
        for (QDate mese(1996, 1, 1); mese.year() <= 2008; mese = mese.addMonths(1))
            mesi << mese;
        RiallineaTotaliMesi(a, mesi);
        a.esegui("INSERT INTO \"Conti Utilizzati\" SELECT DISTINCT \"Operazione\" FROM \"Zentovo\"");
        const QDir cartella = QFileInfo(a.percorso()).dir();
        programma = {copiaProgramma(ZENTOVO_PROGRAMMA, cartella), {}};
        nuda = {copiaProgramma(ZENTOVO_FINESTRA_NUDA, cartella), {}};
        specchio = {copiaProgramma(ZENTOVO_FINESTRA_SPECCHIO, cartella), QFile::encodeName(descriviFinestra(cartella))};
        archivio = a.percorso();
        blocchi << cartella.filePath(QStringLiteral("zentovo.lock"));

        const QDir vuota(m_vuota.path());
        ArchivioDati(vuota.filePath(QStringLiteral("ZENTOVO.MDB")));
        programmaVuoto = {copiaProgramma(ZENTOVO_PROGRAMMA, vuota), {}};
        blocchi << vuota.filePath(QStringLiteral("zentovo.lock"));
    }

    // A program and its one argument, if any.
    struct Lancio {
        QByteArray programma;
        QByteArray argomento;
    };
    Lancio programma, nuda, specchio, programmaVuoto;
    QString archivio;
    // A start that ended at its signal leaves its lock behind: the next takes it over anyway,
    // but that is not part of a start.
    QStringList blocchi;

private:
    // The main window on an archive of its own, maximized as the program shows it, described
    // into `cartella`; returns the description's path.
    static QString descriviFinestra(const QDir &cartella)
    {
        QTemporaryDir altra;
        ArchivioDati archivio(QDir(altra.path()).filePath(QStringLiteral("ZENTOVO.MDB")));
        MessaggiMuti messaggi;
        frmZentovo finestra(archivio, messaggi);
        finestra.avvia(QDate::currentDate());
        finestra.showMaximized();
        QCoreApplication::processEvents();
        const QString percorso = cartella.filePath(QStringLiteral("finestra.json"));
        QFile file(percorso);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(DescriviFinestra(finestra, cartella)).toJson());
        return percorso;
    }

    ArchivioGenerato m_generato;
    QTemporaryDir m_vuota;
};

Cartella &cartella()
{
    static Cartella c;
    return c;
}

// A started program up to its signal. `piccoKb` receives its peak memory, or -1 when the
// program ended without telling it or had not told it within a minute (it is then stopped).
class Processo {
public:
    void avvia(const Cartella::Lancio &lancio, long &piccoKb)
    {
        int tubo[2];
        if (pipe(tubo) != 0)
            return;
        posix_spawn_file_actions_t azioni;
        posix_spawn_file_actions_init(&azioni);
        posix_spawn_file_actions_adddup2(&azioni, tubo[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&azioni, tubo[0]);
        posix_spawn_file_actions_addclose(&azioni, tubo[1]);
        char *argomenti[] = {const_cast<char *>(lancio.programma.constData()),
                             lancio.argomento.isEmpty() ? nullptr : const_cast<char *>(lancio.argomento.constData()),
                             nullptr};
        posix_spawn(&m_pid, lancio.programma.constData(), &azioni, nullptr, argomenti, environ);
        posix_spawn_file_actions_destroy(&azioni);
        close(tubo[1]);
        QByteArray letto;
        char pezzo[64];
        pollfd attesa{tubo[0], POLLIN, 0};
        while (!letto.contains('\n') && poll(&attesa, 1, 60000) > 0) {
            const ssize_t n = read(tubo[0], pezzo, sizeof pezzo);
            if (n <= 0)
                break;
            letto.append(pezzo, n);
        }
        close(tubo[0]);
        if (!letto.contains('\n') && m_pid > 0)
            kill(m_pid, SIGKILL);
        bool numero = false;
        const long kb = letto.trimmed().toLong(&numero);
        piccoKb = numero ? kb : -1;
    }
    // The process gone, after the measure.
    void attendiFine()
    {
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }
    // The peak memory of the process so far, kB; -1 when it cannot be read.
    long picco() const
    {
        QFile stato(QStringLiteral("/proc/%1/status").arg(m_pid));
        if (m_pid <= 0 || !stato.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &riga : stato.readAll().split('\n'))
            if (riga.startsWith("VmHWM:"))
                return riga.mid(6).replace("kB", "").trimmed().toLong();
        return -1;
    }
    // A process told to stay after its signal, stopped.
    void ferma()
    {
        if (m_pid > 0)
            kill(m_pid, SIGKILL);
        attendiFine();
    }

private:
    pid_t m_pid = 0;
};

// `misurato` and `nudo` started in turn; their peak memories, -1 where a start failed.
std::pair<long, long> confrontaAvvii(benchmark::State &state, const Cartella::Lancio &misurato,
                                     const Cartella::Lancio &nudo)
{
    Processo processo;
    long piccoMisurato = -1, piccoNudo = -1;
    ConfrontaConNuda(
        state, [&] { processo.avvia(misurato, piccoMisurato); }, [&] { processo.avvia(nudo, piccoNudo); },
        [&] {
            processo.attendiFine();
            for (const QString &blocco : cartella().blocchi)
                QFile::remove(blocco);
        });
    processo.attendiFine();
    if (piccoMisurato < 0 || piccoNudo < 0)
        state.SkipWithError("a program ended before its main window was painted");
    return {piccoMisurato, piccoNudo};
}

void Avvio(benchmark::State &state)
{
    const auto [piccoProgramma, piccoNuda] = confrontaAvvii(state, cartella().programma, cartella().nuda);
    if (piccoProgramma < 0 || piccoNuda < 0)
        return;
    const double mb = 1024.0;
    state.counters["memoria_MB"] = double(piccoProgramma) / mb;
    state.counters["memoria_nuda_MB"] = double(piccoNuda) / mb;
    // The bound: one and a half times the bare window's, plus 10 MB.
    state.counters["rapporto_memoria"] = double(piccoProgramma) / (1.5 * double(piccoNuda) + 10 * mb);
}
BENCHMARK(Avvio)->UseManualTime()->Unit(benchmark::kMillisecond);

// Against the mirror of the main window: what the program's own work adds to showing it.
void AvvioControSpecchio(benchmark::State &state)
{
    confrontaAvvii(state, cartella().programma, cartella().specchio);
}
BENCHMARK(AvvioControSpecchio)->UseManualTime()->Unit(benchmark::kMillisecond);

// Against the program on an empty archive: what the size of the archive adds to a start.
void AvvioControArchivioVuoto(benchmark::State &state)
{
    confrontaAvvii(state, cartella().programma, cartella().programmaVuoto);
}
BENCHMARK(AvvioControArchivioVuoto)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first start of a month, against the mirror: the month opened has no totals row yet, so its
// totals are summed in memory and stored only once the check has passed, after the paint that
// ends each start here; the row stays missing from one start to the next.
void AvvioMeseMaiAperto(benchmark::State &state)
{
    const QDate mese(2008, QDate::currentDate().month(), 1);
    const auto totali = [&](const char *sql) {
        ArchivioDati a(cartella().archivio);
        Istruzione q(a, sql);
        q.lega(1, qint64(mese.year())).lega(2, qint64(mese.month()));
        q.esegui();
    };
    totali("DELETE FROM \"Totali di Cassa\" WHERE \"Anno\" = ?1 AND \"mese\" = ?2");
    confrontaAvvii(state, cartella().programma, cartella().specchio);
    // The others start on an archive that writes nothing at start.
    ArchivioDati a(cartella().archivio);
    RiallineaTotaliMesi(a, {mese});
}
BENCHMARK(AvvioMeseMaiAperto)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first start of a day, which makes the day's safety copy in the background and checks it:
// the program's peak memory once that copy is in its folder, against the bare window's at its
// paint. The copy must not make the archive's size resident in the program.
void PrimoAvvioDelGiorno(benchmark::State &state)
{
    Cartella &c = cartella();
    const CopieArchivio copie(c.archivio);
    std::vector<double> rapporti;
    double piccoMassimo = 0;
    for (auto _ : state) {
        QDir(copie.cartella()).removeRecursively();
        for (const QString &blocco : c.blocchi)
            QFile::remove(blocco);
        Processo nuda;
        long piccoNuda = -1;
        nuda.avvia(c.nuda, piccoNuda);
        nuda.attendiFine();

        Processo programma;
        long alSegnale = -1;
        setenv("SEGNALE_AVVIO_RESTA", "1", 1);
        programma.avvia(c.programma, alSegnale);
        unsetenv("SEGNALE_AVVIO_RESTA");
        QElapsedTimer attesa;
        attesa.start();
        while (copie.copie().isEmpty() && attesa.elapsed() < 120000)
            QThread::msleep(20);
        const long piccoProgramma = copie.copie().isEmpty() ? -1 : programma.picco();
        programma.ferma();
        if (alSegnale < 0 || piccoProgramma < 0 || piccoNuda < 0) {
            state.SkipWithError("no copy was made, or a program ended before its main window was painted");
            return;
        }
        rapporti.push_back(double(piccoProgramma) / (1.5 * double(piccoNuda) + 10 * 1024.0));
        piccoMassimo = std::max(piccoMassimo, double(piccoProgramma) / 1024.0);
    }
    for (const QString &blocco : c.blocchi)
        QFile::remove(blocco);
    std::sort(rapporti.begin(), rapporti.end());
    state.counters["memoria_MB"] = piccoMassimo;
    // The bound: one and a half times the bare window's, plus 10 MB.
    state.counters["rapporto_memoria"] = rapporti[rapporti.size() / 2];
}
BENCHMARK(PrimoAvvioDelGiorno)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The window is described here, before the plugin that ends a program at its first paint is
    // asked for: the started programs load it, this one does not.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication applicazione(argc, argv);
    SostituisciCaratteriMancanti();
    QApplication::setFont(CarattereSchermo(QStringLiteral("MS Sans Serif"), 8.25));
    cartella();
    setenv("QT_PLUGIN_PATH", ZENTOVO_CARTELLA_PLUGIN, 1);
    setenv("QT_QPA_GENERIC_PLUGINS", "segnaleavvio", 1);
    setenv("ZENTOVO_ATTESA_SPLASH", "0", 1);
    return EseguiConfronti(argc, argv);
}
