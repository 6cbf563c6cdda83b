/*
 * Runs Qt's print dialog, which puts the user's choices into the caller's own printer object.
 */
#include "SceltaStampante.h"

#include <QApplication>
#include <QPrintDialog>

bool SceltaStampanteQt::scegliStampante(QPrinter &stampante)
{
    QPrintDialog dialogo(&stampante, QApplication::activeWindow());
    return dialogo.exec() == QDialog::Accepted;
}
