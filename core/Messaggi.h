#pragma once

#include <QString>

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
    // The hourglass pointer during database loads and writes.
    virtual void cursoreAttesa() = 0;
    virtual void cursoreNormale() = 0;

private:
    friend class CursoreAttesa;
    int m_attesePendenti = 0;
};

// The message of a failure in reading or writing a table: its name in single quotes, two
// carriage returns, then the error number.
inline QString TestoErroreTabella(const QString &tabella, int codice)
{
    return QStringLiteral("Errore nell'accesso alla tabella '%1'\r\rCodice errore = %2").arg(tabella).arg(codice);
}

// Shows the hourglass for a scope and restores the normal pointer on every way out. Guards
// nest: an operation's own guard inside another's (learning a description inside the insert)
// gives back the hourglass, not the normal pointer, when it ends.
class CursoreAttesa {
public:
    explicit CursoreAttesa(Messaggi &messaggi) : m_messaggi(messaggi)
    {
        ++m_messaggi.m_attesePendenti;
        m_messaggi.cursoreAttesa();
    }
    ~CursoreAttesa()
    {
        if (--m_messaggi.m_attesePendenti == 0)
            m_messaggi.cursoreNormale();
        else
            m_messaggi.cursoreAttesa(); // back after a message the inner operation showed
    }
    CursoreAttesa(const CursoreAttesa &) = delete;
    CursoreAttesa &operator=(const CursoreAttesa &) = delete;

private:
    Messaggi &m_messaggi;
};
