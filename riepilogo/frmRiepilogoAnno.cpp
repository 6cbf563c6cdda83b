/*
 * Builds the window of one year's figures and serves its buttons. The constructor lays everything
 * out once from the figures handed in; from then on the print, the PDF and the CSV read them back
 * from m_modello, the same model the table shows. Print and PDF share one drawing and one wrapper,
 * StampaNelFileIntero, and differ in where the QPrinter points, while the CSV is written by a job
 * the window waits for. Dialogs and messages go through objects the caller owns.
 */
#include "frmRiepilogoAnno.h"

#include "cassa/EsportazioneCsv.h"
#include "cassa/EsportazioneRiepilogo.h"
#include "controls/AttesaLavoro.h"
#include "controls/Centratura.h"
#include "controls/CreaInTwip.h"
#include "controls/NomiAccessibili.h"
#include "controls/SceltaFile.h"
#include "core/Messaggi.h"
#include "print/GraficoRiepilogo.h"
#include "print/SceltaStampante.h"
#include "print/StampaMese.h"
#include "print/StampaRiepilogo.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

// The three services are kept as references, so the caller must keep them alive as long as the
// window. Qt::CustomizeWindowHint drops the default window hints, which leaves just the title and
// the close button asked for.
frmRiepilogoAnno::frmRiepilogoAnno(const RiepilogoAnno &riepilogo, Messaggi &messaggi, SceltaStampante &sceltaStampante,
                                   SceltaFile &sceltaFile, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_messaggi(messaggi), m_sceltaStampante(sceltaStampante), m_sceltaFile(sceltaFile), m_modello(riepilogo)
{
    setObjectName(QStringLiteral("frmRiepilogoAnno"));
    setWindowTitle(QStringLiteral("Riepilogo dell'anno %1").arg(riepilogo.anno));
    // Small enough for a 800x600 screen's free area: the keyboard user gets it whole.
    setFixedSize(DaTwip(10440), DaTwip(8820));

    // CreaControlli fills the pointers of m_c, null until here, so nothing below may move above
    // it. Rectangles are left, top, width and height in twips: the first button ends at 120 + 1800
    // = 1920 and the next starts at 2040; Chiudi ends at 8520 + 1800 = 10320, flush with the
    // table's right edge at 120 + 10200.
    CreaControlli(this, Voce(m_c.lblRiportato, "lblRiportato", {120, 120, 10200, 300}),
                  Voce(m_c.grdRiepilogo, "grdRiepilogo", {120, 480, 10200, 3930}),
                  Voce(m_c.grfRiepilogo, "grfRiepilogo", {120, 4500, 10200, 3690}),
                  Voce(m_c.cmdStampa, "cmdStampa", {120, 8310, 1800, 375}, "&Stampa…"),
                  Voce(m_c.cmdPdf, "cmdPdf", {2040, 8310, 1800, 375}, "Salva &PDF…"),
                  Voce(m_c.cmdCsv, "cmdCsv", {3960, 8310, 1800, 375}, "Salva &CSV…"),
                  Voce(m_c.cmdChiudi, "cmdChiudi", {8520, 8310, 1800, 375}, "C&hiudi"));

    m_c.lblRiportato->setText(TestoRiportato(riepilogo));
    m_c.lblRiportato->setAccessibleName(m_c.lblRiportato->text());

    QTableView *tabella = m_c.grdRiepilogo;
    tabella->setModel(&m_modello);
    tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab has to leave the table for the buttons, in the order set below, instead of stepping from
    // cell to cell.
    tabella->setTabKeyNavigation(false);
    tabella->verticalHeader()->hide();
    tabella->verticalHeader()->setDefaultSectionSize(DaTwip(270));
    tabella->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tabella->setAccessibleName(QStringLiteral("Mesi dell'anno %1").arg(riepilogo.anno));
    tabella->setCurrentIndex(m_modello.index(0, 0));

    // The chart fills its place; without the chart module the place says why it is empty.
    QWidget *grafico = CreaVistaGraficoRiepilogo(riepilogo, m_c.grfRiepilogo);
    // The label takes over the same variable, so that the layout, the name and the focus policy
    // below serve both cases.
    if (!grafico) {
        auto *motivo = new QLabel(MotivoGraficoNonDisponibile(), m_c.grfRiepilogo);
        motivo->setAlignment(Qt::AlignCenter);
        motivo->setWordWrap(true);
        grafico = motivo;
    }
    auto *posto = new QVBoxLayout(m_c.grfRiepilogo);
    posto->setContentsMargins(0, 0, 0, 0);
    posto->addWidget(grafico);
    grafico->setAccessibleName(
        QStringLiteral("Grafico dell'anno %1: entrate e uscite per mese, saldo progressivo").arg(riepilogo.anno));
    // The chart only shows what the table holds: the keyboard passes it by.
    grafico->setFocusPolicy(Qt::NoFocus);

    m_c.cmdStampa->setToolTip(QStringLiteral("Stampa il riepilogo e il grafico"));
    m_c.cmdPdf->setToolTip(QStringLiteral("Salva il riepilogo e il grafico in un file PDF"));
    m_c.cmdCsv->setToolTip(QStringLiteral("Salva la tabella in un file CSV"));
    m_c.cmdChiudi->setToolTip(QStringLiteral("Chiude il riepilogo"));
    // A QDialog makes its push buttons auto-default, so Enter pressed in the table would otherwise
    // set off the print.
    for (QPushButton *pulsante : {m_c.cmdStampa, m_c.cmdPdf, m_c.cmdCsv, m_c.cmdChiudi})
        pulsante->setAutoDefault(false);
    connect(m_c.cmdStampa, &QPushButton::clicked, this, &frmRiepilogoAnno::cmdStampa_Click);
    connect(m_c.cmdPdf, &QPushButton::clicked, this, &frmRiepilogoAnno::cmdPdf_Click);
    connect(m_c.cmdCsv, &QPushButton::clicked, this, &frmRiepilogoAnno::cmdCsv_Click);
    connect(m_c.cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_c.grdRiepilogo, m_c.cmdStampa);
    setTabOrder(m_c.cmdStampa, m_c.cmdPdf);
    setTabOrder(m_c.cmdPdf, m_c.cmdCsv);
    setTabOrder(m_c.cmdCsv, m_c.cmdChiudi);
    m_c.grdRiepilogo->setFocus();

    NominaControlli(this);
    CentraFinestra(this);
}

// Messages bear the title of the window that opened this one, in capitals; window() climbs from
// the parent widget to its top-level one.
QString frmRiepilogoAnno::titolo() const
{
    return parentWidget() ? parentWidget()->window()->windowTitle().toUpper() : QStringLiteral("ZENTOVO");
}

// Proposes a name in the user's documents folder, such as Riepilogo-2004.csv for the year 2004 and
// the extension csv. The callers take an empty answer as a cancelled dialog and stop there.
QString frmRiepilogoAnno::fileDaSalvare(const QString &titoloDialogo, const QString &estensione, const QString &filtro)
{
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposto = QStringLiteral("Riepilogo-%1.%2").arg(m_modello.riepilogo().anno).arg(estensione);
    return m_sceltaFile.fileDaSalvare(titoloDialogo, QDir(cartella).filePath(proposto), filtro);
}

void frmRiepilogoAnno::cmdStampa_Click()
{
    QPrinter stampante(QPrinter::HighResolution);
    // The sheet is set up before the dialog, so that what the user changes there is not
    // overwritten.
    PreparaFoglioRiepilogo(stampante);
    // Cancelling the dialog prints nothing and says nothing: the overview stays open.
    if (!m_sceltaStampante.scegliStampante(stampante))
        return;
    StampaNelFileIntero(m_messaggi, stampante,
                        [&] { return EseguiStampaRiepilogo(m_messaggi, stampante, m_modello.riepilogo()); });
}

void frmRiepilogoAnno::cmdPdf_Click()
{
    const QString file = fileDaSalvare(QStringLiteral("Salva il riepilogo in PDF"), QStringLiteral("pdf"),
                                       QStringLiteral("File PDF (*.pdf)"));
    if (file.isEmpty())
        return;
    QPrinter stampante(QPrinter::HighResolution);
    PreparaFoglioRiepilogo(stampante);
    // The same sheet as the print, turned to the chosen file without asking for a printer.
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(file);
    StampaNelFileIntero(m_messaggi, stampante,
                        [&] { return EseguiStampaRiepilogo(m_messaggi, stampante, m_modello.riepilogo()); });
}

void frmRiepilogoAnno::cmdCsv_Click()
{
    const QString file = fileDaSalvare(QStringLiteral("Salva il riepilogo in CSV"), QStringLiteral("csv"),
                                       QStringLiteral("File CSV (*.csv)"));
    if (file.isEmpty())
        return;
    const TestiAttesa testi{windowTitle(), QStringLiteral("Esportazione in CSV in corso...")};
    // The job gets its own copies of the figures and of the file name, so it needs nothing of the
    // window while it runs. A false result from the export brings up the warning.
    if (!AttendiLavoro(this, m_messaggi, testi, {},
                       [riepilogo = m_modello.riepilogo(), file](LavoroInDisparte::Lavoro &) {
                           return EsportaRiepilogoCsv(riepilogo, file);
                       })
             .prendi())
        m_messaggi.avvisa(QStringLiteral("Impossibile scrivere il file\r%1\r\r%2")
                              .arg(QDir::toNativeSeparators(file), MotivoFileNonScritto()),
                          titolo(), Messaggi::Icona::Esclamazione);
}
