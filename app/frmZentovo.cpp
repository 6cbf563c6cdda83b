#include "frmZentovo.h"

#include "DatiStampa.h"
#include "ImpostazioniArchivio.h"
#include "MenuGriglia.h"
#include "controls/CampoData.h"
#include "controls/CaratteriSchermo.h"
#include "controls/FormattazioneCampi.h"
#include "controls/IconaStandard.h"
#include "controls/NomiAccessibili.h"
#include "controls/ValutaBox.h"
#include "core/Calendario.h"
#include "core/Twip.h"
#include "print/StampaMese.h"
#include "register/GrigliaMese.h"
#include "settings/frmParametri.h"
#include "splash/FRMINFO.h"
#include "store/Campi.h"
#include "store/Parametri.h"
#include "vat/frmCodiciIva.h"
#include "vat/frmSituazioneIva.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>

namespace {

// Controls whose focus scrolls the work area.
const char *const controlliScorrimento[] = {"cmdCanc",    "cmdIns",          "cmdVar",
                                            "grdGesca",   "tabMesi",         "txtEntrate",
                                            "txtUscite",  "cmbOperazione",   "txtDataRegistrazione",
                                            "txtDataDoc", "txtImponibileIva"};

QFont courier()
{
    return CarattereSchermo(QStringLiteral("Courier New"), 9);
}

} // namespace

template <typename W>
W *frmZentovo::controllo(QWidget *contenitore, const char *nome, int x, int y, int larghezza, int altezza)
{
    auto *w = new W(contenitore);
    w->setObjectName(QString::fromLatin1(nome));
    w->setGeometry(DaTwip(x), DaTwip(y), DaTwip(larghezza), DaTwip(altezza));
    return w;
}

ValutaBox *frmZentovo::importo(QWidget *contenitore, const char *nome, int x, int y, int larghezza)
{
    auto *box = new ValutaBox(m_messaggi, contenitore);
    box->setObjectName(QString::fromLatin1(nome));
    box->setGeometry(DaTwip(x), DaTwip(y), DaTwip(larghezza), DaTwip(315));
    box->leggiProprieta(ValutaBox::proprietaImporto());
    return box;
}

frmZentovo::frmZentovo(ArchivioDati &archivio, Messaggi &messaggi, QWidget *parent)
    : QMainWindow(parent), m_archivio(archivio), m_messaggi(messaggi)
{
    setObjectName(QStringLiteral("frmZentovo"));
    setWindowTitle(QStringLiteral("Zentovo"));
    resize(DaTwip(10365), DaTwip(7185));
    setCentralWidget(new QWidget(this));
    creaAreaLavoro();
    creaBarraComandi();

    VistaMese::Controlli c{
        findChild<GrigliaMese *>("grdGesca"), findChild<QTabBar *>("tabMesi"), findChild<QComboBox *>("cmbAnno"), {}};
    const char *totali[] = {"txtEntrateMese", "txtUsciteMese",      "txtSaldoFineMese",  "txtEntrateMeseP",
                            "txtUsciteMeseP", "txtEntrateGenerali", "txtUsciteGenerali", "txtSaldo"};
    for (size_t i = 0; i < c.totali.size(); ++i)
        c.totali[i] = findChild<QLineEdit *>(totali[i]);
    m_vista = new VistaMese(m_archivio, m_messaggi, this, c);
    m_area =
        new AreaRegistrazione(m_archivio, m_messaggi, *m_vista, this,
                              {findChild<CampoData *>("txtDataRegistrazione"), findChild<QComboBox *>("cmbOperazione"),
                               findChild<ValutaBox *>("txtEntrate"), findChild<ValutaBox *>("txtUscite"),
                               findChild<QLineEdit *>("txtNumProg"), findChild<QLineEdit *>("txtCodiceIva"),
                               findChild<QLineEdit *>("txtDescrizioneIva"), findChild<QLineEdit *>("txtAliquota"),
                               findChild<ValutaBox *>("txtImponibileIva"), findChild<ValutaBox *>("txtImpostaIva"),
                               findChild<CampoData *>("txtDataDoc"), findChild<QPushButton *>("cmdIns"),
                               findChild<QPushButton *>("cmdVar"), findChild<QPushButton *>("cmdCanc")});

    m_menuGriglia = new MenuGriglia(m_archivio, m_messaggi, *m_vista, this);

    for (const char *nome : controlliScorrimento) {
        // An amount control takes the focus in its inner box.
        if (auto *box = findChild<ValutaBox *>(nome))
            box->txtValuta()->installEventFilter(this);
        else if (auto *w = findChild<QWidget *>(nome))
            w->installEventFilter(this);
    }
    NominaControlli(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ora) {
        if (ora && ora != this && isAncestorOf(ora))
            m_controlloAttivo = ora;
    });
}

