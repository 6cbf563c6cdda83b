/*
 * Shows and saves the VAT parameters, and can empty the archive after trying to copy it. The
 * constructor lays out the controls, connects them and ends with Form_Load(), which fills them
 * from the stored row. chkGestioneIva_Click() keeps the code and the quarterly box in step with
 * the main check box; the code itself is checked by CampoCodiceIva, whose callback fills in the
 * description. cmdOk_Click() writes the row only if the loading did not fail, a fact carried
 * between the two by m_erroreLettura. The reset in cmdAzzeraArchivi_Click() acts on the archive at
 * once, whichever button closes the dialog later.
 */
#include "frmParametri.h"

#include "cassa/CopieArchivio.h"
#include "controls/AttesaLavoro.h"
#include "controls/CaratteriSchermo.h"
#include "controls/Centratura.h"
#include "controls/CreaInTwip.h"
#include "controls/FormattazioneCampi.h"
#include "controls/IconaStandard.h"
#include "controls/NomiAccessibili.h"
#include "core/Messaggi.h"
#include "core/Twip.h"
#include "store/Azzeramento.h"
#include "store/Campi.h"
#include "store/Parametri.h"
#include "vat/CampoCodiceIva.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// Coordinates are in twips and relative to the parent widget, so those of the VAT fields count
// from the group box, not from the window.
void posiziona(QWidget *w, const char *nome, int x, int y, int larghezza, int altezza)
{
    w->setObjectName(QString::fromLatin1(nome));
    PosizionaInTwip(w, {x, y, larghezza, altezza});
}

} // namespace

