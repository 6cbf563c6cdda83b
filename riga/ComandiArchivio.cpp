/*
 * Carries out the verbs of the command line on one archive. The exports, the copy and the check
 * open it through apri, read-only, which may first have an interrupted change rolled back; the two
 * imports and the restore instead take the window program's lock with prendiIlPosto before they
 * touch the archive. Errors caught from the layers below are turned into ErroreComando, whose text
 * is meant for the user, while reports go to the stream the caller passes. Both PDF verbs end in
 * scriviPdf, which draws beside the target and swaps the file in once it is whole.
 */
#include "ComandiArchivio.h"

#include "avvio/ArchivioInutilizzabile.h"
#include "avvio/ConversioneArchivio.h"
#include "avvio/ImpostazioniArchivio.h"
#include "avvio/IstanzaUnica.h"
#include "avvio/RipristinoArchivio.h"
#include "cassa/ConversioneJet.h"
#include "cassa/CopieArchivio.h"
#include "cassa/EsportazioneCsv.h"
#include "cassa/ImportazioneCsv.h"
#include "cassa/MeseRegistro.h"
#include "cassa/RiepilogoAnno.h"
#include "core/Calendario.h"
#include "core/SostituzioneFile.h"
#include "print/DatiStampa.h"
#include "print/StampaMese.h"
#include "print/StampaRiepilogo.h"
#include "print/SuperficieStampa.h"
#include "print/SuperficieStampante.h"
#include "store/ControlloIntegrita.h"
#include "store/CopiaArchivio.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextStream>

#include <sqlite3.h>

#include <functional>