void frmZentovo::creaAreaLavoro()
{
    m_vsSfondo = new QScrollArea(centralWidget());
    m_vsSfondo->setObjectName(QStringLiteral("vsSfondo"));
    m_vsSfondo->setFrameShape(QFrame::NoFrame);
    auto *superficie = new QWidget;
    superficie->setFixedSize(DaTwip(9615), DaTwip(6465));
    m_vsSfondo->setWidget(superficie);

    m_frame2 = controllo<QFrame>(superficie, "Frame2", 60, -60, 9495, 6075);
    m_frame2->setFrameShape(QFrame::StyledPanel);
    QWidget *f = m_frame2;

    auto *griglia = controllo<GrigliaMese>(f, "grdGesca", 60, 180, 9315, 3855);
    griglia->setFont(courier());

    // Entry row, under the grid columns it fills.
    controllo<CampoData>(f, "txtDataRegistrazione", 60, 4080, 1335, 315);
    auto *operazione = controllo<QComboBox>(f, "cmbOperazione", 1455, 4080, 4095, 315);
    operazione->setEditable(true);
    operazione->setInsertPolicy(QComboBox::NoInsert);
    importo(f, "txtEntrate", 5610, 4080, 1455);
    importo(f, "txtUscite", 7065, 4080, 1455);
    auto *numero = controllo<QLineEdit>(f, "txtNumProg", 8520, 4080, 675, 315);
    numero->setMaxLength(6);
    DisabilitaCampo(numero);

    // VAT row and its captions.
    controllo<QLineEdit>(f, "txtCodiceIva", 60, 4440, 495, 330)->setMaxLength(3);
    DisabilitaCampo(controllo<QLineEdit>(f, "txtDescrizioneIva", 600, 4440, 1455, 330));
    DisabilitaCampo(controllo<QLineEdit>(f, "txtAliquota", 2100, 4440, 675, 330));
    importo(f, "txtImponibileIva", 2820, 4440, 1515);
    ValutaBox *imposta = importo(f, "txtImpostaIva", 4380, 4440, 1515);
    imposta->setBackColor(ColoreBloccato());
    imposta->setEnabled(false);
    controllo<CampoData>(f, "txtDataDoc", 5940, 4440, 1215, 315);
    for (const char *nome : {"txtCodiceIva", "txtDescrizioneIva", "txtAliquota", "txtNumProg"})
        findChild<QLineEdit *>(nome)->setAlignment(Qt::AlignRight);
    const struct {
        const char *nome, *testo, *campo;
        int x, larghezza;
    } etichette[] = {{"lblIva", "Codice Iva", "txtCodiceIva", 60, 900},
                     {"lblImponibileIva", "Imponibile + Iva", "txtImponibileIva", 2820, 1515},
                     {"lblImpostaIva", "Imposta Iva", "txtImpostaIva", 4380, 1515},
                     {"lblDataDoc", "Data compet. Iva", "txtDataDoc", 5940, 1215}};
    for (const auto &e : etichette) {
        auto *l = controllo<QLabel>(f, e.nome, e.x, 4740, e.larghezza, 225);
        l->setText(QString::fromUtf8(e.testo));
        l->setBuddy(findChild<QWidget *>(e.campo));
        l->setFont(CarattereSchermo(QStringLiteral("Times New Roman"), 8));
    }

    const struct {
        const char *nome, *suggerimento;
        QStyle::StandardPixmap icona;
        int x;
    } pulsanti[] = {{"cmdIns", "Inserisce la registrazione", QStyle::SP_FileDialogNewFolder, 7260},
                    {"cmdVar", "Salva le modifiche alla registrazione", QStyle::SP_DialogSaveButton, 7980},
                    {"cmdCanc", "Cancella le righe selezionate", QStyle::SP_TrashIcon, 8700}};
    for (const auto &p : pulsanti) {
        auto *b = controllo<QPushButton>(f, p.nome, p.x, 4440, 675, 375);
        b->setIcon(IconaStandard(*b, p.icona));
        b->setToolTip(QString::fromUtf8(p.suggerimento));
    }
    findChild<QPushButton *>("cmdVar")->setEnabled(false);

    // Totals area: a row label, then each box with its fixed indicator letter.
    const struct {
        const char *etichetta;
        int y;
        const char *caselle[3];
    } righeTotali[] = {{"Totali del mese", 4980, {"txtEntrateMese", "txtUsciteMese", "txtSaldoFineMese"}},
                       {"Totali precedenti", 5340, {"txtEntrateMeseP", "txtUsciteMeseP", nullptr}},
                       {"Totale generale", 5700, {"txtEntrateGenerali", "txtUsciteGenerali", "txtSaldo"}}};
    const char *const lettere[] = {"E", "U", "S"};
    const char *const significati[] = {"entrate", "uscite", "saldo"};
    QFont grassetto = courier();
    grassetto.setBold(true);
    for (const auto &r : righeTotali) {
        controllo<QLabel>(f, "", 60, r.y + 45, 1800, 240)->setText(QString::fromUtf8(r.etichetta));
        for (int i = 0; i < 3; ++i) {
            if (!r.caselle[i])
                continue;
            const int x = 1920 + i * 2400;
            auto *lettera = controllo<QLineEdit>(f, "", x, r.y, 300, 315);
            lettera->setText(QString::fromLatin1(lettere[i]));
            lettera->setFont(grassetto);
            lettera->setReadOnly(true);
            lettera->setFocusPolicy(Qt::NoFocus);
            lettera->setAlignment(Qt::AlignCenter);
            auto *casella = controllo<QLineEdit>(f, r.caselle[i], x + 330, r.y, 1800, 315);
            casella->setAccessibleName(
                QStringLiteral("%1: %2").arg(QString::fromUtf8(r.etichetta), QString::fromLatin1(significati[i])));
            casella->setFont(courier());
            casella->setReadOnly(true);
            casella->setFocusPolicy(Qt::NoFocus);
            casella->setAlignment(Qt::AlignRight);
            ImpostaSfondo(casella, ColoreBloccato());
        }
    }

    auto *mesi = controllo<QTabBar>(f, "tabMesi", 60, 5940, 9375, 450);
    for (int mese = 1; mese <= 12; ++mese)
        mesi->addTab(NomeMese(mese).left(3));
    mesi->setExpanding(true);
    // Qt's tab strip is taller than the designed one: it starts under the totals rather than
    // over the last of them, and the frame and the work area grow to hold it.
    mesi->setGeometry(mesi->x(), DaTwip(5700 + 315) + 2, mesi->width(),
                      qMax(mesi->height(), mesi->sizeHint().height()));
    m_frame2->resize(m_frame2->width(), mesi->geometry().bottom() + DaTwip(60));
    superficie->setFixedHeight(m_frame2->geometry().bottom() + 1);

    for (const char *nome :
         {"txtDataRegistrazione", "txtNumProg", "txtCodiceIva", "txtDescrizioneIva", "txtAliquota", "txtDataDoc"})
        findChild<QLineEdit *>(nome)->setFont(courier());
    operazione->setFont(courier());
    // The entry row stands under the grid's columns, whose headings name its fields; these
    // and the controls without a label, tooltip or caption of their own are named here.
    const struct {
        const char *campo, *nome;
    } nomi[] = {{"txtDataRegistrazione", "Data registrazione"},
                {"cmbOperazione", "Operazione"},
                {"txtEntrate", "Entrate"},
                {"txtUscite", "Uscite"},
                {"txtNumProg", "Numero progressivo"},
                {"txtDescrizioneIva", "Descrizione Iva"},
                {"txtAliquota", "Aliquota Iva"},
                {"grdGesca", "Registrazioni del mese"},
                {"tabMesi", "Mese"},
                {"vsSfondo", "Registro di cassa"}};
    for (const auto &n : nomi)
        findChild<QWidget *>(n.campo)->setAccessibleName(QString::fromUtf8(n.nome));
    const char *const ordine[] = {"txtDataRegistrazione", "cmbOperazione", "txtEntrate", "txtUscite", "txtCodiceIva",
                                  "txtImponibileIva",     "txtDataDoc",    "cmdIns",     "cmdVar",    "cmdCanc"};
    for (size_t i = 1; i < std::size(ordine); ++i)
        QWidget::setTabOrder(findChild<QWidget *>(ordine[i - 1]), findChild<QWidget *>(ordine[i]));
}