frmParametri::frmParametri(ArchivioDati &archivio, Messaggi &messaggi, const QString &percorsoArchivio, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      m_archivio(archivio), m_messaggi(messaggi), m_percorsoArchivio(percorsoArchivio)
{
    setObjectName(QStringLiteral("frmParametri"));
    setWindowTitle(QStringLiteral("Parametri"));
    setFixedSize(DaTwip(4800), DaTwip(2580));

    m_frame5 = new QGroupBox(QStringLiteral("Parametri gestione I.V.A."), this);
    posiziona(m_frame5, "Frame5", 120, 120, 4560, 1815);

    m_chkGestioneIva = new QCheckBox(QStringLiteral("Attiva gestione I.V.A."), m_frame5);
    posiziona(m_chkGestioneIva, "chkGestioneIva", 240, 360, 2500, 255);

    m_label30 = new QLabel(QStringLiteral("Codice IVA proposto"), m_frame5);
    posiziona(m_label30, "Label30", 240, 780, 1700, 255);

    m_txtCodiceIvaStd = new QLineEdit(m_frame5);
    posiziona(m_txtCodiceIvaStd, "txtCodiceIvaStd", 1980, 750, 495, 315);
    m_label30->setBuddy(m_txtCodiceIvaStd);
    // Applies to setText() too: a longer stored code would be cut to three characters.
    m_txtCodiceIvaStd->setMaxLength(3);
    m_txtCodiceIvaStd->setFont(CarattereSchermo(QStringLiteral("Courier New"), 9));
    // The callbacks use members when they run, and m_txtDescrizioneIva is created only further
    // down: no check of the code may be started before that. An absent record blanks the
    // description.
    m_campoCodice = new CampoCodiceIva(m_txtCodiceIvaStd, archivio, messaggi, percorsoArchivio,
                                       {[this] { txtCodiceIvaStd_GotFocus(); },
                                        [this](const std::optional<CodiceIvaRecord> &codice) {
                                            m_txtDescrizioneIva->setText(
                                                codice ? FormattaCampo(codice->descrizioneIva, QString()) : QString());
                                        },
                                        [this] { return titolo(); }});
    // Said once, a code missing from the table stays as typed and a confirmation saves it.
    m_campoCodice->accettaCodiceSegnalato();

    m_txtDescrizioneIva = new QLineEdit(m_frame5);
    posiziona(m_txtDescrizioneIva, "txtDescrizioneIva", 2535, 750, 1905, 315);
    m_txtDescrizioneIva->setMaxLength(20);
    m_txtDescrizioneIva->setReadOnly(true);
    m_txtDescrizioneIva->setFocusPolicy(Qt::NoFocus);
    m_txtDescrizioneIva->setAccessibleName(QStringLiteral("Descrizione del codice IVA proposto"));
    ImpostaSfondo(m_txtDescrizioneIva, ColoreBloccato());

    m_chkIvaTrimestrale = new QCheckBox(QStringLiteral("Iva trimestrale"), m_frame5);
    posiziona(m_chkIvaTrimestrale, "chkIvaTrimestrale", 240, 1260, 2000, 255);

    m_cmdAzzeraArchivi = new QPushButton(QStringLiteral("Azzera archivi"), this);
    posiziona(m_cmdAzzeraArchivi, "cmdAzzeraArchivi", 120, 2070, 1815, 375);

    m_cmdOk = new QPushButton(this);
    posiziona(m_cmdOk, "cmdOk", 3120, 2070, 735, 375);
    m_cmdOk->setIcon(IconaStandard(*this, QStyle::SP_DialogOkButton));
    m_cmdOk->setAccessibleName(QStringLiteral("OK"));
    m_cmdAnnulla = new QPushButton(this);
    posiziona(m_cmdAnnulla, "cmdAnnulla", 3945, 2070, 735, 375);
    m_cmdAnnulla->setIcon(IconaStandard(*this, QStyle::SP_DialogCloseButton));
    m_cmdAnnulla->setToolTip(QStringLiteral("Esci"));
    // Enter confirms, unless it is pressed on another button.
    m_cmdOk->setDefault(true);

    NominaControlli(this);

    // clicked() is not emitted by setChecked(), so Form_Load() calls the handler itself after
    // loading.
    connect(m_chkGestioneIva, &QCheckBox::clicked, this, &frmParametri::chkGestioneIva_Click);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmParametri::cmdOk_Click);
    connect(m_cmdAnnulla, &QPushButton::clicked, this, &frmParametri::cmdAnnulla_Click);
    connect(m_cmdAzzeraArchivi, &QPushButton::clicked, this, &frmParametri::cmdAzzeraArchivi_Click);

    Form_Load();
}

QString frmParametri::titolo() const
{
    return windowTitle().toUpper();
}

void frmParametri::Form_Load()
{
    CentraFinestra(this);

    // A failure to read is not told: the window opens with what it has. An empty table gets
    // its row from the first confirmation.
    try {
        CursoreAttesa attesa(m_messaggi);
        if (const std::optional<ParametriRecord> p = LeggiParametri(m_archivio)) {
            m_chkGestioneIva->setChecked(LeggiCampo(p->gestioneIva, false));
            m_txtCodiceIvaStd->setText(FormattaCampo(p->codiceIvaStandard, QString()));
            // The code was set without any focus change, so the check is run by hand; the
            // description comes only from its callback.
            txtCodiceIvaStd_LostFocus();
            m_chkIvaTrimestrale->setChecked(LeggiCampo(p->ivaTrimestrale, false));
        }
    } catch (const ErroreArchivio &e) {
        // An ErroreArchivio thrown anywhere in the block ends here, from the check of the code
        // too, and blocks saving in cmdOk_Click().
        m_erroreLettura = e.codice();
    }
    // Runs last, over the loaded values. A row with VAT off but a code and the quarterly flag set
    // shows both cleared, and OK then stores false, an empty code and false.
    chkGestioneIva_Click();
}

