#include "RigaIva.h"

#include "cassa/ImpostaIva.h"
#include "controls/CampoData.h"
#include "controls/FormattazioneCampi.h"
#include "controls/ValutaBox.h"
#include "core/Formato.h"
#include "core/Numeri.h"
#include "store/Campi.h"
#include "vat/CampoCodiceIva.h"

#include <QLineEdit>
#include <QPushButton>

RigaIva::RigaIva(ArchivioDati &archivio, Messaggi &messaggi, QWidget *finestra, const ControlliRegistrazione &controlli)
    : QObject(finestra), m_archivio(archivio), m_messaggi(messaggi), m_finestra(finestra), m_c(controlli)
{
    m_campoCodice = new CampoCodiceIva(m_c.iva.txtCodiceIva, archivio, messaggi, archivio.percorso(),
                                       {[this] { txtCodiceIva_GotFocus(); },
                                        [this](const std::optional<CodiceIvaRecord> &codice) { mostraCodice(codice); },
                                        [this] { return m_finestra->windowTitle().toUpper(); }});
    connect(m_c.iva.txtImponibileIva, &ValutaBox::GotFocus, this, &RigaIva::txtImponibileIva_GotFocus);
    connect(m_c.iva.txtImponibileIva, &ValutaBox::LostFocus, this, &RigaIva::txtImponibileIva_LostFocus);
}

bool RigaIva::senzaCodice() const
{
    return m_c.iva.txtCodiceIva->text().trimmed().isEmpty();
}

void RigaIva::txtCodiceIva_GotFocus()
{
    AbilitaCampo(m_c.iva.txtImponibileIva);
    AbilitaCampo(m_c.iva.txtDataDoc);
    EvidenziaCampo(m_c.iva.txtCodiceIva);
    if (senzaCodice())
        m_c.iva.txtCodiceIva->setText(m_codiceIvaStandard);
}

void RigaIva::txtCodiceIva_F4()
{
    m_campoCodice->ricerca();
}

void RigaIva::txtCodiceIva_LostFocus()
{
    m_campoCodice->esci();
}

void RigaIva::mostraCodice(const std::optional<CodiceIvaRecord> &codice)
{
    if (codice) {
        m_c.iva.txtDescrizioneIva->setText(FormattaCampo(codice->descrizioneIva, QString()));
        m_c.iva.txtAliquota->setText(FormattaCampo(codice->aliquota, QString()));
    } else {
        m_c.iva.txtDescrizioneIva->clear();
        m_c.iva.txtAliquota->clear();
        m_c.iva.txtImponibileIva->setText(QString());
        m_c.iva.txtDataDoc->impostaTestoMaschera(DataVuota);
    }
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
    m_c.iva.txtImponibileIva->setText(QString());
    m_c.iva.txtDataDoc->impostaTestoMaschera(DataVuota);
    m_c.cmdIns->setFocus();
    DisabilitaCampo(m_c.iva.txtImponibileIva);
    DisabilitaCampo(m_c.iva.txtDataDoc);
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
        if (ValoreImporto(m_c.iva.txtImponibileIva->Text()).zero())
            m_c.iva.txtImponibileIva->setText(proposta);
    } catch (const ErroreImporto &) {
        m_messaggi.beep();
    }
}

void RigaIva::ricalcolaImpostaIva()
{
    try {
        const Importo imposta = CalcolaImpostaIva(ValoreImporto(m_c.iva.txtImponibileIva->Text()),
                                                  ValoreImporto(m_c.iva.txtAliquota->text()));
        m_c.iva.txtImpostaIva->setText(FormattaNumero(imposta, u"###,###,###,##0.00"));
    } catch (const ErroreImporto &) {
        m_c.iva.txtImpostaIva->setText(QString()); // beyond the currency range: no figure rather than a wrong one
    }
}
