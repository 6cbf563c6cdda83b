#pragma once

#include <QString>

class QPrinter;

// Everything the program says to the user goes through here: the program shows real message
// boxes, tests record the messages and answer the questions from a script.
class Messaggi {
public:
    enum class Icona { Nessuna, Esclamazione, Domanda, Informazione, Critico };
    enum class Pulsanti { Ok, SiNo, SiNoAnnulla };
    enum class Risposta { Ok, Si, No, Annulla };

    virtual ~Messaggi() = default;

    virtual Risposta mostra(const QString &testo, const QString &titolo, Icona icona,
                            Pulsanti pulsanti = Pulsanti::Ok) = 0;
    virtual void beep() = 0;
    // The system print dialog on `stampante`; false when the user cancels it.
    virtual bool scegliStampante(QPrinter &stampante) = 0;
    // The hourglass pointer during database loads and writes.
    virtual void cursoreAttesa() = 0;
    virtual void cursoreNormale() = 0;
};

// Shows the hourglass for a scope and restores the normal pointer on every way out.
class CursoreAttesa {
public:
    explicit CursoreAttesa(Messaggi &messaggi) : m_messaggi(messaggi) { m_messaggi.cursoreAttesa(); }
    ~CursoreAttesa() { m_messaggi.cursoreNormale(); }
    CursoreAttesa(const CursoreAttesa &) = delete;
    CursoreAttesa &operator=(const CursoreAttesa &) = delete;

private:
    Messaggi &m_messaggi;
};
