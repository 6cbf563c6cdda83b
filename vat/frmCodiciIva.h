#pragma once

#include "ControlliCodiciIva.h"
#include "cassa/CampiTesto.h"

#include <QDialog>
#include <QString>

#include <optional>

class ArchivioDati;
class Messaggi;

// The table of VAT codes, one code at a time: the code box is the key (key mode), the other
// fields open once a code has been given (data mode, window tag "DATI").
class frmCodiciIva : public QDialog, public FinestraRecord {
    Q_OBJECT

public:
    frmCodiciIva(ArchivioDati &archivio, Messaggi &messaggi, QWidget *parent = nullptr);

    bool verifica_campi_necessari() override;
    void Salva_record() override;

    void cmdPre_Click();
    void cmdSuc_Click();
    void cmdRipristina_Click();
    void cmdNuovo_Click();
    void cmdCancella_Click();

    bool datiModificati() const { return m_stato.DatiModificati; }
    bool recordEsistente() const { return m_stato.RecordEsistente; }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    // Where the editing of the code shown stands.
    struct StatoModifica {
        // Chiave: the code is being given; Dati: the row of the code shown is loaded for editing.
        enum class Modo { Chiave, Dati };
        Modo modo = Modo::Chiave;
        // The code shown was found in the table: saving edits that row, otherwise it adds one.
        bool RecordEsistente = false;
        // The data shown were changed since the last load, save, clear or revert.
        bool DatiModificati = false;
    };

    void collegaControlli();
    void impostaModo(StatoModifica::Modo modo);
    // The window's own range of a rate, 0 to 100; outside it the rate box takes the focus back.
    bool aliquotaAmmessa();
    void txtCodiceIva_GotFocus();
    void txtCodiceIva_F4();
    void txtDescrizioneIva_GotFocus();
    void txtDescrizioneIva_LostFocus();
    void txtAliquota_LostFocus();
    bool Carica_record();
    bool scriviRecord();
    void azzera_campi();
    void AggiornaPulsanti();
    void regolaFlag();
    void cancellaFlag();
    void sposta(bool avanti);
    void erroreTabella(int codice);

    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;
    ControlliCodiciIva m_c;
    StatoModifica m_stato;
    // The code the table cursor stands on (the last one looked up, loaded or saved); none
    // while it still stands on the first row, as when the window opened.
    std::optional<QString> m_chiaveCursore;
    // Set while save, delete and revert move the focus themselves: the rate's leave checks are
    // for the user leaving the field, not for a field being cleared.
    bool m_spostamentoInterno = false;
    // Set while the code is rewritten with its leading zeros: that is no new code.
    bool m_normalizzazione = false;
};
