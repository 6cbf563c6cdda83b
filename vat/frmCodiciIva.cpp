/*
 * Edits the VAT code table one row at a time, switching between key mode, where the code is given,
 * and data mode, where its row is open. Entering the description box is what loads a row; the move
 * buttons and the revert call that same handler directly instead of moving the focus. Setting a
 * text from code also fires textChanged, so routines that fill or clear the boxes have to reset
 * the modified flag afterwards. Archive errors arrive as exceptions and are turned into messages
 * here. The cursor key remembers where the next step forward or back starts from.
 */
#include "frmCodiciIva.h"

#include "RicercaIva.h"
#include "controls/Centratura.h"
#include "controls/FormattazioneCampi.h"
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
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollArea>

namespace {

const QString ritornoCarrello = QStringLiteral("\r");
// These two repeat the object names given to the boxes when the controls are built, and are passed
// to BloccaMaschera and SbloccaMaschera. Keep both sides in step when renaming.
const QString chiave1 = QStringLiteral("txtCodiceIva");
const QString chiave2 = QStringLiteral("txtDescrizioneIva");
const QString titoloProgramma = QStringLiteral("Zentovo");
const QString titoloFinestra = QStringLiteral("CODICI IVA");

} // namespace

// Outside any namespace, as Qt requires; the pictures live in this static library.
static void caricaImmaginiIva()
{
    // The argument is the base name of the resource collection, written as a bare identifier and
    // not as a string.
    Q_INIT_RESOURCE(immaginiIva);
}

frmCodiciIva::frmCodiciIva(ArchivioDati &archivio, Messaggi &messaggi, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      m_archivio(archivio), m_messaggi(messaggi)
{
    // Has to come before the controls are created, since the button icons are read from these
    // resources.
    caricaImmaginiIva();
    setObjectName(QStringLiteral("frmCodiciIva"));
    setWindowTitle(QStringLiteral("Codici Iva"));
    // Qt holds back the resize event of a hidden window until it is shown, so resizeEvent finds
    // m_c already filled in.
    setFixedSize(DaTwip(6705), DaTwip(3000));
    m_c = CreaControlliCodiciIva(this);
    ApplicaFiltroDecimale(m_c.txtAliquota, m_messaggi);
    collegaControlli();

    CentraFinestra(this);
    m_c.vsSfondo->move(0, 0);
    PreparaMaschera(this);
    // When the box receives the focus, txtCodiceIva_GotFocus puts the window in key mode.
    m_c.txtCodiceIva->setFocus();
}

void frmCodiciIva::collegaControlli()
{
    for (QLineEdit *campo : {m_c.txtCodiceIva, m_c.txtDescrizioneIva, m_c.txtAliquota})
        campo->installEventFilter(this);
    // textChanged also fires for setText and clear, so a code written by the lookup or by the move
    // buttons returns to key mode just like a typed one, and the next entry into the description
    // box loads its row. The guard covers the rewriting from "7" to "007": without it,
    // Carica_record would undo the data mode that was set just before it was called.
    connect(m_c.txtCodiceIva, &QLineEdit::textChanged, this, [this] {
        if (!m_normalizzazione)
            impostaModo(StatoModifica::Modo::Chiave);
        m_stato.DatiModificati = true;
    });
    for (QLineEdit *campo : {m_c.txtDescrizioneIva, m_c.txtAliquota})
        connect(campo, &QLineEdit::textChanged, this, [this] { m_stato.DatiModificati = true; });
    // clicked is not emitted by setChecked, so loading a row or clearing the flags does not count
    // as a change by the user.
    for (QRadioButton *flag : m_c.flag())
        connect(flag, &QRadioButton::clicked, this, [this] { m_stato.DatiModificati = true; });

    connect(m_c.cmdPre, &QPushButton::clicked, this, &frmCodiciIva::cmdPre_Click);
    connect(m_c.cmdSuc, &QPushButton::clicked, this, &frmCodiciIva::cmdSuc_Click);
    connect(m_c.cmdRipristina, &QPushButton::clicked, this, &frmCodiciIva::cmdRipristina_Click);
    connect(m_c.cmdNuovo, &QPushButton::clicked, this, &frmCodiciIva::cmdNuovo_Click);
    connect(m_c.cmdCancella, &QPushButton::clicked, this, &frmCodiciIva::cmdCancella_Click);
}

// The mode and the window property are written together here, so change the mode through this
// method and not through m_stato.
void frmCodiciIva::impostaModo(StatoModifica::Modo modo)
{
    m_stato.modo = modo;
    // The window tag shows the mode as BloccaMaschera and SbloccaMaschera mark it.
    setProperty("Tag", modo == StatoModifica::Modo::Dati ? QStringLiteral("DATI") : QString());
}

void frmCodiciIva::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    if (isMinimized())
        return;
    // The work area takes the window above the button bar; nothing of it when there is no room.
    const int altezza = height() - DaTwip(375);
    // At the window's height of 3000 twips this leaves 2625 for the work area, more than the 2295
    // of the page in it.
    m_c.vsSfondo->resize(width(), altezza > 0 ? altezza : 0);
}

