/*
 * Shows the VAT credit, debit and balance of the twelve months of a year, with the final balance
 * below. The constructor builds the grid of boxes and then calls CalcolaIva, which has the figures
 * computed from the archive and writes them as text. A failure passes through avvisa, which
 * empties the amounts before it shows the message.
 */
#include "frmSituazioneIva.h"

#include "cassa/SituazioneIva.h"
#include "controls/CaratteriSchermo.h"
#include "controls/Centratura.h"
#include "controls/CreaInTwip.h"
#include "controls/FormattazioneCampi.h"
#include "controls/IconaStandard.h"
#include "controls/NomiAccessibili.h"
#include "core/Calendario.h"
#include "core/Messaggi.h"
#include "core/Twip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int altezzaBox = 330;
// Rows are 360 twips apart and 330 high, which leaves a gap of 30. The last one, i = 11, starts at
// 4080 and ends at 4410, above the button at 4560.
constexpr int yRiga(int i)
{
    return 120 + 360 * i;
}

QFont fontEtichette()
{
    return CarattereSchermo(QStringLiteral("MS Sans Serif"), 8.25, true);
}

} // namespace

// The archive and the message object are kept by reference and must outlive the dialog. The year
// is kept as text and checked in CalcolaIva.
frmSituazioneIva::frmSituazioneIva(ArchivioDati &archivio, Messaggi &messaggi, const QString &anno, bool ivaTrimestrale,
                                   QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      m_archivio(archivio), m_messaggi(messaggi), m_anno(anno), m_ivaTrimestrale(ivaTrimestrale)
{
    setObjectName(QStringLiteral("frmSituazioneIva"));
    setWindowTitle(QStringLiteral("Situazione I.V:A."));
    // A little wider than designed, so that the final balance is not cut at the border.
    setFixedSize(DaTwip(7710), DaTwip(5460));

    // The index runs from 0 to 11, also in the object names, while NomeMese counts from 1.
    for (int i = 0; i < 12; ++i) {
        const QString n = QStringLiteral("(%1)").arg(i);
        auto *mese = new QLabel(NomeMese(i + 1), this);
        mese->setObjectName(QStringLiteral("lblMese") + n);
        PosizionaInTwip(mese, {100, yRiga(i), 1100, altezzaBox});
        mese->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mese->setFont(fontEtichette());
        m_lblMese[i] = mese;

        // Each letter touches its amount, and 45 twips part the groups: 1260 + 240 = 1500, 1500 +
        // 1815 = 3315, and the next letter stands at 3360.
        m_txtC[i] = box(QStringLiteral("txtC") + n, 1260, yRiga(i), 240, QStringLiteral("A"));
        m_txtCreditoIva[i] = box(QStringLiteral("txtCreditoIva") + n, 1500, yRiga(i), 1815);
        m_txtD[i] = box(QStringLiteral("txtD") + n, 3360, yRiga(i), 240, QStringLiteral("D"));
        m_txtDebitoIva[i] = box(QStringLiteral("txtDebitoIva") + n, 3600, yRiga(i), 1815);
        m_txtS[i] = box(QStringLiteral("txtS") + n, 5460, yRiga(i), 240, QStringLiteral("S"));
        m_txtS[i]->setAlignment(Qt::AlignCenter);
        m_txtSaldoIva[i] = box(QStringLiteral("txtSaldoIva") + n, 5700, yRiga(i), 1815);
        for (QLineEdit *importo : {m_txtCreditoIva[i], m_txtDebitoIva[i], m_txtSaldoIva[i]})
            importo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // An amount box has no label of its own, so its accessible name joins month and column.
        m_txtCreditoIva[i]->setAccessibleName(NomeMese(i + 1) + QStringLiteral(": credito Iva"));
        m_txtDebitoIva[i]->setAccessibleName(NomeMese(i + 1) + QStringLiteral(": debito Iva"));
        m_txtSaldoIva[i]->setAccessibleName(NomeMese(i + 1) + QStringLiteral(": saldo Iva"));
        // The letters only mark the columns, as the captions below do; no reader stops on them.
        for (QLineEdit *lettera : {m_txtC[i], m_txtD[i], m_txtS[i]})
            lettera->setFocusPolicy(Qt::NoFocus);
    }

    m_text1 = box(QStringLiteral("Text1"), 0, 5100, 4275);
    m_text1->setFont(CarattereSchermo(QStringLiteral("Fixedsys"), 9));
    m_text7 = box(QStringLiteral("Text7"), 4260, 5100, 1620, QStringLiteral("SALDO FINALE"));
    m_text7->setAlignment(Qt::AlignCenter);
    m_text7->setFont(fontEtichette());
    // The bottom row sets the width of the window: 5880 + 1815 = 7695, just inside 7710.
    m_txtSaldoFinale = box(QStringLiteral("txtSaldoFinale"), 5880, 5100, 1815);
    m_txtSaldoFinale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtSaldoFinale->setAccessibleName(QStringLiteral("Saldo finale"));
    for (QLineEdit *didascalia : {m_text1, m_text7})
        didascalia->setFocusPolicy(Qt::NoFocus);

    m_cmdAnnulla = new QPushButton(this);
    m_cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    PosizionaInTwip(m_cmdAnnulla, {6480, 4560, 1035, 375});
    m_cmdAnnulla->setIcon(IconaStandard(*this, QStyle::SP_DialogCloseButton));
    m_cmdAnnulla->setToolTip(QStringLiteral("Esci"));
    // Otherwise Enter could press this button and close the window.
    m_cmdAnnulla->setAutoDefault(false);
    connect(m_cmdAnnulla, &QPushButton::clicked, this, &frmSituazioneIva::cmdAnnulla_Click);

    NominaControlli(this);
    CentraFinestra(this);

    // Must come last, because it writes into the boxes created above. A message about a failure
    // therefore appears before the window itself is shown.
    CalcolaIva();
}

// Shared by letters, amounts and captions. Callers set the alignment or another font afterwards.
QLineEdit *frmSituazioneIva::box(const QString &nome, int x, int y, int larghezza, const QString &testo)
{
    auto *b = new QLineEdit(testo, this);
    b->setObjectName(nome);
    PosizionaInTwip(b, {x, y, larghezza, altezzaBox});
    b->setFont(CarattereSchermo(QStringLiteral("Courier New"), 9));
    DisabilitaCampo(b);
    return b;
}

void frmSituazioneIva::CalcolaIva()
{
    svuota();
    bool letto = false;
    // Text that is not a number leaves letto false. A number must also be a year QDate accepts, so
    // "0" is refused too; both cases end without a message.
    int anno = m_anno.trimmed().toInt(&letto);
    // Without a year there is nothing to show: the boxes stay empty.
    if (!letto || !QDate(anno, 1, 1).isValid())
        return;

    SituazioneIva s;
    try {
        CursoreAttesa attesa(m_messaggi);
        // The result is complete before the first box is written, so an exception here cannot
        // leave a half-filled grid.
        s = CalcolaSituazioneIva(m_archivio, anno, m_ivaTrimestrale);
    } catch (const ErroreSituazioneIva &e) {
        // Figures read only in part would look like a position: show none.
        avvisa(e.testo());
        return;
    } catch (const ErroreImporto &e) {
        avvisa(QStringLiteral("Errore non gestito. Codice: %1").arg(CodiceErrore(e)));
        return;
    }

    for (int i = 0; i < 12; ++i) {
        m_txtCreditoIva[i]->setText(TestoSituazioneIva(s.credito[i]));
        m_txtDebitoIva[i]->setText(TestoSituazioneIva(s.debito[i]));
        m_txtSaldoIva[i]->setText(TestoSituazioneIva(s.saldo[i]));
        // Such a month keeps its credit and debit; the balance and its letter are hidden and the
        // month name is greyed.
        if (!s.saldoVisibile(i)) {
            m_txtSaldoIva[i]->hide();
            m_txtS[i]->hide();
            m_lblMese[i]->setEnabled(false);
        }
    }
    m_txtSaldoFinale->setText(TestoSituazioneIva(s.saldoFinale));
}

// Clears the amounts only: letters, captions and month names are set once in the constructor.
void frmSituazioneIva::svuota()
{
    for (int i = 0; i < 12; ++i)
        for (QLineEdit *b : {m_txtCreditoIva[i], m_txtDebitoIva[i], m_txtSaldoIva[i]})
            b->clear();
    m_txtSaldoFinale->clear();
}

void frmSituazioneIva::avvisa(const QString &testo)
{
    svuota();
    // The title is that of the parent's top-level window, in capitals; the fixed text serves a
    // dialog without a parent.
    const QString titolo =
        parentWidget() ? parentWidget()->window()->windowTitle().toUpper() : QStringLiteral("ZENTOVO");
    m_messaggi.avvisa(testo, titolo);
}

void frmSituazioneIva::cmdAnnulla_Click()
{
    // The window returns no data, so leaving it is a plain reject.
    reject();
}
