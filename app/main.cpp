#include "Avvio.h"
#include "controls/CampiUnaRiga.h"
#include "controls/MessaggiQt.h"
#include "frmZentovo.h"
#include "splash/frmBrelina.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentovo"));
    CampiSuUnaRiga(app);
    MessaggiQt messaggi;
    const QDir cartella(QCoreApplication::applicationDirPath());

    clsViewPicture splash(messaggi);
    splash.Brelina(cartella.filePath(QStringLiteral("LOGOINI.JPG")), 3);

    Avvio avvio(cartella.path(), messaggi);
    ArchivioDati *archivio = avvio.apri();
    if (!archivio)
        return 1;
    frmZentovo finestra(*archivio, messaggi);
    avvio.controlla(finestra);
    finestra.avvia(QDate::currentDate());
    // The check may have ended during a start-up message, before the window is shown.
    if (avvio.controllo().inutilizzabile())
        return 1;
    finestra.showMaximized();
    return app.exec();
}
