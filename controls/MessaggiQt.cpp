/*
 * Shows the program's messages through Qt: a modal box whose clicked button becomes a Risposta,
 * the system beep and the wait pointer. Each box is built, run and destroyed within one call, over
 * whatever window is active at that moment. Nothing is kept between calls except Qt's own stack of
 * override pointers.
 */
#include "MessaggiQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

Messaggi::Risposta MessaggiQt::mostraFinestra(const QString &testo, const QString &titolo, Icona icona,
                                              Pulsanti pulsanti)
{
    QMessageBox box(QApplication::activeWindow());
    // Messages separate their lines with carriage returns.
    box.setText(QString(testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    // A message without a title of its own carries the program's title.
    box.setWindowTitle(titolo.isEmpty() ? QStringLiteral("Zentovo") : titolo);
    switch (icona) {
    case Icona::Nessuna: box.setIcon(QMessageBox::NoIcon); break;
    case Icona::Esclamazione: box.setIcon(QMessageBox::Warning); break;
    case Icona::Domanda: box.setIcon(QMessageBox::Question); break;
    case Icona::Informazione: box.setIcon(QMessageBox::Information); break;
    case Icona::Critico: box.setIcon(QMessageBox::Critical); break;
    }
    // An Ok box skips this branch and answers Ok however it is closed. Here exec() gives an opaque
    // value, because the buttons are added by text, so the answer is read from clickedButton().
    if (pulsanti != Pulsanti::Ok) {
        QPushButton *si = box.addButton(QStringLiteral("&Sì"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        if (pulsanti == Pulsanti::SiNoAnnulla)
            box.setEscapeButton(box.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole));
        box.setDefaultButton(si);
        box.exec();
        if (box.clickedButton() == si)
            return Risposta::Si;
        // Without a Cancel button, closing the box is a No.
        return box.clickedButton() == no || pulsanti == Pulsanti::SiNo ? Risposta::No : Risposta::Annulla;
    }
    box.addButton(QMessageBox::Ok);
    box.exec();
    return Risposta::Ok;
}

void MessaggiQt::beep()
{
    QApplication::beep();
}

void MessaggiQt::mostraAttesa(bool attesa)
{
    // Qt stacks override cursors, so each true must be paired with one false, or the wait pointer
    // stays.
    if (attesa)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
