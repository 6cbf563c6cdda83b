#pragma once

#include "controls/FinestraGuida.h"

#include <QObject>
#include <QPointer>
#include <QString>

class AzioniZentovo;
class QWidget;

// The guide reached from every window of the program: F1, or "Guida di Zentovo", shows it at
// the section of the window in use (the message's section for a message box), over that window,
// with the list of commands and keys made from the table of actions.
class GuidaZentovo : public QObject {
    Q_OBJECT

public:
    GuidaZentovo(const AzioniZentovo &azioni, QWidget *finestraPrincipale);
    ~GuidaZentovo() override;

    // The guide at the section of `finestra`, over it; a message when the guide is not installed.
    void mostra(QWidget *finestra);
    FinestraGuida *finestra() const { return m_guida; }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    const AzioniZentovo &m_azioni;
    QWidget *m_principale;
    QPointer<FinestraGuida> m_guida;
};

// The guide's section of a window of the program, by its name.
QString SezioneGuida(const QWidget *finestra);
