#pragma once

#include "core/Messaggi.h"

#include <QDialog>

class QLabel;

// The start-up splash: the picture file for `Durata` seconds, then it closes itself.
class frmBrelina : public QDialog {
    Q_OBJECT

public:
    frmBrelina(Messaggi &messaggi, QWidget *parent = nullptr);

    QString Immagine;
    int Durata = 0;

    // Shows the splash modally; returns when it has closed.
    void mostra();

private:
    Messaggi &m_messaggi;
    QLabel *m_imgLogo;
};

// Shows the splash once at start-up.
class clsViewPicture {
public:
    explicit clsViewPicture(Messaggi &messaggi) : m_messaggi(messaggi) {}
    void Brelina(const QString &immagine, int durata);

private:
    Messaggi &m_messaggi;
};
