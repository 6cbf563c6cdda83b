// Writes the benchmarks' generated archive (ZENTOVO_BENCH_VOCI entries, a million unless told)
// into the file given, for the measures of the program taken from outside (bench/avvio_processo).
#include "GeneraArchivio.h"

#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: genera_archivio FILE\n");
        return 2;
    }
    ArchivioGenerato generato;
    const QString file = QString::fromLocal8Bit(argv[1]);
    QFile::remove(file);
    return QFile::copy(generato.archivio().percorso(), file) ? 0 : 1;
}