namespace {

QString nativo(const QString &percorso)
{
    return QDir::toNativeSeparators(percorso);
}

// Returns the error and leaves the throw to the caller. Carriage returns in the reason, which
// break lines in a message box, become spaces because a verb's error is a single line.
ErroreComando archivioInutilizzabile(const QString &percorso, const ErroreArchivio &errore)
{
    return ErroreComando(
        QStringLiteral("impossibile usare l'archivio %1: %2 (codice errore %3)")
            .arg(nativo(percorso), MotivoArchivioInutilizzabile(errore.codice(), percorso).replace(u'\r', u' '))
            .arg(errore.codice()));
}

// A program stopped in the middle of a change left its journal beside the archive, which a
// read-only connection cannot play back. With the window program closed (its lock free) a
// connection that may write plays it back, as the window program would at its next start,
// holding the lock meanwhile. False when the lock cannot be made.
bool annullaModificaInterrotta(const QString &percorso)
{
    IstanzaUnica istanza(QFileInfo(percorso).absolutePath());
    switch (istanza.acquisisci()) {
    case IstanzaUnica::Esito::Acquisita: break;
    case IstanzaUnica::Esito::AltraCopia:
        throw ErroreComando(QStringLiteral("il programma è aperto sull'archivio %1, che ha una modifica interrotta: "
                                           "chiudere il programma e riprovare.")
                                .arg(nativo(percorso)));
    // Not an error of its own: apri then reports the failure it already had in hand.
    case IstanzaUnica::Esito::Impossibile: return false;
    }
    try {
        // The connection is wanted for its opening alone. It closes at the end of the try block,
        // so no writer of ours is left when apri opens the archive read-only again.
        ArchivioDati scrittura(percorso);
    } catch (const ErroreArchivio &errore) {
        throw archivioInutilizzabile(percorso, errore);
    }
    return true;
}

// The lock of the window program, held while the command line writes the archive: the program
// open on it would go on writing into the file replaced.
void prendiIlPosto(IstanzaUnica &istanza, const QString &archivio)
{
    // The caller owns the lock object, so that the lock outlasts this call and covers the whole
    // verb. Unlike in annullaModificaInterrotta, a lock that cannot be made stops the verb,
    // because writing without it could clash with the window program.
    switch (istanza.acquisisci()) {
    case IstanzaUnica::Esito::Acquisita: return;
    case IstanzaUnica::Esito::AltraCopia:
        throw ErroreComando(
            QStringLiteral("il programma è aperto sull'archivio %1: chiuderlo e riprovare.").arg(nativo(archivio)));
    case IstanzaUnica::Esito::Impossibile:
        throw ErroreComando(QStringLiteral("impossibile usare la cartella %1: %2")
                                .arg(nativo(QFileInfo(archivio).absolutePath()), istanza.motivo()));
    }
}

// The archive, read-only: a missing, foreign or damaged file is said in one line.
std::unique_ptr<ArchivioDati> apri(const QString &percorso)
{
    // Tested first, so that a mistyped path gets a plain sentence rather than a SQLite error code.
    if (!QFileInfo::exists(percorso))
        throw ErroreComando(QStringLiteral("l'archivio %1 non esiste.").arg(nativo(percorso)));
    try {
        return std::make_unique<ArchivioDati>(percorso, ArchivioDati::Accesso::SolaLettura);
    } catch (const ErroreArchivio &errore) {
        // The order of the tests matters: the rollback takes the lock and opens the archive for
        // writing, so it may run only after a SQLITE_READONLY failure with a journal present, for
        // example cassa.db-journal beside cassa.db. If it returns false, the first error is the
        // one reported.
        if (errore.codice() != SQLITE_READONLY || !QFileInfo::exists(percorso + QStringLiteral("-journal")) ||
            !annullaModificaInterrotta(percorso))
            throw archivioInutilizzabile(percorso, errore);
    }
    // Reached only after a rollback. There is one more attempt and no loop: a second failure is
    // final.
    try {
        return std::make_unique<ArchivioDati>(percorso, ArchivioDati::Accesso::SolaLettura);
    } catch (const ErroreArchivio &errore) {
        throw archivioInutilizzabile(percorso, errore);
    }
}

// For failures met after the archive has opened, during the reading; those of the opening itself
// go through archivioInutilizzabile, which also gives a reason.
ErroreComando erroreArchivio(const QString &percorso, const ErroreArchivio &errore)
{
    return ErroreComando(QStringLiteral("errore nella lettura dell'archivio %1 (codice errore %2)")
                             .arg(nativo(percorso))
                             .arg(errore.codice()));
}

ErroreComando fileNonScritto(const QString &file)
{
    return ErroreComando(
        QStringLiteral("impossibile scrivere il file %1: %2").arg(nativo(file), MotivoFileNonScritto()));
}

// An output that is the archive itself would replace the books with it; one that is a folder
// cannot be written.
void controllaUscita(const QString &archivio, const QString &file)
{
    if (QFileInfo(file).isDir())
        throw ErroreComando(QStringLiteral("il file da scrivere %1 è una cartella.").arg(nativo(file)));
    // Canonical paths see through links and relative forms, so two spellings of the same file
    // compare equal. The path is empty for a file that does not exist yet, which is the usual case
    // for an output and passes.
    const QString uscita = QFileInfo(file).canonicalFilePath();
    if (!uscita.isEmpty() && uscita == QFileInfo(archivio).canonicalFilePath())
        throw ErroreComando(QStringLiteral("il file da scrivere %1 è l'archivio stesso.").arg(nativo(file)));
}

struct Periodo {
    QDate dal;
    QDate al; // the day after the last
};

// "ANNO" or "ANNO-MESE", within the years the cash book is kept for in `archivio`, as the
// window program has them.
Periodo leggiPeriodo(const QString &archivio, const QString &testo, bool meseNecessario)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{4})(?:-(\\d{2}))?$"));
    const QRegularExpressionMatch letto = forma.match(testo);
    // Safe to read before the match is checked: a failed match yields empty captures, which
    // convert to 0.
    const int anno = letto.captured(1).toInt();
    const int mese = letto.captured(2).toInt();
    const bool conMese = letto.hasCaptured(2);
    // The pattern checks only the shape. 2004-3 fails it, 2004-13 passes it and is stopped by the
    // month range, and 2004 alone is refused when the verb needs a month.
    if (!letto.hasMatch() || (meseNecessario && !conMese) || (conMese && (mese < 1 || mese > 12)))
        throw ErroreComando(QStringLiteral("periodo non valido: «%1»; si attende %2.")
                                .arg(testo, meseNecessario ? QStringLiteral("ANNO-MESE, per esempio 2004-03")
                                                           : QStringLiteral("ANNO oppure ANNO-MESE, per esempio 2004 "
                                                                            "o 2004-03")));
    // The last year comes from the settings that belong to this archive, so the same period can be
    // valid for one archive and refused for another.
    const AnniGestiti anni{ImpostazioniArchivio(archivio).ultimoAnnoGestito()};
    if (!anni.contiene(anno))
        throw ErroreComando(QStringLiteral("l'anno %1 non è tra gli anni gestiti (dal %2 al %3).")
                                .arg(anno)
                                .arg(PrimoAnnoGestito)
                                .arg(anni.ultimo));
    // The end is exclusive: 2004-03 gives 1 March to 1 April 2004, 2004-12 ends on 1 January 2005,
    // and 2004 alone runs from 1 January 2004 to 1 January 2005.
    const QDate dal(anno, conMese ? mese : 1, 1);
    return {dal, conMese ? dal.addMonths(1) : dal.addYears(1)};
}

