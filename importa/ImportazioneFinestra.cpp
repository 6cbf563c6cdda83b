/*
 * Leads one CSV import from the choice of the file to the final report. The file is read whole
 * into memory, its column layout is settled either by recognising the program's own export or
 * through the dialog, and a background job then parses it and writes it. The cheap refusals come
 * first, and each early exit returns false before that job has started. Faults of the job arrive
 * as exceptions and are turned into one message at the end.
 */
#include "ImportazioneFinestra.h"

#include "avvio/ImpostazioniArchivio.h"
#include "cassa/ImportazioneCsv.h"
#include "controls/AttesaLavoro.h"
#include "frmImportaCsv.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWidget>

namespace {

// Months beyond these make the report's table too long for a message: it says the totals only.
constexpr size_t mesiNelMessaggio = 24;

} // namespace

bool ImportaCsvNellArchivio(QWidget *finestra, ArchivioDati &archivio, Messaggi &messaggi, SceltaFile &sceltaFile)
{
    const QString titolo = finestra->windowTitle().toUpper();
    const auto avvisa = [&](const QString &testo) { messaggi.avvisa(testo, titolo, Messaggi::Icona::Esclamazione); };
    try {
        // Said before a file is chosen, not after.
        if (!ArchivioSenzaRegistrazioni(archivio)) {
            avvisa(TestoArchivioConRegistrazioni());
            return false;
        }
    } catch (const ErroreArchivio &errore) {
        messaggi.erroreTabella(QStringLiteral("Zentovo"), errore.codice(), titolo);
        return false;
    }
    const QString nome = sceltaFile.fileDaAprire(QStringLiteral("Importa da CSV"),
                                                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                                 QStringLiteral("File CSV (*.csv);;Tutti i file (*)"));
    if (nome.isEmpty())
        return false;
    FileCsv file;
    {
        CursoreAttesa attesa(messaggi);
        QFile csv(nome);
        if (!csv.open(QIODevice::ReadOnly)) {
            // The wait cursor is ended by hand here because the message opens while `attesa` is
            // still in scope.
            attesa.termina();
            avvisa(QStringLiteral("Impossibile leggere il file\r%1").arg(QDir::toNativeSeparators(nome)));
            return false;
        }
        // From here on the work uses these bytes in memory, so the file on disk may change or
        // vanish while the dialog is open.
        file = LeggiFileCsv(csv.readAll());
    }

    const ImpostazioniArchivio impostazioni(archivio.percorso());
    // Stays empty for the program's own export, and the parser is handed that empty value; only
    // the dialog fills it.
    std::optional<FormaCsv> forma;
    if (!FormaDelProgramma(file.testo)) {
        const std::optional<FormaCsv> ricordata = FormaCsv::daTesto(impostazioni.formaImportazioneCsv());
        frmImportaCsv scelta(file.testo, ricordata.value_or(FormaProposta(file.testo)), messaggi, finestra);
        if (scelta.exec() != QDialog::Accepted)
            return false;
        forma = scelta.forma();
        // Kept even if the file then turns out wrong: the user corrects the file, not the columns.
        if (!impostazioni.salvaFormaImportazioneCsv(forma->comeTesto()))
            avvisa(QStringLiteral("Le colonne scelte non potranno essere ricordate: il file\r%1\rnon può essere "
                                  "scritto.")
                       .arg(QDir::toNativeSeparators(impostazioni.percorso())));
    }
    // The import writes on a connection of its own: only once the start's check has passed.
    if (archivio.scrittureInSospeso()) {
        avvisa(QStringLiteral("Il controllo dell'archivio è ancora in corso: riprovare tra qualche istante."));
        return false;
    }

    const AnniGestiti anni{impostazioni.ultimoAnnoGestito()};
    // Taken out before the job starts, so that the lambda carries its own path and does not touch
    // `archivio`, which belongs to the window.
    const QString percorso = archivio.percorso();
    const TestiAttesa testi{finestra->windowTitle(), QStringLiteral("Importazione da CSV in corso..."),
                            QStringLiteral("Annulla"), QStringLiteral("Annullamento dell'importazione...")};
    QString errore;
    bool annullata = false;
    std::optional<RapportoImportazione> rapporto;
    try {
        rapporto = AttendiLavoro(finestra, messaggi, testi, {},
                                 [file = std::move(file), forma, anni, percorso](LavoroInDisparte::Lavoro &lavoro) {
                                     // Parsing ends before the second ArchivioDati is built: a
                                     // file refused here by an exception never gets as far as
                                     // opening the archive for writing.
                                     const ImportazioneCsv importazione = LeggiImportazioneCsv(
                                         file, forma, anni, lavoro.interruzione(), lavoro.millesimi());
                                     ArchivioDati scrittura(percorso);
                                     return ScriviImportazioneCsv(scrittura, importazione, lavoro.interruzione(),
                                                                  lavoro.millesimi());
                                 })
                       .prendi();
    } catch (const ErroreImportazione &e) {
        errore = e.testo();
        // A cancelled import comes as the same exception type as a faulty file; this flag alone
        // chooses between the two messages below.
        annullata = e.interrotta();
    } catch (const ErroreArchivio &e) {
        errore = TestoErroreTabella(QStringLiteral("Zentovo"), e.codice());
    } catch (const std::bad_alloc &) {
        errore = QStringLiteral("Memoria insufficiente per l'importazione.");
    }
    // Empty exactly when one of the handlers above ran, since a job that succeeds assigns it.
    if (!rapporto) {
        avvisa(
            annullata
                ? QStringLiteral("Importazione annullata. Nulla è stato scritto.")
                : QStringLiteral("Importazione non riuscita:\r%1\r\rNulla è stato scritto nell'archivio.").arg(errore));
        return false;
    }
    // The month table is included up to 24 months; with 25 the report gives totals only. Line
    // feeds become CR, the line break the other messages here use.
    messaggi.mostra(
        TestoRapportoImportazione(*rapporto, rapporto->mesi.size() <= mesiNelMessaggio).replace(u'\n', u'\r'), titolo,
        Messaggi::Icona::Informazione);
    return true;
}
