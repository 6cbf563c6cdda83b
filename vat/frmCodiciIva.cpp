#include "frmCodiciIva.h"

#include "RicercaIva.h"
#include "controls/CaratteriSchermo.h"
#include "controls/Centratura.h"
#include "controls/FormattazioneCampi.h"
#include "controls/NomiAccessibili.h"
#include "controls/PassaggiFuoco.h"
#include "controls/TastiQt.h"
#include "core/Formato.h"
#include "core/Messaggi.h"
#include "core/Numeri.h"
#include "core/Twip.h"
#include "store/ArchivioDati.h"
#include "store/Campi.h"
#include "store/CodiciIva.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollArea>

namespace {

const QString ritornoCarrello = QStringLiteral("\r");
const QString chiave1 = QStringLiteral("txtCodiceIva");
const QString chiave2 = QStringLiteral("txtDescrizioneIva");
const QString titoloProgramma = QStringLiteral("Zentovo");
const QString titoloFinestra = QStringLiteral("CODICI IVA");

QFont fontEtichette()
{
    return CarattereSchermo(QStringLiteral("MS Sans Serif"), 8.25, true);
}

template <typename T> T *controllo(QWidget *genitore, const char *nome, int x, int y, int larghezza, int altezza)
{
    auto *c = new T(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(DaTwip(x), DaTwip(y), DaTwip(larghezza), DaTwip(altezza));
    return c;
}

QLabel *etichetta(QWidget *genitore, const char *nome, const QString &testo, int x, int y, int larghezza)
{
    auto *l = controllo<QLabel>(genitore, nome, x, y, larghezza, 255);
    l->setText(testo);
    l->setFont(fontEtichette());
    return l;
}

} // namespace

// Outside any namespace, as Qt requires; the pictures live in this static library.
static void caricaImmaginiIva()
{
    Q_INIT_RESOURCE(immaginiIva);
}

frmCodiciIva::frmCodiciIva(ArchivioDati &archivio, Messaggi &messaggi, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      m_archivio(archivio), m_messaggi(messaggi)
{
    caricaImmaginiIva();
    setObjectName(QStringLiteral("frmCodiciIva"));
    setWindowTitle(QStringLiteral("Codici Iva"));
    setFixedSize(DaTwip(6705), DaTwip(3000));
    creaControlli();

    CentraFinestra(this);
    m_vsSfondo->move(0, 0);
    DatiModificati = false;
    PreparaMaschera(this);
    m_txtCodiceIva->setFocus();
}

void frmCodiciIva::creaControlli()
{
    auto *pnlControlli = controllo<QFrame>(this, "pnlControlli", 0, 2625, 6705, 375);
    const struct {
        QPushButton *&pulsante;
        const char *nome, *suggerimento, *immagine;
        int x, larghezza;
    } pulsanti[] = {
        {m_cmdPre, "cmdPre", "Al record precedente", "PRECEDENTE", 0, 1035},
        {m_cmdSuc, "cmdSuc", "Al record successivo", "SUCCESSIVO", 1020, 1035},
        {m_cmdRipristina, "cmdRipristina", "Annulla le variazioni eseguite", "RIPRISTINA", 2040, 1095},
        {m_cmdNuovo, "cmdNuovo", "Salva e pulisce la maschera", "NUOVO", 3120, 1095},
        {m_cmdCancella, "cmdCancella", "Cancella il record", "CANCELLA", 4200, 1155},
    };
    for (const auto &p : pulsanti) {
        p.pulsante = controllo<QPushButton>(pnlControlli, p.nome, p.x, 0, p.larghezza, 375);
        p.pulsante->setToolTip(QString::fromUtf8(p.suggerimento));
        p.pulsante->setIcon(QIcon(QStringLiteral(":/CodiciIva/") + QString::fromLatin1(p.immagine)));
        p.pulsante->setIconSize(QSize(20, 20));
    }
    // Enter saves and clears, Escape deletes: each only while its button is enabled.
    m_cmdNuovo->setDefault(true);

    m_vsSfondo = controllo<QScrollArea>(this, "vsSfondo", 0, 0, 6480, 2295);
    m_vsSfondo->setFrameShape(QFrame::NoFrame);
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("areaLavoro"));
    area->setFixedSize(DaTwip(6480), DaTwip(2295));
    m_vsSfondo->setWidget(area);

    const QFont courier = CarattereSchermo(QStringLiteral("Courier New"), 9);
    auto *fraChiave = controllo<QGroupBox>(area, "fraChiave", 60, 0, 6132, 732);
    QLabel *lblCod = etichetta(fraChiave, "lblCod", QStringLiteral("Codice I.V.A."), 60, 300, 1215);
    m_txtCodiceIva = controllo<QLineEdit>(fraChiave, "txtCodiceIva", 1320, 240, 492, 360);
    lblCod->setBuddy(m_txtCodiceIva);
    m_txtCodiceIva->setMaxLength(3);
    m_txtCodiceIva->setFont(courier);
    // Letters cannot come in by paste either: a code is digits only.
    m_txtCodiceIva->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_txtCodiceIva));
    QLabel *lblDes = etichetta(fraChiave, "lblDes", QStringLiteral("Descrizione"), 1860, 300, 1455);
    m_txtDescrizioneIva = controllo<QLineEdit>(fraChiave, "txtDescrizioneIva", 3372, 240, 2592, 360);
    lblDes->setBuddy(m_txtDescrizioneIva);
    m_txtDescrizioneIva->setMaxLength(20);
    m_txtDescrizioneIva->setFont(courier);

    auto *frame1 = controllo<QGroupBox>(area, "Frame1", 60, 960, 1752, 972);
    frame1->setTitle(QStringLiteral("Aliquota"));
    frame1->setFont(fontEtichette());
    m_txtAliquota = controllo<QLineEdit>(frame1, "txtAliquota", 360, 360, 915, 360);
    m_txtAliquota->setAccessibleName(QStringLiteral("Aliquota %"));
    m_txtAliquota->setFont(courier);
    m_txtAliquota->setAlignment(Qt::AlignRight);
    m_txtAliquota->setMaxLength(6);
    ApplicaFiltroDecimale(m_txtAliquota, m_messaggi);
    etichetta(frame1, "Label4", QStringLiteral("%"), 1335, 420, 255);

    auto *frame3 = controllo<QGroupBox>(area, "Frame3", 1920, 780, 4275, 1335);
    m_optFlagArt8 = controllo<QRadioButton>(frame3, "optFlagArt8", 240, 240, 3900, 315);
    m_optFlagArt8->setText(QStringLiteral("Flag art. 8, 8 bis, 9"));
    m_optFlagFattureEsenti = controllo<QRadioButton>(frame3, "optFlagFattureEsenti", 240, 570, 3900, 315);
    m_optFlagFattureEsenti->setText(QStringLiteral("Flag fatture esenti"));
    m_optFlagAltreEsenzioni = controllo<QRadioButton>(frame3, "optFlagAltreEsenzioni", 240, 900, 3900, 315);
    m_optFlagAltreEsenzioni->setText(QStringLiteral("Flag altre esenzioni"));
    for (QRadioButton *flag : {m_optFlagArt8, m_optFlagFattureEsenti, m_optFlagAltreEsenzioni}) {
        flag->setFont(fontEtichette());
        connect(flag, &QRadioButton::clicked, this, [this] { DatiModificati = true; });
    }

    QWidget *ordine[] = {m_txtCodiceIva,
                         m_txtDescrizioneIva,
                         m_txtAliquota,
                         m_optFlagArt8,
                         m_optFlagFattureEsenti,
                         m_optFlagAltreEsenzioni,
                         m_cmdPre,
                         m_cmdSuc,
                         m_cmdRipristina,
                         m_cmdNuovo,
                         m_cmdCancella};
    for (std::size_t i = 1; i < std::size(ordine); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);
    m_vsSfondo->setAccessibleName(QStringLiteral("Codice Iva"));
    NominaControlli(this);

    for (QLineEdit *campo : {m_txtCodiceIva, m_txtDescrizioneIva, m_txtAliquota})
        campo->installEventFilter(this);
    connect(m_txtCodiceIva, &QLineEdit::textChanged, this, [this] {
        if (!m_normalizzazione)
            impostaModo(QString());
        DatiModificati = true;
    });
    connect(m_txtDescrizioneIva, &QLineEdit::textChanged, this, [this] { DatiModificati = true; });
    connect(m_txtAliquota, &QLineEdit::textChanged, this, [this] { DatiModificati = true; });

    connect(m_cmdPre, &QPushButton::clicked, this, &frmCodiciIva::cmdPre_Click);
    connect(m_cmdSuc, &QPushButton::clicked, this, &frmCodiciIva::cmdSuc_Click);
    connect(m_cmdRipristina, &QPushButton::clicked, this, &frmCodiciIva::cmdRipristina_Click);
    connect(m_cmdNuovo, &QPushButton::clicked, this, &frmCodiciIva::cmdNuovo_Click);
    connect(m_cmdCancella, &QPushButton::clicked, this, &frmCodiciIva::cmdCancella_Click);
}