// A PDF drawn by `disegna` on a printer `prepara` sets up, written beside `file`, whose name it
// takes only when whole; a drawing the printer gave up leaves `file` as it was.
void scriviPdf(const QString &file, const std::function<void(QPrinter &)> &prepara,
               const std::function<void(QPrinter &)> &disegna)
{
    FileProvvisorio provvisorio(file, "zentovo-stampa-", QStringLiteral(".pdf"));
    if (!provvisorio.valido())
        throw fileNonScritto(file);
    {
        // The inner block destroys the printer before the file is examined and renamed, so that
        // nothing of it still holds the file open.
        QPrinter stampante(QPrinter::HighResolution);
        prepara(stampante);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(provvisorio.percorso());
        try {
            disegna(stampante);
        } catch (const ErroreStampante &) {
            throw fileNonScritto(file);
        }
    }
    // The wholeness test comes first and short-circuits: an incomplete PDF never reaches
    // sostituisci, and an earlier file of that name stays.
    if (!PdfIntero(provvisorio.percorso()) || !provvisorio.sostituisci(file))
        throw fileNonScritto(file);
}

} // namespace

void EsportaCsvDaRiga(const QString &archivio, const QString &periodo, const QString &file)
{
    // The period and the output are checked before the archive is opened, so a mistyped argument
    // is reported without touching the books.
    const Periodo p = leggiPeriodo(archivio, periodo, false);
    controllaUscita(archivio, file);
    const std::unique_ptr<ArchivioDati> a = apri(archivio);
    try {
        // Two kinds of failure, told apart: false means the output could not be written, an
        // ErroreArchivio that the archive could not be read. The error thrown here is of another
        // type and passes by the catch below.
        if (!EsportaCsv(*a, p.dal, p.al, file))
            throw fileNonScritto(file);
    } catch (const ErroreArchivio &errore) {
        throw erroreArchivio(archivio, errore);
    }
}

void StampaPdfDaRiga(const QString &archivio, const QString &periodo, const QString &file)
{
    const Periodo p = leggiPeriodo(archivio, periodo, true);
    controllaUscita(archivio, file);
    const std::unique_ptr<ArchivioDati> a = apri(archivio);
    DatiStampaMese dati;
    try {
        // Everything the drawing needs is gathered into dati here, so a read error or a total out
        // of range stops the verb before any PDF is begun.
        MeseRegistro mese;
        mese.carica(*a, p.dal);
        dati = DatiStampaDelMese(mese, mese.totali().testi());
    } catch (const ErroreArchivio &errore) {
        throw erroreArchivio(archivio, errore);
    } catch (const ErroreImporto &) {
        throw ErroreComando(QStringLiteral("i totali del mese %1 escono dall'intervallo degli importi.").arg(periodo));
    }
    // The printer the print button would use.
    scriviPdf(file, PreparaFoglioMese, [&dati](QPrinter &stampante) {
        SuperficieStampante superficie(stampante);
        try {
            DisegnaMese(superficie, dati);
        } catch (const ErroreStampante &) {
            // The surface is given up while it still exists, then the error goes on to scriviPdf,
            // which reports the file as not written. Without the rethrow the drawing would be
            // taken as finished.
            superficie.abbandona();
            throw;
        }
    });
}

