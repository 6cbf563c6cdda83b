/*
 * Hands both questions to Qt's static file dialogs, over the active window; their empty string on
 * cancel is passed on as it is.
 */
#include "SceltaFile.h"

#include <QApplication>
#include <QFileDialog>

QString SceltaFileQt::fileDaSalvare(const QString &titolo, const QString &proposto, const QString &filtro)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), titolo, proposto, filtro);
}

QString SceltaFileQt::fileDaAprire(const QString &titolo, const QString &cartella, const QString &filtro)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), titolo, cartella, filtro);
}
