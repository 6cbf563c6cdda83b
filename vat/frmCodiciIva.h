#pragma once

#include "cassa/CampiTesto.h"

#include <QDialog>
#include <QString>

#include <optional>

class ArchivioDati;
class Messaggi;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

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

    bool datiModificati() const { return DatiModificati; }
    bool recordEsistente() const { return RecordEsistente; }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void creaControlli();
    // The window's own range of a rate, 0 to 100; outside it the rate box takes the focus back.
    bool aliquotaAmmessa();
    void txtCodiceIva_GotFocus();
    void txtDescrizioneIva_GotFocus();
    void txtDescrizioneIva_LostFocus();
    void txtAliquota_LostFocus();
    void txtCodiceIva_F4();
    bool Carica_record();
    bool ScriviRecord();
    void azzera_campi();
    void AggiornaPulsanti();
    void RegolaFlag();
    void sposta(bool avanti);
    void erroreTabella(int codice);
    void impostaModo(const QString &modo);
    void cancellaFlag();

    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;

    QScrollArea *m_vsSfondo = nullptr;
    QLineEdit *m_txtCodiceIva = nullptr;
    QLineEdit *m_txtDescrizioneIva = nullptr;
    QLineEdit *m_txtAliquota = nullptr;
    QRadioButton *m_optFlagArt8 = nullptr;
    QRadioButton *m_optFlagFattureEsenti = nullptr;
    QRadioButton *m_optFlagAltreEsenzioni = nullptr;
    QPushButton *m_cmdPre = nullptr;
    QPushButton *m_cmdSuc = nullptr;
    QPushButton *m_cmdRipristina = nullptr;
    QPushButton *m_cmdNuovo = nullptr;
    QPushButton *m_cmdCancella = nullptr;

    bool RecordEsistente = false;
    bool DatiModificati = false;
    // The code the table cursor stands on (the last one looked up, loaded or saved); none
    // while it still stands on the first row, as when the window opened.
    std::optional<QString> m_chiaveCursore;
    // Set while save, delete and revert move the focus themselves: the rate's leave checks are
    // for the user leaving the field, not for a field being cleared.
    bool m_spostamentoInterno = false;
    // Set while the code is rewritten with its leading zeros: that is no new code.
    bool m_normalizzazione = false;
};
