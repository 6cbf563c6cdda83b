#include "VistaModerna.h"

#include "frmZentovo.h"

#include "cassa/ModelloGrigliaMese.h"
#include "controls/CampoData.h"
#include "controls/ValutaBox.h"
#include "core/Twip.h"
#include "register/GrigliaMese.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>

namespace {

// Widths in twips of the columns that do not stretch: a date, two totals of fourteen characters
// behind their letter, a six-digit number with its point.
constexpr int colonnaData = 1395;
constexpr int colonnaImporto = 2130;
constexpr int colonnaNumero = 1050;
constexpr int margine = 60;

QRect Twip(int x, int y, int larghezza, int altezza)
{
    return QRect(DaTwip(x), DaTwip(y), DaTwip(larghezza), DaTwip(altezza));
}

} // namespace

VistaModerna::VistaModerna(const ControlliZentovo &controlli) : m_c(controlli) {}

void VistaModerna::attiva(bool attiva)
{
    if (attiva == m_attiva)
        return;
    QWidget *superficie = m_c.vsSfondo->widget();
    if (attiva) {
        if (m_classica.isEmpty()) {
            m_classica.insert(m_c.Frame2, m_c.Frame2->geometry());
            for (const QWidget *contenitore :
                 {static_cast<QWidget *>(m_c.Frame2), static_cast<QWidget *>(m_c.pnlControlli)})
                for (QObject *figlio : contenitore->children())
                    if (auto *w = qobject_cast<QWidget *>(figlio))
                        m_classica.insert(w, w->geometry());
            m_superficieClassica = superficie->size();
            for (int c = 0; c < int(ColonneGriglia.size()); ++c)
                m_colonneClassiche << m_c.mese.grdGesca->columnWidth(c);
        }
        superficie->setMinimumSize(0, 0);
        superficie->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        for (auto posto = m_classica.cbegin(); posto != m_classica.cend(); ++posto)
            posto.key()->setGeometry(posto.value());
        superficie->setFixedSize(m_superficieClassica);
        for (int c = 0; c < m_colonneClassiche.size(); ++c)
            m_c.mese.grdGesca->setColumnWidth(c, m_colonneClassiche[c]);
    }
    m_attiva = attiva;
}