// Focus changes return false so that the box still handles them itself. Only F4 and refused
// characters return true and stop there.
bool frmCodiciIva::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *campo = qobject_cast<QLineEdit *>(oggetto);
    if (!campo)
        return QDialog::eventFilter(oggetto, evento);

    switch (PassaggiFuoco::di(campo, evento)) {
    case PassaggiFuoco::Passaggio::Entrata:
        if (campo == m_c.txtCodiceIva)
            txtCodiceIva_GotFocus();
        else if (campo == m_c.txtDescrizioneIva)
            txtDescrizioneIva_GotFocus();
        else
            EvidenziaCampoDecimale(m_c.txtAliquota);
        return false;
    // Leaving the code box neither checks nor loads anything; that waits for the description box.
    // The rate checks are skipped while the window moves the focus itself, because they could
    // otherwise send it on to the first flag after the fields were cleared.
    case PassaggiFuoco::Passaggio::Uscita:
        if (campo == m_c.txtCodiceIva)
            ImpostaSfondo(m_c.txtCodiceIva, ColoreNormale());
        else if (campo == m_c.txtDescrizioneIva)
            txtDescrizioneIva_LostFocus();
        else if (!m_spostamentoInterno)
            txtAliquota_LostFocus();
        return false;
    case PassaggiFuoco::Passaggio::Nessuno: break;
    }
    if (campo == m_c.txtCodiceIva && TastoRicerca(evento)) {
        txtCodiceIva_F4();
        return true;
    }
    if (campo == m_c.txtCodiceIva && evento->type() == QEvent::KeyPress) {
        int carattere = CarattereTasto(static_cast<QKeyEvent *>(evento));
        // A negative value skips the digit filter and goes to the base class. FiltraCifre sets the
        // character to 0 to refuse it, and the key is then swallowed before the box sees it.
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
        // Accepted even when the button is disabled, because QDialog would otherwise take Escape
        // as a request to close.
        evento->accept();
        if (m_c.cmdCancella->isEnabled() && m_c.cmdCancella->isVisible())
            m_c.cmdCancella->click();
        return;
    }
    // QDialog turns Enter into a click on the default button, which is cmdNuovo.
    QDialog::keyPressEvent(evento);
}

void frmCodiciIva::txtCodiceIva_GotFocus()
{
    // Coming back to the code box always returns to key mode, even with the same code in it, so
    // entering the description box afterwards reads the row again.
    BloccaMaschera(chiave1, chiave2, this);
    impostaModo(StatoModifica::Modo::Chiave);
    ImpostaSfondo(m_c.txtCodiceIva, ColoreFuoco());
    AggiornaPulsanti();
}

void frmCodiciIva::txtCodiceIva_F4()
{
    // No leave handling of this box waits on the lookup: the code chosen is loaded from the
    // description box.
    RicercaCodiceIvaDaCampo(m_c.txtCodiceIva, m_messaggi, m_archivio.percorso()).apri();
    // The focus change runs txtDescrizioneIva_GotFocus, which loads the code chosen. If none was
    // chosen the code box is empty, and that handler beeps and sends the focus back.
    m_c.txtDescrizioneIva->setFocus();
}

