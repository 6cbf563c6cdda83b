/*
 * Offers the user, at the start, to put a backup copy in the place of an archive that is missing
 * or damaged, and carries out the answer. Both public functions look for the newest sound copy,
 * ask with its date and entries, and write it through ripristina. They read a refusal in opposite
 * ways: with the archive missing it returns true, with the archive damaged false. For a damaged
 * archive the file is first set aside, and that step is undone when the copy can't be written.
 */
#include "RipristinoAvvio.h"

#include "RipristinoArchivio.h"
#include "cassa/CopieArchivio.h"
#include "controls/AttesaLavoro.h"
#include "core/Formato.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

const QString titolo = QStringLiteral("ZENTOVO");

// The newest copy that passes the check, read beside the start with its progress shown when
// the copies are many or large; none when there is none.
DescrizioneCopia copiaDaProporre(const QString &archivio, Messaggi &messaggi)
{
    // With no copies at all the wait and its messages are skipped. The callers recognise "none" by
    // an empty percorso.
    if (CopieArchivio(archivio).copie().isEmpty())
        return {};
    const TestiAttesa testi{QStringLiteral("Zentovo"), QStringLiteral("Verifica delle copie di sicurezza...")};
    return AttendiLavoro(nullptr, messaggi, testi, {},
                         [archivio](LavoroInDisparte::Lavoro &) { return CopiaPiuRecenteIntegra(archivio); })
        .prendi();
}

// The words that name a copy in the questions: 12345 entries read "12.345 registrazioni", a single
// one "1 registrazione", and the last entry's date is left out when it isn't valid.
QString descrizione(const DescrizioneCopia &copia)
{
    const QString registrazioni =
        copia.registrazioni == 1 ? QStringLiteral("1 registrazione")
                                 : QStringLiteral("%1 registrazioni")
                                       .arg(QLocale(QLocale::Italian, QLocale::Italy).toString(copia.registrazioni));
    return QStringLiteral("del %1 (%2%3)")
        .arg(copia.fatta.toString(QStringLiteral("dd/MM/yyyy HH:mm")), registrazioni,
             copia.ultimaRegistrazione.isValid()
                 ? QStringLiteral(", l'ultima del %1").arg(FormattaData(copia.ultimaRegistrazione))
                 : QString());
}

// The copy written into the archive's place, beside the start; its failure told.
bool ripristina(const DescrizioneCopia &copia, const QString &archivio, Messaggi &messaggi)
{
    // Only ErroreRipristino becomes a message and false; any other exception passes on to the
    // caller.
    try {
        const TestiAttesa testi{QStringLiteral("Zentovo"), QStringLiteral("Ripristino della copia in corso...")};
        AttendiLavoro(nullptr, messaggi, testi, {}, [da = copia.percorso, archivio](LavoroInDisparte::Lavoro &) {
            ScriviCopiaRipristinata(da, archivio);
        }).prendi();
    } catch (const ErroreRipristino &errore) {
        messaggi.avvisa(errore.frase(), titolo, Messaggi::Icona::Esclamazione);
        return false;
    }
    return true;
}

} // namespace

bool ProponiCopiaPerArchivioMancante(const QString &archivio, Messaggi &messaggi)
{
    const DescrizioneCopia copia = copiaDaProporre(archivio, messaggi);
    if (copia.percorso.isEmpty())
        return true;
    const QFileInfo file(archivio);
    // The three texts go into one arg() call, which fills all the places in one pass, so a "%2"
    // inside a folder's name is not taken for a place. Any answer but Sì counts as No.
    if (messaggi.avvisa(QStringLiteral("Nella cartella\r%1\rnon c'è l'archivio %2, ma ci sono copie di sicurezza."
                                       "\r\rVuoi ripristinare la più recente che supera la verifica, %3?\r\rCon No si "
                                       "crea un archivio %2 nuovo, vuoto, e le copie restano come sono.")
                            .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName(), descrizione(copia)),
                        titolo, Messaggi::Icona::Domanda, Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return true;
    return ripristina(copia, archivio, messaggi);
}

bool ProponiCopiaPerArchivioDanneggiato(const QString &archivio, Messaggi &messaggi)
{
    const DescrizioneCopia copia = copiaDaProporre(archivio, messaggi);
    if (copia.percorso.isEmpty())
        return false;
    if (messaggi.avvisa(QStringLiteral("Vuoi ripristinare la copia di sicurezza più recente che supera la verifica, "
                                       "%1?\r\rL'archivio danneggiato resta accanto, con un nome che dice che è "
                                       "danneggiato.")
                            .arg(descrizione(copia)),
                        titolo, Messaggi::Icona::Domanda, Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return false;
    // Declared outside the try because both the undoing and the closing message need the name.
    QString danneggiato;
    try {
        // This comes before ripristina, which writes to the same path. If it fails, no copy has
        // been written yet.
        danneggiato = ConservaArchivioDanneggiato(archivio, QDateTime::currentDateTime());
    } catch (const ErroreRipristino &errore) {
        messaggi.avvisa(errore.frase(), titolo, Messaggi::Icona::Esclamazione);
        return false;
    }
    if (!ripristina(copia, archivio, messaggi)) {
        // ripristina has already shown why it failed, so here the setting aside is undone without
        // a second message.
        AnnullaConservazioneDanneggiato(archivio, danneggiato);
        return false;
    }
    messaggi.mostra(QStringLiteral("L'archivio è stato ripristinato dalla copia %1.\r\rL'archivio danneggiato è "
                                   "conservato come %2.")
                        .arg(descrizione(copia), QFileInfo(danneggiato).fileName()),
                    titolo, Messaggi::Icona::Informazione);
    return true;
}
