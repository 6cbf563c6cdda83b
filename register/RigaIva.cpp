#include "RigaIva.h"

#include "ImpostaIva.h"
#include "controls/CampiTesto.h"
#include "controls/CampoData.h"
#include "controls/FormattazioneCampi.h"
#include "controls/PassaggiFuoco.h"
#include "controls/ValutaBox.h"
#include "core/Formato.h"
#include "core/Numeri.h"
#include "store/Campi.h"
#include "store/CodiciIva.h"
#include "vat/RicercaIva.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

RigaIva::RigaIva(ArchivioDati &archivio, Messaggi &messaggi, QWidget *finestra, const Controlli &controlli)
    : QObject(finestra), m_archivio(archivio), m_messaggi(messaggi), m_finestra(finestra), m_c(controlli)
{
    m_c.txtCodiceIva->installEventFilter(this);
    connect(m_c.txtImponibileIva, &ValutaBox::GotFocus, this, &RigaIva::txtImponibileIva_GotFocus);
    connect(m_c.txtImponibileIva, &ValutaBox::LostFocus, this, &RigaIva::txtImponibileIva_LostFocus);
}

bool RigaIva::senzaCodice() const
{
    return m_c.txtCodiceIva->text().trimmed().isEmpty();
}

void RigaIva::txtCodiceIva_GotFocus()
{
    AbilitaCampo(m_c.txtImponibileIva);
    AbilitaCampo(m_c.txtDataDoc);
    EvidenziaCampo(m_c.txtCodiceIva);
    if (senzaCodice())
        m_c.txtCodiceIva->setText(m_codiceIvaStandard);
}

void RigaIva::txtCodiceIva_F4()
{
    RicercaCodiceIvaDaCampo(m_c.txtCodiceIva, m_messaggi, m_archivio.percorso());
    // A code stored shorter than three characters comes back with blanks, which would
    // otherwise read as the start of a description and open the list again.
    m_c.txtCodiceIva->setText(m_c.txtCodiceIva->text().trimmed());
    txtCodiceIva_LostFocus();
    m_c.txtCodiceIva->setFocus();
    txtCodiceIva_GotFocus();
}

void RigaIva::txtCodiceIva_LostFocus()
{
    if (RicercaInCorso)
        return;
    // Letters are the start of a description: the lookup opens on them.
    if (ContieneNonCifre(m_c.txtCodiceIva->text())) {
        txtCodiceIva_F4();
        return;
    }
    NormalizzaCampo(m_c.txtCodiceIva);
    const QString codice = RiformattaTesto(m_c.txtCodiceIva->text(), u"000");
    m_c.txtCodiceIva->setText(codice);
    if (!codice.isEmpty()) {
        try {
            const auto trovato = CercaCodiceIva(m_archivio, codice);
            if (!trovato) {
                m_messaggi.cursoreNormale();
                m_messaggi.beep();
                m_messaggi.mostra(QStringLiteral("Codice Iva inesistente!"), m_finestra->windowTitle().toUpper(),
                                  Messaggi::Icona::Esclamazione);
                m_c.txtCodiceIva->setFocus();
                SelezionaDopoIlMessaggio(m_c.txtCodiceIva);
                return;
            }
            m_c.txtDescrizioneIva->setText(FormattaCampo(trovato->descrizioneIva, QString()));
            m_c.txtAliquota->setText(FormattaCampo(trovato->aliquota, QString()));
        } catch (const ErroreArchivio &errore) {
            m_messaggi.beep();
            m_messaggi.mostra(QStringLiteral("Errore non gestito. Codice: %1").arg(errore.codice()),
                              m_finestra->windowTitle().toUpper(), Messaggi::Icona::Esclamazione);
            return;
        }
    } else {
        m_c.txtDescrizioneIva->clear();
        m_c.txtAliquota->clear();
        m_c.txtImponibileIva->setText(QString());
        m_c.txtDataDoc->impostaTestoMaschera(DataVuota);
    }
    m_messaggi.cursoreNormale();
    ricalcolaImpostaIva();
}

void RigaIva::txtImponibileIva_GotFocus()
{
    if (senzaCodice()) {
        // Nothing to propose without a code: the receipt must not end up in a box the user
        // can no longer reach.
        saltaCampiSenzaCodice();
        ricalcolaImpostaIva();
        return;
    }
    ImpostaImponibileIva();
    ricalcolaImpostaIva();
}

void RigaIva::txtImponibileIva_LostFocus()
{
    ricalcolaImpostaIva();
    if (senzaCodice())
        saltaCampiSenzaCodice();
}

void RigaIva::saltaCampiSenzaCodice()
{
    // The focus skips the competence date on its way to the insert button: both boxes end as
    // they would passing through, empty and disabled. The focus moves first, so that disabling
    // a box never sends it on along the tab order.
    m_c.txtImponibileIva->setText(QString());
    m_c.txtDataDoc->impostaTestoMaschera(DataVuota);
    m_c.cmdIns->setFocus();
    DisabilitaCampo(m_c.txtImponibileIva);
    DisabilitaCampo(m_c.txtDataDoc);
}

void RigaIva::ImpostaImponibileIva()
{
    try {
        const Importo entrate = ValoreImporto(m_c.txtEntrate->Text());
        const Importo uscite = ValoreImporto(m_c.txtUscite->Text());
        QString proposta;
        if (uscite.zero() && !entrate.zero())
            proposta = FormattaNumero(entrate, u"###,###,###,##0.00");
        else if (entrate.zero() && !uscite.zero())
            proposta = FormattaNumero(-uscite, u"###,###,###,##0.00"); // a payment carries negative VAT
        // An amount already there, typed or proposed before, is never replaced.
        if (ValoreImporto(m_c.txtImponibileIva->Text()).zero())
            m_c.txtImponibileIva->setText(proposta);
    } catch (const ErroreImporto &) {
        m_messaggi.beep();
    }
}

void RigaIva::ricalcolaImpostaIva()
{
    try {
        const Importo imposta =
            CalcolaImpostaIva(ValoreImporto(m_c.txtImponibileIva->Text()), ValoreImporto(m_c.txtAliquota->text()));
        m_c.txtImpostaIva->setText(FormattaNumero(imposta, u"###,###,###,##0.00"));
    } catch (const ErroreImporto &) {
        m_c.txtImpostaIva->setText(QString()); // beyond the currency range: no figure rather than a wrong one
    }
}

bool RigaIva::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto != m_c.txtCodiceIva)
        return QObject::eventFilter(oggetto, evento);
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F4) {
        txtCodiceIva_F4();
        return true;
    }
    switch (PassaggiFuoco::di(m_c.txtCodiceIva, evento)) {
    case PassaggiFuoco::Passaggio::Entrata: txtCodiceIva_GotFocus(); break;
    case PassaggiFuoco::Passaggio::Uscita: txtCodiceIva_LostFocus(); break;
    case PassaggiFuoco::Passaggio::Nessuno: break;
    }
    return QObject::eventFilter(oggetto, evento);
}