// The way into data mode: takes the code from its box and loads the row. sposta and the revert
// call it directly as well, without the focus being on this box.
void frmCodiciIva::txtDescrizioneIva_GotFocus()
{
    const QString codice = m_c.txtCodiceIva->text().trimmed();
    // The lookup can return a short code padded with blanks, such as "7" followed by two of them.
    // Trimming it changes the text and so leaves the window in key mode, ready for the load below.
    if (m_c.txtCodiceIva->text() != codice)
        m_c.txtCodiceIva->setText(codice);
    if (codice.isEmpty()) {
        m_messaggi.beep();
        m_c.txtCodiceIva->setFocus();
        return;
    }
    // In data mode the row is already open. Coming back here from the rate box must not load it
    // again, or the edits typed so far would be overwritten.
    if (m_stato.modo != StatoModifica::Modo::Dati) {
        SbloccaMaschera(chiave1, chiave2, this);
        impostaModo(StatoModifica::Modo::Dati);
        // On a refused code Carica_record has already sent the focus back to the code box, so this
        // box is not highlighted.
        if (!Carica_record())
            return;
    }
    ImpostaSfondo(m_c.txtDescrizioneIva, ColoreFuoco());
}

void frmCodiciIva::txtDescrizioneIva_LostFocus()
{
    ImpostaSfondo(m_c.txtDescrizioneIva, ColoreNormale());
}

void frmCodiciIva::txtAliquota_LostFocus()
{
    ControllaPercentuale(m_c.txtAliquota, m_messaggi);
    // A rate out of range has already been reported and has the focus back, so the flags stay as
    // they are.
    if (!aliquotaAmmessa())
        return;
    const Importo aliquota = ValoreImporto(m_c.txtAliquota->text());
    // Comes before the focus change, because a disabled option button cannot take the focus.
    regolaFlag();
    if (aliquota.zero())
        m_c.optFlagArt8->setFocus();
}

// The exemption flags belong to a rate of 0 only.
void frmCodiciIva::regolaFlag()
{
    // A rate of 22 clears and disables all three flags; a rate of 0 enables them and leaves their
    // checks alone.
    const bool esente = ValoreImporto(m_c.txtAliquota->text()).zero();
    if (!esente)
        cancellaFlag();
    for (QRadioButton *flag : m_c.flag())
        flag->setEnabled(esente);
}

void frmCodiciIva::cancellaFlag()
{
    // One group: the buttons must stop excluding each other to be all cleared.
    for (QRadioButton *flag : m_c.flag()) {
        flag->setAutoExclusive(false);
        flag->setChecked(false);
        flag->setAutoExclusive(true);
    }
}

