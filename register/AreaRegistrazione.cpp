/*
 * Turns the entry fields into stored cash entries and keeps the month grid, the totals and the
 * list of descriptions in step with what was written. Insert and modify follow the same path: the
 * fields are checked, gathered by campi(), turned into a RegistrazioneCassa and written together
 * with the totals, and the grid is updated only after the write has succeeded. Loading an entry
 * sets m_numeroInModifica and m_rigaInModifica, which the modify button then works from. The event
 * filter prepares the two date boxes and the description box when the focus enters them and tidies
 * them when it leaves.
 */
#include "AreaRegistrazione.h"

#include "cassa/ScritturaCassa.h"
#include "controls/CampoData.h"
#include "controls/FormattazioneCampi.h"
#include "controls/PassaggiFuoco.h"
#include "controls/ValutaBox.h"
#include "core/Formato.h"
#include "core/Numeri.h"
#include "core/OrdineLettura.h"
#include "store/Campi.h"
#include "store/ContiUtilizzati.h"
#include "store/Registrazioni.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>

// m_c is declared before m_rigaIva in the class, so it is already filled when the VAT row receives
// it; the declaration order must stay that way. The archive, the messages, the view and the years
// are held by reference and must outlive this object.
AreaRegistrazione::AreaRegistrazione(ArchivioDati &archivio, Messaggi &messaggi, VistaMese &vista, QWidget *finestra,
                                     const ControlliRegistrazione &controlli, const AnniGestiti &anni)
    : QObject(finestra), m_archivio(archivio), m_messaggi(messaggi), m_vista(vista), m_finestra(finestra),
      m_c(controlli), m_anni(anni), m_rigaIva(new RigaIva(archivio, messaggi, finestra, m_c))
{
    // eventFilter casts whatever it is installed on to QWidget without a check, so only widgets
    // may be added here, each with its own branch there.
    for (QWidget *campo : {static_cast<QWidget *>(m_c.txtDataRegistrazione), static_cast<QWidget *>(m_c.iva.txtDataDoc),
                           static_cast<QWidget *>(m_c.cmbOperazione)})
        campo->installEventFilter(this);
    connect(m_c.cmdIns, &QPushButton::clicked, this, &AreaRegistrazione::cmdIns_Click);
    connect(m_c.cmdVar, &QPushButton::clicked, this, &AreaRegistrazione::cmdVar_Click);
    connect(m_c.cmdCanc, &QPushButton::clicked, this, &AreaRegistrazione::cmdCanc_Click);
    connect(&m_vista, &VistaMese::registrazioneDaModificare, this, &AreaRegistrazione::caricaRegistrazione);
}

// Read from the window at each call, so a message carries the caption of that moment.
QString AreaRegistrazione::titolo() const
{
    return m_finestra->windowTitle().toUpper();
}

void AreaRegistrazione::erroreTabella(const QString &tabella, int codice)
{
    m_vista.erroreTabella(tabella, codice, titolo());
}

// The values fill CampiRegistrazione by position, so their order must match the order of its
// members.
CampiRegistrazione AreaRegistrazione::campi() const
{
    return {m_c.txtDataRegistrazione->testoMaschera(),
            m_c.cmbOperazione->currentText(),
            m_c.txtEntrate->Text(),
            m_c.txtUscite->Text(),
            m_c.txtNumProg->text(),
            m_c.iva.txtCodiceIva->text(),
            m_c.iva.txtImponibileIva->Text(),
            m_c.iva.txtDataDoc->testoMaschera()};
}

// With 41 as the last number the result is 42; an empty archive gives 1, after a message. Nothing
// is reserved: the number counts as used only once an entry has been stored with it.
std::optional<qint32> AreaRegistrazione::NumeroProCas()
{
    CursoreAttesa attesa(m_messaggi);
    const auto ultimo = UltimoNumeroProgressivo(m_archivio);
    if (!ultimo) {
        m_messaggi.mostra(QStringLiteral("Archivio cassa vuoto!"), QStringLiteral("Funzione NumeroProCas()"),
                          Messaggi::Icona::Esclamazione);
        return 1;
    }
    // The field holds no number beyond this one: the entry cannot be numbered.
    if (*ultimo == std::numeric_limits<qint32>::max()) {
        m_messaggi.avvisa(QStringLiteral("L'ultima registrazione ha il numero %1, il più alto che l'archivio può "
                                         "tenere: non si possono inserire altre registrazioni.")
                              .arg(FormattaNumero(*ultimo, QStringLiteral("###,###,###,##0"))),
                          QStringLiteral("Funzione NumeroProCas()"));
        return std::nullopt;
    }
    // The check above keeps this sum within 32 bits: 2147483647 never gets here.
    return *ultimo + 1;
}

