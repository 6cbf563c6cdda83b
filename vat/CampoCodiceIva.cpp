#include "CampoCodiceIva.h"

#include "cassa/CampiTesto.h"
#include "controls/FormattazioneCampi.h"
#include "controls/PassaggiFuoco.h"
#include "core/Formato.h"
#include "core/Messaggi.h"
#include "store/CodiciIva.h"

#include <QLineEdit>

CampoCodiceIva::CampoCodiceIva(QLineEdit *box, ArchivioDati &archivio, Messaggi &messaggi,
                               const QString &percorsoArchivio, Finestra finestra)
    : QObject(box), m_box(box), m_archivio(archivio), m_messaggi(messaggi), m_ricerca(box, messaggi, percorsoArchivio),
      m_finestra(std::move(finestra))
{
    m_box->installEventFilter(this);
}

bool CampoCodiceIva::esci()
{
    // The lookup has the focus: the code chosen is checked when it comes back.
    if (m_ricerca.RicercaInCorso())
        return true;
    // Letters are the start of a description: the lookup opens on them.
    if (ContieneNonCifre(m_box->text())) {
        ricerca();
        return true;
    }
    NormalizzaCampo(m_box);
    const QString codice = RiformattaTesto(m_box->text(), u"000");
    m_box->setText(codice);
    if (codice.isEmpty()) {
        m_finestra.codice(std::nullopt);
        return true;
    }
    std::optional<CodiceIvaRecord> trovato;
    try {
        CursoreAttesa attesa(m_messaggi);
        trovato = CercaCodiceIva(m_archivio, codice);
    } catch (const ErroreArchivio &errore) {
        m_messaggi.avvisa(QStringLiteral("Errore non gestito. Codice: %1").arg(errore.codice()), m_finestra.titolo(),
                          Messaggi::Icona::Esclamazione);
        return true;
    }
    if (trovato) {
        m_finestra.codice(trovato);
        return true;
    }
    if (m_accettaSegnalato && codice == m_codiceSegnalato)
        return true;
    m_codiceSegnalato = codice;
    m_messaggi.avvisa(QStringLiteral("Codice Iva inesistente!"), m_finestra.titolo(), Messaggi::Icona::Esclamazione);
    m_box->setFocus();
    SelezionaDopoIlMessaggio(m_box);
    return false;
}

void CampoCodiceIva::ricerca()
{
    m_ricerca.apri();
    // A code stored shorter than three characters comes back with blanks, which would
    // otherwise read as the start of a description and open the list again.
    m_box->setText(m_box->text().trimmed());
    esci();
    m_box->setFocus();
    m_finestra.entrata();
}

bool CampoCodiceIva::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (TastoRicerca(evento)) {
        ricerca();
        return true;
    }
    switch (PassaggiFuoco::di(m_box, evento)) {
    case PassaggiFuoco::Passaggio::Entrata: m_finestra.entrata(); break;
    case PassaggiFuoco::Passaggio::Uscita: esci(); break;
    case PassaggiFuoco::Passaggio::Nessuno: break;
    }
    return QObject::eventFilter(oggetto, evento);
}
