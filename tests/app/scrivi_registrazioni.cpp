// Writes entries into the archive named on the command line, one at a time as the window does,
// and marks in the disk log (when its library is loaded) each one reported done: the power-cut
// test replays the log up to any point and checks that no entry reported done is lost.
#include "support/ArchivioProva.h"

#include "cassa/ScritturaCassa.h"

#include <QCoreApplication>

#include <dlfcn.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    using Segna = void (*)(const char *);
    const auto segna = reinterpret_cast<Segna>(dlsym(RTLD_DEFAULT, "zentovo_registro_segna"));
    ArchivioDati archivio(QString::fromLocal8Bit(argv[1]));
    const int quante = std::atoi(argv[2]);
    for (qint32 n = 1; n <= quante; ++n) {
        InserisciRegistrazioneConTotali(
            archivio, Registrazione(1000 + n, QStringLiteral("%1/03/2004").arg(n % 28 + 1, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("Scritta %1").arg(n), "10,00"));
        if (segna)
            segna("fatto");
    }
    return 0;
}
