#pragma once

#include <QString>

class Messaggi;
class QEvent;
class QLineEdit;
class QWidget;

class clsRicerca {
public:
    // The modal pick list of "Codici Iva" on its own read-only connection to the archive file.
    // Returns the code of the line chosen (3 characters, the blanks of a shorter code kept) or
    // empty text.
    static QString F4CodIva(Messaggi &messaggi, const QString &stringaIniziale, const QString &percorsoArchivio,
                            QWidget *parent = nullptr);
};

// F4, the key that opens the lookup from every code field.
bool TastoRicerca(const QEvent *evento);

// The lookup opened from one code field, done the same way by every window: white background,
// the field's text as initial text; the field gets the code chosen (empty when none was chosen).
class RicercaCodiceIvaDaCampo {
public:
    RicercaCodiceIvaDaCampo(QLineEdit *campo, Messaggi &messaggi, const QString &percorsoArchivio);

    void apri();
    // True only while this field's list is open: the field's leave handling waits for the code
    // chosen instead of checking the half-typed text.
    bool RicercaInCorso() const { return m_inCorso; }

private:
    QLineEdit *m_campo;
    Messaggi &m_messaggi;
    QString m_percorsoArchivio;
    bool m_inCorso = false;
};
