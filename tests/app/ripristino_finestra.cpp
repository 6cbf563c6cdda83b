// The restore of the copies window, run as a process of its own so that the kill-point test can
// stop it dead: the window on the archive named first, the copy named second chosen in its list,
// the restore asked for and every question answered Sì. Exits 0 when the copy has been restored.
#include "support/MessaggiFinti.h"

#include "copie/frmCopie.h"

#include <QApplication>
#include <QTableWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    MessaggiFinti messaggi;
    ArchivioDati archivio(QString::fromLocal8Bit(argv[1]));
    frmCopie finestra(archivio, messaggi, nullptr);
    while (!finestra.letturaConclusa())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QString copia = QString::fromLocal8Bit(argv[2]);
    for (int riga = 0; riga < finestra.copie().size(); ++riga)
        if (finestra.copie()[riga].percorso == copia)
            finestra.controlli().grdCopie->setCurrentCell(riga, 0);
    bool ripristinato = false;
    QObject::connect(&finestra, &frmCopie::archivioRipristinato, [&] { ripristinato = true; });
    finestra.cmdRipristina_Click();
    return ripristinato ? 0 : 1;
}
