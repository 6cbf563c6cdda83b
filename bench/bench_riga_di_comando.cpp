// The program's commands started as processes, as a script or a scheduled job runs them,
// against bare processes doing the same work: the safety copy against the sqlite3 shell's
// backup and check of the copy, on the 1,000,000-entry archive; and the start of a command
// against a bare core application that parses its command line.
#include "Confronto.h"
#include "EseguiProcesso.h"
#include "GeneraArchivio.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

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

void CopiaDaRigaDiComando(benchmark::State &state)
{
    const QByteArray sorgente = QFile::encodeName(archivio().archivio().percorso());
    const QString copia = uscite().filePath(QStringLiteral("copia.mdb"));
    const QByteArray copiaFile = QFile::encodeName(copia);
    bool riuscite = true;
    ConfrontaConNuda(
        state,
        [&] {
            riuscite &= EseguiProcesso({ZENTOVO_PROGRAMMA, "--archivio", sorgente, "--copia", copiaFile});
        },
        [&] {
            riuscite &= EseguiProcesso(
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
            riuscite &= EseguiProcesso({ZENTOVO_PROGRAMMA, "--version"});
        },
        [&] {
            riuscite &= EseguiProcesso({ZENTOVO_COMANDO_NUDO, "--version"});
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
