#pragma once

#include <QString>
#include <QVariant>

// The user's own choices of how the program looks, the same for every archive: kept in the
// user's configuration folder (~/.config/Zentovo/Preferenze.ini). A file that cannot be read
// gives the defaults; one that cannot be written leaves the choice for this run only.
class PreferenzeUtente {
public:
    // The file in the user's configuration folder.
    static QString percorsoPredefinito();
    explicit PreferenzeUtente(const QString &percorso = percorsoPredefinito());

    const QString &percorso() const { return m_percorso; }

    bool vistaModerna() const;
    // False when the choice could not be kept for the next start.
    bool salvaVistaModerna(bool moderna) const;
    // The size of windows and texts, in percent.
    int ingrandimento() const;
    bool salvaIngrandimento(int percento) const;

private:
    QVariant leggi(const QString &chiave, const QVariant &predefinito) const;
    bool salva(const QString &chiave, const QVariant &valore) const;

    QString m_percorso;
};
