#pragma once

#include "RicercaIva.h"
#include "store/Record.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ArchivioDati;
class Messaggi;
class QLineEdit;

// A VAT code box, alike in every window that has one: leaving it completes the code to three
// digits and checks it in "Codici Iva"; letters typed in it, or F4, open the code lookup on
// them. What the code fills in is the window's own business.
class CampoCodiceIva : public QObject {
    Q_OBJECT

public:
    struct Finestra {
        // The window's own entering handling.
        std::function<void()> entrata;
        // The code left in the box: its row, or none for an empty box.
        std::function<void(const std::optional<CodiceIvaRecord> &)> codice;
        // The upper-case caption that titles the messages.
        std::function<QString()> titolo;
    };

    CampoCodiceIva(QLineEdit *box, ArchivioDati &archivio, Messaggi &messaggi, const QString &percorsoArchivio,
                   Finestra finestra);

    // A code told missing once is accepted when the box is left with it again.
    void accettaCodiceSegnalato() { m_accettaSegnalato = true; }

    // The leave handling; false when the code was refused and the focus sent back to the box.
    bool esci();
    // F4: the lookup on the text typed so far, then the code chosen is checked and the box entered.
    void ricerca();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QLineEdit *m_box;
    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;
    RicercaCodiceIvaDaCampo m_ricerca;
    Finestra m_finestra;
    bool m_accettaSegnalato = false;
    QString m_codiceSegnalato;
};