void RiepilogoPdfDaRiga(const QString &archivio, const QString &anno, const QString &file)
{
    // leggiPeriodo would also accept 2004-03, and since only the year of its start is used below,
    // the whole of 2004 would come out for a request of one month. The stricter test refuses it
    // first.
    if (!QRegularExpression(QStringLiteral("^\\d{4}$")).match(anno).hasMatch())
        throw ErroreComando(QStringLiteral("anno non valido: «%1»; si attende ANNO, per esempio 2004.").arg(anno));
    const Periodo p = leggiPeriodo(archivio, anno, false);
    controllaUscita(archivio, file);
    const std::unique_ptr<ArchivioDati> a = apri(archivio);
    RiepilogoAnno riepilogo;
    try {
        riepilogo = CalcolaRiepilogoAnno(*a, p.dal.year());
    } catch (const ErroreArchivio &errore) {
        throw erroreArchivio(archivio, errore);
    } catch (const ErroreImporto &) {
        throw ErroreComando(QStringLiteral("i totali dell'anno %1 escono dall'intervallo degli importi.").arg(anno));
    }
    // As the overview's PDF button writes it.
    scriviPdf(file, PreparaFoglioRiepilogo,
              [&riepilogo](QPrinter &stampante) { DisegnaRiepilogo(stampante, riepilogo); });
}

void CopiaDaRiga(const QString &archivio, const QString &file)
{
    controllaUscita(archivio, file);
    // The connection is dropped at once: opening it proves that the archive exists and can be
    // read, and has an interrupted change rolled back, before CopiaArchivio works from the path.
    apri(archivio);
    try {
        CopiaArchivio(archivio, file);
    } catch (const ErroreArchivio &errore) {
        // The archive was opened just above, so a file that cannot be opened now is taken to be
        // the destination.
        if (errore.codice() == SQLITE_CANTOPEN)
            throw fileNonScritto(file);
        throw ErroreComando(QStringLiteral("copia dell'archivio %1 non riuscita: %2 (codice errore %3)")
                                .arg(nativo(archivio), MotivoScritturaNonRiuscita(errore.codice()))
                                .arg(errore.codice()));
    }
}

bool VerificaDaRiga(const QString &archivio, QTextStream &rapporto)
{
    const std::unique_ptr<ArchivioDati> a = apri(archivio);
    rapporto << "Archivio: " << nativo(archivio) << '\n';
    try {
        const bool integro = ArchivioIntegro(*a);
        rapporto << "Controllo di integrità (quick_check): "
                 << (integro ? "superato" : "NON superato, file danneggiato") << '\n';
        // Totals read from a damaged file would prove nothing, so the check stops here. A false
        // result is a finding already written on the report; exceptions are kept for an archive
        // that cannot be read.
        if (!integro)
            return false;
        const QList<QDate> fuoriPasso = MesiFuoriPasso(*a);
        if (fuoriPasso.isEmpty()) {
            rapporto << "Totali dei mesi: in ordine\n";
            return true;
        }
        QStringList mesi;
        // Months are listed as 03/2004, 11/2004, after their count and the singular or plural
        // word.
        for (const QDate mese : fuoriPasso)
            mesi << mese.toString(u"MM/yyyy");
        rapporto << "Totali dei mesi: fuori passo in " << mesi.size() << (mesi.size() == 1 ? " mese: " : " mesi: ")
                 << mesi.join(QStringLiteral(", ")) << " (il programma li somma di nuovo al prossimo avvio)\n";
        return false;
    } catch (const ErroreArchivio &errore) {
        throw erroreArchivio(archivio, errore);
    }
}

