#include "frmBrelina.h"

#include "controls/CaratteriSchermo.h"
#include "controls/Centratura.h"
#include "core/Twip.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

frmBrelina::frmBrelina(Messaggi &messaggi, QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_messaggi(messaggi)
{
    setObjectName(QStringLiteral("frmBrelina"));
    setFixedSize(DaTwip(6810), DaTwip(6210));
    setStyleSheet(QStringLiteral("frmBrelina { background: white; }"));
    setAutoFillBackground(true);
    QPalette bianco = palette();
    bianco.setColor(QPalette::Window, Qt::white);
    setPalette(bianco);

    // The program's name stands beneath the picture: it shows only where the picture does not.
    auto *nome =
        new QLabel(QStringLiteral("<span style='color:black'>Zen</span><span style='color:red'>tovo</span>"), this);
    nome->setObjectName(QStringLiteral("lblNome"));
    nome->setFont(CarattereSchermo(QStringLiteral("Arial"), 45, true));
    nome->setAlignment(Qt::AlignCenter);
    nome->setGeometry(rect());

    m_imgLogo = new QLabel(this);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->setScaledContents(true);
    m_imgLogo->setFrameShape(QFrame::Box);
    m_imgLogo->hide();
    CentraFinestra(this);
}

void frmBrelina::mostra()
{
    if (!QFileInfo::exists(Immagine)) {
        m_messaggi.avvisa(QStringLiteral("Impossibile trovare l'immagine"), windowTitle().toUpper(),
                          Messaggi::Icona::Esclamazione);
        return;
    }
    m_imgLogo->setGeometry(5, 5, width() - 9, height() - 9);
    m_imgLogo->setPixmap(QPixmap(Immagine));
    m_imgLogo->show();
    // A timer, not the clock, ends the wait, so a start just before midnight is no different.
    // The wait has its own event loop, entered only if the splash is still up once shown: a
    // short wait can end while the window is being shown, and a loop entered after that would
    // never be left.
    QEventLoop attesa;
    connect(this, &QDialog::finished, &attesa, &QEventLoop::quit);
    QTimer::singleShot(Durata * 1000, this, &QDialog::accept);
    open();
    if (isVisible())
        attesa.exec();
}

void clsViewPicture::Brelina(const QString &immagine, int durata)
{
    frmBrelina splash(m_messaggi);
    splash.Immagine = immagine;
    splash.Durata = durata;
    splash.mostra();
}
