/*
 * Keeps key and value pairs in a list, searched from the start by indice, which leggi, contiene,
 * imposta and scrivi share. Keys are unique without regard to case, because a pair is appended
 * only when no key matches.
 */
#include "ProprietaSalvate.h"

qsizetype ProprietaSalvate::indice(const QString &chiave) const
{
    for (qsizetype i = 0; i < m_valori.size(); ++i)
        if (m_valori[i].first.compare(chiave, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ProprietaSalvate::imposta(const QString &chiave, const QVariant &valore)
{
    const qsizetype i = indice(chiave);
    // An existing key keeps its place and its first spelling; only the value changes.
    if (i >= 0)
        m_valori[i].second = valore;
    else
        m_valori.append({chiave, valore});
}

void ProprietaSalvate::scrivi(const QString &chiave, const QVariant &valore, const QVariant &predefinito)
{
    if (valore == predefinito) {
        // A value back at its default is not kept either.
        const qsizetype i = indice(chiave);
        // Once removed, a key written again goes to the end of the list.
        if (i >= 0)
            m_valori.removeAt(i);
        return;
    }
    imposta(chiave, valore);
}

QVariant ProprietaSalvate::leggi(const QString &chiave, const QVariant &predefinito) const
{
    const qsizetype i = indice(chiave);
    return i >= 0 ? m_valori[i].second : predefinito;
}

bool ProprietaSalvate::contiene(const QString &chiave) const
{
    return indice(chiave) >= 0;
}

QList<QString> ProprietaSalvate::chiavi() const
{
    QList<QString> risultato;
    for (const auto &v : m_valori)
        risultato.append(v.first);
    return risultato;
}