bool AreaRegistrazione::verifica_campi_necessari()
{
    struct Rifiuto {
        const char *testo;
        QWidget *campo;
    };
    // The switch has no default, and the lines after it use both members unconditionally: every
    // outcome other than Valida needs a case that sets the text and the field.
    Rifiuto rifiuto{nullptr, nullptr};
    switch (VerificaCampi(campi(), m_anni)) {
    case EsitoVerifica::Valida: return true;
    case EsitoVerifica::DataMancante:
        rifiuto = {"La data di registrazione e' un campo obbligatorio!", m_c.txtDataRegistrazione};
        break;
    case EsitoVerifica::DataFuoriIntervallo:
        rifiuto = {"La data di registrazione e fuori dall'intervallo date gestito!", m_c.txtDataRegistrazione};
        break;
    case EsitoVerifica::DescrizioneMancante:
        rifiuto = {"La descrizione operazione e' un campo obbligatorio!", m_c.cmbOperazione};
        break;
    case EsitoVerifica::DataIvaMancante:
        rifiuto = {"Se c'e' dell'Imponibile + Iva, la data di competenza iva è obbligatoria.", m_c.iva.txtDataDoc};
        break;
    case EsitoVerifica::DataIvaNonValida:
        rifiuto = {"La data di competenza iva non è una data valida.", m_c.iva.txtDataDoc};
        break;
    }
    // The texts hold accented letters such as è, hence the UTF-8 conversion.
    m_messaggi.avvisa(QString::fromUtf8(rifiuto.testo), titolo());
    rifiuto.campo->setFocus();
    return false;
}

// Leaves m_rigaInModifica and the modify mode alone; the callers reset those themselves, after
// their last use of the row.
void AreaRegistrazione::azzera_campi()
{
    m_c.txtDataRegistrazione->impostaTestoMaschera(DataVuota);
    m_c.cmbOperazione->setEditText(QString());
    m_c.txtUscite->setText(QString());
    m_c.txtEntrate->setText(QString());
    m_c.txtNumProg->clear();
    // Cleared together with the number shown: without it cmdVar_Click has no entry to write to and
    // returns.
    m_numeroInModifica.reset();
    m_c.iva.txtCodiceIva->clear();
    // Emptying the code from here moves no focus, so the handling of a left code box is called by
    // hand.
    m_rigaIva->txtCodiceIva_LostFocus();
    m_c.iva.txtImponibileIva->setText(QString());
    m_c.iva.txtImpostaIva->setText(QString());
    m_c.iva.txtDataDoc->impostaTestoMaschera(DataVuota);
}

void AreaRegistrazione::CaricaOperazioni()
{
    CursoreAttesa attesa(m_messaggi);
    // The list may come after the window has appeared: what the user has typed in the box stays.
    QLineEdit *scritto = m_c.cmbOperazione->lineEdit();
    // Emptying and refilling an editable combo box also changes the text in its edit line, so text
    // and cursor are saved first and put back at the end. The box must be editable, or lineEdit()
    // would be null.
    const QString testo = scritto->text();
    const int cursore = scritto->cursorPosition();
    const QSignalBlocker blocco(m_c.cmbOperazione);
    m_c.cmbOperazione->clear();
    try {
        QStringList conti = LeggiContiUtilizzati(m_archivio);
        OrdinaPerLettura(conti);
        m_c.cmbOperazione->addItems(conti);
        // The list offers the descriptions; the box stays as it was until the user types or picks.
        m_c.cmbOperazione->setCurrentIndex(-1);
        scritto->setText(testo);
        scritto->setCursorPosition(cursore);
    } catch (const ErroreArchivio &errore) {
        erroreTabella(QStringLiteral("Conti Utilizzati"), errore.codice());
    }
}

