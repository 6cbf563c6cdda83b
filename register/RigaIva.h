#pragma once

#include "ControlliRegistrazione.h"
#include "core/Messaggi.h"
#include "store/ArchivioDati.h"
#include "store/Record.h"

#include <QObject>

#include <optional>

class CampoCodiceIva;

// The VAT row of an entry: the code checked and completed, its description and rate, the
// amount including VAT proposed from the receipt or payment, and the VAT it contains.
class RigaIva : public QObject {
    Q_OBJECT

public:
    // `finestra` gives the caption that titles the messages.
    RigaIva(ArchivioDati &archivio, Messaggi &messaggi, QWidget *finestra, const ControlliRegistrazione &controlli);

    // The code proposed in an empty code box (from the parameters).
    void impostaCodiceIvaStandard(const QString &codice) { m_codiceIvaStandard = codice; }

    void txtCodiceIva_GotFocus();
    void txtCodiceIva_F4();
    void txtCodiceIva_LostFocus();
    void txtImponibileIva_GotFocus();
    void txtImponibileIva_LostFocus();
    void ImpostaImponibileIva();
    void ricalcolaImpostaIva();
    // With no code the amount and date boxes are passed over: emptied, disabled, and the focus
    // on the insert button.
    void saltaCampiSenzaCodice();

private:
    bool senzaCodice() const;
    // Description, rate and VAT of the code checked; an empty code empties the row.
    void mostraCodice(const std::optional<CodiceIvaRecord> &codice);

    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;
    QWidget *m_finestra;
    ControlliRegistrazione m_c;
    QString m_codiceIvaStandard;
    CampoCodiceIva *m_campoCodice;
};
