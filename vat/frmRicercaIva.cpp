/*
 * Shows a pick list of VAT codes and hands the chosen code back as text. The caller sets the
 * initial text and the archive path before showing the dialog, because the first show opens the
 * archive and fills the list in one go. The initial text decides both the filter and the sort
 * order, and when it is not empty it locks the order check box. CaricaDati builds fixed-width rows
 * and records where the code starts in them; cmdOk_Click cuts the code out of the selected row at
 * that position, so the two must agree on the layout.
 */
#include "frmRicercaIva.h"

#include "controls/CaratteriSchermo.h"
#include "controls/Centratura.h"
#include "controls/CreaInTwip.h"
#include "controls/NomiAccessibili.h"
#include "core/Formato.h"
#include "core/Importo.h"
#include "core/Messaggi.h"
#include "core/OrdineLettura.h"
#include "core/Twip.h"
#include "store/ArchivioDati.h"
#include "store/Campi.h"
#include "store/CodiciIva.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStylePainter>

#include <algorithm>
#include <new>

namespace {

const QString titolo = QStringLiteral("RICERCA CODICI IVA");
const QString ritornoCarrello = QStringLiteral("\r");

// These widths fix the layout of a row, with " - " between the two fields. The 24 in CaricaDati
// follows from them: 20 characters of description, 3 of separator, and the code starts on the next
// one. Change them together.
constexpr int larghezzaCodice = 3;
constexpr int larghezzaDescrizione = 20;

QFont fontPulsanti()
{
    return CarattereSchermo(QStringLiteral("MS Sans Serif"), 8.25, true);
}

// A check box whose caption wraps onto a second line, as its narrow place needs.
class CasellaACapo : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // The style draws the box from an option whose text is empty, then the caption is drawn by
    // hand in the contents rectangle, where word wrap can be asked for. The text has to be copied
    // out before it is cleared.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter pittore(this);
        QStyleOptionButton opzione;
        initStyleOption(&opzione);
        const QString testo = opzione.text;
        opzione.text.clear();
        pittore.drawControl(QStyle::CE_CheckBox, opzione);
        const QRect spazio = style()->subElementRect(QStyle::SE_CheckBoxContents, &opzione, this);
        pittore.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        pittore.drawText(spazio, Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, testo);
    }
    // The whole widget takes the click, so the second line of the caption works like the first.
    bool hitButton(const QPoint &punto) const override { return rect().contains(punto); }
};

} // namespace

frmRicercaIva::frmRicercaIva(Messaggi &messaggi, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      m_messaggi(messaggi)
{
    setObjectName(QStringLiteral("frmRicercaIva"));
    setWindowTitle(QStringLiteral("Ricerca Codici Iva"));
    setFixedSize(DaTwip(3540), DaTwip(4380));

    // The controls are children of the dialog, which deletes them; the member pointers own
    // nothing.
    m_lstRicerca = new QListWidget(this);
    m_lstRicerca->setObjectName(QStringLiteral("lstRicerca"));
    PosizionaInTwip(m_lstRicerca, {150, 150, 3210, 3660});
    m_lstRicerca->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstRicerca->setFont(CarattereSchermo(QStringLiteral("Courier New"), 9));
    m_lstRicerca->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    m_lstRicerca->installEventFilter(this);
    m_lstRicerca->setAccessibleName(QStringLiteral("Codici Iva"));

    m_cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    PosizionaInTwip(m_cmdOk, {1410, 4005, 924, 336});
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    PosizionaInTwip(m_cmdCancel, {2415, 4005, 912, 336});
    // Neither button is the default: Enter chooses only from the list, Escape does nothing.
    for (QPushButton *b : {m_cmdOk, m_cmdCancel}) {
        b->setFont(fontPulsanti());
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    m_chkOrdinaPerDescrizione = new CasellaACapo(QStringLiteral("Ordina per descrizione"), this);
    m_chkOrdinaPerDescrizione->setObjectName(QStringLiteral("chkOrdinaPerDescrizione"));
    PosizionaInTwip(m_chkOrdinaPerDescrizione, {75, 3930, 1236, 480});
    m_chkOrdinaPerDescrizione->setFont(CarattereSchermo(QStringLiteral("MS Sans Serif"), 8.25));

    setTabOrder(m_lstRicerca, m_cmdOk);
    setTabOrder(m_cmdOk, m_cmdCancel);
    setTabOrder(m_cmdCancel, m_chkOrdinaPerDescrizione);

    connect(m_cmdOk, &QPushButton::clicked, this, &frmRicercaIva::cmdOk_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmRicercaIva::cmdCancel_Click);
    connect(m_lstRicerca, &QListWidget::itemDoubleClicked, this, &frmRicercaIva::cmdOk_Click);
    // Only a click of the user reloads: ticking the box from the initial text does not.
    connect(m_chkOrdinaPerDescrizione, &QCheckBox::clicked, this, &frmRicercaIva::chkOrdinaPerDescrizione_Click);

    NominaControlli(this);
    CentraFinestra(this);
}

// Defined here and not in the header, where ArchivioDati is only declared: the unique_ptr needs
// the complete type to destroy it.
frmRicercaIva::~frmRicercaIva() = default;

// One character outside 0-9 is enough to search by description: "12" looks for codes, "12A" for
// descriptions. With empty text the loop does not run, the box stays enabled and the user may
// choose the order.
void frmRicercaIva::setStringaIniziale(const QString &valore)
{
    m_stringaIniziale = valore.trimmed();
    if (!m_stringaIniziale.isEmpty())
        m_chkOrdinaPerDescrizione->setEnabled(false);
    for (const QChar c : m_stringaIniziale) {
        if (c < u'0' || c > u'9') {
            m_ricercaPerDescrizione = true;
            m_chkOrdinaPerDescrizione->setChecked(true);
            break;
        }
    }
}

void frmRicercaIva::setNomeDB(const QString &valore)
{
    m_nomeDB = valore;
}

// A show event comes again whenever the dialog is shown anew; the flag lets the archive be opened
// and the list filled on the first one only.
void frmRicercaIva::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!m_attivato) {
        m_attivato = true;
        Form_Activate();
    }
}