void frmZentovo::creaBarraComandi()
{
    m_pnlControlli = new QFrame(centralWidget());
    m_pnlControlli->setObjectName(QStringLiteral("pnlControlli"));
    const struct {
        const char *nome, *testo, *suggerimento;
        QStyle::StandardPixmap icona;
        int x, larghezza;
    } pulsanti[] = {
        {"cmdEsci", "Esci", "Esci", QStyle::SP_DialogCloseButton, 0, 915},
        {"cmdStampa", "Stampa", "Apre la finestra di stampa", QStyle::SP_FileIcon, 900, 1035},
        {"cmdServizi", "Servizi", "Parametri e azzeramento archivi", QStyle::SP_FileDialogDetailedView, 1920, 915},
        {"cmdCodiciIva", "Codici Iva", "Tabella dei codici Iva", QStyle::SP_FileDialogListView, 2820, 1035},
        {"cmdSituazioneIva", "Situazione Iva", "Situazione Iva dell'anno", QStyle::SP_FileDialogInfoView, 3840, 1515},
        {"cmdInfo", "Info", "Informazioni su Zentovo", QStyle::SP_MessageBoxInformation, 5340, 1275},
        {"cmdCopia", "Copia", "Copia le celle selezionate", QStyle::SP_DialogApplyButton, 6600, 1035},
    };
    for (const auto &p : pulsanti) {
        auto *b = controllo<QPushButton>(m_pnlControlli, p.nome, p.x, 15, p.larghezza, 375);
        b->setText(QString::fromUtf8(p.testo));
        b->setToolTip(QString::fromUtf8(p.suggerimento));
        b->setIcon(IconaStandard(*b, p.icona));
        b->setFocusPolicy(Qt::TabFocus);
    }
    // Printing leaves the field being typed in as it is: the button never takes the focus.
    findChild<QPushButton *>("cmdStampa")->setFocusPolicy(Qt::NoFocus);
    auto *anno = controllo<QLabel>(m_pnlControlli, "Label7", 7620, 60, 700, 300);
    anno->setText(QStringLiteral("Anno"));
    QFont grassetto = anno->font();
    grassetto.setBold(true);
    anno->setFont(grassetto);
    auto *anni = controllo<QComboBox>(m_pnlControlli, "cmbAnno", 8340, 15, 1335, 375);
    anni->setFont(grassetto);
    anno->setBuddy(anni);

    connect(findChild<QPushButton *>("cmdEsci"), &QPushButton::clicked, this, &QWidget::close);
    connect(findChild<QPushButton *>("cmdInfo"), &QPushButton::clicked, this, [this] {
        CursoreAttesa attesa(m_messaggi);
        FRMINFO info(this);
        attesa.termina(); // the hourglass would cover the window being used
        info.exec();
    });
    connect(findChild<QPushButton *>("cmdServizi"), &QPushButton::clicked, this, &frmZentovo::cmdServizi_Click);
    connect(findChild<QPushButton *>("cmdCodiciIva"), &QPushButton::clicked, this, [this] {
        CursoreAttesa attesa(m_messaggi);
        frmCodiciIva codici(m_archivio, m_messaggi, this);
        attesa.termina();
        codici.exec();
    });
    connect(findChild<QPushButton *>("cmdSituazioneIva"), &QPushButton::clicked, this, [this] {
        CursoreAttesa attesa(m_messaggi);
        frmSituazioneIva situazione(m_archivio, m_messaggi, findChild<QComboBox *>("cmbAnno")->currentText(),
                                    m_ivaTrimestrale, this);
        attesa.termina();
        situazione.exec();
    });
    connect(findChild<QPushButton *>("cmdCopia"), &QPushButton::clicked, this, [this] { m_vista->cmdCopia_Click(); });
    connect(findChild<QPushButton *>("cmdStampa"), &QPushButton::clicked, this, &frmZentovo::cmdStampa_Click);
}

