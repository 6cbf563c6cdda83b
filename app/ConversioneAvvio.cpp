/*
 * Converts a Jet file found under the archive's name, with the user's consent. The file is first
 * renamed aside to free the name, then a worker thread writes the new archive there while the
 * interface thread shows progress, and a failure or a cancel renames the original back. The two
 * threads share two atomics while the work runs; the outcome is read only after the worker has
 * been joined.
 */
#include "ConversioneAvvio.h"

#include "ConversioneArchivio.h"
#include "cassa/ConversioneJet.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <optional>
#include <thread>

namespace {

const QString titolo = QStringLiteral("ZENTOVO");

// How the conversion ended, as a plain value: nothing leaves its thread by exception.
struct Esito {
    // Set only by a conversion that completed; when empty, the two fields below tell why.
    std::optional<RapportoConversione> rapporto;
    QString errore;
    bool annullata = false;
};

// Runs the conversion on a thread of its own while a modal progress window keeps the program
// answering; its cancel button asks the conversion to stop, which it does within a few rows.
Esito convertiConAvanzamento(const QString &jet, const QString &archivio)
{
    // Written by one thread and read by the other during the work, hence atomic. `esito` needs no
    // lock, since this thread leaves it alone until the join.
    std::atomic<bool> interrompi = false;
    std::atomic<int> millesimi = 0;
    Esito esito;

    QProgressDialog avanzamento(QStringLiteral("Conversione dell'archivio in corso..."), QStringLiteral("Annulla"), 0,
                                1000);
    avanzamento.setWindowTitle(QStringLiteral("Zentovo"));
    avanzamento.setWindowModality(Qt::ApplicationModal);
    // With closing and resetting left automatic, the window would go away on reaching 1000, though
    // the worker may still be running.
    avanzamento.setAutoClose(false);
    avanzamento.setAutoReset(false);
    avanzamento.setMinimumDuration(0);
    QObject::connect(&avanzamento, &QProgressDialog::canceled, &avanzamento, [&] {
        // Only a request: if the conversion completes before noticing it, the report is there and
        // the caller treats it as a success.
        interrompi = true;
        avanzamento.setLabelText(QStringLiteral("Annullamento della conversione..."));
    });
    QTimer aggiorna;
    // The worker never touches a widget; this timer, on the interface thread, carries its figure
    // to the bar every 50 ms.
    QObject::connect(&aggiorna, &QTimer::timeout, &avanzamento, [&] { avanzamento.setValue(millesimi.load()); });
    aggiorna.start(50);
    avanzamento.show();

    QEventLoop attesa;
    std::thread lavoro([&] {
        try {
            esito.rapporto = ConvertiArchivioJet(jet, archivio, &interrompi, &millesimi);
        } catch (const ErroreConversione &errore) {
            esito.errore = errore.testo();
            esito.annullata = errore.interrotta();
        } catch (const std::exception &) {
            // Every other standard exception gets this one text, and `annullata` stays false, so
            // it is shown as a failure and not as a cancel.
            esito.errore = QStringLiteral("Memoria insufficiente per la conversione.");
        }
        // Queued, so the quit runs in the thread of the loop and only once the loop is processing
        // events: a conversion that ends before exec() starts still ends the wait.
        QMetaObject::invokeMethod(&attesa, &QEventLoop::quit, Qt::QueuedConnection);
    });
    attesa.exec();
    // The quit is posted from inside the thread, which may not have returned yet. Joining makes
    // its writes to `esito` visible here and keeps the captured locals alive until it is done;
    // destroying a thread not joined would end the program.
    lavoro.join();
    return esito;
}

void mostra(Messaggi &messaggi, const QString &testo, Messaggi::Icona icona = Messaggi::Icona::Esclamazione)
{
    messaggi.avvisa(testo, titolo, icona);
}

// The original back under the archive's name; said when it cannot be.
void rimettiAlSuoPosto(Messaggi &messaggi, const QString &originale, const QString &archivio)
{
    // QFile::rename does not overwrite, so this works only if the failed conversion has left no
    // file under the archive's name.
    if (!QFile::rename(originale, archivio))
        mostra(messaggi, QStringLiteral("Il file originale non può tornare al suo nome ed è rimasto in\r%1")
                             .arg(QDir::toNativeSeparators(originale)));
}

} // namespace

bool ConvertiArchivioJetAllAvvio(const QString &archivio, FormatoJet formato, Messaggi &messaggi)
{
    const QString nome = QDir::toNativeSeparators(archivio);
    // Refused before anything is asked or renamed, so the file stays as it was.
    if (formato == FormatoJet::Ace) {
        mostra(messaggi, QStringLiteral("Il file\r%1\rè un archivio di Access 2007 o successivo (ACE), che non può "
                                        "essere convertito: si possono convertire solo gli archivi Jet di Access 97 e "
                                        "di Access 2000-2003. Salvarlo da Access in formato Access 2002-2003 (.mdb) "
                                        "e riavviare il programma.")
                             .arg(nome));
        return false;
    }
    // Chosen before the question, because the question tells the user this name.
    const QString originale = NomeOriginaleJet(archivio);
    const QString nomeOriginale = QFileInfo(originale).fileName();
    if (messaggi.avvisa(QStringLiteral("Il file\r%1\rè un archivio di Microsoft Access, %2, non ancora un archivio "
                                       "di Zentovo.\r\rVuoi convertirlo? Registrazioni, totali, descrizioni, codici "
                                       "Iva e parametri vengono copiati in un nuovo archivio e controllati; il file "
                                       "originale resta intatto accanto, con il nome %3.")
                            .arg(nome, NomeFormatoJet(formato), nomeOriginale),
                        titolo, Messaggi::Icona::Domanda, Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return false;

    // Must come before the conversion, which writes its result under the name freed here. If it
    // fails, nothing has changed yet and there is nothing to undo.
    if (!QFile::rename(archivio, originale)) {
        mostra(messaggi,
               QStringLiteral("Impossibile convertire l'archivio: il file\r%1\rnon può essere rinominato in %2.")
                   .arg(nome, nomeOriginale));
        return false;
    }
    Esito esito = convertiConAvanzamento(originale, archivio);
    // Decided by the report alone, not by the cancel button. The original is put back before the
    // message is shown.
    if (!esito.rapporto) {
        rimettiAlSuoPosto(messaggi, originale, archivio);
        mostra(messaggi, esito.annullata
                             ? QStringLiteral("Conversione annullata. Il file originale è di nuovo al suo posto.")
                             : QStringLiteral("Conversione non riuscita:\r%1\r\rIl file originale è stato lasciato "
                                              "com'è, al suo posto.")
                                   .arg(esito.errore));
        return false;
    }
    RapportoConversione &rapporto = *esito.rapporto;
    // The original's name and the extended years are filled in before the report's text is made
    // from it.
    rapporto.originale = nomeOriginale;
    const bool anniSalvati = EstendiAnniPerConversione(archivio, rapporto);
    // The messages break their lines with a carriage return, so the report's newlines are changed
    // to it.
    messaggi.mostra(QString(TestoRapportoConversione(rapporto, false)).replace(u'\n', u'\r'), titolo,
                    Messaggi::Icona::Informazione);
    // Not a failure of the conversion: the archive is there, so the user is told and the result is
    // still true.
    if (!anniSalvati)
        mostra(messaggi,
               QStringLiteral("Gli anni gestiti arrivano al %1 solo fino alla chiusura del programma: il file "
                              "delle impostazioni accanto all'archivio non può essere scritto.")
                   .arg(rapporto.anniEstesiFinoAl));
    return true;
}
