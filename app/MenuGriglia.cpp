/*
 * Runs the month grid's commands on the month that the view shows. CSV export and the year's
 * overview hand their reading to AttendiLavoro with the archive's path and collect the result from
 * it, while the preview draws from data gathered beforehand. Errors of the archive are turned into
 * a text inside the try and shown after it. The file and printer dialogs are reached through
 * pointers, so a replacement set earlier serves every command that uses them.
 */
#include "MenuGriglia.h"

#include "cassa/EsportazioneCsv.h"
#include "cassa/RiepilogoAnno.h"
#include "controls/AttesaLavoro.h"
#include "controls/Centratura.h"
#include "importa/ImportazioneFinestra.h"
#include "print/DatiStampa.h"
#include "print/StampaMese.h"
#include "print/SuperficieStampante.h"
#include "riepilogo/frmRiepilogoAnno.h"

#include <QDir>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>

MenuGriglia::MenuGriglia(ArchivioDati &archivio, Messaggi &messaggi, VistaMese &vista, QWidget *finestra)
    : QObject(finestra), m_archivio(archivio), m_messaggi(messaggi), m_vista(vista), m_finestra(finestra)
{}

QString MenuGriglia::titolo() const
{
    return m_finestra->windowTitle().toUpper();
}

void MenuGriglia::esportaMese()
{
    const QDate inizio = m_vista.mese().primoGiorno();
    // The end passed is the first day after the period: for March 2024 the dates are 2024-03-01
    // and 2024-04-01, and the proposed name is "Zentovo-2024-03.csv".
    esporta(inizio, inizio.addMonths(1), QStringLiteral("Esporta il mese in CSV"),
            QStringLiteral("Zentovo-%1.csv").arg(inizio.toString(u"yyyy-MM")));
}

void MenuGriglia::esportaAnno()
{
    // The whole calendar year of the month shown, whichever month that is: from 1 January to 1
    // January of the next year.
    const QDate inizio(m_vista.mese().primoGiorno().year(), 1, 1);
    esporta(inizio, inizio.addYears(1), QStringLiteral("Esporta l'anno in CSV"),
            QStringLiteral("Zentovo-%1.csv").arg(inizio.year()));
}

void MenuGriglia::esporta(QDate dal, QDate al, const QString &titoloDialogo, const QString &nomeProposto)
{
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString file = m_sceltaFile->fileDaSalvare(titoloDialogo, QDir(cartella).filePath(nomeProposto),
                                                     QStringLiteral("File CSV (*.csv)"));
    // No name means that the user gave up the dialog: nothing is written and nothing said.
    if (file.isEmpty())
        return;
    QString errore;
    try {
        const TestiAttesa testi{m_finestra->windowTitle(), QStringLiteral("Esportazione in CSV in corso...")};
        // The work reads through the archive that `lavoro` gives it, not through m_archivio, and
        // holds the dates and the file name by copy. A false result means the file could not be
        // written; trouble with the archive arrives as ErroreArchivio instead.
        if (!AttendiLavoro(m_finestra, m_messaggi, testi, m_archivio.percorso(), [=](LavoroInDisparte::Lavoro &lavoro) {
                 return EsportaCsv(lavoro.archivio(), dal, al, file);
             }).prendi())
            errore = QStringLiteral("Impossibile scrivere il file\r%1\r\r%2")
                         .arg(QDir::toNativeSeparators(file), MotivoFileNonScritto());
    } catch (const ErroreArchivio &e) {
        errore = TestoErroreTabella(QStringLiteral("Zentovo"), e.codice());
    }
    // An empty text stands for success, which passes without a message.
    if (errore.isEmpty())
        return;
    m_messaggi.avvisa(errore, titolo(), Messaggi::Icona::Esclamazione);
}

void MenuGriglia::importaCsv()
{
    // Without an import the month on screen is left as it is and the callback is not run.
    if (!ImportaCsvNellArchivio(m_finestra, m_archivio, m_messaggi, *m_sceltaFile))
        return;
    // The month is reloaded first, so the callback finds the view already up to date. The callback
    // is optional.
    m_vista.CaricaMese(m_vista.MeseCorrente());
    if (m_dopoImportazione)
        m_dopoImportazione();
}

void MenuGriglia::anteprima()
{
    // Gathered once, since the dialog may ask for the pages again and again. The lambda below
    // holds it by reference, which works because exec() returns before this method ends.
    const DatiStampaMese dati = DatiStampaDelMese(m_vista.mese(), m_vista.testiTotali());
    QPrinter stampante(QPrinter::HighResolution);
    PreparaFoglioMese(stampante);
    QPrintPreviewDialog anteprima(&stampante, m_finestra);
    // SezioneGuida looks this name up to open the guide at "stampa"; changing it here alone would
    // send F1 to the index.
    anteprima.setObjectName(QStringLiteral("dlgAnteprima"));
    // Every page shown, and every page printed from here, is drawn by the print itself.
    connect(&anteprima, &QPrintPreviewDialog::paintRequested, this, [this, &dati](QPrinter *foglio) {
        // The surface is made inside the closure, so nothing is opened on the printer until
        // `stampa` is called, and each drawing gets a new one.
        const auto stampa = [&] {
            SuperficieStampante superficie(*foglio);
            return EseguiStampa(m_messaggi, superficie, dati);
        };
        // Only a job into a PDF file writes one; the pages shown are drawn for the screen.
        if (foglio->paintEngine()->type() == QPaintEngine::Pdf)
            StampaNelFileIntero(m_messaggi, *foglio, stampa);
        else
            stampa();
    });
    // Centred once it is on the screen, not here: its size is known only once its pages are laid
    // out, as it is shown, and its frame only once the window manager has given it one.
    CentraDopoMostrata(&anteprima);
    anteprima.exec();
}

void MenuGriglia::riepilogo()
{
    const int anno = m_vista.mese().primoGiorno().year();
    RiepilogoAnno figure;
    QString errore;
    {
        const TestiAttesa testi{m_finestra->windowTitle(),
                                QStringLiteral("Lettura dell'anno %1 in corso...").arg(anno)};
        // Both kinds of error leave `figure` unfinished and end up in the same text, checked once
        // below.
        try {
            figure = AttendiLavoro(m_finestra, m_messaggi, testi, m_archivio.percorso(),
                                   [anno](LavoroInDisparte::Lavoro &lavoro) {
                                       return CalcolaRiepilogoAnno(lavoro.archivio(), anno);
                                   })
                         .prendi();
        } catch (const ErroreArchivio &e) {
            errore = TestoErroreTabella(QStringLiteral("Zentovo"), e.codice());
        } catch (const ErroreImporto &e) {
            errore = QStringLiteral("Errore non gestito. Codice: %1").arg(CodiceErrore(e));
        }
    }
    // Figures read only in part would look like a year: none are shown.
    if (!errore.isEmpty()) {
        m_messaggi.avvisa(errore, titolo(), Messaggi::Icona::Esclamazione);
        return;
    }
    // The dialogs in use here are passed on, so one set in their place also serves the overview.
    frmRiepilogoAnno finestra(figure, m_messaggi, *m_sceltaStampante, *m_sceltaFile, m_finestra);
    finestra.exec();
}
