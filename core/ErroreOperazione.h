#pragma once

#include <QString>

#include <stdexcept>

// An operation on the user's books that did not complete (a conversion, an import, a restore),
// with what the user reads about it, in Italian; whether it stopped because the user asked.
class ErroreOperazione : public std::runtime_error {
public:
    explicit ErroreOperazione(const QString &testo, bool interrotta = false)
        : std::runtime_error(testo.toStdString()), m_testo(testo), m_interrotta(interrotta)
    {}
    const QString &testo() const { return m_testo; }
    // Stopped on request, not by a fault.
    bool interrotta() const { return m_interrotta; }

private:
    QString m_testo;
    bool m_interrotta;
};
