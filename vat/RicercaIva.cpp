#include "RicercaIva.h"

#include "frmRicercaIva.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

QString clsRicerca::F4CodIva(Messaggi &messaggi, const QString &stringaIniziale, const QString &percorsoArchivio,
                             const QString &tipoArchivio, QWidget *parent)
{
    // One dialog per call: it opens and drops its own connection with itself.
    frmRicercaIva ricerca(messaggi, parent);
    ricerca.setStringaIniziale(stringaIniziale);
    ricerca.setNomeDB(percorsoArchivio);
    ricerca.setTipoArchivio(tipoArchivio);
    ricerca.exec();
    return ricerca.StringaFinale();
}

void RicercaCodiceIvaDaCampo(QLineEdit *campo, Messaggi &messaggi, const QString &percorsoArchivio)
{
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    campo->setPalette(p);

    // Cleared again on every way out, so a failure never leaves the code fields deaf.
    struct Segnala {
        Segnala() { RicercaInCorso = true; }
        ~Segnala() { RicercaInCorso = false; }
    } segnala;
    campo->setText(clsRicerca::F4CodIva(messaggi, campo->text(), percorsoArchivio, QString(), campo->window()));
}