// Loads the row of the code in the box. Returns false only for code 000; a code without a row and
// an archive error both return true.
bool frmCodiciIva::Carica_record()
{
    const QString codice = m_c.txtCodiceIva->text().trimmed();
    const bool cifre = !codice.isEmpty() && !ContieneNonCifre(codice);
    // Digits are padded to three, so "7" becomes "007" and "12" becomes "012". Anything else is
    // left as typed.
    const QString normalizzato = cifre ? FormattaNumero(codice.toLongLong(), u"000") : codice;
    if (m_c.txtCodiceIva->text() != normalizzato) {
        const QScopedValueRollback normalizzazione(m_normalizzazione, true);
        m_c.txtCodiceIva->setText(normalizzato);
    }

    // Tested after the padding, so "0" and "00" are refused as well.
    if (normalizzato == QLatin1String("000")) {
        m_messaggi.avvisa(QStringLiteral("Codice non valido!"), QStringLiteral("CODICI IVA - Codice"),
                          Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
        m_c.txtCodiceIva->setFocus();
        SelezionaDopoIlMessaggio(m_c.txtCodiceIva);
        return false;
    }

    // Locks the key while its data are open, so that edits cannot end up under another code.
    // Within this class it is opened again by New, by Delete, by a revert that finds no row and by
    // a failed write.
    m_c.txtCodiceIva->setEnabled(false);
    CursoreAttesa attesa(m_messaggi);
    try {
        const auto riga = CercaCodiceIva(m_archivio, normalizzato.trimmed());
        // Set even when no row was found, so that the move buttons step from the code just given.
        m_chiaveCursore = normalizzato.trimmed();
        if (!riga) {
            // There is nothing to delete for a new code. The other boxes keep their contents, and
            // the modified flag is not reset.
            m_c.cmdCancella->setEnabled(false);
            m_stato.RecordEsistente = false;
        } else {
            m_c.cmdCancella->setEnabled(true);
            m_stato.RecordEsistente = true;
            m_c.txtDescrizioneIva->setText(FormattaCampo(riga->descrizioneIva, QString()));
            m_c.txtAliquota->setText(FormattaCampo(riga->aliquota, QString()));
            // setChecked(false) cannot switch off the checked button of an exclusive group, so
            // without this a row with no flags would still show the flag of the row before it.
            cancellaFlag();
            m_c.optFlagArt8->setChecked(LeggiCampo(riga->flagArticolo8, false));
            m_c.optFlagFattureEsenti->setChecked(LeggiCampo(riga->flagFattureEsenti, false));
            m_c.optFlagAltreEsenzioni->setChecked(LeggiCampo(riga->flagAltreEsenzioni, false));
            // Has to follow the assignments above, since each changed text has just marked the
            // data as modified.
            m_stato.DatiModificati = false;
        }
        // Runs for both outcomes: the rate now in its box decides whether the flags can be used,
        // and a rate other than 0 clears them.
        regolaFlag();
    } catch (const ErroreArchivio &e) {
        m_messaggi.avvisa(QStringLiteral("Se e' verificato un ERRORE NON GESTITO!") + ritornoCarrello +
                              ritornoCarrello + QStringLiteral("Codice di errore: ") + QString::number(e.codice()),
                          QStringLiteral("Attenzione!"), Messaggi::Icona::Critico, Messaggi::Pulsanti::Ok);
        return true;
    }
    ImpostaSfondo(m_c.txtCodiceIva, ColoreBloccato());
    attesa.termina();
    AggiornaPulsanti();
    return true;
}

void frmCodiciIva::AggiornaPulsanti()
{
    // Icons do not follow setEnabled by themselves. They are renewed here, on entering the code
    // box and at the end of a load.
    const struct {
        QPushButton *pulsante;
        QString nome;
    } pulsanti[] = {{m_c.cmdRipristina, QStringLiteral("RIPRISTINA")},
                    {m_c.cmdNuovo, QStringLiteral("NUOVO")},
                    {m_c.cmdCancella, QStringLiteral("CANCELLA")}};
    for (const auto &p : pulsanti) {
        // An enabled cmdNuovo uses "NUOVO", a disabled one "NUOVO_D".
        const QString nome = p.pulsante->isEnabled() ? p.nome : p.nome + QStringLiteral("_D");
        const QPixmap immagine(QStringLiteral(":/CodiciIva/") + nome);
        // A missing picture ends the whole update: this button and those after it keep the icons
        // they had.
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
    const struct {
        QLineEdit *campo;
        QString messaggio, titolo;
        QLineEdit *fuoco;
    } necessari[] = {
        {m_c.txtCodiceIva, QStringLiteral("Il CODICE IVA e' un campo necessario!"), QStringLiteral("Codici Iva"),
         m_c.txtCodiceIva},
        {m_c.txtDescrizioneIva, QStringLiteral("La DESCRIZIONE IVA e' un campo necessario!"),
         QStringLiteral("Codici Iva"), m_c.txtDescrizioneIva},
    };
    // Stops at the first empty field, so the user gets one message at a time and the focus lands
    // on the box it speaks of.
    for (const auto &n : necessari) {
        if (n.campo->text().isEmpty()) {
            m_messaggi.avvisa(n.messaggio, n.titolo, Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
            n.fuoco->setFocus();
            return false;
        }
    }
    // Enter and the close box save without leaving the rate box, so its range is checked here too.
    return aliquotaAmmessa();
}

bool frmCodiciIva::aliquotaAmmessa()
{
    const Importo aliquota = ValoreImporto(m_c.txtAliquota->text());
    // Both ends are included: 0 and 100 pass, -1 and 101 are refused.
    if (aliquota <= Importo::daUnita(100) && aliquota >= Importo())
        return true;
    m_messaggi.avvisa(QStringLiteral("VALORE ERRATO!"), QStringLiteral("CODICI IVA - Aliquota"),
                      Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
    // A disabled box cannot take the focus, so it is enabled first.
    m_c.txtAliquota->setEnabled(true);
    m_c.txtAliquota->setFocus();
    SelezionaDopoIlMessaggio(m_c.txtAliquota);
    return false;
}

void frmCodiciIva::Salva_record()
{
    // The result is dropped because the interface returns nothing; a failure has already been
    // shown to the user.
    scriviRecord();
}

// Writes the fields as one row and returns false on an archive error, after reopening the code
// box. The modified flag is reset only on success.
bool frmCodiciIva::scriviRecord()
{
    try {
        CodiceIvaRecord riga;
        riga.codiceIva = m_c.txtCodiceIva->text().trimmed();
        riga.descrizioneIva = m_c.txtDescrizioneIva->text();
        riga.aliquota = ValoreImporto(m_c.txtAliquota->text());
        // A flag left on from a rate of 0 is not kept when the rate was changed and saved at once.
        const bool esente = riga.aliquota->zero();
        riga.flagArticolo8 = esente && m_c.optFlagArt8->isChecked();
        riga.flagFattureEsenti = esente && m_c.optFlagFattureEsenti->isChecked();
        riga.flagAltreEsenzioni = esente && m_c.optFlagAltreEsenzioni->isChecked();
        SalvaCodiceIva(m_archivio, riga);
        // Reached only when the save did not throw, so a failed write leaves the cursor where it
        // was.
        m_chiaveCursore = riga.codiceIva;
    } catch (const ErroreArchivio &e) {
        m_messaggi.avvisa(QStringLiteral("Codice errore = ") + QString::number(e.codice()), QStringLiteral("Errore!"),
                          Messaggi::Icona::Critico, Messaggi::Pulsanti::Ok);
        m_c.txtCodiceIva->setEnabled(true);
        m_c.txtCodiceIva->setFocus();
        return false;
    }
    m_stato.DatiModificati = false;
    return true;
}

void frmCodiciIva::azzera_campi()
{
    // Clearing a filled code box fires textChanged, which returns to key mode and marks the data
    // as modified. Callers therefore reset DatiModificati after this method, not before.
    m_c.txtCodiceIva->clear();
    m_c.txtDescrizioneIva->clear();
    m_c.txtAliquota->clear();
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
    if (!ConfermaModifiche(m_stato.DatiModificati, *this, m_messaggi))
        return;

    std::optional<CodiceIvaRecord> riga;
    try {
        // Declared inside the try, so the wait cursor is gone before the handler shows its
        // message.
        CursoreAttesa attesa(m_messaggi);
        const auto primo = PrimoCodiceIva(m_archivio);
        // With an empty code box there is no position to step from: Next shows the last row and
        // Previous the first.
        if (primo && m_c.txtCodiceIva->text().trimmed().isEmpty()) {
            riga = avanti ? UltimoCodiceIva(m_archivio) : primo;
        } else if (primo) {
            // Steps from the last code looked up, loaded or saved, not from the text in the box.
            // Before any of these the first row counts as the position.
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
    // A different code puts the window back in key mode through textChanged, and that is what
    // makes the next call load the row.
    m_c.txtCodiceIva->setText(riga->codiceIva);
    // The two handlers run one after the other as plain calls: the first loads the row, the second
    // takes the highlight off again, and the description box never needs the focus.
    txtDescrizioneIva_GotFocus();
    txtDescrizioneIva_LostFocus();
    (avanti ? m_c.cmdPre : m_c.cmdSuc)->setEnabled(true);
}

void frmCodiciIva::cmdRipristina_Click()
{
    if (m_messaggi.avvisa(
            QStringLiteral("I dati sono stati modificati.") + ritornoCarrello + QStringLiteral("Vuoi ripristinare?"),
            titoloProgramma, Messaggi::Icona::Domanda, Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return;

    const QScopedValueRollback spostamento(m_spostamentoInterno, true);
    // Without key mode, txtDescrizioneIva_GotFocus below would take the row as already open and
    // leave the edits in place.
    impostaModo(StatoModifica::Modo::Chiave);
    std::optional<CodiceIvaRecord> riga;
    try {
        riga = CercaCodiceIva(m_archivio, m_c.txtCodiceIva->text().trimmed());
    } catch (const ErroreArchivio &) {
        m_spostamentoInterno = false; // the message's own focus changes are the user's
        m_messaggi.avvisa(QStringLiteral("Errore non gestito"), titoloFinestra, Messaggi::Icona::Esclamazione,
                          Messaggi::Pulsanti::Ok);
        return;
    }
    // A code that was never saved has nothing to go back to, so the form is emptied and the code
    // box opened for a new one.
    if (!riga) {
        azzera_campi();
        m_c.cmdCancella->setEnabled(true);
        m_c.cmdRipristina->setEnabled(false);
        txtDescrizioneIva_LostFocus();
        m_c.txtCodiceIva->setEnabled(true);
        ImpostaSfondo(m_c.txtCodiceIva, ColoreNormale());
        m_c.txtCodiceIva->setFocus();
    } else {
        txtDescrizioneIva_GotFocus();
        txtDescrizioneIva_LostFocus();
    }
    // Needed after both branches, since clearing the fields also marks them as modified.
    m_stato.DatiModificati = false;
}

void frmCodiciIva::cmdNuovo_Click()
{
    if (!verifica_campi_necessari())
        return;
    // Set only after the checks above, whose focus changes count as the user's own.
    const QScopedValueRollback spostamento(m_spostamentoInterno, true);
    CursoreAttesa attesa(m_messaggi);
    if (!scriviRecord()) {
        m_messaggi.avvisa(QStringLiteral("Errore durante la scrittura del record!"), titoloProgramma,
                          Messaggi::Icona::Nessuna, Messaggi::Pulsanti::Ok);
    }
    azzera_campi();
    m_c.cmdCancella->setEnabled(true);
    m_c.txtCodiceIva->setEnabled(true);
    ImpostaSfondo(m_c.txtCodiceIva, ColoreNormale());
    // The box was enabled first so that it can take the focus. Entering it restores key mode and
    // renews the button pictures.
    m_c.txtCodiceIva->setFocus();
    m_stato.DatiModificati = false;
}

void frmCodiciIva::cmdCancella_Click()
{
    if (m_messaggi.avvisa(QStringLiteral("Sei sicuro di procedere all'eliminazione del RECORD CODICE IVA ?"),
                          QStringLiteral("Operazione irreversibile!"), Messaggi::Icona::Domanda,
                          Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return;

    try {
        CursoreAttesa attesa(m_messaggi);
        EliminaCodiceIva(m_archivio, m_c.txtCodiceIva->text().trimmed());
    } catch (const ErroreArchivio &e) {
        // Nothing was deleted: the code stays shown as it is.
        erroreTabella(e.codice());
        return;
    }
    // Reached only after a successful delete, so an error leaves the fields and the focus
    // untouched.
    const QScopedValueRollback spostamento(m_spostamentoInterno, true);
    azzera_campi();
    m_c.txtCodiceIva->setEnabled(true);
    m_c.txtCodiceIva->setFocus();
    m_stato.DatiModificati = false;
}

void frmCodiciIva::closeEvent(QCloseEvent *evento)
{
    if (m_stato.DatiModificati) {
        const auto risposta = m_messaggi.avvisa(QStringLiteral("Vuoi mantenere le modifiche?"),
                                                QStringLiteral("CODICI IVA - Dati modificati!"),
                                                Messaggi::Icona::Domanda, Messaggi::Pulsanti::SiNoAnnulla);
        // Cancel keeps the window open with the edits. No goes on to close and drops them.
        if (risposta == Messaggi::Risposta::Annulla) {
            evento->ignore();
            return;
        }
        if (risposta == Messaggi::Risposta::Si) {
            // A missing field or a rate out of range stops the closing, so the user can correct
            // it.
            if (!verifica_campi_necessari()) {
                evento->ignore();
                return;
            }
            scriviRecord();
        }
    }
    QDialog::closeEvent(evento);
}
