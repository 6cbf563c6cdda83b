#include "IstanzaUnica.h"
#include "controls/CampiUnaRiga.h"
#include "controls/MessaggiQt.h"
#include "frmZentovo.h"
#include "splash/frmBrelina.h"
#include "store/ArchivioDati.h"

#include <QApplication>
#include <QDir>

namespace {

// A short reason for the archive failures a user can meet at start.
QString motivo(int codice)
{
    switch (codice) {
    case 5: return QStringLiteral("L'archivio è in uso da un altro programma.");
    case 8: return QStringLiteral("L'archivio è di sola lettura.");
    case 14: return QStringLiteral("Il file non può essere aperto o creato.");
    case 26: return QStringLiteral("Il file non è un archivio di dati.");
    case ErroreArchivio::ArchivioNonRiconosciuto: return QStringLiteral("Il file non è un archivio Zentovo.");
    default: return QStringLiteral("L'archivio non può essere usato.");
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentovo"));
    CampiSuUnaRiga(app);
    MessaggiQt messaggi;
    const QDir cartella(QCoreApplication::applicationDirPath());

    clsViewPicture splash(messaggi);
    splash.Brelina(cartella.filePath(QStringLiteral("LOGOINI.JPG")), 3);

    IstanzaUnica istanza(cartella.path());
    if (!istanza.acquisisci()) {
        messaggi.beep();
        messaggi.mostra(QStringLiteral("Applicazione già attiva!"), QStringLiteral("ZENTOVO"),
                        Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
        return 1;
    }

    const QString percorso = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
    std::unique_ptr<ArchivioDati> archivio;
    try {
        archivio = std::make_unique<ArchivioDati>(percorso);
    } catch (const ErroreArchivio &errore) {
        messaggi.beep();
        messaggi.mostra(QStringLiteral("Impossibile usare l'archivio\r%1\r\r%2\r\rCodice errore = %3")
                            .arg(QDir::toNativeSeparators(percorso), motivo(errore.codice()))
                            .arg(errore.codice()),
                        QStringLiteral("ZENTOVO"), Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
        return 1;
    }

    frmZentovo finestra(*archivio, messaggi);
    finestra.avvia(QDate::currentDate());
    finestra.showMaximized();
    return app.exec();
}