void ImportaJetDaRiga(const QString &archivio, const QString &jet, QTextStream &rapporto)
{
    if (!QFileInfo::exists(jet))
        throw ErroreComando(QStringLiteral("il file %1 non esiste.").arg(nativo(jet)));
    // With no archive yet its canonical path is empty, while that of the existing Jet file is not,
    // so a first conversion passes this test.
    if (QFileInfo(jet).canonicalFilePath() == QFileInfo(archivio).canonicalFilePath())
        throw ErroreComando(QStringLiteral("il file %1 è l'archivio stesso: avviare il programma, che ne propone la "
                                           "conversione.")
                                .arg(nativo(jet)));
    // The window program open on the archive would go on writing into the one replaced.
    IstanzaUnica istanza(QFileInfo(archivio).absolutePath());
    prendiIlPosto(istanza, archivio);
    // exists() follows links and is false for one whose target is gone; the second test sends that
    // case through the opening too, instead of taking it for a free name.
    if (QFileInfo::exists(archivio) || QFileInfo(archivio).isSymLink()) {
        // Opened for writing, so that SQLite puts back what a stopped write left in its journal.
        std::unique_ptr<ArchivioDati> esistente;
        // esistente lives only in this block, so its connection is closed before
        // ConvertiArchivioJet puts a new file in the archive's place.
        try {
            esistente = std::make_unique<ArchivioDati>(archivio);
            if (ContaRegistrazioni(*esistente) > 0)
                throw ErroreComando(QStringLiteral("l'archivio %1 contiene già delle registrazioni: la conversione "
                                                   "scrive solo in un archivio nuovo o senza registrazioni.")
                                        .arg(nativo(archivio)));
        } catch (const ErroreArchivio &errore) {
            throw archivioInutilizzabile(archivio, errore);
        }
    }
    RapportoConversione conversione;
    try {
        conversione = ConvertiArchivioJet(jet, archivio);
    } catch (const ErroreConversione &errore) {
        throw ErroreComando(QStringLiteral("conversione di %1 non riuscita: %2").arg(nativo(jet), errore.testo()));
    }
    // The entries are already converted by now, so settings that cannot be written do not fail the
    // verb: the report is given as usual and a warning follows it.
    const bool anniSalvati = EstendiAnniPerConversione(archivio, conversione);
    rapporto << TestoRapportoConversione(conversione, true);
    if (!anniSalvati)
        rapporto << "Attenzione: il file delle impostazioni " << nativo(ImpostazioniArchivio(archivio).percorso())
                 << " non può essere scritto: gli anni dopo il " << UltimoAnnoPredefinito
                 << " vanno estesi di nuovo all'avvio del programma.\n";
}