void frmZentovo::avvia(QDate oggi)
{
    setWindowTitle(QStringLiteral("Zentovo - Versione %1.%2.%3 - Archivio:%4")
                       .arg(ZENTOVO_VERSIONE_MAGGIORE)
                       .arg(ZENTOVO_VERSIONE_MINORE)
                       .arg(ZENTOVO_REVISIONE)
                       .arg(m_archivio.percorso().toUpper()));

    proponiAnnoCorrente(oggi.year());
    auto *anni = findChild<QComboBox *>("cmbAnno");
    auto *mesi = findChild<QTabBar *>("tabMesi");
    const int anno = qBound(PrimoAnnoGestito, oggi.year(), UltimoAnnoGestito());
    {
        // The year and the month are chosen first, then the month is loaded once.
        const QSignalBlocker bloccoAnni(anni);
        const QSignalBlocker bloccoMesi(mesi);
        for (int a = PrimoAnnoGestito; a <= UltimoAnnoGestito(); ++a)
            anni->addItem(QString::number(a));
        anni->setCurrentIndex(anno - PrimoAnnoGestito);
        mesi->setCurrentIndex(oggi.month() - 1);
    }
    m_vista->CaricaMese(m_vista->MeseCorrente());
    // A later year has just been offered; an earlier one is a clock set wrong.
    if (oggi.year() < PrimoAnnoGestito) {
        m_messaggi.avvisa(QStringLiteral("L'anno %1 non è tra gli anni gestiti (dal %2 al %3): viene mostrato il "
                                         "mese corrente del %4.")
                              .arg(oggi.year())
                              .arg(PrimoAnnoGestito)
                              .arg(UltimoAnnoGestito())
                              .arg(anno),
                          windowTitle().toUpper(), Messaggi::Icona::Esclamazione);
    }

    Carica_parametri_predefiniti();
    ImpostaGestioni();
    m_area->CaricaOperazioni();
}

