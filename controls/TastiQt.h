#pragma once

#include "cassa/StatoCampo.h"
#include "core/Messaggi.h"

#include <QEvent>
#include <QObject>

class QKeyEvent;
class QLineEdit;
class QMouseEvent;

// Key codes as the windows' key-down handlers know them (Delete 46, F4 115, ...); 0 for keys
// without one.
int CodiceTasto(const QKeyEvent *evento);
// Shift 1, Ctrl 2, Alt 4.
int StatoMaiuscole(Qt::KeyboardModifiers modificatori);
// The character a key types, as the key-press handlers see it: Backspace is 8, Ctrl with a
// letter the control character (Ctrl+V is 22); -1 for keys that type nothing.
int CarattereTasto(const QKeyEvent *evento);

// The filters keep the maximum length themselves: a text a filter writes is never cut (a digit
// typed into the decimals of a full field still overwrites), so the box's own limit is lifted
// and the field's limit kept here. 0 means no limit.
int LunghezzaMassima(const QLineEdit *campo);
void ImpostaLunghezzaMassima(QLineEdit *campo, int lunghezza);

StatoCampo StatoDi(const QLineEdit *campo);
void ApplicaStato(QLineEdit *campo, const StatoCampo &stato);

// Routes everything that could change a filtered field through the filter: typed keys, input
// methods, paste (keyboard, context menu, middle button), drops and cut.
class GestoreCampo : public QObject {
public:
    GestoreCampo(QLineEdit *campo, Messaggi &messaggi);

    QLineEdit *campo() const { return m_campo; }
    Messaggi &messaggi() const { return m_messaggi; }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

    // Key down, with the key code by reference; 0 cancels what the box would do with the key.
    virtual void tastoGiu(int &codice, int maiuscole);
    // A typed character through the filter; whatever is left in it is what the box inserts.
    virtual void carattere(int &carattere) = 0;
    // A pasted text: true when the field took it.
    virtual bool incolla(StatoCampo &stato, const QString &testo) = 0;
    // Cut: the selection goes as with the Delete key.
    virtual void cancellaSelezione() = 0;
    // Delete left to the box by the key-down step.
    virtual void cancellaAvanti();
    virtual void fuocoEntrato() {}
    virtual void fuocoUscito() {}

    void inserisci(int carattere);
    void incollaTesto(const QString &testo);

private:
    bool tasto(QKeyEvent *evento);
    void menu(const QPoint &dove);

    QLineEdit *m_campo;
    Messaggi &m_messaggi;
};