// Takes the description from the box, so it must run before azzera_campi empties it.
void AreaRegistrazione::AggiungiConto()
{
    CursoreAttesa attesa(m_messaggi);
    const QString conto = m_c.cmbOperazione->currentText();
    AggiungiContoUtilizzato(m_archivio, conto);
    // findText compares whole texts and minds upper and lower case, so "Affitto" does not count as
    // present when the list holds "affitto".
    if (m_c.cmbOperazione->findText(conto) >= 0)
        return;
    QStringList elenco;
    for (int i = 0; i < m_c.cmbOperazione->count(); ++i)
        elenco << m_c.cmbOperazione->itemText(i);
    // The list stays sorted: the new description takes its place.
    const auto posto = std::lower_bound(elenco.begin(), elenco.end(), conto, PrecedeInLettura);
    // The distance from the start is the index to insert at: 0 puts the description first, and a
    // description that follows all the others gets the item count and is appended.
    m_c.cmbOperazione->insertItem(int(posto - elenco.begin()), conto);
}

// Returns false, without a message, when the month of the date is already on show; true after
// warning the user and moving there.
bool AreaRegistrazione::spostaAlMeseDi(QDate data)
{
    const QDate mostrato = m_vista.MeseCorrente();
    if (data.year() == mostrato.year() && data.month() == mostrato.month())
        return false;
    m_messaggi.avvisa(QStringLiteral("Registrazione appartenente ad un altro mese."), titolo());
    // Each change reloads the month, as the user's own choice would.
    m_vista.controlli().cmbAnno->setCurrentText(QString::number(data.year()));
    // Tabs count from 0 and months from 1: March is tab 2.
    m_vista.controlli().tabMesi->setCurrentIndex(data.month() - 1);
    return true;
}

// The number is worked out before the fields are checked, so an archive that cannot be read or
// numbered is reported first. If the check then fails, the number is simply dropped.
void AreaRegistrazione::cmdIns_Click()
{
    std::optional<qint32> prossimo;
    try {
        prossimo = NumeroProCas();
    } catch (const ErroreArchivio &errore) {
        erroreTabella(QStringLiteral("Zentovo"), errore.codice());
        return;
    }
    if (!prossimo || !verifica_campi_necessari())
        return;

    CursoreAttesa attesa(m_messaggi);
    GrigliaMese *griglia = m_vista.controlli().grdGesca;
    try {
        const RegistrazioneCassa registrazione = RegistrazioneDaCampi(campi(), *prossimo);
        const QDate data = registrazione.dataRegistrazione;
        const QDate mostrato = m_vista.MeseCorrente();
        const bool meseMostrato = data.year() == mostrato.year() && data.month() == mostrato.month();
        // The row and the totals of the month it joins are written together or not at all.
        const TotaliMese nuoviTotali = InserisciRegistrazioneConTotali(m_archivio, registrazione);
        // In the month on show the new row and its totals go straight into the model, without
        // reading the month again.
        if (meseMostrato)
            m_vista.modello().aggiungi(registrazione, nuoviTotali);
        else
            spostaAlMeseDi(data);
    } catch (const std::exception &errore) {
        // Nothing was written: the entry stays in the area, to be put right or tried again.
        m_vista.RefreshTotali();
        erroreTabella(QStringLiteral("Zentovo"), CodiceErrore(errore));
        return;
    }

    // righe() counts the heading, and the last row is the empty one, so the last entry is two
    // below the count: with 5 entries righe() is 7 and the row selected is 5.
    griglia->selezionaRighe(griglia->righe() - 2, griglia->righe() - 2);
    m_vista.grdGesca_Click();
    griglia->scrollToBottom();
    // The entry is already stored by now, so this part has its own handler: an error here is
    // reported without undoing the insertion.
    try {
        AggiungiConto();
        m_vista.RefreshTotali();
        azzera_campi();
        // The insert button stays enabled during a modification. Pressed then, it stores the
        // loaded fields as a new entry under the next number, and the modification ends here.
        m_rigaInModifica = -1;
        impostaModoModifica(false);
        m_c.txtDataRegistrazione->setFocus();
    } catch (const std::exception &errore) {
        m_vista.RefreshTotali();
        erroreTabella(QStringLiteral("Zentovo"), CodiceErrore(errore));
    }
}