void frmCodiciIva::impostaModo(const QString &modo)
{
    // The same mark BloccaMaschera and SbloccaMaschera write.
    setProperty("Tag", modo);
}

void frmCodiciIva::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    if (isMinimized())
        return;
    // The work area takes the window above the button bar; nothing of it when there is no room.
    const int altezza = height() - DaTwip(375);
    m_vsSfondo->resize(width(), altezza > 0 ? altezza : 0);
}

bool frmCodiciIva::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *campo = qobject_cast<QLineEdit *>(oggetto);
    if (!campo)
        return QDialog::eventFilter(oggetto, evento);

    switch (PassaggiFuoco::di(campo, evento)) {
    case PassaggiFuoco::Passaggio::Entrata:
        if (campo == m_txtCodiceIva)
            txtCodiceIva_GotFocus();
        else if (campo == m_txtDescrizioneIva)
            txtDescrizioneIva_GotFocus();
        else
            EvidenziaCampoDecimale(m_txtAliquota);
        return false;
    case PassaggiFuoco::Passaggio::Uscita:
        if (campo == m_txtCodiceIva)
            ImpostaSfondo(m_txtCodiceIva, ColoreNormale());
        else if (campo == m_txtDescrizioneIva)
            txtDescrizioneIva_LostFocus();
        else if (!m_spostamentoInterno)
            txtAliquota_LostFocus();
        return false;
    case PassaggiFuoco::Passaggio::Nessuno: break;
    }
    if (campo == m_txtCodiceIva && TastoRicerca(evento)) {
        txtCodiceIva_F4();
        return true;
    }
    if (campo == m_txtCodiceIva && evento->type() == QEvent::KeyPress) {
        int carattere = CarattereTasto(static_cast<QKeyEvent *>(evento));
        if (carattere >= 0) {
            FiltraCifre(carattere, m_messaggi);
            return carattere == 0;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmCodiciIva::keyPressEvent(QKeyEvent *evento)
{
    // Escape belongs to the delete button, never to closing the window.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        evento->accept();
        if (m_cmdCancella->isEnabled() && m_cmdCancella->isVisible())
            m_cmdCancella->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmCodiciIva::txtCodiceIva_GotFocus()
{
    BloccaMaschera(chiave1, chiave2, this);
    ImpostaSfondo(m_txtCodiceIva, ColoreFuoco());
    AggiornaPulsanti();
}

void frmCodiciIva::txtCodiceIva_F4()
{
    // No leave handling of this box waits on the lookup: the code chosen is loaded from the
    // description box.
    RicercaCodiceIvaDaCampo(m_txtCodiceIva, m_messaggi, m_archivio.percorso()).apri();
    m_txtDescrizioneIva->setFocus();
}

void frmCodiciIva::txtDescrizioneIva_GotFocus()
{
    const QString codice = m_txtCodiceIva->text().trimmed();
    if (m_txtCodiceIva->text() != codice)
        m_txtCodiceIva->setText(codice);
    if (codice.isEmpty()) {
        m_messaggi.beep();
        m_txtCodiceIva->setFocus();
        return;
    }
    if (ModoFinestra(this) != QLatin1String("DATI")) {
        SbloccaMaschera(chiave1, chiave2, this);
        if (!Carica_record())
            return;
    }
    ImpostaSfondo(m_txtDescrizioneIva, ColoreFuoco());
}

void frmCodiciIva::txtDescrizioneIva_LostFocus()
{
    ImpostaSfondo(m_txtDescrizioneIva, ColoreNormale());
}

void frmCodiciIva::txtAliquota_LostFocus()
{
    ControllaPercentuale(m_txtAliquota, m_messaggi);
    if (!aliquotaAmmessa())
        return;
    const Importo aliquota = ValoreImporto(m_txtAliquota->text());
    RegolaFlag();
    if (aliquota.zero())
        m_optFlagArt8->setFocus();
}

// The exemption flags belong to a rate of 0 only.
void frmCodiciIva::RegolaFlag()
{
    const bool esente = ValoreImporto(m_txtAliquota->text()).zero();
    if (!esente)
        cancellaFlag();
    for (QRadioButton *flag : {m_optFlagArt8, m_optFlagFattureEsenti, m_optFlagAltreEsenzioni})
        flag->setEnabled(esente);
}

void frmCodiciIva::cancellaFlag()
{
    // One group: the buttons must stop excluding each other to be all cleared.
    for (QRadioButton *flag : {m_optFlagArt8, m_optFlagFattureEsenti, m_optFlagAltreEsenzioni}) {
        flag->setAutoExclusive(false);
        flag->setChecked(false);
        flag->setAutoExclusive(true);
    }
}

bool frmCodiciIva::Carica_record()
{
    const QString codice = m_txtCodiceIva->text().trimmed();
    const bool cifre = !codice.isEmpty() && !ContieneNonCifre(codice);
    const QString normalizzato = cifre ? FormattaNumero(codice.toLongLong(), u"000") : codice;
    if (m_txtCodiceIva->text() != normalizzato) {
        const QScopedValueRollback normalizzazione(m_normalizzazione, true);
        m_txtCodiceIva->setText(normalizzato);
    }

    if (normalizzato == QLatin1String("000")) {
        m_messaggi.avvisa(QStringLiteral("Codice non valido!"), QStringLiteral("CODICI IVA - Codice"),
                          Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
        m_txtCodiceIva->setFocus();
        SelezionaDopoIlMessaggio(m_txtCodiceIva);
        return false;
    }

    m_txtCodiceIva->setEnabled(false);
    CursoreAttesa attesa(m_messaggi);
    try {
        const auto riga = CercaCodiceIva(m_archivio, normalizzato.trimmed());
        m_chiaveCursore = normalizzato.trimmed();
        if (!riga) {
            m_cmdCancella->setEnabled(false);
            RecordEsistente = false;
        } else {
            m_cmdCancella->setEnabled(true);
            RecordEsistente = true;
            m_txtDescrizioneIva->setText(FormattaCampo(riga->descrizioneIva, QString()));
            m_txtAliquota->setText(FormattaCampo(riga->aliquota, QString()));
            cancellaFlag();
            m_optFlagArt8->setChecked(LeggiCampo(riga->flagArticolo8, false));
            m_optFlagFattureEsenti->setChecked(LeggiCampo(riga->flagFattureEsenti, false));
            m_optFlagAltreEsenzioni->setChecked(LeggiCampo(riga->flagAltreEsenzioni, false));
            DatiModificati = false;
        }
        RegolaFlag();
    } catch (const ErroreArchivio &e) {
        m_messaggi.avvisa(QStringLiteral("Se e' verificato un ERRORE NON GESTITO!") + ritornoCarrello +
                              ritornoCarrello + QStringLiteral("Codice di errore: ") + QString::number(e.codice()),
                          QStringLiteral("Attenzione!"), Messaggi::Icona::Critico, Messaggi::Pulsanti::Ok);
        return true;
    }
    ImpostaSfondo(m_txtCodiceIva, ColoreBloccato());
    attesa.termina();
    AggiornaPulsanti();
    return true;
}

void frmCodiciIva::AggiornaPulsanti()
{
    const struct {
        QPushButton *pulsante;
        QString nome;
    } pulsanti[] = {{m_cmdRipristina, QStringLiteral("RIPRISTINA")},
                    {m_cmdNuovo, QStringLiteral("NUOVO")},
                    {m_cmdCancella, QStringLiteral("CANCELLA")}};
    for (const auto &p : pulsanti) {
        const QString nome = p.pulsante->isEnabled() ? p.nome : p.nome + QStringLiteral("_D");
        const QPixmap immagine(QStringLiteral(":/CodiciIva/") + nome);
        if (immagine.isNull())
            return;
        // The picture of each state is drawn as it is, not greyed by the style.
        QIcon icona;
        icona.addPixmap(immagine, QIcon::Normal);
        icona.addPixmap(immagine, QIcon::Disabled);
        p.pulsante->setIcon(icona);
        p.pulsante->setProperty("immagine", nome);
    }
}

bool frmCodiciIva::verifica_campi_necessari()
{
    if (m_txtCodiceIva->text().isEmpty()) {
        m_messaggi.avvisa(QStringLiteral("Il CODICE IVA e' un campo necessario!"), QStringLiteral("Codici Iva"),
                          Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
        m_txtCodiceIva->setFocus();
        return false;
    }
    if (m_txtDescrizioneIva->text().isEmpty()) {
        m_messaggi.avvisa(QStringLiteral("La DESCRIZIONE IVA e' un campo necessario!"), QStringLiteral("Codici Iva"),
                          Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
        m_txtDescrizioneIva->setFocus();
        return false;
    }
    // Enter and the close box save without leaving the rate box, so its range is checked here too.
    return aliquotaAmmessa();
}

bool frmCodiciIva::aliquotaAmmessa()
{
    const Importo aliquota = ValoreImporto(m_txtAliquota->text());
    if (aliquota <= Importo::daUnita(100) && aliquota >= Importo())
        return true;
    m_messaggi.avvisa(QStringLiteral("VALORE ERRATO!"), QStringLiteral("CODICI IVA - Aliquota"),
                      Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
    m_txtAliquota->setEnabled(true);
    m_txtAliquota->setFocus();
    SelezionaDopoIlMessaggio(m_txtAliquota);
    return false;
}

void frmCodiciIva::Salva_record()
{
    ScriviRecord();
}

bool frmCodiciIva::ScriviRecord()
{
    try {
        CodiceIvaRecord riga;
        riga.codiceIva = m_txtCodiceIva->text().trimmed();
        riga.descrizioneIva = m_txtDescrizioneIva->text();
        riga.aliquota = ValoreImporto(m_txtAliquota->text());
        // A flag left on from a rate of 0 is not kept when the rate was changed and saved at once.
        const bool esente = riga.aliquota->zero();
        riga.flagArticolo8 = esente && m_optFlagArt8->isChecked();
        riga.flagFattureEsenti = esente && m_optFlagFattureEsenti->isChecked();
        riga.flagAltreEsenzioni = esente && m_optFlagAltreEsenzioni->isChecked();
        SalvaCodiceIva(m_archivio, riga);
        m_chiaveCursore = riga.codiceIva;
    } catch (const ErroreArchivio &e) {
        m_messaggi.avvisa(QStringLiteral("Codice errore = ") + QString::number(e.codice()), QStringLiteral("Errore!"),
                          Messaggi::Icona::Critico, Messaggi::Pulsanti::Ok);
        m_txtCodiceIva->setEnabled(true);
        m_txtCodiceIva->setFocus();
        return false;
    }
    DatiModificati = false;
    return true;
}

void frmCodiciIva::azzera_campi()
{
    m_txtCodiceIva->clear();
    m_txtDescrizioneIva->clear();
    m_txtAliquota->clear();
    cancellaFlag();
}

void frmCodiciIva::erroreTabella(int codice)
{
    m_messaggi.erroreTabella(QStringLiteral("Codici Iva"), codice, titoloFinestra);
}

void frmCodiciIva::cmdPre_Click()
{
    sposta(false);
}

void frmCodiciIva::cmdSuc_Click()
{
    sposta(true);
}

void frmCodiciIva::sposta(bool avanti)
{
    if (!ConfermaModifiche(DatiModificati, *this, m_messaggi))
        return;

    std::optional<CodiceIvaRecord> riga;
    try {
        CursoreAttesa attesa(m_messaggi);
        const auto primo = PrimoCodiceIva(m_archivio);
        if (primo && m_txtCodiceIva->text().trimmed().isEmpty()) {
            riga = avanti ? UltimoCodiceIva(m_archivio) : primo;
        } else if (primo) {
            const QString da = m_chiaveCursore.value_or(primo->codiceIva);
            riga = avanti ? CodiceIvaSuccessivo(m_archivio, da) : CodiceIvaPrecedente(m_archivio, da);
        }
    } catch (const ErroreArchivio &e) {
        erroreTabella(e.codice());
        return;
    }
    // An empty table, or no row past the one shown: it stays shown.
    if (!riga) {
        m_messaggi.beep();
        return;
    }
    m_chiaveCursore = riga->codiceIva;
    m_txtCodiceIva->setText(riga->codiceIva);
    txtDescrizioneIva_GotFocus();
    txtDescrizioneIva_LostFocus();
    (avanti ? m_cmdPre : m_cmdSuc)->setEnabled(true);
}

void frmCodiciIva::cmdRipristina_Click()
{
    if (m_messaggi.avvisa(
            QStringLiteral("I dati sono stati modificati.") + ritornoCarrello + QStringLiteral("Vuoi ripristinare?"),
            titoloProgramma, Messaggi::Icona::Domanda, Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return;

    const QScopedValueRollback spostamento(m_spostamentoInterno, true);
    impostaModo(QString());
    std::optional<CodiceIvaRecord> riga;
    try {
        riga = CercaCodiceIva(m_archivio, m_txtCodiceIva->text().trimmed());
    } catch (const ErroreArchivio &) {
        m_spostamentoInterno = false; // the message's own focus changes are the user's
        m_messaggi.avvisa(QStringLiteral("Errore non gestito"), titoloFinestra, Messaggi::Icona::Esclamazione,
                          Messaggi::Pulsanti::Ok);
        return;
    }
    if (!riga) {
        azzera_campi();
        m_cmdCancella->setEnabled(true);
        m_cmdRipristina->setEnabled(false);
        txtDescrizioneIva_LostFocus();
        m_txtCodiceIva->setEnabled(true);
        ImpostaSfondo(m_txtCodiceIva, ColoreNormale());
        m_txtCodiceIva->setFocus();
    } else {
        impostaModo(QString());
        txtDescrizioneIva_GotFocus();
        txtDescrizioneIva_LostFocus();
    }
    DatiModificati = false;
}

void frmCodiciIva::cmdNuovo_Click()
{
    if (!verifica_campi_necessari())
        return;
    const QScopedValueRollback spostamento(m_spostamentoInterno, true);
    CursoreAttesa attesa(m_messaggi);
    if (!ScriviRecord()) {
        m_messaggi.avvisa(QStringLiteral("Errore durante la scrittura del record!"), titoloProgramma,
                          Messaggi::Icona::Nessuna, Messaggi::Pulsanti::Ok);
    }
    azzera_campi();
    m_cmdCancella->setEnabled(true);
    m_txtCodiceIva->setEnabled(true);
    ImpostaSfondo(m_txtCodiceIva, ColoreNormale());
    m_txtCodiceIva->setFocus();
    DatiModificati = false;
}

void frmCodiciIva::cmdCancella_Click()
{
    if (m_messaggi.avvisa(QStringLiteral("Sei sicuro di procedere all'eliminazione del RECORD CODICE IVA ?"),
                          QStringLiteral("Operazione irreversibile!"), Messaggi::Icona::Domanda,
                          Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return;

    try {
        CursoreAttesa attesa(m_messaggi);
        EliminaCodiceIva(m_archivio, m_txtCodiceIva->text().trimmed());
    } catch (const ErroreArchivio &e) {
        // Nothing was deleted: the code stays shown as it is.
        erroreTabella(e.codice());
        return;
    }
    const QScopedValueRollback spostamento(m_spostamentoInterno, true);
    azzera_campi();
    m_txtCodiceIva->setEnabled(true);
    m_txtCodiceIva->setFocus();
    DatiModificati = false;
}

void frmCodiciIva::closeEvent(QCloseEvent *evento)
{
    if (DatiModificati) {
        const auto risposta = m_messaggi.avvisa(QStringLiteral("Vuoi mantenere le modifiche?"),
                                                QStringLiteral("CODICI IVA - Dati modificati!"),
                                                Messaggi::Icona::Domanda, Messaggi::Pulsanti::SiNoAnnulla);
        if (risposta == Messaggi::Risposta::Annulla) {
            evento->ignore();
            return;
        }
        if (risposta == Messaggi::Risposta::Si) {
            if (!verifica_campi_necessari()) {
                evento->ignore();
                return;
            }
            ScriviRecord();
        }
    }
    QDialog::closeEvent(evento);
}
