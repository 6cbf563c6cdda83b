// The program's start on the archive named on the command line, every question answered Sì, as
// the kill-point test needs it: the conversion of a Jet archive at start runs in a process of its
// own, to be stopped dead. Exits 0 when the archive is open at the end.
#include "support/MessaggiFinti.h"

#include "avvio/Avvio.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    MessaggiFinti messaggi;
    Avvio avvio(QString::fromLocal8Bit(argv[1]), messaggi);
    return avvio.apri() ? 0 : 1;
}