void AreaRegistrazione::cmdVar_Click()
{
    GrigliaMese *griglia = m_vista.controlli().grdGesca;
    // Taken before anything reloads the grid, so that the scroll position can be restored
    // afterwards.
    const int primaVisibile = griglia->primaRigaVisibile();
    if (!verifica_campi_necessari())
        return;
    CursoreAttesa attesa(m_messaggi);
    if (!m_numeroInModifica)
        return;
    try {
        const RegistrazioneCassa registrazione = RegistrazioneDaCampi(campi(), *m_numeroInModifica);
        // When the change is refused the method returns with the fields and the modify mode
        // untouched.
        if (!ModificaRegistrazioneConTotali(m_archivio, registrazione)) {
            m_messaggi.avvisa(QStringLiteral("Errore durante la variazione del record!"), titolo());
            return;
        }
        // The year list and the tabs are disabled during a modification, but that stops only the
        // user: setting them from code still works.
        spostaAlMeseDi(registrazione.dataRegistrazione);
    } catch (const std::exception &errore) {
        m_vista.RefreshTotali();
        erroreTabella(QStringLiteral("Zentovo"), CodiceErrore(errore));
        return;
    }

    // Needed even when the month is unchanged, because spostaAlMeseDi then does nothing and the
    // grid would still show the old values.
    m_vista.CaricaMese(m_vista.MeseCorrente());
    // The row number dates from when the entry was loaded. If the month now shown has fewer rows,
    // selezionaRighe only clears the selection.
    griglia->selezionaRighe(m_rigaInModifica, m_rigaInModifica);
    griglia->impostaPrimaRigaVisibile(primaVisibile);
    try {
        AggiungiConto();
        azzera_campi();
        m_rigaInModifica = -1;
        impostaModoModifica(false);
        // Comes after impostaModoModifica(false), since a disabled widget does not take the focus.
        griglia->setFocus();
    } catch (const std::exception &errore) {
        m_vista.RefreshTotali();
        erroreTabella(QStringLiteral("Zentovo"), CodiceErrore(errore));
    }
}

void AreaRegistrazione::cmdCanc_Click()
{
    if (m_messaggi.avvisa(QStringLiteral("Attenzione! Tutte le righe selezionate verranno cancellate!\r\rProcedo?"),
                          titolo(), Messaggi::Icona::Domanda, Messaggi::Pulsanti::SiNo) != Messaggi::Risposta::Si)
        return;

    CursoreAttesa attesa(m_messaggi);
    GrigliaMese *griglia = m_vista.controlli().grdGesca;
    const int primaVisibile = griglia->primaRigaVisibile();
    // Without a selection the grid answers with the current row, which is 0 when there is none;
    // the first entry row is used then. Both ends are read before the reload changes them.
    const int prima = qMax(griglia->primaRigaSelezionata(), 1);
    const int ultima = griglia->ultimaRigaSelezionata();
    try {
        // The empty last row has no number, so selecting it along with entries adds nothing to the
        // deletion.
        EliminaRegistrazioni(m_archivio, griglia->numeriSelezionati());
    } catch (const ErroreArchivio &errore) {
        // Nothing was deleted: the month stays as shown.
        m_vista.RefreshTotali();
        erroreTabella(QStringLiteral("Zentovo"), errore.codice());
        return;
    }
    m_vista.CaricaMese(m_vista.MeseCorrente());
    // The row that followed the deleted ones has moved up into their place: after deleting rows 4
    // to 6, row 4 shows what was row 7. The old scroll position is restored only when a single row
    // was selected.
    griglia->selezionaRighe(prima, prima);
    if (prima == ultima)
        griglia->impostaPrimaRigaVisibile(primaVisibile);
}