void ImportaCsvDaRiga(const QString &archivio, const QString &csv, QTextStream &rapporto)
{
    QFile file(csv);
    if (!QFileInfo::exists(csv))
        throw ErroreComando(QStringLiteral("il file %1 non esiste.").arg(nativo(csv)));
    // The file is opened here and read only later through the same handle, so an unreadable CSV is
    // reported before the lock is taken or the archive touched.
    if (QFileInfo(csv).isDir() || !file.open(QIODevice::ReadOnly))
        throw ErroreComando(QStringLiteral("impossibile leggere il file %1.").arg(nativo(csv)));
    if (QFileInfo(csv).canonicalFilePath() == QFileInfo(archivio).canonicalFilePath())
        throw ErroreComando(QStringLiteral("il file %1 è l'archivio stesso.").arg(nativo(csv)));
    // The window program open on the archive would not see the entries come in.
    IstanzaUnica istanza(QFileInfo(archivio).absolutePath());
    prendiIlPosto(istanza, archivio);
    const ImpostazioniArchivio impostazioni(archivio);
    // Stays null when there is no archive yet, which is how the code further down knows that it
    // must create one.
    std::unique_ptr<ArchivioDati> a;
    if (QFileInfo::exists(archivio) || QFileInfo(archivio).isSymLink()) {
        // Opened for writing, so that SQLite puts back what a stopped write left in its journal.
        try {
            a = std::make_unique<ArchivioDati>(archivio);
            if (!ArchivioSenzaRegistrazioni(*a))
                throw ErroreComando(QStringLiteral("l'archivio %1 contiene già delle registrazioni: l'importazione da "
                                                   "CSV scrive solo in un archivio nuovo o senza registrazioni.")
                                        .arg(nativo(archivio)));
        } catch (const ErroreArchivio &errore) {
            throw archivioInutilizzabile(archivio, errore);
        }
    }
    RapportoImportazione fatto;
    try {
        // readAll() returns what it got even when the read breaks off, so the error state has to
        // be asked for afterwards; otherwise a file cut short could be imported as if it were
        // complete.
        const FileCsv letto = LeggiFileCsv(file.readAll());
        if (file.error() != QFileDevice::NoError)
            throw ErroreComando(QStringLiteral("impossibile leggere il file %1.").arg(nativo(csv)));
        // The columns and the last year both come from the settings of the target archive, so the
        // entries are judged by its own range of years.
        const ImportazioneCsv importazione =
            LeggiImportazioneCsv(letto, FormaCsv::daTesto(impostazioni.formaImportazioneCsv()),
                                 AnniGestiti{impostazioni.ultimoAnnoGestito()});
        // A new archive is made only for entries that have passed every check.
        if (!a) {
            try {
                a = std::make_unique<ArchivioDati>(archivio);
            } catch (const ErroreArchivio &errore) {
                throw archivioInutilizzabile(archivio, errore);
            }
        }
        fatto = ScriviImportazioneCsv(*a, importazione);
    } catch (const ErroreImportazione &errore) {
        throw ErroreComando(QStringLiteral("importazione di %1 non riuscita: %2").arg(nativo(csv), errore.testo()));
    }
    rapporto << TestoRapportoImportazione(fatto);
}

void RipristinaDaRiga(const QString &archivio, const QString &copia, QTextStream &rapporto)
{
    if (!QFileInfo::exists(copia))
        throw ErroreComando(QStringLiteral("la copia %1 non esiste.").arg(nativo(copia)));
    // An archive that does not exist has an empty canonical path and so differs from the copy:
    // restoring where no archive is left gets past this test.
    if (QFileInfo(copia).canonicalFilePath() == QFileInfo(archivio).canonicalFilePath())
        throw ErroreComando(QStringLiteral("la copia %1 è l'archivio stesso.").arg(nativo(copia)));
    IstanzaUnica istanza(QFileInfo(archivio).absolutePath());
    prendiIlPosto(istanza, archivio);
    QString conservato;
    // The order protects the books: the copy is verified before anything is changed, the present
    // archive is kept before it is replaced, and an ErroreRipristino from one step prevents the
    // next.
    try {
        VerificaCopiaDaRipristinare(copia);
        conservato = ConservaArchivioPrimaDelRipristino(archivio);
        ScriviCopiaRipristinata(copia, archivio);
    } catch (const ErroreRipristino &errore) {
        throw ErroreComando(errore.testo());
    }
    // Only now that the copy has been read whole may the copies be pruned: never the one
    // restored, nor the archive just kept.
    CopieArchivio(archivio).sfoltisci({copia, conservato});
    rapporto << "Archivio " << nativo(archivio) << " ripristinato dalla copia " << nativo(copia) << ".\n";
    // An empty name means that no earlier archive was kept, so the report does not mention one.
    if (!conservato.isEmpty())
        rapporto << "L'archivio di prima è conservato come " << nativo(conservato) << ".\n";
}