void frmParametri::chkGestioneIva_Click()
{
    if (m_chkGestioneIva->isChecked()) {
        AbilitaCampo(m_txtCodiceIvaStd);
        m_chkIvaTrimestrale->setEnabled(true);
    } else {
        // Cleared before the check, so that the check works on the empty text and not on the old
        // code. Ticking the box again does not bring that code back.
        m_txtCodiceIvaStd->clear();
        txtCodiceIvaStd_LostFocus();
        DisabilitaCampo(m_txtCodiceIvaStd);
        m_chkIvaTrimestrale->setChecked(false);
        m_chkIvaTrimestrale->setEnabled(false);
    }
}

void frmParametri::txtCodiceIvaStd_GotFocus()
{
    EvidenziaESelezionaCampo(m_txtCodiceIvaStd);
}

bool frmParametri::txtCodiceIvaStd_LostFocus()
{
    return m_campoCodice->esci();
}

void frmParametri::cmdOk_Click()
{
    // Enter confirms from inside the code box, which has not been left: its code is checked
    // first, as leaving it would.
    if (m_txtCodiceIvaStd->hasFocus() && !txtCodiceIvaStd_LostFocus())
        return;
    try {
        // Parameters that could not be read are not overwritten with what the window guessed.
        if (m_erroreLettura)
            throw ErroreArchivio(*m_erroreLettura, QString());
        CursoreAttesa attesa(m_messaggi);
        // The fields go in by position: swapping the two check boxes would still compile and store
        // each in the other's place.
        ScriviParametri(m_archivio, ParametriRecord{m_chkGestioneIva->isChecked(), m_txtCodiceIvaStd->text(),
                                                    m_chkIvaTrimestrale->isChecked()});
    } catch (const ErroreArchivio &e) {
        m_messaggi.avvisa(QStringLiteral("Errore non gestito, Codice: %1").arg(e.codice()), titolo(),
                          Messaggi::Icona::Critico);
        // The dialog stays open with what was typed. A kept read error is not cleared, so after
        // one the window must be opened again before it can save.
        return;
    }
    accept();
}

void frmParametri::cmdAnnulla_Click()
{
    reject();
}

void frmParametri::cmdAzzeraArchivi_Click()
{
    // The books as they are, copied before they can be emptied. The question comes all the same:
    // told that the copy failed, the user can still answer No.
    try {
        const TestiAttesa testi{windowTitle(), QStringLiteral("Copia di sicurezza dell'archivio in corso...")};
        // The job takes the path by copy and touches neither the dialog's members nor the open
        // m_archivio.
        AttendiLavoro(this, m_messaggi, testi, {}, [archivio = m_percorsoArchivio](LavoroInDisparte::Lavoro &lavoro) {
            return CopieArchivio(archivio).copia(QDateTime::currentDateTime(), lavoro.interruzione());
        }).prendi();
    } catch (const std::exception &errore) {
        AvvisaCopiaNonRiuscita(m_messaggi, titolo(), CopieArchivio(m_percorsoArchivio).cartella(),
                               CodiceErrore(errore));
    }
    // Only an explicit Yes goes on. On any other answer nothing is emptied, and a copy just made
    // is not removed.
    if (m_messaggi.avvisa(QStringLiteral("Si desidera proseguire cancellando tutte le registrazioni?"),
                          QStringLiteral("ATTENZIONE: Operazione irreversibile"), Messaggi::Icona::Domanda,
                          Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return;
    try {
        // Ends with the try block, so it is gone before either of the messages below opens.
        CursoreAttesa attesa(m_messaggi);
        // One change: a failure leaves the three tables as they were, never half emptied.
        AzzeraArchivio(m_archivio);
    } catch (const ErroreArchivio &e) {
        m_messaggi.avvisa(QStringLiteral("Errore non gestito. Codice: %1").arg(e.codice()), titolo(),
                          Messaggi::Icona::Esclamazione);
        return;
    }
    // The dialog stays open and its boxes are not read again, so OK would still save what they
    // show.
    m_messaggi.avvisa(QStringLiteral("Azzeramento eseguito con successo."), windowTitle(),
                      Messaggi::Icona::Esclamazione);
}
