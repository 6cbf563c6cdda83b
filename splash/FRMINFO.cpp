#include "FRMINFO.h"

#include "controls/CaratteriSchermo.h"
#include "controls/Centratura.h"
#include "controls/CreaInTwip.h"
#include "controls/IconaStandard.h"
#include "controls/NomiAccessibili.h"
#include "core/Twip.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

FRMINFO::FRMINFO(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FRMINFO"));
    setWindowTitle(QStringLiteral("Inforazioni su Zentovo"));
    setFixedSize(DaTwip(6180), DaTwip(3315));

    auto *sopra = new QFrame(this);
    sopra->setObjectName(QStringLiteral("Frame3D1"));
    sopra->setFrameShape(QFrame::Panel);
    sopra->setFrameShadow(QFrame::Raised);
    // The two frames leave 60 twips between them: this one ends at 60 + 1455 = 1515 and the lower
    // one starts at 1575.
    PosizionaInTwip(sopra, {60, 60, 5940, 1455});

    auto *icona = new QLabel(sopra);
    icona->setObjectName(QStringLiteral("Image3"));
    icona->setScaledContents(true);
    // 64 is the largest size asked for; setScaledContents() stretches whatever the icon has to the
    // label's square.
    icona->setPixmap(QApplication::windowIcon().pixmap(64));
    PosizionaInTwip(icona, {120, 120, 960, 960});

    auto *nome = new QLabel(QStringLiteral("Zentovo "), sopra);
    nome->setObjectName(QStringLiteral("Label2"));
    nome->setFont(CarattereSchermo(QStringLiteral("MS Sans Serif"), 8, true));
    PosizionaInTwip(nome, {1320, 240, 3000, 375});

    auto *ok = new QPushButton(IconaStandard(*this, QStyle::SP_DialogOkButton), QStringLiteral("OK"), sopra);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    // Counted from the upper frame, the button's parent: its right and bottom edges, at 5775 and
    // 1290, both stay 165 inside it.
    PosizionaInTwip(ok, {4560, 840, 1215, 450});
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *sotto = new QFrame(this);
    sotto->setObjectName(QStringLiteral("Frame3D2"));
    sotto->setFrameShape(QFrame::Panel);
    sotto->setFrameShadow(QFrame::Sunken);
    PosizionaInTwip(sotto, {60, 1575, 5940, 1560});
    auto *avviso = new QLabel(
        QStringLiteral("Zentovo, prima nota di cassa.\nQuesto programma è protetto dalle leggi sul diritto d'autore. "
                       "La riproduzione o la distribuzione non autorizzata, anche parziale, è vietata."),
        sotto);
    avviso->setWordWrap(true);
    PosizionaInTwip(avviso, {120, 120, 5700, 1320});

    NominaControlli(this);
    CentraFinestra(this);
}
