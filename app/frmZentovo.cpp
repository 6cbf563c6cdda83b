/*
 * Builds the main window of a cash register and ties its controls to the objects that do the work
 * on the archive. The constructor first fills m_c with a scrolled work area and a command bar,
 * then hands those controls to VistaMese for the month shown, to AreaRegistrazione for the entry
 * row and to AzioniZentovo for menus and keys. avvia settles the managed years, selects the year
 * and month and loads that month once; later changes to parameters or archive go through the same
 * steps again: read the parameters, show or hide the VAT controls, reload the month. The window
 * has two layouts, the designed one in fixed twips and the one of VistaModerna that fills the
 * window, and resizing is routed to whichever is active.
 */
#include "frmZentovo.h"

#include "AzioniZentovo.h"
#include "GuidaZentovo.h"
#include "MenuGriglia.h"
#include "PreferenzeUtente.h"
#include "VistaModerna.h"
#include "avvio/ImpostazioniArchivio.h"
#include "controls/CampoData.h"
#include "controls/CaratteriSchermo.h"
#include "controls/CreaInTwip.h"
#include "controls/FormattazioneCampi.h"
#include "controls/IconaStandard.h"
#include "controls/IngrandimentoSchermo.h"
#include "controls/NomiAccessibili.h"
#include "controls/PrimaPittura.h"
#include "controls/ValutaBox.h"
#include "copie/frmCopie.h"
#include "core/Calendario.h"
#include "core/Twip.h"
#include "print/DatiStampa.h"
#include "print/StampaMese.h"
#include "register/GrigliaMese.h"
#include "ricerca/frmRicerca.h"
#include "settings/frmParametri.h"
#include "splash/FRMINFO.h"
#include "store/Campi.h"
#include "store/Parametri.h"
#include "vat/frmCodiciIva.h"
#include "vat/frmSituazioneIva.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>

namespace {

QFont courier()
{
    return CarattereSchermo(QStringLiteral("Courier New"), 9);
}

// The first day of the month a start shows for `oggi`, the managed years ending at `ultimoAnno`.
QDate meseDiAvvio(QDate oggi, int ultimoAnno)
{
    // Clamps the year and keeps the month: with years managed up to 2030, 15 March 2031 gives 1
    // March 2030. Day 1 exists in every month, so changing the year cannot give an invalid date.
    // Expects `ultimoAnno` not to come before PrimoAnnoGestito.
    return QDate(qBound(PrimoAnnoGestito, oggi.year(), ultimoAnno), oggi.month(), 1);
}

} // namespace

// The four amount boxes are made here, so they share one set of properties. m_messaggi is handed
// to each box and must therefore be set before the work area is built.
ValutaBox *frmZentovo::importo(QWidget *contenitore, const char *nome, PostoTwip posto)
{
    auto *box = CreaInTwip<ValutaBox>(contenitore, nome, posto, m_messaggi);
    box->leggiProprieta(ValutaBox::proprietaImporto());
    return box;
}

// The order matters. The two `crea` calls fill m_c before the objects below receive its controls,
// AreaRegistrazione and MenuGriglia need the VistaMese made before them, and creaAzioni copies the
// m_menuGriglia pointer into its lambdas, so it must already point to the menu object.
frmZentovo::frmZentovo(ArchivioDati &archivio, Messaggi &messaggi, QWidget *parent)
    : QMainWindow(parent), m_archivio(archivio), m_messaggi(messaggi)
{
    setObjectName(QStringLiteral("frmZentovo"));
    setWindowTitle(QStringLiteral("Zentovo"));
    // The window is still hidden, so Qt holds the resize event back until it is shown. resizeEvent
    // asks m_vistaModerna, which exists only further down: showing the window earlier would reach
    // a null pointer.
    resize(DaTwip(10365), DaTwip(7185));
    setCentralWidget(new QWidget(this));
    creaAreaLavoro();
    creaBarraComandi();

    m_vista = new VistaMese(m_archivio, m_messaggi, this, m_c.mese);
    m_area = new AreaRegistrazione(m_archivio, m_messaggi, *m_vista, this, m_c.registrazione, m_anni);
    m_menuGriglia = new MenuGriglia(m_archivio, m_messaggi, *m_vista, this);
    creaAzioni();
    m_vistaModerna = std::make_unique<VistaModerna>(m_c);
    // Resizing the central widget is what redraws the modern layout. The filter is installed once
    // m_vistaModerna exists, because eventFilter asks it at each of those resizes.
    centralWidget()->installEventFilter(this);
    // Reloads the learned descriptions after an import, so that the entry row follows the imported
    // data.
    m_menuGriglia->dopoImportazione([this] { m_area->CaricaOperazioni(); });

    // The controls whose focus scrolls the work area; an amount control takes the focus in its
    // inner box.
    const ControlliRegistrazione &r = m_c.registrazione;
    for (QWidget *w : std::initializer_list<QWidget *>{
             r.cmdCanc, r.cmdIns, r.cmdVar, m_c.mese.grdGesca, m_c.mese.tabMesi, r.txtEntrate->txtValuta(),
             r.txtUscite->txtValuta(), r.cmbOperazione, r.txtDataRegistrazione, r.iva.txtDataDoc,
             r.iva.txtImponibileIva->txtValuta()})
        w->installEventFilter(this);
    NominaControlli(this);
    // Remembers the last control of this window that had the focus, for keyPressEvent. A null
    // `ora` is ignored, and so is a control in a dialog, since isAncestorOf stops at the window's
    // border: the memory survives both the loss of focus and an open dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ora) {
        if (ora && ora != this && isAncestorOf(ora))
            m_controlloAttivo = ora;
    });
}

