#pragma once

#include <QString>

#include <stdexcept>

// An operation on the user's books that did not complete (a conversion, an import, a restore,
// the reading of a CSV text, a VAT position), with what the user reads about it, in Italian;
// whether it stopped because the user asked. Like every type the program throws, it is a
// std::exception, so that `catch (const std::exception &)` and CodiceErrore see it.
class ErroreOperazione : public std::runtime_error {
public:
    explicit ErroreOperazione(const QString &testo, bool interrotta = false)
        : std::runtime_error(testo.toStdString()), m_testo(testo), m_interrotta(interrotta)
    {}
    // `codice`: the archive's number behind the failure, shown as "Codice errore = N".
    ErroreOperazione(const QString &testo, int codice)
        : std::runtime_error(testo.toStdString()), m_testo(testo), m_interrotta(false), m_codice(codice)
    {}
    const QString &testo() const { return m_testo; }
    // Stopped on request, not by a fault.
    bool interrotta() const { return m_interrotta; }
    // The archive's number behind the failure; 0 when it came from something else.
    int codice() const { return m_codice; }

private:
    QString m_testo;
    bool m_interrotta;
    int m_codice = 0;
};