void AreaRegistrazione::caricaRegistrazione(const RegistrazioneCassa &r, int riga)
{
    m_c.txtNumProg->setText(FormattaCampo(r.numeroProgressivo, QString()));
    m_c.cmbOperazione->setEditText(FormattaCampo(r.operazione, QString()));
    m_c.txtDataRegistrazione->impostaTestoMaschera(FormattaCampo(r.dataRegistrazione, DataVuota));
    m_c.txtEntrate->setText(FormattaCampo(r.entrate, QString()));
    m_c.txtUscite->setText(FormattaCampo(r.uscite, QString()));
    m_c.iva.txtCodiceIva->setText(FormattaCampo(r.codiceIva, QString()));
    // Filling the box moves no focus, so the code's leaving step is called directly, before the
    // amount and the date are filled in.
    m_rigaIva->txtCodiceIva_LostFocus();
    m_c.iva.txtImponibileIva->setText(FormattaCampo(r.imponibileIva, QString()));
    m_c.iva.txtDataDoc->impostaTestoMaschera(FormattaCampo(r.dataDocumento, DataVuota));
    // Runs once both the code and the amount are in place, as the tax is worked out again from the
    // loaded entry.
    m_rigaIva->ricalcolaImpostaIva();
    if (!m_c.iva.txtCodiceIva->text().trimmed().isEmpty()) {
        AbilitaCampo(m_c.iva.txtImponibileIva);
        AbilitaCampo(m_c.iva.txtDataDoc);
    }
    // Kept as a number, so cmdVar_Click need not read it back from the formatted text in
    // txtNumProg.
    m_numeroInModifica = r.numeroProgressivo;
    m_rigaInModifica = riga;
    impostaModoModifica(true);
}

// While an entry is being modified, the grid, the delete button, the year and the tabs are locked,
// so the user cannot change the month or the row that m_rigaInModifica refers to. The modify
// button is enabled only in that time.
void AreaRegistrazione::impostaModoModifica(bool modifica)
{
    const VistaMese::Controlli &v = m_vista.controlli();
    for (QWidget *w : {static_cast<QWidget *>(v.grdGesca), static_cast<QWidget *>(m_c.cmdCanc),
                       static_cast<QWidget *>(v.cmbAnno), static_cast<QWidget *>(v.tabMesi)})
        w->setEnabled(!modifica);
    m_c.cmdVar->setEnabled(modifica);
}

bool AreaRegistrazione::eventFilter(QObject *oggetto, QEvent *evento)
{
    const auto passaggio = PassaggiFuoco::di(static_cast<QWidget *>(oggetto), evento);
    if (passaggio == PassaggiFuoco::Passaggio::Nessuno)
        return QObject::eventFilter(oggetto, evento);
    const bool entra = passaggio == PassaggiFuoco::Passaggio::Entrata;
    // Read at each focus change, so it reflects the code as it stands now, even if it was just
    // typed or erased.
    const bool senzaCodice = m_c.iva.txtCodiceIva->text().trimmed().isEmpty();
    if (oggetto == m_c.txtDataRegistrazione) {
        if (entra) {
            ImpostaSfondo(m_c.txtDataRegistrazione, ColoreFuoco());
            if (m_c.txtDataRegistrazione->testoMaschera() == DataVuota)
                m_c.txtDataRegistrazione->impostaTestoMaschera(FormattaData(QDate::currentDate()));
        } else {
            ImpostaSfondo(m_c.txtDataRegistrazione, ColoreNormale());
            NormalizzaData(m_c.txtDataRegistrazione, m_messaggi);
        }
    } else if (oggetto == m_c.iva.txtDataDoc) {
        if (entra && senzaCodice) {
            // No code, no competence date: the box is passed over, empty, on the way to the
            // insert button, whichever way the focus came.
            m_rigaIva->saltaCampiSenzaCodice();
        } else if (entra) {
            // A date already present is kept. An empty box takes the registration date, or today's
            // date when that is empty too.
            if (m_c.iva.txtDataDoc->testoMaschera() == DataVuota) {
                const QString registrazione = m_c.txtDataRegistrazione->testoMaschera();
                m_c.iva.txtDataDoc->impostaTestoMaschera(
                    registrazione != DataVuota ? registrazione : FormattaData(QDate::currentDate()));
            }
            EvidenziaESelezionaCampo(m_c.iva.txtDataDoc);
        } else {
            ImpostaSfondo(m_c.iva.txtDataDoc, ColoreNormale());
            NormalizzaData(m_c.iva.txtDataDoc, m_messaggi);
            if (senzaCodice)
                m_rigaIva->saltaCampiSenzaCodice();
        }
    } else if (oggetto == m_c.cmbOperazione) {
        if (entra)
            EvidenziaESelezionaCampo(m_c.cmbOperazione);
        else
            NormalizzaCampo(m_c.cmbOperazione);
    }
    // A box its entering handling sent the focus on from must not start its caret.
    if (entra && !static_cast<QWidget *>(oggetto)->hasFocus())
        return true;
    // Passed on so that the box still does its own focus handling after the work above.
    return QObject::eventFilter(oggetto, evento);
}
