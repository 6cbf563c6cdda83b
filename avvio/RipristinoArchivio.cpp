/*
 * Carries out the single steps of a restore and turns archive errors into Italian sentences for
 * the user. Copies are described or checked through read-only connections. The current archive is
 * then set aside in one of two ways: kept among the copies, or given a second name beside itself
 * when it is damaged. In both the SQLite journal must follow the old file, because a journal left
 * under the archive's name would be applied to the restored copy. The copy is written last, and
 * the second name can be undone if that fails.
 */
#include "RipristinoArchivio.h"

#include "ArchivioInutilizzabile.h"
#include "cassa/CopieArchivio.h"
#include "core/SostituzioneFile.h"
#include "store/ControlloIntegrita.h"
#include "store/CopiaArchivio.h"
#include "store/Istruzione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {

QString nativo(const QString &percorso)
{
    return QDir::toNativeSeparators(percorso);
}

// SQLite finds a rollback journal by this exact name, so moving it means renaming it after the
// file's new name.
QString giornaleDi(const QString &archivio)
{
    return archivio + QStringLiteral("-journal");
}

// The minute in a copy's name: "ZENTOVO-2026-12-15-0930.MDB", or "…-0930-2.MDB".
QDateTime momentoNelNome(const QString &copia)
{
    // The optional group skips the order number: "ZENTOVO-2026-12-15-0930-2.MDB" captures
    // "2026-12-15-0930", read as 09:30 on 15 December 2026. A name without a minute gives an
    // invalid date.
    static const QRegularExpression forma(QStringLiteral("-(\\d{4}-\\d{2}-\\d{2}-\\d{4})(?:-\\d+)?\\.[^.]+$"));
    const QRegularExpressionMatch letto = forma.match(QFileInfo(copia).fileName());
    return letto.hasMatch() ? QDateTime::fromString(letto.captured(1), QStringLiteral("yyyy-MM-dd-HHmm")) : QDateTime();
}

} // namespace

QString ErroreRipristino::frase() const
{
    // The empty text is returned as it is, since at(0) needs at least one character.
    return testo().isEmpty() ? testo() : testo().at(0).toUpper() + testo().mid(1);
}

DescrizioneCopia DescrizioneDalNome(const QString &copia)
{
    DescrizioneCopia descrizione;
    descrizione.percorso = copia;
    descrizione.fatta = momentoNelNome(copia);
    descrizione.dimensione = QFileInfo(copia).size();
    return descrizione;
}

DescrizioneCopia DescriviCopia(const QString &copia)
{
    DescrizioneCopia descrizione = DescrizioneDalNome(copia);
    try {
        ArchivioDati lettura(copia, ArchivioDati::Accesso::SolaLettura);
        if (!ArchivioIntegro(lettura))
            return descrizione;
        Istruzione q(lettura, "SELECT count(*), max(\"Data Registrazione\") FROM \"Zentovo\"");
        if (q.passo()) {
            descrizione.registrazioni = q.intero(0);
            // max() over an empty table is NULL, which becomes an invalid date; the count is then
            // 0 and the copy can still be whole.
            descrizione.ultimaRegistrazione = q.data(1).value_or(QDate());
        }
        // Set last, so that an error in opening, checking or counting leaves the copy marked as
        // not usable.
        descrizione.integra = true;
    } catch (const ErroreArchivio &) {
        // Not an archive, or not one that can be read: it is listed as not usable.
    }
    return descrizione;
}

DescrizioneCopia CopiaPiuRecenteIntegra(const QString &archivio)
{
    const CopieArchivio copie(archivio);
    const QStringList elenco = copie.copie();
    // Walks the list from its end and stops at the first copy that passes, so the long check is
    // not run on the older ones.
    for (auto nome = elenco.crbegin(); nome != elenco.crend(); ++nome) {
        const DescrizioneCopia descrizione = DescriviCopia(QDir(copie.cartella()).filePath(*nome));
        if (descrizione.integra)
            return descrizione;
    }
    return {};
}

void VerificaCopiaDaRipristinare(const QString &copia)
{
    if (!QFileInfo::exists(copia))
        throw ErroreRipristino(QStringLiteral("la copia %1 non esiste.").arg(nativo(copia)));
    try {
        ArchivioDati daRipristinare(copia, ArchivioDati::Accesso::SolaLettura);
        if (!ArchivioIntegro(daRipristinare))
            throw ErroreRipristino(QStringLiteral("la copia %1 è danneggiata: non ha superato la verifica. L'archivio "
                                                  "non è stato toccato.")
                                       .arg(nativo(copia)));
    } catch (const ErroreArchivio &errore) {
        // The reason may hold carriage returns meant for a message window; they become spaces to
        // keep this text on one line.
        throw ErroreRipristino(
            QStringLiteral("impossibile usare la copia %1: %2 (codice errore %3) L'archivio non è stato toccato.")
                .arg(nativo(copia), MotivoArchivioInutilizzabile(errore.codice(), copia).replace(u'\r', u' '))
                .arg(errore.codice()));
    }
}