void frmZentovo::creaAreaLavoro()
{
    m_c.vsSfondo = new QScrollArea(centralWidget());
    m_c.vsSfondo->setObjectName(QStringLiteral("vsSfondo"));
    m_c.vsSfondo->setFrameShape(QFrame::NoFrame);
    auto *superficie = new QWidget;
    // The surface keeps its own size inside the scroll area, which shows scroll bars when the
    // viewport is smaller. The height is provisional: it is set again below, once the height of
    // the month tabs is known.
    superficie->setFixedSize(DaTwip(9615), DaTwip(6465));
    // `superficie` is created without a parent because setWidget makes the scroll area its owner.
    m_c.vsSfondo->setWidget(superficie);

    // The frame starts 60 twips above the surface, so its top border falls outside the visible
    // part. Its height is adjusted below to hold the month tabs.
    m_c.Frame2 = CreaInTwip<QFrame>(superficie, "Frame2", {60, -60, 9495, 6075});
    m_c.Frame2->setFrameShape(QFrame::StyledPanel);
    QWidget *f = m_c.Frame2;
    // These are references into m_c: every control made through them is stored there, where the
    // other objects and VistaModerna find it.
    ControlliRegistrazione &r = m_c.registrazione;
    ControlliIva &iva = r.iva;
    VistaMese::Controlli &mese = m_c.mese;

    // The entry row stands under the grid's columns, whose headings name its fields; the VAT row
    // under it has captions of its own.
    // Made in the order of the designed window, which is the focus order its tab order starts from.
    CreaControlli(
        f, Voce(mese.grdGesca, "grdGesca", {60, 180, 9315, 3855}, nullptr, "Registrazioni del mese"),
        Voce(r.txtDataRegistrazione, "txtDataRegistrazione", {60, 4080, 1335, 315}, nullptr, "Data registrazione"),
        Voce(r.cmbOperazione, "cmbOperazione", {1455, 4080, 4095, 315}, nullptr, "Operazione"));
    // The amount boxes go through importo(), so the list of controls is split around them. Moving
    // them after the list would change the creation order, and with it the starting focus order.
    r.txtEntrate = importo(f, "txtEntrate", {5610, 4080, 1455, 315});
    r.txtUscite = importo(f, "txtUscite", {7065, 4080, 1455, 315});
    CreaControlli(f, Voce(r.txtNumProg, "txtNumProg", {8520, 4080, 675, 315}, nullptr, "Numero progressivo"),
                  Voce(iva.txtCodiceIva, "txtCodiceIva", {60, 4440, 495, 330}),
                  Voce(iva.txtDescrizioneIva, "txtDescrizioneIva", {600, 4440, 1455, 330}, nullptr, "Descrizione Iva"),
                  Voce(iva.txtAliquota, "txtAliquota", {2100, 4440, 675, 330}, nullptr, "Aliquota Iva"));
    iva.txtImponibileIva = importo(f, "txtImponibileIva", {2820, 4440, 1515, 315});
    iva.txtImpostaIva = importo(f, "txtImpostaIva", {4380, 4440, 1515, 315});
    CreaControlli(f, Voce(iva.txtDataDoc, "txtDataDoc", {5940, 4440, 1215, 315}),
                  Voce(m_c.lblIva, "lblIva", {60, 4740, 900, 225}, "Codice Iva"),
                  Voce(m_c.lblImponibileIva, "lblImponibileIva", {2820, 4740, 1515, 225}, "Imponibile + Iva"),
                  Voce(m_c.lblImpostaIva, "lblImpostaIva", {4380, 4740, 1515, 225}, "Imposta Iva"),
                  Voce(m_c.lblDataDoc, "lblDataDoc", {5940, 4740, 1215, 225}, "Data compet. Iva"),
                  Voce(r.cmdIns, "cmdIns", {7260, 4440, 675, 375}), Voce(r.cmdVar, "cmdVar", {7980, 4440, 675, 375}),
                  Voce(r.cmdCanc, "cmdCanc", {8700, 4440, 675, 375}));
    r.txtEntrate->setAccessibleName(QStringLiteral("Entrate"));
    r.txtUscite->setAccessibleName(QStringLiteral("Uscite"));

    mese.grdGesca->setFont(courier());
    r.cmbOperazione->setEditable(true);
    // Pressing Enter on a typed description does not add it to the list: the entries come from
    // CaricaOperazioni.
    r.cmbOperazione->setInsertPolicy(QComboBox::NoInsert);
    r.cmbOperazione->setFont(courier());
    r.txtNumProg->setMaxLength(6);
    DisabilitaCampo(r.txtNumProg);
    iva.txtCodiceIva->setMaxLength(3);
    DisabilitaCampo(iva.txtDescrizioneIva);
    DisabilitaCampo(iva.txtAliquota);
    // This amount is displayed, not typed. Being disabled it cannot take the focus, which is why
    // it is missing both from the tab order below and from the controls watched for scrolling.
    iva.txtImpostaIva->setBackColor(ColoreBloccato());
    iva.txtImpostaIva->setEnabled(false);
    for (QLineEdit *campo : {iva.txtCodiceIva, iva.txtDescrizioneIva, iva.txtAliquota, r.txtNumProg})
        campo->setAlignment(Qt::AlignRight);
    // The casts give the braced list a single element type; with CampoData and QLineEdit pointers
    // mixed, the type of the loop's range could not be deduced.
    for (QLineEdit *campo : {static_cast<QLineEdit *>(r.txtDataRegistrazione), r.txtNumProg, iva.txtCodiceIva,
                             iva.txtDescrizioneIva, iva.txtAliquota, static_cast<QLineEdit *>(iva.txtDataDoc)})
        campo->setFont(courier());
    const std::pair<QLabel *, QWidget *> didascalie[] = {{m_c.lblIva, iva.txtCodiceIva},
                                                         {m_c.lblImponibileIva, iva.txtImponibileIva},
                                                         {m_c.lblImpostaIva, iva.txtImpostaIva},
                                                         {m_c.lblDataDoc, iva.txtDataDoc}};
    for (const auto &[etichetta, campo] : didascalie) {
        // The buddy ties the caption to its box, which Qt also uses to name the box to screen
        // readers when it has no accessible name of its own.
        etichetta->setBuddy(campo);
        etichetta->setFont(CarattereSchermo(QStringLiteral("Times New Roman"), 8));
    }
    const std::tuple<QPushButton *, const char *, QStyle::StandardPixmap> pulsanti[] = {
        {r.cmdIns, "Inserisce la registrazione", QStyle::SP_FileDialogNewFolder},
        {r.cmdVar, "Salva le modifiche alla registrazione", QStyle::SP_DialogSaveButton},
        {r.cmdCanc, "Cancella le righe selezionate", QStyle::SP_TrashIcon}};
    for (const auto &[pulsante, suggerimento, icona] : pulsanti) {
        pulsante->setIcon(IconaStandard(*pulsante, icona));
        pulsante->setToolTip(QString::fromUtf8(suggerimento));
    }
    r.cmdVar->setEnabled(false);

    // Totals area: a row label, then each box with its fixed indicator letter.
    const struct {
        const char *etichetta;
        int y;
        // The receipts, payments and balance boxes, in that order. nullptr means the row has no
        // such box, as for the balance of "Totali precedenti".
        const char *caselle[3];
    } righeTotali[] = {{"Totali del mese", 4980, {"txtEntrateMese", "txtUsciteMese", "txtSaldoFineMese"}},
                       {"Totali precedenti", 5340, {"txtEntrateMeseP", "txtUsciteMeseP", nullptr}},
                       {"Totale generale", 5700, {"txtEntrateGenerali", "txtUsciteGenerali", "txtSaldo"}}};
    const char *const lettere[] = {"E", "U", "S"};
    const char *const significati[] = {"entrate", "uscite", "saldo"};
    QFont grassetto = courier();
    grassetto.setBold(true);
    // mese.totali is filled without gaps, while m_c.caselleTotali is indexed by row and column.
    // The missing balance of the second row makes the two differ from there on: txtSaldo is
    // element 7 of the first and element 8 (2 * 3 + 2) of the second. Adding or removing a box
    // shifts the positions VistaMese receives.
    auto totale = mese.totali.begin();
    for (size_t numeroRiga = 0; numeroRiga < std::size(righeTotali); ++numeroRiga) {
        const auto &riga = righeTotali[numeroRiga];
        m_c.etichetteTotali[numeroRiga] = CreaInTwip<QLabel>(f, "", {60, riga.y + 45, 1800, 240});
        m_c.etichetteTotali[numeroRiga]->setText(QString::fromUtf8(riga.etichetta));
        for (int i = 0; i < 3; ++i) {
            if (!riga.caselle[i])
                continue;
            // Letters start at 1920, 4320 and 6720 twips. Each box begins 330 further on, leaving
            // 30 after its 300-wide letter, and ends at x + 2130, which leaves 270 before the next
            // letter.
            const int x = 1920 + i * 2400;
            auto *lettera = CreaInTwip<QLineEdit>(f, "", {x, riga.y, 300, 315});
            lettera->setText(QString::fromLatin1(lettere[i]));
            lettera->setFont(grassetto);
            // Read only alone would still accept the focus by click or Tab; together with NoFocus
            // it keeps the totals out of the keyboard path.
            lettera->setReadOnly(true);
            lettera->setFocusPolicy(Qt::NoFocus);
            lettera->setAlignment(Qt::AlignCenter);
            auto *casella = CreaInTwip<QLineEdit>(f, riga.caselle[i], {x + 330, riga.y, 1800, 315});
            // Gives for instance "Totali del mese: entrate", since the single letter beside the
            // box says little when read aloud.
            casella->setAccessibleName(
                QStringLiteral("%1: %2").arg(QString::fromUtf8(riga.etichetta), QString::fromLatin1(significati[i])));
            casella->setFont(courier());
            casella->setReadOnly(true);
            casella->setFocusPolicy(Qt::NoFocus);
            casella->setAlignment(Qt::AlignRight);
            ImpostaSfondo(casella, ColoreBloccato());
            *totale++ = casella;
            // Index 5, the second row's balance, is not assigned here. VistaModerna::disponi tests
            // the letter at each index before placing the pair, so a letter and its box must be
            // set together.
            m_c.lettereTotali[numeroRiga * 3 + size_t(i)] = lettera;
            m_c.caselleTotali[numeroRiga * 3 + size_t(i)] = casella;
        }
    }

    auto *mesi = mese.tabMesi = CreaInTwip<QTabBar>(f, "tabMesi", {60, 5940, 9375, 450});
    mesi->setAccessibleName(QStringLiteral("Mese"));
    // The tab index is the month less one, which avvia relies on when it selects the tab.
    for (int m = 1; m <= 12; ++m)
        mesi->addTab(NomeMese(m).left(3));
    mesi->setExpanding(true);
    // Qt's tab strip is taller than the designed one: it starts under the totals rather than
    // over the last of them, and the frame and the work area grow to hold it.
    mesi->setGeometry(mesi->x(), DaTwip(5700 + 315) + 2, mesi->width(),
                      qMax(mesi->height(), mesi->sizeHint().height()));
    m_c.Frame2->resize(m_c.Frame2->width(), mesi->geometry().bottom() + DaTwip(60));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A frame at y = -4 and
    // 420 pixels high has its bottom at 415, and the surface becomes 416 high: just the part of
    // the frame below the surface's top edge.
    superficie->setFixedHeight(m_c.Frame2->geometry().bottom() + 1);
    m_c.vsSfondo->setAccessibleName(QStringLiteral("Registro di cassa"));

    const std::initializer_list<QWidget *> ordine = {
        r.txtDataRegistrazione, r.cmbOperazione, r.txtEntrate, r.txtUscite, iva.txtCodiceIva,
        iva.txtImponibileIva,   iva.txtDataDoc,  r.cmdIns,     r.cmdVar,    r.cmdCanc};
    // Ten controls, nine calls. Each call puts the second control right after the first, so the
    // pairs must run from front to back; in another order a later call would undo an earlier link.
    // The disabled fields are left out.
    for (auto w = ordine.begin() + 1; w != ordine.end(); ++w)
        QWidget::setTabOrder(*(w - 1), *w);
}

