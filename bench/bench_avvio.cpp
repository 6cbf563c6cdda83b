// The program's start until its main window is painted, splash wait 0, on the 1,000,000-entry
// archive, against a bare main window with one label started the same way; and the peak memory
// of each at that moment. Both are started as processes, from copies in the archive's folder,
// with the same environment: the plugin SegnaleAvvio, loaded into both by Qt, writes the peak
// memory and ends the process once its main window has been painted. With no wait the program
// leaves its splash out. Today falls outside the years the program manages, so its start asks
// whether to extend them; the plugin closes the question without a Yes, so the years stay as
// they are and every start opens the same long month of 2008.
#include "Confronto.h"
#include "GeneraArchivio.h"

#include "cassa/CopieArchivio.h"
#include "cassa/ScritturaCassa.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace {

// The generated archive as the program leaves it: every month's totals stored and the
// descriptions learned, so that a start writes nothing. Beside it, copies of the two programs.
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
        programma = copia(ZENTOVO_PROGRAMMA, cartella);
        nuda = copia(ZENTOVO_FINESTRA_NUDA, cartella);
        blocco = cartella.filePath(QStringLiteral("zentovo.lock"));
        archivio = a.percorso();
    }

    QByteArray programma;
    QByteArray nuda;
    QString blocco;
    QString archivio;

private:
    static QByteArray copia(const char *eseguibile, const QDir &cartella)
    {
        const QString copiato = cartella.filePath(QFileInfo(QString::fromLocal8Bit(eseguibile)).fileName());
        QFile::copy(QString::fromLocal8Bit(eseguibile), copiato);
        return QFile::encodeName(copiato);
    }

    ArchivioGenerato m_generato;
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
    void avvia(const QByteArray &programma, long &piccoKb)
    {
        int tubo[2];
        if (pipe(tubo) != 0)
            return;
        posix_spawn_file_actions_t azioni;
        posix_spawn_file_actions_init(&azioni);
        posix_spawn_file_actions_adddup2(&azioni, tubo[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&azioni, tubo[0]);
        posix_spawn_file_actions_addclose(&azioni, tubo[1]);
        char *argomenti[] = {const_cast<char *>(programma.constData()), nullptr};
        posix_spawn(&m_pid, programma.constData(), &azioni, nullptr, argomenti, environ);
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

void Avvio(benchmark::State &state)
{
    Cartella &c = cartella();
    Processo processo;
    long piccoProgramma = -1, piccoNuda = -1;
    ConfrontaConNuda(
        state, [&] { processo.avvia(c.programma, piccoProgramma); }, [&] { processo.avvia(c.nuda, piccoNuda); },
        [&] {
            processo.attendiFine();
            // A start that ended at its signal leaves its lock behind: the next takes it over
            // anyway, but that is not part of a start.
            QFile::remove(c.blocco);
        });
    processo.attendiFine();
    if (piccoProgramma < 0 || piccoNuda < 0) {
        state.SkipWithError("a program ended before its main window was painted");
        return;
    }
    const double mb = 1024.0;
    state.counters["memoria_MB"] = double(piccoProgramma) / mb;
    state.counters["memoria_nuda_MB"] = double(piccoNuda) / mb;
    // The bound: one and a half times the bare window's, plus 10 MB.
    state.counters["rapporto_memoria"] = double(piccoProgramma) / (1.5 * double(piccoNuda) + 10 * mb);
}
BENCHMARK(Avvio)->UseManualTime()->Unit(benchmark::kMillisecond);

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
        QFile::remove(c.blocco);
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
    QFile::remove(c.blocco);
    std::sort(rapporti.begin(), rapporti.end());
    state.counters["memoria_MB"] = piccoMassimo;
    // The bound: one and a half times the bare window's, plus 10 MB.
    state.counters["rapporto_memoria"] = rapporti[rapporti.size() / 2];
}
BENCHMARK(PrimoAvvioDelGiorno)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_PLUGIN_PATH", ZENTOVO_CARTELLA_PLUGIN, 1);
    setenv("QT_QPA_GENERIC_PLUGINS", "segnaleavvio", 1);
    setenv("ZENTOVO_ATTESA_SPLASH", "0", 1);
    cartella();
    return EseguiConfronti(argc, argv);
}