void VistaModerna::disponi(QSize area)
{
    // The command bar: the buttons shown side by side, in their order, none over the next.
    int x = 0;
    for (QWidget *w : std::initializer_list<QWidget *>{m_c.cmdEsci, m_c.cmdStampa, m_c.cmdServizi, m_c.cmdCodiciIva,
                                                       m_c.cmdSituazioneIva, m_c.cmdInfo, m_c.cmdCopia, m_c.Label7,
                                                       m_c.mese.cmbAnno}) {
        if (w->isHidden())
            continue;
        w->move(x, w->y());
        x += w->width() + 2;
    }

    m_c.vsSfondo->setGeometry(QRect(QPoint(0, 0), area));
    m_c.vsSfondo->widget()->setFixedSize(area);
    m_c.Frame2->setGeometry(DaTwip(margine), DaTwip(margine), area.width() - 2 * DaTwip(margine),
                            area.height() - 2 * DaTwip(margine));
    // In twips from here on, over the frame, as the classic window is designed.
    const int larghezza = ATwip(m_c.Frame2->width());
    const ControlliRegistrazione &r = m_c.registrazione;
    const ControlliIva &iva = r.iva;

    // From the foot up: the month tabs, the three rows of totals, the entry row with the VAT
    // row and its captions under it; the grid takes what is left.
    QTabBar *mesi = m_c.mese.tabMesi;
    const int altezzaMesi = mesi->sizeHint().height();
    const int yMesi = m_c.Frame2->height() - DaTwip(margine) - altezzaMesi;
    mesi->setGeometry(DaTwip(margine), yMesi, DaTwip(larghezza - 2 * margine), altezzaMesi);
    const int yTotali = ATwip(yMesi - 2) - 2 * 360 - 315;
    const int yRiga = yTotali - 900;
    const int yGriglia = 180;
    GrigliaMese *griglia = m_c.mese.grdGesca;
    const int larghezzaGriglia = larghezza - 3 * margine;
    griglia->setGeometry(Twip(margine, yGriglia, larghezzaGriglia, yRiga - 45 - yGriglia));

    // The columns, Operazione taking the width the others leave.
    const int colonnaOperazione = larghezzaGriglia - 180 - colonnaData - 2 * colonnaImporto - colonnaNumero;
    const int larghezze[] = {colonnaData, colonnaOperazione, colonnaImporto, colonnaImporto, colonnaNumero};
    int colonne[std::size(larghezze) + 1] = {margine};
    for (size_t c = 0; c < std::size(larghezze); ++c) {
        griglia->setColumnWidth(int(c), DaTwip(larghezze[c]));
        colonne[c + 1] = colonne[c] + larghezze[c];
    }
    const int destraGriglia = margine + larghezzaGriglia;

    // The entry row under the columns whose headings name its fields.
    r.txtDataRegistrazione->setGeometry(Twip(colonne[0], yRiga, colonnaData - 60, 315));
    r.cmbOperazione->setGeometry(Twip(colonne[1], yRiga, colonnaOperazione - 60, 315));
    r.txtEntrate->setGeometry(Twip(colonne[2], yRiga, colonnaImporto, 315));
    r.txtUscite->setGeometry(Twip(colonne[3], yRiga, colonnaImporto, 315));
    r.txtNumProg->setGeometry(Twip(colonne[4], yRiga, colonnaNumero, 315));
    // The VAT row keeps its designed places, its captions just under its boxes; the record
    // buttons stand at the grid's right edge.
    const std::pair<QWidget *, QRect> rigaIva[] = {
        {iva.txtCodiceIva, Twip(60, yRiga + 360, 495, 330)},
        {iva.txtDescrizioneIva, Twip(600, yRiga + 360, 1455, 330)},
        {iva.txtAliquota, Twip(2100, yRiga + 360, 675, 330)},
        {iva.txtImponibileIva, Twip(2820, yRiga + 360, 1515, 315)},
        {iva.txtImpostaIva, Twip(4380, yRiga + 360, 1515, 315)},
        {iva.txtDataDoc, Twip(5940, yRiga + 360, 1215, 315)},
        {m_c.lblIva, Twip(60, yRiga + 705, 900, 225)},
        {m_c.lblImponibileIva, Twip(2820, yRiga + 705, 1515, 225)},
        {m_c.lblImpostaIva, Twip(4380, yRiga + 705, 1515, 225)},
        {m_c.lblDataDoc, Twip(5940, yRiga + 705, 1215, 225)},
        {r.cmdIns, Twip(destraGriglia - 675 - 2 * 720, yRiga + 360, 675, 375)},
        {r.cmdVar, Twip(destraGriglia - 675 - 720, yRiga + 360, 675, 375)},
        {r.cmdCanc, Twip(destraGriglia - 675, yRiga + 360, 675, 375)}};
    for (const auto &[controllo, posto] : rigaIva)
        controllo->setGeometry(posto);

    // Each row of totals: its caption at the left, receipts and payments under their columns,
    // the balance just before them.
    const int xSaldo = colonne[2] - 60 - colonnaImporto;
    const int colonneTotali[3] = {colonne[2], colonne[3], xSaldo};
    for (int riga = 0; riga < 3; ++riga) {
        const int y = yTotali + riga * 360;
        m_c.etichetteTotali[size_t(riga)]->setGeometry(Twip(60, y + 45, 1800, 240));
        for (int i = 0; i < 3; ++i) {
            const size_t indice = size_t(riga * 3 + i);
            if (QLineEdit *lettera = m_c.lettereTotali[indice]) {
                lettera->setGeometry(Twip(colonneTotali[i], y, 300, 315));
                m_c.caselleTotali[indice]->setGeometry(Twip(colonneTotali[i] + 330, y, colonnaImporto - 330, 315));
            }
        }
    }
}