void frmZentovo::creaBarraComandi()
{
    // The bar is a sibling of vsSfondo, not part of the scrolled surface, so it stays put while
    // the work area scrolls. It gets no geometry here: disponiVistaClassica and
    // disponiVistaModerna place it.
    m_c.pnlControlli = new QFrame(centralWidget());
    m_c.pnlControlli->setObjectName(QStringLiteral("pnlControlli"));
    QWidget *barra = m_c.pnlControlli;
    // In the designed layout each button starts 15 twips before the previous one ends, so the
    // borders overlap: cmdEsci ends at 915 and cmdStampa starts at 900. VistaModerna::disponi sets
    // them side by side instead.
    CreaControlli(barra, Voce(m_c.cmdEsci, "cmdEsci", {0, 15, 915, 375}, "Esci"),
                  Voce(m_c.cmdStampa, "cmdStampa", {900, 15, 1035, 375}, "Stampa"),
                  Voce(m_c.cmdServizi, "cmdServizi", {1920, 15, 915, 375}, "Servizi"),
                  Voce(m_c.cmdCodiciIva, "cmdCodiciIva", {2820, 15, 1035, 375}, "Codici Iva"),
                  Voce(m_c.cmdSituazioneIva, "cmdSituazioneIva", {3840, 15, 1515, 375}, "Situazione Iva"),
                  Voce(m_c.cmdInfo, "cmdInfo", {5340, 15, 1275, 375}, "Info"),
                  Voce(m_c.cmdCopia, "cmdCopia", {6600, 15, 1035, 375}, "Copia"),
                  Voce(m_c.Label7, "Label7", {7620, 60, 700, 300}, "Anno"),
                  Voce(m_c.mese.cmbAnno, "cmbAnno", {8340, 15, 1335, 375}));
    const std::tuple<QPushButton *, const char *, QStyle::StandardPixmap> pulsanti[] = {
        {m_c.cmdEsci, "Esci", QStyle::SP_DialogCloseButton},
        {m_c.cmdStampa, "Apre la finestra di stampa", QStyle::SP_FileIcon},
        {m_c.cmdServizi, "Parametri e azzeramento archivi", QStyle::SP_FileDialogDetailedView},
        {m_c.cmdCodiciIva, "Tabella dei codici Iva", QStyle::SP_FileDialogListView},
        {m_c.cmdSituazioneIva, "Situazione Iva dell'anno", QStyle::SP_FileDialogInfoView},
        {m_c.cmdInfo, "Informazioni su Zentovo", QStyle::SP_MessageBoxInformation},
        {m_c.cmdCopia, "Copia le celle selezionate", QStyle::SP_DialogApplyButton},
    };
    for (const auto &[pulsante, suggerimento, icona] : pulsanti) {
        pulsante->setToolTip(QString::fromUtf8(suggerimento));
        pulsante->setIcon(IconaStandard(*pulsante, icona));
        // Tab reaches these buttons but a click does not move the focus, so the control in use
        // keeps it.
        pulsante->setFocusPolicy(Qt::TabFocus);
    }
    // Printing leaves the field being typed in as it is: the button never takes the focus.
    m_c.cmdStampa->setFocusPolicy(Qt::NoFocus);
    QFont grassetto = m_c.Label7->font();
    grassetto.setBold(true);
    m_c.Label7->setFont(grassetto);
    m_c.mese.cmbAnno->setFont(grassetto);
    m_c.Label7->setBuddy(m_c.mese.cmbAnno);

    connect(m_c.cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(m_c.cmdInfo, &QPushButton::clicked, this, [this] {
        CursoreAttesa attesa(m_messaggi);
        FRMINFO info(this);
        attesa.termina(); // the hourglass would cover the window being used
        info.exec();
    });
    connect(m_c.cmdServizi, &QPushButton::clicked, this, &frmZentovo::cmdServizi_Click);
    connect(m_c.cmdCodiciIva, &QPushButton::clicked, this, [this] {
        CursoreAttesa attesa(m_messaggi);
        frmCodiciIva codici(m_archivio, m_messaggi, this);
        attesa.termina();
        codici.exec();
    });
    connect(m_c.cmdSituazioneIva, &QPushButton::clicked, this, [this] {
        CursoreAttesa attesa(m_messaggi);
        // The year and m_ivaTrimestrale are read at the click, so the window opens on the year now
        // chosen and on the parameters last loaded.
        frmSituazioneIva situazione(m_archivio, m_messaggi, m_c.mese.cmbAnno->currentText(), m_ivaTrimestrale, this);
        attesa.termina();
        situazione.exec();
    });
    connect(m_c.cmdCopia, &QPushButton::clicked, this, [this] { m_vista->cmdCopia_Click(); });
    connect(m_c.cmdStampa, &QPushButton::clicked, this, &frmZentovo::cmdStampa_Click);
}

// Defined here, where VistaModerna and AzioniZentovo are complete types, as std::unique_ptr needs
// in order to delete them.
frmZentovo::~frmZentovo() = default;

// Each entry has either code to run in `esegui` or an existing button in `pulsante`, not both.
// Designated initializers must follow the order in which the struct declares its fields, and
// fields left out keep their defaults. The lambdas run only when an action is used, so they may
// name m_azioni and m_guida, which are created after the table. `g` is captured by value because
// this local pointer is gone by then.
void frmZentovo::creaAzioni()
{
    using M = MenuPrincipale;
    const ControlliRegistrazione &r = m_c.registrazione;
    MenuGriglia *g = m_menuGriglia;
    // In the order of the grid's menu for those that are in it.
    const DefinizioneAzione azioni[] = {
        {.nome = "actCercaRegistrazioni",
         .testo = "Cerca registrazioni…",
         .menu = M::Modifica,
         .tasto = QKeySequence::Find,
         .tastoAncheClassico = true,
         .nelMenuGriglia = true,
         .esegui = [this] { apriRicerca(); }},
        {.nome = "actCopieDiSicurezza",
         .testo = "Copie di sicurezza…",
         .menu = M::File,
         .tasto = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
         .tastoAncheClassico = true,
         .nelMenuGriglia = true,
         .esegui = [this] { apriCopie(); }},
        {.nome = "actEsportaMese",
         .testo = "Esporta il mese in CSV…",
         .menu = M::File,
         .nelMenuGriglia = true,
         .esegui = [g] { g->esportaMese(); }},
        {.nome = "actEsportaAnno",
         .testo = "Esporta l'anno in CSV…",
         .menu = M::File,
         .nelMenuGriglia = true,
         .esegui = [g] { g->esportaAnno(); }},
        {.nome = "actImportaCsv",
         .testo = "Importa da CSV…",
         .menu = M::File,
         .nelMenuGriglia = true,
         .esegui = [g] { g->importaCsv(); }},
        {.nome = "actRiepilogo",
         .testo = "Riepilogo dell'anno…",
         .menu = M::Visualizza,
         .nelMenuGriglia = true,
         .esegui = [g] { g->riepilogo(); }},
        {.nome = "actAnteprima",
         .testo = "Anteprima di stampa…",
         .menu = M::Visualizza,
         .tasto = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
         .nelMenuGriglia = true,
         .esegui = [g] { g->anteprima(); }},
        {.nome = "actVistaModerna",
         .testo = "Vista moderna",
         .menu = M::Visualizza,
         .nelMenuGriglia = true,
         .esegui = [this] { impostaVistaModerna(m_azioni->azione("actVistaModerna")->isChecked()); },
         .spuntabile = true},
        {.nome = "actGuida",
         .testo = "Guida di Zentovo",
         .menu = M::Aiuto,
         .tasto = QKeySequence::HelpContents,
         .tastoAncheClassico = true,
         .nelMenuGriglia = true,
         .esegui = [this] { m_guida->mostra(this); }},
        {.nome = "actIngrandisci",
         .testo = "Ingrandisci",
         .menu = M::Visualizza,
         .tasto = QKeySequence::ZoomIn,
         .tastoAncheClassico = true,
         .esegui = [this] { ingrandimento(&IngrandimentoSchermo::ingrandisci); }},
        {.nome = "actRiduci",
         .testo = "Riduci",
         .menu = M::Visualizza,
         .tasto = QKeySequence::ZoomOut,
         .tastoAncheClassico = true,
         .esegui = [this] { ingrandimento(&IngrandimentoSchermo::riduci); }},
        {.nome = "actDimensioneNormale",
         .testo = "Dimensione normale",
         .menu = M::Visualizza,
         .tasto = QKeySequence(Qt::CTRL | Qt::Key_0),
         .tastoAncheClassico = true,
         .esegui = [this] { ingrandimento([] { IngrandimentoSchermo::imposta(IngrandimentoSchermo::Normale); }); }},
        {.nome = "actStampa",
         .testo = "Stampa…",
         .menu = M::File,
         .tasto = QKeySequence::Print,
         .pulsante = m_c.cmdStampa},
        {.nome = "actEsci",
         .testo = "Esci",
         .menu = M::File,
         .tasto = QKeySequence(Qt::CTRL | Qt::Key_Q),
         .pulsante = m_c.cmdEsci},
        {.nome = "actInserisci",
         .testo = "Inserisci",
         .menu = M::Modifica,
         .tasto = QKeySequence(Qt::CTRL | Qt::Key_Return),
         .pulsante = r.cmdIns},
        {.nome = "actSalva", .testo = "Salva", .menu = M::Modifica, .tasto = QKeySequence::Save, .pulsante = r.cmdVar},
        {.nome = "actCancella", .testo = "Cancella", .menu = M::Modifica, .pulsante = r.cmdCanc},
        {.nome = "actCopia", .testo = "Copia", .menu = M::Modifica, .pulsante = m_c.cmdCopia},
        {.nome = "actSituazioneIva",
         .testo = "Situazione I.V.A.…",
         .menu = M::Visualizza,
         .pulsante = m_c.cmdSituazioneIva},
        {.nome = "actCodiciIva", .testo = "Codici I.V.A.…", .menu = M::Strumenti, .pulsante = m_c.cmdCodiciIva},
        {.nome = "actParametri", .testo = "Parametri…", .menu = M::Strumenti, .pulsante = m_c.cmdServizi},
        {.nome = "actInformazioni", .testo = "Informazioni…", .menu = M::Aiuto, .pulsante = m_c.cmdInfo},
    };
    m_azioni = std::make_unique<AzioniZentovo>(this, azioni);
    // Takes the actions by reference, so it is created after them.
    m_guida = new GuidaZentovo(*m_azioni, this);
    auto *menu = new QMenu(m_c.mese.grdGesca);
    m_azioni->riempiMenuGriglia(menu);
    m_c.mese.grdGesca->impostaMenu(menu);
}

// Only the address is kept, so `preferenze` must outlive the window. The zoom is applied directly,
// without saving it again. The layout goes through impostaVistaModerna, which does nothing when
// the stored choice is the classic layout already in place.
void frmZentovo::impostaPreferenze(const PreferenzeUtente &preferenze)
{
    m_preferenze = &preferenze;
    IngrandimentoSchermo::imposta(preferenze.ingrandimento());
    impostaVistaModerna(preferenze.vistaModerna());
}

// Takes a plain function pointer, so the lambda passed for the normal size must capture nothing.
// What is saved is the zoom in force after the change, read back from IngrandimentoSchermo. Until
// impostaPreferenze has been called the zoom changes but is not saved.
void frmZentovo::ingrandimento(void (*cambia)())
{
    cambia();
    if (m_preferenze)
        preferenzaSalvata(m_preferenze->salvaIngrandimento(IngrandimentoSchermo::attuale()));
}

// Warns once per window, with one flag for both the zoom and the layout, so a file that cannot be
// written does not bring a message at each change. It reads m_preferenze without a test: call it
// only where that is known to be set.
void frmZentovo::preferenzaSalvata(bool salvata)
{
    if (salvata || m_preferenzaNonSalvataDetta)
        return;
    m_preferenzaNonSalvataDetta = true;
    m_messaggi.avvisa(QStringLiteral("La scelta resta solo fino alla chiusura del programma: il file\r%1\rnon può "
                                     "essere scritto.")
                          .arg(QDir::toNativeSeparators(m_preferenze->percorso())),
                      windowTitle().toUpper(), Messaggi::Icona::Esclamazione);
}

bool frmZentovo::vistaModerna() const
{
    return m_vistaModerna->attiva();
}

void frmZentovo::impostaVistaModerna(bool moderna)
{
    // Done before the early return, so the check mark agrees with the layout even when nothing
    // changes.
    m_azioni->azione("actVistaModerna")->setChecked(moderna);
    if (moderna == m_vistaModerna->attiva())
        return;
    // The first switch to the modern layout records the classic places, so it must come before any
    // control is moved. It also updates attiva(), which eventFilter reads when the menu bar below
    // changes the size of the central widget.
    m_vistaModerna->attiva(moderna);
    m_azioni->impostaTastiModerni(moderna);
    if (moderna) {
        // A new bar is made at each switch to the modern layout: QMainWindow owns the one given to
        // setMenuWidget and deletes it when it is replaced by nullptr.
        auto *barra = new QMenuBar;
        barra->setObjectName(QStringLiteral("mnuBarra"));
        m_azioni->riempiBarra(barra);
        setMenuWidget(barra);
        disponiVistaModerna();
    } else {
        // No menu bar at all, as the classic window has none.
        setMenuWidget(nullptr);
        // attiva(false) has put cmdInfo back where it was at the first switch, but m_gestioneIva
        // may have changed since. If it was recorded at 5340 and VAT handling is now off, this
        // moves it to 2820.
        ImpostaGestioni();
        disponiVistaClassica();
    }
    if (m_preferenze)
        preferenzaSalvata(m_preferenze->salvaVistaModerna(moderna));
}

void frmZentovo::disponiVistaModerna()
{
    const QSize centro = centralWidget()->size();
    const int barra = DaTwip(405);
    // The bar takes 405 twips at the foot and the work area the rest. If those are 27 pixels, a
    // centre 700 high gives an area of 673 and a bar at y = 673. qMax keeps the height from going
    // negative in a very low window.
    m_vistaModerna->disponi(QSize(centro.width(), qMax(0, centro.height() - barra)));
    m_c.pnlControlli->setGeometry(0, centro.height() - barra, centro.width(), barra);
}

std::unique_ptr<MeseAnticipato> frmZentovo::anticipaMeseDiAvvio(ArchivioDati &archivio, QDate oggi)
{
    // Uses the last year as stored, before anything is asked. avvia arrives at the same month
    // unless the user agrees to extend the years: with 2025 stored and today in March 2026, March
    // 2025 is prepared here, while a yes makes avvia show March 2026.
    const int ultimoAnno = ImpostazioniArchivio(archivio.percorso()).ultimoAnnoGestito();
    return std::make_unique<MeseAnticipato>(archivio, meseDiAvvio(oggi, ultimoAnno));
}

void frmZentovo::avvia(QDate oggi, std::unique_ptr<MeseAnticipato> meseAnticipato)
{
    setWindowTitle(QStringLiteral("Zentovo - Versione %1.%2.%3 - Archivio:%4")
                       .arg(ZENTOVO_VERSIONE_MAGGIORE)
                       .arg(ZENTOVO_VERSIONE_MINORE)
                       .arg(ZENTOVO_REVISIONE)
                       .arg(m_archivio.percorso().toUpper()));

    // Comes first because it sets m_anni.ultimo, on which both the starting month and the list of
    // years depend. avvia is meant to run once: the years are appended to cmbAnno without clearing
    // it.
    proponiAnnoCorrente(oggi.year());
    QComboBox *anni = m_c.mese.cmbAnno;
    QTabBar *mesi = m_c.mese.tabMesi;
    const QDate mese = meseDiAvvio(oggi, m_anni.ultimo);
    const int anno = mese.year();
    {
        // The year and the month are chosen first, then the month is loaded once.
        const QSignalBlocker bloccoAnni(anni);
        const QSignalBlocker bloccoMesi(mesi);
        for (int a = PrimoAnnoGestito; a <= m_anni.ultimo; ++a)
            anni->addItem(QString::number(a));
        // Item 0 is PrimoAnnoGestito, so the difference is the index. meseDiAvvio has clamped the
        // year, so the index falls within the items just added.
        anni->setCurrentIndex(anno - PrimoAnnoGestito);
        mesi->setCurrentIndex(mese.month() - 1);
    }
    // The prepared month is handed over before CaricaMese, so that it is there when the loading
    // starts.
    m_vista->anticipa(std::move(meseAnticipato));
    m_vista->CaricaMese(m_vista->MeseCorrente());
    // A later year has just been offered; an earlier one is a clock set wrong.
    if (oggi.year() < PrimoAnnoGestito) {
        m_messaggi.avvisa(QStringLiteral("L'anno %1 non è tra gli anni gestiti (dal %2 al %3): viene mostrato il "
                                         "mese corrente del %4.")
                              .arg(oggi.year())
                              .arg(PrimoAnnoGestito)
                              .arg(m_anni.ultimo)
                              .arg(anno),
                          windowTitle().toUpper(), Messaggi::Icona::Esclamazione);
    }

    // The parameters come first, since ImpostaGestioni shows or hides controls according to the
    // m_gestioneIva they set.
    Carica_parametri_predefiniti();
    ImpostaGestioni();
    // The learned descriptions are not needed for the first sight of the window: a long list
    // fills once the month is on the screen, long before a hand reaches the keys.
    DopoPrimaPittura(
        *this, [this] { m_area->CaricaOperazioni(); }, 1000);
}

// Asks only when `anno` is past the last managed year. A year before PrimoAnnoGestito also returns
// early, and avvia warns about it. Any answer other than yes leaves the stored limit, and the
// month shown then falls in the last managed year.
void frmZentovo::proponiAnnoCorrente(int anno)
{
    const ImpostazioniArchivio impostazioni(m_archivio.percorso());
    m_anni.ultimo = impostazioni.ultimoAnnoGestito();
    if (anno <= m_anni.ultimo)
        return;
    // The first arg() replaces both occurrences of %1, so three values fill four places.
    if (m_messaggi.avvisa(QStringLiteral("L'anno %1 non è tra gli anni gestiti (dal %2 al %3). Vuoi estendere gli anni "
                                         "gestiti fino al %1?")
                              .arg(anno)
                              .arg(PrimoAnnoGestito)
                              .arg(m_anni.ultimo),
                          windowTitle().toUpper(), Messaggi::Icona::Domanda,
                          Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return;
    // Set before saving: if the file cannot be written, the longer range still holds for this
    // session, as the message says.
    m_anni.ultimo = anno;
    if (!impostazioni.salvaUltimoAnnoGestito(anno)) {
        m_messaggi.avvisa(QStringLiteral("Gli anni gestiti arrivano al %1 solo fino alla chiusura del programma: il "
                                         "file\r%2\rnon può essere scritto.")
                              .arg(anno)
                              .arg(QDir::toNativeSeparators(impostazioni.percorso())),
                          windowTitle().toUpper(), Messaggi::Icona::Esclamazione);
    }
}

void frmZentovo::cmdStampa_Click()
{
    // The month as the grid and the totals area show it, in the grid's order.
    StampaMese(m_messaggi, *m_sceltaStampante, DatiStampaDelMese(m_vista->mese(), m_vista->testiTotali()));
}

void frmZentovo::cmdServizi_Click()
{
    {
        // The block closes the dialog's life before the parameters and the month are read again
        // below.
        CursoreAttesa attesa(m_messaggi);
        frmParametri parametri(m_archivio, m_messaggi, m_archivio.percorso(), this);
        attesa.termina();
        parametri.exec();
    }
    // The parameters or the archive may have changed: everything shown follows them.
    Carica_parametri_predefiniti();
    ImpostaGestioni();
    m_vista->CaricaMese(m_vista->MeseCorrente());
}

// Null until the first search, and again after a restored archive until the next one.
frmRicerca *frmZentovo::ricerca() const
{
    return m_ricerca;
}

void frmZentovo::apriRicerca()
{
    // The search window is created on first use and then kept, so reopening it finds it as it was
    // left.
    if (!m_ricerca)
        m_ricerca = new frmRicerca(m_archivio, m_messaggi, *m_vista, this);
    m_ricerca->show();
    // show() alone does nothing for a window already visible behind this one; raising and
    // activating bring it forward.
    m_ricerca->raise();
    m_ricerca->activateWindow();
    m_ricerca->controlli().txtTesto->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing starts a new search at once.
    m_ricerca->controlli().txtTesto->selectAll();
}

void frmZentovo::apriCopie()
{
    frmCopie copie(m_archivio, m_messaggi, this);
    // Connected before exec(), during which the restore takes place; the connection ends with
    // `copie`.
    connect(&copie, &frmCopie::archivioRipristinato, this, &frmZentovo::mostraArchivioRipristinato);
    copie.exec();
}

void frmZentovo::mostraArchivioRipristinato()
{
    // The search window read the file that has been replaced: the next search opens a new one.
    delete m_ricerca;
    // Without this, apriRicerca would take the deleted window for an open one.
    m_ricerca = nullptr;
    Carica_parametri_predefiniti();
    ImpostaGestioni();
    m_vista->CaricaMese(m_vista->MeseCorrente());
    m_area->CaricaOperazioni();
}

void frmZentovo::Carica_parametri_predefiniti()
{
    try {
        // With no parameters record the members keep their present values; an empty field in an
        // existing record falls back to the default given here. If LeggiParametri throws, the
        // earlier values also stay and the error is reported, so the window goes on with the
        // settings it had.
        if (const auto parametri = LeggiParametri(m_archivio)) {
            m_gestioneIva = LeggiCampo(parametri->gestioneIva, false);
            m_codiceIvaStandard = LeggiCampo(parametri->codiceIvaStandard, QString());
            m_ivaTrimestrale = LeggiCampo(parametri->ivaTrimestrale, false);
        }
        m_area->rigaIva().impostaCodiceIvaStandard(m_codiceIvaStandard);
    } catch (const ErroreArchivio &errore) {
        m_vista->erroreTabella(QStringLiteral("Parametri"), errore.codice(), windowTitle().toUpper());
    }
}

void frmZentovo::ImpostaGestioni()
{
    const ControlliIva &iva = m_c.registrazione.iva;
    for (QWidget *w : std::initializer_list<QWidget *>{m_c.lblIva, m_c.lblImponibileIva, m_c.lblDataDoc,
                                                       m_c.lblImpostaIva, iva.txtCodiceIva, iva.txtDescrizioneIva,
                                                       iva.txtAliquota, iva.txtImponibileIva, iva.txtImpostaIva,
                                                       iva.txtDataDoc, m_c.cmdCodiciIva, m_c.cmdSituazioneIva})
        w->setVisible(m_gestioneIva);
    // The two VAT buttons fill the bar from 2820 to 5355 twips. When they are hidden, cmdInfo
    // takes the place of the first, otherwise it returns to 5340, after them. The modern layout
    // computes its own positions by skipping hidden buttons, so it is laid out again below.
    m_c.cmdInfo->move(DaTwip(m_gestioneIva ? 5340 : 2820), m_c.cmdInfo->y());
    if (m_vistaModerna->attiva())
        disponiVistaModerna();
}

void frmZentovo::GestisciScoll(QWidget *controllo, Margini margini)
{
    // Controls outside the work area (the command bar, the record buttons) never scroll it.
    if (!controllo || !m_c.vsSfondo->isAncestorOf(controllo))
        return;
    // The control's place in the visible part of the work area, in twips.
    const QPoint posizione = controllo->mapTo(m_c.vsSfondo->viewport(), QPoint(0, 0));
    const int v = ATwip(posizione.y());
    const int h = ATwip(posizione.x());
    const int altezza = ATwip(m_c.vsSfondo->viewport()->height());
    const int larghezza = ATwip(m_c.vsSfondo->viewport()->width());
    QScrollBar *verticale = m_c.vsSfondo->verticalScrollBar();
    QScrollBar *orizzontale = m_c.vsSfondo->horizontalScrollBar();
    const bool conMargini = margini == Margini::Con;
    // Above the view: at v = -300 the bar moves by -400 with margins, leaving the control 100
    // twips from the top. Below it: with a height of 3000 and v = 4080 the bar moves by 1680 and
    // the control lands at 2400, 600 from the foot; this case ignores `margini`. The scroll bar
    // limits the value to its own range.
    if (v < 0)
        verticale->setValue(verticale->value() + DaTwip(conMargini ? v - 100 : v));
    else if (v > altezza - 560)
        verticale->setValue(verticale->value() + DaTwip(v - altezza + 600));
    // Sideways the control goes near the left edge whichever side it left from: at h = 8700 in a
    // width of 6000 the bar moves by 8200, leaving it at 500, or at 0 without margins.
    if (h < 0 || h > larghezza - 200)
        orizzontale->setValue(orizzontale->value() + DaTwip(conMargini ? h - 500 : h));
}

void frmZentovo::keyPressEvent(QKeyEvent *event)
{
    // A key reaching the window while no control holds the focus (the one that had it was
    // disabled or hidden) brings the last control used back into view.
    const QWidget *fuoco = QApplication::focusWidget();
    // m_controlloAttivo is still null if nothing in the window has had the focus; GestisciScoll
    // returns at once in that case.
    if (!fuoco || fuoco == this)
        GestisciScoll(m_controlloAttivo, Margini::Senza);
    QMainWindow::keyPressEvent(event);
}

bool frmZentovo::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The central part also changes size as the menu bar comes and goes, with the window's own
    // size unchanged.
    if (oggetto == centralWidget() && evento->type() == QEvent::Resize && m_vistaModerna->attiva())
        disponiVistaModerna();
    if (evento->type() == QEvent::FocusIn)
        GestisciScoll(qobject_cast<QWidget *>(oggetto));
    // The event is only observed: returning true here would keep the focus or resize event from
    // the control it is meant for.
    return QMainWindow::eventFilter(oggetto, evento);
}

void frmZentovo::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The modern layout follows the central widget through eventFilter instead. While minimized
    // the window keeps the last layout.
    if (!isMinimized() && !m_vistaModerna->attiva())
        disponiVistaClassica();
}

// Places only the two containers; the controls inside them keep their designed positions, which
// VistaModerna::attiva(false) restores before this runs.
void frmZentovo::disponiVistaClassica()
{
    const int larghezza = ATwip(width());
    const int altezza = ATwip(height());
    // A window 7185 twips high gives an area of 6355 (7185 - 830). At 950 or less the area closes
    // to 0, so the height passed on is never negative.
    const int altezzaArea = altezza - 350 - 600 > 0 ? altezza - 350 - 480 : 0;
    m_c.vsSfondo->setGeometry(0, 0, DaTwip(larghezza - 100), DaTwip(altezzaArea));
    m_c.pnlControlli->setGeometry(0, centralWidget()->height() - DaTwip(405), centralWidget()->width(), DaTwip(405));
}
