/*
 * Leads the user through a conversion at start, from the first check to the final report. Both
 * entry points first look for a reason the Jet file cannot be converted, then ask, then hand over
 * to one shared routine that runs the job and tells its outcome. They differ in where the Jet file
 * stands: under the archive's own name, so it needs a second name, or already under a kept name.
 * They also differ in what a refusal means: in the first case the start cannot go on with that
 * file, in the second it goes on with a new archive.
 */
#include "ConversioneAvvio.h"

#include "ConversioneArchivio.h"
#include "cassa/ConversioneJet.h"

#include "controls/AttesaLavoro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>
#include <optional>

namespace {

const QString titolo = QStringLiteral("ZENTOVO");

void mostra(Messaggi &messaggi, const QString &testo, Messaggi::Icona icona = Messaggi::Icona::Esclamazione)
{
    messaggi.avvisa(testo, titolo, icona);
}

// Why the Jet file cannot be converted, said before any question; empty when it can be tried.
QString motivoNonConvertibile(const QString &jet, FormatoJet formato)
{
    const QString nome = QDir::toNativeSeparators(jet);
    // ACE is settled from the format alone, before the file is opened as Jet.
    if (formato == FormatoJet::Ace)
        return QStringLiteral("Il file\r%1\rè un archivio di Access 2007 o successivo (ACE), che non può essere "
                              "convertito: si possono convertire solo gli archivi Jet di Access 97 e di Access "
                              "2000-2003. Salvarlo da Access in formato Access 2002-2003 (.mdb) e riavviare il "
                              "programma.")
            .arg(nome);
    try {
        const FileJet file(jet);
        const QStringList mancanti = TabelleCassaMancanti(file);
        // An empty text is the go-ahead; the callers ask their question only after getting it.
        if (mancanti.isEmpty())
            return {};
        return QStringLiteral("Il file\r%1\rè un archivio di Microsoft Access, %2, ma non contiene un registro di "
                              "cassa di Zentovo. %3\r\rIl file è stato lasciato com'è.")
            .arg(nome, NomeFormatoJet(formato), TestoTabelleMancanti(mancanti));
    } catch (const ErroreJet &errore) {
        return QStringLiteral("Il file\r%1\rnon può essere convertito:\r%2\r\rIl file è stato lasciato com'è.")
            .arg(nome, errore.testo());
    }
}

// The conversion run beside the window, while a modal progress window keeps the program
// answering; its cancel button asks the conversion to stop, which it does within a few rows. Its
// outcome is told: the report, or why nothing was made.
bool converti(Messaggi &messaggi, const QString &jet, const QString &archivio, const QString &conservaOriginaleCome)
{
    const TestiAttesa testi{QStringLiteral("Zentovo"), QStringLiteral("Conversione dell'archivio in corso..."),
                            QStringLiteral("Annulla"), QStringLiteral("Annullamento della conversione..."), 0};
    // The job captures its own copies of the paths, so it does not lean on the caller's strings
    // while it runs.
    EsitoLavoro<RapportoConversione> esito =
        AttendiLavoro(nullptr, messaggi, testi, {}, [=](LavoroInDisparte::Lavoro &lavoro) {
            return ConvertiArchivioJet(jet, archivio, lavoro.interruzione(), lavoro.millesimi(), conservaOriginaleCome);
        });
    QString errore;
    bool annullata = false;
    std::optional<RapportoConversione> convertito;
    try {
        // Hands over the report, or raises here what stopped the job. std::bad_alloc has to be
        // caught before std::exception, its base, or the general handler would take it.
        convertito = esito.prendi();
    } catch (const ErroreConversione &e) {
        errore = e.testo();
        annullata = e.interrotta();
    } catch (const std::bad_alloc &) {
        errore = QStringLiteral("Memoria insufficiente per la conversione.");
    } catch (const std::exception &e) {
        errore = QStringLiteral("Errore imprevisto durante la conversione (%1).").arg(QString::fromLocal8Bit(e.what()));
    }
    // A cancel and a failure both leave the optional empty; they differ just in the text shown.
    if (!convertito) {
        mostra(messaggi, annullata ? QStringLiteral("Conversione annullata. Il file originale è rimasto al suo posto.")
                                   : QStringLiteral("Conversione non riuscita:\r%1\r\rIl file originale è stato "
                                                    "lasciato com'è, al suo posto.")
                                         .arg(errore));
        return false;
    }
    RapportoConversione &rapporto = *convertito;
    // With a second name given, the archive's name now belongs to the converted file, so the
    // report uses the second one. Without it the Jet file kept its own name: ZENTOVO-JET.MDB
    // converted into ZENTOVO.MDB is reported as ZENTOVO-JET.MDB.
    rapporto.originale = QFileInfo(conservaOriginaleCome.isEmpty() ? jet : conservaOriginaleCome).fileName();
    // Comes before the report is shown because it may fill in anniEstesiFinoAl.
    const bool anniSalvati = EstendiAnniPerConversione(archivio, rapporto);
    // The report breaks its lines with a newline, the message texts here with a carriage return.
    messaggi.mostra(QString(TestoRapportoConversione(rapporto, false)).replace(u'\n', u'\r'), titolo,
                    Messaggi::Icona::Informazione);
    // Still a success: the archive is converted, and what failed is the storing of the years.
    if (!anniSalvati)
        mostra(messaggi,
               QStringLiteral("Gli anni gestiti arrivano al %1 solo fino alla chiusura del programma: il file "
                              "delle impostazioni accanto all'archivio non può essere scritto.")
                   .arg(rapporto.anniEstesiFinoAl));
    return true;
}

} // namespace