void frmRicercaIva::Form_Activate()
{
    // Without a connection there is nothing to list: the dialog stays open, empty, so that
    // the user can leave it with Cancel.
    if (ApriArchivi() && !CaricaDati())
        avvisa(QStringLiteral("Errore durante il caricamento dei dati!"));
    m_lstRicerca->setFocus();
}

// Both kinds of failure fall through to the one message below. m_archivio is assigned only once
// the opening has succeeded, so after a failure it stays null and CaricaDati can test it.
bool frmRicercaIva::ApriArchivi()
{
    try {
        CursoreAttesa attesa(m_messaggi);
        m_archivio = std::make_unique<ArchivioDati>(m_nomeDB, ArchivioDati::Accesso::SolaLettura);
        return true;
    } catch (const ErroreArchivio &) {
    } catch (const std::bad_alloc &) {
    }
    avvisa(QStringLiteral("Errore durante l'apertura degli archivi"));
    return false;
}

void frmRicercaIva::avvisa(const QString &testo)
{
    m_messaggi.avvisa(testo, titolo, Messaggi::Icona::Esclamazione, Messaggi::Pulsanti::Ok);
}

bool frmRicercaIva::CaricaDati()
{
    // Reached when the opening failed and the user then clicks the check box.
    if (!m_archivio)
        return false;

    const bool perDescrizione = m_chkOrdinaPerDescrizione->isChecked();
    // Counted from 1. It is set together with the order, since a click on the check box swaps the
    // two fields of the row.
    m_posizioneCodice = perDescrizione ? 24 : 1;
    m_lstRicerca->clear();

    // Carried out of the block below, so that attesa is gone before the error message appears.
    int codiceErrore = 0;
    {
        CursoreAttesa attesa(m_messaggi);
        try {
            if (!PrimoCodiceIva(*m_archivio)) {
                avvisa(QStringLiteral("Archivio vuoto!"));
                return false;
            }
            // Every row from the initial text on is looked at: only those that begin with it,
            // letter case included, are listed.
            QList<std::pair<QString, QString>> righe; // code, description
            PercorriCodiciIva(*m_archivio,
                              perDescrizione ? OrdineCodiciIva::PerDescrizione : OrdineCodiciIva::PerCodice,
                              m_stringaIniziale, [&](const CodiceIvaRecord &riga) {
                                  const QString descrizione = FormattaCampo(riga.descrizioneIva, QString());
                                  // The filter key follows the initial text, not the check box.
                                  // The two can differ only when that text is empty, and then
                                  // startsWith accepts any row. With "12", codes "12" and "120"
                                  // are listed and "312" is not.
                                  const QString &chiave = m_ricercaPerDescrizione ? descrizione : riga.codiceIva;
                                  if (chiave.startsWith(m_stringaIniziale, Qt::CaseSensitive))
                                      righe.append({riga.codiceIva, descrizione});
                                  return true;
                              });
            // Descriptions in reading order; equal ones keep the order of their codes.
            if (perDescrizione)
                std::stable_sort(righe.begin(), righe.end(),
                                 [](const auto &a, const auto &b) { return PrecedeInLettura(a.second, b.second); });
            int aggiunte = 0;
            // Rows are added only after reading and sorting are done. If adding fails midway,
            // those already in the list stay there.
            for (const auto &[codice, descrizione] : righe) {
                const QString campoCodice = TestoFisso(codice, larghezzaCodice);
                const QString campoDescrizione = TestoFisso(descrizione, larghezzaDescrizione);
                m_lstRicerca->addItem(perDescrizione ? campoDescrizione + QStringLiteral(" - ") + campoCodice
                                                     : campoCodice + QStringLiteral(" - ") + campoDescrizione);
                // A long list shows its progress while it loads.
                if (++aggiunte == 4) {
                    aggiunte = 0;
                    // repaint draws at once, while update would wait for the event loop, which
                    // does not run during this loop. With 10 rows the list is drawn after the 4th
                    // and the 8th, and the last two appear at the next normal paint.
                    m_lstRicerca->repaint();
                }
            }
            return true;
        } catch (const std::exception &errore) {
            codiceErrore = CodiceErrore(errore);
        }
    }

    const QString numero = QString::number(codiceErrore);
    // Reached only after an exception, as the other paths have returned. The cases differ just in
    // the message; the result is false for each, and the callers shown here then add their own
    // general message.
    switch (codiceErrore) {
    case CodiceMemoriaEsaurita:
        avvisa(QStringLiteral("Memoria esaurita!") + ritornoCarrello + ritornoCarrello +
               QStringLiteral("Visualizzazione parziale dei dati!"));
        break;
    case 94:
        avvisa(QStringLiteral("Errore: campi obbligatori inmpostati a NULL") + ritornoCarrello +
               QStringLiteral("Codice errore = ") + numero);
        break;
    case ErroreArchivio::NessunRecordCorrente:
        avvisa(QStringLiteral("Errore: Nessun record corrente!") + ritornoCarrello +
               QStringLiteral("Codice errore = ") + numero);
        break;
    default:
        avvisa(QStringLiteral("Errore nell'accesso ai dati!") + ritornoCarrello + QStringLiteral("Codice errore = ") +
               numero);
        break;
    }
    return false;
}

