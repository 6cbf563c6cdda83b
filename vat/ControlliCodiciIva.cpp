/*
 * Builds the widget tree of the VAT code window in one pass and hands the pointers back in a plain
 * struct. The button bar hangs directly from the dialog, while the three group boxes sit on a
 * fixed-size page inside a scroll area, so each position is relative to the immediate parent. The
 * tab order is set after the controls exist, because it links them in pairs. No signal is
 * connected here: the window that receives the struct does that.
 */
#include "ControlliCodiciIva.h"

#include "controls/CaratteriSchermo.h"
#include "controls/CreaInTwip.h"
#include "controls/NomiAccessibili.h"
#include "core/Twip.h"

#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>

namespace {

QFont fontEtichette()
{
    return CarattereSchermo(QStringLiteral("MS Sans Serif"), 8.25, true);
}

// The label is returned so that a caller can make it the buddy of its edit box; the percent sign
// has no use for that and drops it.
QLabel *etichetta(QWidget *genitore, const char *nome, const QString &testo, int x, int y, int larghezza)
{
    auto *l = CreaInTwip<QLabel>(genitore, nome, {x, y, larghezza, 255});
    l->setText(testo);
    l->setFont(fontEtichette());
    return l;
}

} // namespace

ControlliCodiciIva CreaControlliCodiciIva(QDialog *finestra)
{
    // All pointers start as null, because the table below binds references to them before any
    // control exists.
    ControlliCodiciIva c{};
    // The bar starts at 2625 and is 375 high, so it ends at 3000 twips, the height the window
    // fixes for itself.
    auto *pnlControlli = CreaInTwip<QFrame>(finestra, "pnlControlli", {0, 2625, 6705, 375});
    // Each row holds a reference to a member of c, so the assignment in the loop fills the struct
    // itself. Neighbouring buttons overlap by 15 twips: cmdPre ends at 1035 and cmdSuc starts at
    // 1020.
    const struct {
        QPushButton *&pulsante;
        const char *nome, *suggerimento, *immagine;
        int x, larghezza;
    } pulsanti[] = {
        {c.cmdPre, "cmdPre", "Al record precedente", "PRECEDENTE", 0, 1035},
        {c.cmdSuc, "cmdSuc", "Al record successivo", "SUCCESSIVO", 1020, 1035},
        {c.cmdRipristina, "cmdRipristina", "Annulla le variazioni eseguite", "RIPRISTINA", 2040, 1095},
        {c.cmdNuovo, "cmdNuovo", "Salva e pulisce la maschera", "NUOVO", 3120, 1095},
        {c.cmdCancella, "cmdCancella", "Cancella il record", "CANCELLA", 4200, 1155},
    };
    for (const auto &p : pulsanti) {
        p.pulsante = CreaInTwip<QPushButton>(pnlControlli, p.nome, {p.x, 0, p.larghezza, 375});
        p.pulsante->setToolTip(QString::fromUtf8(p.suggerimento));
        // The picture resources must be registered before this function is called, or these paths
        // lead to nothing.
        p.pulsante->setIcon(QIcon(QStringLiteral(":/CodiciIva/") + QString::fromLatin1(p.immagine)));
        p.pulsante->setIconSize(QSize(20, 20));
    }
    // Enter saves and clears, Escape deletes: each only while its button is enabled.
    c.cmdNuovo->setDefault(true);

    c.vsSfondo = CreaInTwip<QScrollArea>(finestra, "vsSfondo", {0, 0, 6480, 2295});
    // Without a frame the viewport is as large as the scroll area, so a page of the same size
    // needs no scroll bars.
    c.vsSfondo->setFrameShape(QFrame::NoFrame);
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("areaLavoro"));
    area->setFixedSize(DaTwip(6480), DaTwip(2295));
    // The page was made without a parent; the scroll area takes ownership of it here.
    c.vsSfondo->setWidget(area);

    const QFont courier = CarattereSchermo(QStringLiteral("Courier New"), 9);
    auto *fraChiave = CreaInTwip<QGroupBox>(area, "fraChiave", {60, 0, 6132, 732});
    QLabel *lblCod = etichetta(fraChiave, "lblCod", QStringLiteral("Codice I.V.A."), 60, 300, 1215);
    c.txtCodiceIva = CreaInTwip<QLineEdit>(fraChiave, "txtCodiceIva", {1320, 240, 492, 360});
    lblCod->setBuddy(c.txtCodiceIva);
    // Three characters match the "000" pattern to which the window pads the code.
    c.txtCodiceIva->setMaxLength(3);
    c.txtCodiceIva->setFont(courier);
    // Letters cannot come in by paste either: a code is digits only.
    c.txtCodiceIva->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), c.txtCodiceIva));
    QLabel *lblDes = etichetta(fraChiave, "lblDes", QStringLiteral("Descrizione"), 1860, 300, 1455);
    c.txtDescrizioneIva = CreaInTwip<QLineEdit>(fraChiave, "txtDescrizioneIva", {3372, 240, 2592, 360});
    lblDes->setBuddy(c.txtDescrizioneIva);
    c.txtDescrizioneIva->setMaxLength(20);
    c.txtDescrizioneIva->setFont(courier);

    auto *frame1 = CreaInTwip<QGroupBox>(area, "Frame1", {60, 960, 1752, 972});
    frame1->setTitle(QStringLiteral("Aliquota"));
    frame1->setFont(fontEtichette());
    c.txtAliquota = CreaInTwip<QLineEdit>(frame1, "txtAliquota", {360, 360, 915, 360});
    // This box has no buddy label to name it, so it gets its accessible name directly.
    c.txtAliquota->setAccessibleName(QStringLiteral("Aliquota %"));
    c.txtAliquota->setFont(courier);
    c.txtAliquota->setAlignment(Qt::AlignRight);
    // Six characters are enough for the highest rate with two decimals, as in 100,00. The range
    // itself is checked by the window.
    c.txtAliquota->setMaxLength(6);
    etichetta(frame1, "Label4", QStringLiteral("%"), 1335, 420, 255);

    auto *frame3 = CreaInTwip<QGroupBox>(area, "Frame3", {1920, 780, 4275, 1335});
    // The three option buttons share this parent, which is what makes Qt treat them as one
    // exclusive group.
    c.optFlagArt8 = CreaInTwip<QRadioButton>(frame3, "optFlagArt8", {240, 240, 3900, 315});
    c.optFlagArt8->setText(QStringLiteral("Flag art. 8, 8 bis, 9"));
    c.optFlagFattureEsenti = CreaInTwip<QRadioButton>(frame3, "optFlagFattureEsenti", {240, 570, 3900, 315});
    c.optFlagFattureEsenti->setText(QStringLiteral("Flag fatture esenti"));
    c.optFlagAltreEsenzioni = CreaInTwip<QRadioButton>(frame3, "optFlagAltreEsenzioni", {240, 900, 3900, 315});
    c.optFlagAltreEsenzioni->setText(QStringLiteral("Flag altre esenzioni"));
    // flag() copies the pointers held in c, so it can be called only once all three buttons have
    // been created.
    for (QRadioButton *flag : c.flag())
        flag->setFont(fontEtichette());

    QWidget *ordine[] = {c.txtCodiceIva,
                         c.txtDescrizioneIva,
                         c.txtAliquota,
                         c.optFlagArt8,
                         c.optFlagFattureEsenti,
                         c.optFlagAltreEsenzioni,
                         c.cmdPre,
                         c.cmdSuc,
                         c.cmdRipristina,
                         c.cmdNuovo,
                         c.cmdCancella};
    // Starts at 1 because each step links a control to the one before it: 11 controls make 10
    // links. Qt wants both ends in the same window, which holds here because the page is already
    // inside the scroll area.
    for (std::size_t i = 1; i < std::size(ordine); ++i)
        QWidget::setTabOrder(ordine[i - 1], ordine[i]);
    c.vsSfondo->setAccessibleName(QStringLiteral("Codice Iva"));
    NominaControlli(finestra);
    return c;
}
