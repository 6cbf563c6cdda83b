// The program's commands started as processes, as a script or a scheduled job runs them,
// against bare processes doing the same work: the safety copy against the sqlite3 shell's
// backup and check of the copy, on the 1,000,000-entry archive; and the start of a command
// against a bare core application that parses its command line.
#include "Confronto.h"
#include "GeneraArchivio.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace {

ArchivioGenerato &archivio()
{
    static ArchivioGenerato generato;
    return generato;
}

QTemporaryDir &uscite()
{
    static QTemporaryDir cartella;
    return cartella;
}

// The program run to its end, its output thrown away; false when it failed.
bool esegui(const std::vector<QByteArray> &argomenti)
{
    std::vector<char *> argv;
    for (const QByteArray &a : argomenti)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    int stato = 0;
    return rc == 0 && waitpid(pid, &stato, 0) == pid && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

void CopiaDaRigaDiComando(benchmark::State &state)
{
    const QByteArray sorgente = QFile::encodeName(archivio().archivio().percorso());
    const QString copia = uscite().filePath(QStringLiteral("copia.mdb"));
    const QByteArray copiaFile = QFile::encodeName(copia);
    bool riuscite = true;
    ConfrontaConNuda(
        state,
        [&] {
            riuscite &= esegui({ZENTOVO_PROGRAMMA, "--archivio", sorgente, "--copia", copiaFile});
        },
        [&] {
            riuscite &= esegui(
                {"/usr/bin/sqlite3", sorgente, ".backup " + copiaFile, ".open " + copiaFile, "PRAGMA quick_check"});
        },
        [&] { QFile::remove(copia); });
    if (!riuscite)
        state.SkipWithError("a copy failed");
}
BENCHMARK(CopiaDaRigaDiComando)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// What every command pays before its work: started, its command line read, one line written.
void AvvioDiUnComando(benchmark::State &state)
{
    bool riuscite = true;
    ConfrontaConNuda(
        state,
        [&] {
            riuscite &= esegui({ZENTOVO_PROGRAMMA, "--version"});
        },
        [&] {
            riuscite &= esegui({ZENTOVO_COMANDO_NUDO, "--version"});
        });
    if (!riuscite)
        state.SkipWithError("a command failed");
}
BENCHMARK(AvvioDiUnComando)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Neither side may need a display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    archivio();
    return EseguiConfronti(argc, argv);
}