// The current row can be unselected, so both conditions are tested. Without a selection the dialog
// is still accepted, with an empty result: the caller must look at StringaFinale and not only at
// the dialog's result. The three characters are returned as laid out in the row, without trimming.
void frmRicercaIva::cmdOk_Click()
{
    const QListWidgetItem *riga = m_lstRicerca->currentItem();
    m_stringaFinale = riga && riga->isSelected() ? riga->text().mid(m_posizioneCodice - 1, larghezzaCodice) : QString();
    accept();
}

void frmRicercaIva::cmdCancel_Click()
{
    // Drops a code chosen in an earlier showing of the same dialog.
    m_stringaFinale.clear();
    reject();
}

void frmRicercaIva::chkOrdinaPerDescrizione_Click()
{
    // A disabled box sends no click, but this method is public and can be called directly; the
    // order must not change while the initial text fixes it.
    if (!m_chkOrdinaPerDescrizione->isEnabled())
        return;
    if (!CaricaDati())
        avvisa(QStringLiteral("Errore durante il caricamento dei dati!"));
    m_lstRicerca->setFocus();
}

void frmRicercaIva::keyPressEvent(QKeyEvent *evento)
{
    // The dialog has no cancel button: Escape must not close it.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    // The base class would reject the dialog on Escape, which is why that key is stopped above.
    QDialog::keyPressEvent(evento);
}

// Installed on the list alone, so Enter chooses a row only while the list has the focus. Return
// and the keypad's Enter are separate key codes. Returning true keeps the key from the list
// itself.
bool frmRicercaIva::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == m_lstRicerca && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            cmdOk_Click();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}
