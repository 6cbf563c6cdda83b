#include "controls/MessaggiQt.h"
#include "store/ArchivioDati.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MessaggiQt messaggi;
    const QString percorso = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ZENTOVO.MDB"));
    try {
        ArchivioDati archivio(percorso);
        QMainWindow finestra;
        finestra.setWindowTitle(QStringLiteral("Zentovo"));
        finestra.showMaximized();
        return app.exec();
    } catch (const ErroreArchivio &errore) {
        messaggi.beep();
        messaggi.mostra(QStringLiteral("Impossibile aprire l'archivio %1\r\r%2\r\rCodice errore = %3")
                            .arg(QDir::toNativeSeparators(percorso), errore.descrizione())
                            .arg(errore.codice()),
                        QStringLiteral("ZENTOVO"), Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
        return 1;
    }
}
