#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The saved values of a control in its window definition: keys in the order they were written,
// compared without regard to case. A value equal to its default is not written, and an absent
// key reads as its default.
class ProprietaSalvate {
public:
    void scrivi(const QString &chiave, const QVariant &valore, const QVariant &predefinito);
    QVariant leggi(const QString &chiave, const QVariant &predefinito) const;
    bool contiene(const QString &chiave) const;
    // Sets a value as a window definition holds it, whatever its default.
    void imposta(const QString &chiave, const QVariant &valore);

    QList<QString> chiavi() const;
    const QList<QPair<QString, QVariant>> &valori() const { return m_valori; }

private:
    qsizetype indice(const QString &chiave) const;
    QList<QPair<QString, QVariant>> m_valori;
};