void frmZentovo::proponiAnnoCorrente(int anno)
{
    const ImpostazioniArchivio impostazioni(m_archivio.percorso());
    ImpostaUltimoAnnoGestito(impostazioni.ultimoAnnoGestito());
    if (anno <= UltimoAnnoGestito())
        return;
    if (m_messaggi.avvisa(QStringLiteral("L'anno %1 non è tra gli anni gestiti (dal %2 al %3). Vuoi estendere gli anni "
                                         "gestiti fino al %1?")
                              .arg(anno)
                              .arg(PrimoAnnoGestito)
                              .arg(UltimoAnnoGestito()),
                          windowTitle().toUpper(), Messaggi::Icona::Domanda,
                          Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return;
    ImpostaUltimoAnnoGestito(anno);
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

void frmZentovo::Carica_parametri_predefiniti()
{
    try {
        if (const auto parametri = LeggiParametri(m_archivio)) {
            m_gestioneIva = LeggiCampo(parametri->gestioneIva, false);
            m_codiceIvaStandard = LeggiCampo(parametri->codiceIvaStandard, QString());
            m_ivaTrimestrale = LeggiCampo(parametri->ivaTrimestrale, false);
        }
        m_area->rigaIva().impostaCodiceIvaStandard(m_codiceIvaStandard);
    } catch (const ErroreArchivio &errore) {
        m_messaggi.erroreTabella(QStringLiteral("Parametri"), errore.codice(), windowTitle().toUpper());
    }
}

void frmZentovo::ImpostaGestioni()
{
    for (const char *nome :
         {"lblIva", "lblImponibileIva", "lblDataDoc", "lblImpostaIva", "txtCodiceIva", "txtDescrizioneIva",
          "txtAliquota", "txtImponibileIva", "txtImpostaIva", "txtDataDoc", "cmdCodiciIva", "cmdSituazioneIva"})
        findChild<QWidget *>(nome)->setVisible(m_gestioneIva);
    auto *info = findChild<QPushButton *>("cmdInfo");
    info->move(DaTwip(m_gestioneIva ? 5340 : 2820), info->y());
}

void frmZentovo::GestisciScoll(QWidget *controllo, Margini margini)
{
    static const QStringList fuoriArea = {"cmdRipristina", "cmdNuovo", "cmdCancella", "cmdOk",
                                          "cmdAnnulla",    "cmdPre",   "cmdSuc",      "tlbControlli",
                                          "cmdFiltra",     "cmdTutte", "cmdStampa",   "cmdChiudi"};
    if (!controllo || fuoriArea.contains(controllo->objectName()) || !m_vsSfondo->isAncestorOf(controllo))
        return;
    // The control's place in the visible part of the work area, in twips.
    const QPoint posizione = controllo->mapTo(m_vsSfondo->viewport(), QPoint(0, 0));
    const int v = ATwip(posizione.y());
    const int h = ATwip(posizione.x());
    const int altezza = ATwip(m_vsSfondo->viewport()->height());
    const int larghezza = ATwip(m_vsSfondo->viewport()->width());
    QScrollBar *verticale = m_vsSfondo->verticalScrollBar();
    QScrollBar *orizzontale = m_vsSfondo->horizontalScrollBar();
    const bool conMargini = margini == Margini::Con;
    if (v < 0)
        verticale->setValue(verticale->value() + DaTwip(conMargini ? v - 100 : v));
    else if (v > altezza - 560)
        verticale->setValue(verticale->value() + DaTwip(v - altezza + 600));
    if (h < 0 || h > larghezza - 200)
        orizzontale->setValue(orizzontale->value() + DaTwip(conMargini ? h - 500 : h));
}

void frmZentovo::keyPressEvent(QKeyEvent *event)
{
    // A key reaching the window while no control holds the focus (the one that had it was
    // disabled or hidden) brings the last control used back into view.
    const QWidget *fuoco = QApplication::focusWidget();
    if (!fuoco || fuoco == this)
        GestisciScoll(m_controlloAttivo, Margini::Senza);
    QMainWindow::keyPressEvent(event);
}

bool frmZentovo::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn)
        GestisciScoll(qobject_cast<QWidget *>(oggetto));
    return QMainWindow::eventFilter(oggetto, evento);
}

void frmZentovo::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized())
        return;
    const int larghezza = ATwip(width());
    const int altezza = ATwip(height());
    const int altezzaArea = altezza - 350 - 600 > 0 ? altezza - 350 - 480 : 0;
    m_vsSfondo->setGeometry(0, 0, DaTwip(larghezza - 100), DaTwip(altezzaArea));
    m_pnlControlli->setGeometry(0, centralWidget()->height() - DaTwip(405), centralWidget()->width(), DaTwip(405));
}
