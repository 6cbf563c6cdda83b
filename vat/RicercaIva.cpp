#include "RicercaIva.h"

#include "frmRicercaIva.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QScopedValueRollback>

QString clsRicerca::F4CodIva(Messaggi &messaggi, const QString &stringaIniziale, const QString &percorsoArchivio,
                             QWidget *parent)
{
    // One dialog per call: it opens and drops its own connection with itself.
    frmRicercaIva ricerca(messaggi, parent);
    ricerca.setStringaIniziale(stringaIniziale);
    ricerca.setNomeDB(percorsoArchivio);
    ricerca.exec();
    return ricerca.StringaFinale();
}

bool TastoRicerca(const QEvent *evento)
{
    return evento->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(evento)->key() == Qt::Key_F4;
}

RicercaCodiceIvaDaCampo::RicercaCodiceIvaDaCampo(QLineEdit *campo, Messaggi &messaggi, const QString &percorsoArchivio)
    : m_campo(campo), m_messaggi(messaggi), m_percorsoArchivio(percorsoArchivio)
{}

void RicercaCodiceIvaDaCampo::apri()
{
    QPalette p = m_campo->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    m_campo->setPalette(p);

    // Cleared again on every way out, so a failure never leaves the field deaf.
    const QScopedValueRollback inCorso(m_inCorso, true);
    m_campo->setText(clsRicerca::F4CodIva(m_messaggi, m_campo->text(), m_percorsoArchivio, m_campo->window()));
}
