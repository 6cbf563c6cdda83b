#pragma once

#include <QString>

// Everything the program says to the user goes through here: the program shows real message
// boxes, tests record the messages and answer the questions from a script.
//
// The hourglass pointer follows one rule: it is on while a wait guard (CursoreAttesa) lives,
// and down while a message is open, so the user can point at the box; it comes back when the
// box closes if the operation is still running.
class Messaggi {
public:
    enum class Icona { Nessuna, Esclamazione, Domanda, Informazione, Critico };
    enum class Pulsanti { Ok, SiNo, SiNoAnnulla };
    enum class Risposta { Ok, Si, No, Annulla };

    virtual ~Messaggi() = default;

    Risposta mostra(const QString &testo, const QString &titolo, Icona icona, Pulsanti pulsanti = Pulsanti::Ok);
    // A beep, then the message: how the program complains.
    Risposta avvisa(const QString &testo, const QString &titolo, Icona icona = Icona::Esclamazione,
                    Pulsanti pulsanti = Pulsanti::Ok)
    {
        beep();
        return mostra(testo, titolo, icona, pulsanti);
    }
    // A failure in reading or writing a table.
    void erroreTabella(const QString &tabella, int codice, const QString &titolo, Icona icona = Icona::Esclamazione);
    virtual void beep() = 0;

protected:
    virtual Risposta mostraFinestra(const QString &testo, const QString &titolo, Icona icona, Pulsanti pulsanti) = 0;
    // Only the wait guard and the message's own pause change the pointer.
    virtual void mostraAttesa(bool attesa) = 0;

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

inline Messaggi::Risposta Messaggi::mostra(const QString &testo, const QString &titolo, Icona icona, Pulsanti pulsanti)
{
    const bool inAttesa = m_attesePendenti > 0;
    if (inAttesa)
        mostraAttesa(false);
    const Risposta risposta = mostraFinestra(testo, titolo, icona, pulsanti);
    if (inAttesa && m_attesePendenti > 0)
        mostraAttesa(true);
    return risposta;
}

inline void Messaggi::erroreTabella(const QString &tabella, int codice, const QString &titolo, Icona icona)
{
    avvisa(TestoErroreTabella(tabella, codice), titolo, icona);
}

// Shows the hourglass for a scope and restores the normal pointer on every way out. Guards
// nest: the pointer is normal again when the outermost one ends.
class CursoreAttesa {
public:
    explicit CursoreAttesa(Messaggi &messaggi) : m_messaggi(messaggi)
    {
        if (m_messaggi.m_attesePendenti++ == 0)
            m_messaggi.mostraAttesa(true);
    }
    ~CursoreAttesa() { termina(); }
    // Ends the wait before the scope does: a window about to be used must not sit under the
    // hourglass.
    void termina()
    {
        if (!m_attivo)
            return;
        m_attivo = false;
        if (--m_messaggi.m_attesePendenti == 0)
            m_messaggi.mostraAttesa(false);
    }
    CursoreAttesa(const CursoreAttesa &) = delete;
    CursoreAttesa &operator=(const CursoreAttesa &) = delete;

private:
    Messaggi &m_messaggi;
    bool m_attivo = true;
};