bool ConvertiArchivioJetAllAvvio(const QString &archivio, FormatoJet formato, Messaggi &messaggi)
{
    if (const QString motivo = motivoNonConvertibile(archivio, formato); !motivo.isEmpty()) {
        mostra(messaggi, motivo);
        return false;
    }
    // Has to come before the new name is chosen: a ZENTOVO-JET.MDB left by a stopped attempt would
    // push this one to ZENTOVO-JET-2.MDB.
    RimuoviOriginaliJetRimasti(archivio);
    const QString originale = NomeOriginaleJet(archivio);
    if (messaggi.avvisa(
            QStringLiteral("Il file\r%1\rè un archivio di Microsoft Access, %2, non ancora un archivio "
                           "di Zentovo.\r\rVuoi convertirlo? Registrazioni, totali, descrizioni, codici "
                           "Iva e parametri vengono copiati in un nuovo archivio e controllati; il file "
                           "originale resta intatto accanto, con il nome %3.")
                .arg(QDir::toNativeSeparators(archivio), NomeFormatoJet(formato), QFileInfo(originale).fileName()),
            titolo, Messaggi::Icona::Domanda, Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return false;
    // Source and destination are the same path, so the original needs the second name to survive
    // the replacement.
    return converti(messaggi, archivio, archivio, originale);
}

bool ProponiOriginaleJetRimasto(const QString &archivio, Messaggi &messaggi)
{
    const QString jet = OriginaleJetRimasto(archivio);
    if (jet.isEmpty())
        return true;
    const FormatoJet formato = FormatoFileJet(jet);
    // Said, and the start goes on: a file that cannot be converted would otherwise keep the
    // program from ever starting.
    if (const QString motivo = motivoNonConvertibile(jet, formato); !motivo.isEmpty()) {
        mostra(messaggi, motivo);
        return true;
    }
    if (messaggi.avvisa(QStringLiteral("Nella cartella\r%1\rnon c'è l'archivio %2, ma c'è il file %3, un archivio di "
                                       "Microsoft Access, %4.\r\rVuoi convertirlo? Registrazioni, totali, "
                                       "descrizioni, codici Iva e parametri vengono copiati nell'archivio %2 e "
                                       "controllati; il file %3 resta intatto.\r\rCon No si crea un archivio %2 "
                                       "nuovo, vuoto, e il file %3 resta com'è.")
                            .arg(QDir::toNativeSeparators(QFileInfo(archivio).absolutePath()),
                                 QFileInfo(archivio).fileName(), QFileInfo(jet).fileName(), NomeFormatoJet(formato)),
                        titolo, Messaggi::Icona::Domanda, Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return true;
    // No second name is passed, since the original already stands apart from the archive's name.
    // From here false can come back, because the user asked for a conversion that was not made.
    return converti(messaggi, jet, archivio, {});
}
