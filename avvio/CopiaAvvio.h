#pragma once

#include "core/Messaggi.h"
#include "store/LavoroInDisparte.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

// The safety copy of the start (CopieArchivio), at most one a day: made in the background, on a
// connection of its own, so that the window is used meanwhile. A copy that fails is said once and
// the program goes on.
class CopiaAvvio : public QObject {
    Q_OBJECT

public:
    CopiaAvvio(const QString &percorsoArchivio, Messaggi &messaggi,
               const QDateTime &adesso = QDateTime::currentDateTime(), QObject *parent = nullptr);
    // A copy still being written when this goes away is interrupted and removed: the program
    // is ending.

    // The copy has been made, was not needed, or its failure has been said.
    bool conclusa() const { return m_conclusa; }

private:
    // `errore`: the number of the failure, when there was one.
    void concludi(std::optional<int> errore);

    QString m_archivio;
    Messaggi &m_messaggi;
    bool m_conclusa = false;
    LavoroInDisparte m_lavoro;
};