QString ConservaArchivioPrimaDelRipristino(const QString &archivio)
{
    if (!QFileInfo::exists(archivio))
        return {};
    // A write stopped halfway is put back now, on the file it belongs to.
    try {
        // Opened just for its effect on a pending journal. The object ends with the block, so the
        // connection is closed before the file is kept below.
        ArchivioDati primaDelRipristino(archivio);
    } catch (const ErroreArchivio &) {
        // A damaged or foreign file: it is kept as it is, below.
    }
    QString conservato;
    try {
        conservato = CopieArchivio(archivio).conserva(QDateTime::currentDateTime());
    } catch (const ErroreArchivio &errore) {
        throw ErroreRipristino(QStringLiteral("impossibile conservare l'archivio %1 tra le copie: %2 (codice errore "
                                              "%3) L'archivio non è stato toccato.")
                                   .arg(nativo(archivio), MotivoScritturaNonRiuscita(errore.codice()))
                                   .arg(errore.codice()));
    }
    // A journal SQLite could not put back belongs to the old file: it goes with it, never onto the
    // copy.
    const QString giornale = giornaleDi(archivio);
    // Done after the archive has been kept, because the journal's new name derives from the kept
    // file's. A failure stops the restore before the copy is written.
    if (QFileInfo::exists(giornale) && !QFile::rename(giornale, giornaleDi(conservato)))
        throw ErroreRipristino(QStringLiteral("impossibile spostare %1 accanto all'archivio conservato %2. "
                                              "L'archivio non è stato toccato.")
                                   .arg(nativo(giornale), nativo(conservato)));
    // The journal's move on disk before the copy takes the archive's name: a folder that kept the
    // old name after a power cut would play the journal onto the copy.
    SalvaCartella(QFileInfo(archivio).absolutePath());
    // The move may cross folders, so the one that gained the name is saved as well as the one that
    // lost it.
    SalvaCartella(QFileInfo(conservato).absolutePath());
    return conservato;
}

void ScriviCopiaRipristinata(const QString &copia, const QString &destinazione)
{
    try {
        // The destination is not touched beforehand here; an archive error is passed on as a
        // restore error with its code.
        CopiaArchivio(copia, destinazione);
    } catch (const ErroreArchivio &errore) {
        throw ErroreRipristino(QStringLiteral("ripristino non riuscito: %1 (codice errore %2) L'archivio è com'era.")
                                   .arg(MotivoScritturaNonRiuscita(errore.codice()))
                                   .arg(errore.codice()));
    }
}

QString ConservaArchivioDanneggiato(const QString &archivio, const QDateTime &adesso)
{
    const QFileInfo file(archivio);
    const QString base = file.absoluteDir().filePath(file.completeBaseName() + QStringLiteral("-danneggiato-") +
                                                     adesso.toString(QStringLiteral("yyyy-MM-dd-HHmm")));
    QString nome = base + u'.' + file.suffix();
    // Numbers start at 2 when the minute is already taken:
    // "ZENTOVO-danneggiato-2026-12-18-0930.MDB", then "ZENTOVO-danneggiato-2026-12-18-0930-2.MDB".
    // Links are tested apart because exists() is false for one whose target is gone.
    for (int ordine = 2; QFileInfo::exists(nome) || QFileInfo(nome).isSymLink(); ++ordine)
        nome = base + QStringLiteral("-%1.").arg(ordine) + file.suffix();
    const QString giornale = giornaleDi(archivio);
    // The journal goes with the damaged file: left behind, it would be played onto the copy.
    if (QFileInfo::exists(giornale) &&
        std::rename(QFile::encodeName(giornale).constData(), QFile::encodeName(giornaleDi(nome)).constData()) != 0)
        throw ErroreRipristino(
            QStringLiteral("impossibile spostare %1. L'archivio non è stato toccato.").arg(nativo(giornale)));
    // The damaged file keeps the archive's name too, so that name is not left empty while the copy
    // is prepared.
    if (const QString motivo = AggiungiNome(archivio, nome); !motivo.isEmpty()) {
        // The journal has already moved at this point; it goes back to the archive, which would
        // otherwise lose the means to undo a write stopped halfway.
        if (QFileInfo::exists(giornaleDi(nome)))
            std::rename(QFile::encodeName(giornaleDi(nome)).constData(), QFile::encodeName(giornale).constData());
        throw ErroreRipristino(QStringLiteral("impossibile conservare l'archivio danneggiato %1 come %2: %3")
                                   .arg(nativo(archivio), nativo(nome), motivo));
    }
    return nome;
}

// Expects the archive's name to still hold the damaged file: the second name is deleted here, not
// moved back. Called after a copy has taken the archive's name, it would put the old journal
// beside that copy and delete the kept file.
void AnnullaConservazioneDanneggiato(const QString &archivio, const QString &conservato)
{
    const QString giornale = giornaleDi(conservato);
    // The journal returns before the second name goes, so it is beside the archive again when that
    // name disappears.
    if (QFileInfo::exists(giornale))
        std::rename(QFile::encodeName(giornale).constData(), QFile::encodeName(giornaleDi(archivio)).constData());
    QFile::remove(conservato);
    SalvaCartella(QFileInfo(archivio).absolutePath());
}
