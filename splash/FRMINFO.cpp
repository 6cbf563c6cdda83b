#include "FRMINFO.h"

#include "controls/CaratteriSchermo.h"
#include "controls/Centratura.h"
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
    sopra->setGeometry(DaTwip(60), DaTwip(60), DaTwip(5940), DaTwip(1455));

    auto *icona = new QLabel(sopra);
    icona->setObjectName(QStringLiteral("Image3"));
    icona->setScaledContents(true);
    icona->setPixmap(QApplication::windowIcon().pixmap(64));
    icona->setGeometry(DaTwip(120), DaTwip(120), DaTwip(960), DaTwip(960));

    auto *nome = new QLabel(QStringLiteral("Zentovo "), sopra);
    nome->setObjectName(QStringLiteral("Label2"));
    nome->setFont(CarattereSchermo(QStringLiteral("MS Sans Serif"), 8, true));
    nome->setGeometry(DaTwip(1320), DaTwip(240), DaTwip(3000), DaTwip(375));

    auto *ok = new QPushButton(IconaStandard(*this, QStyle::SP_DialogOkButton), QStringLiteral("OK"), sopra);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    ok->setGeometry(DaTwip(4560), DaTwip(840), DaTwip(1215), DaTwip(450));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *sotto = new QFrame(this);
    sotto->setObjectName(QStringLiteral("Frame3D2"));
    sotto->setFrameShape(QFrame::Panel);
    sotto->setFrameShadow(QFrame::Sunken);
    sotto->setGeometry(DaTwip(60), DaTwip(1575), DaTwip(5940), DaTwip(1560));
    auto *avviso = new QLabel(
        QStringLiteral("Zentovo, prima nota di cassa.\nQuesto programma è protetto dalle leggi sul diritto d'autore. "
                       "La riproduzione o la distribuzione non autorizzata, anche parziale, è vietata."),
        sotto);
    avviso->setWordWrap(true);
    avviso->setGeometry(DaTwip(120), DaTwip(120), DaTwip(5700), DaTwip(1320));

    NominaControlli(this);
    CentraFinestra(this);
}
