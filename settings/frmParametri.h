#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class ArchivioDati;
class CampoCodiceIva;
class Messaggi;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The parameters of the VAT management and the archive reset. Open it modally with exec();
// whatever the result, the caller then reloads the parameters and the month shown (a reset
// may have emptied the cash book even when the parameters were not saved).
class frmParametri : public QDialog {
    Q_OBJECT

public:
    // `percorsoArchivio` is the archive file, opened by the VAT code lookup for itself.
    frmParametri(ArchivioDati &archivio, Messaggi &messaggi, const QString &percorsoArchivio,
                 QWidget *parent = nullptr);

    void chkGestioneIva_Click();
    void txtCodiceIvaStd_GotFocus();
    // False when the code was refused and the focus sent back to the box.
    bool txtCodiceIvaStd_LostFocus();
    void cmdOk_Click();
    void cmdAnnulla_Click();
    void cmdAzzeraArchivi_Click();

    QCheckBox *chkGestioneIva() const { return m_chkGestioneIva; }
    QLineEdit *txtCodiceIvaStd() const { return m_txtCodiceIvaStd; }
    QLineEdit *txtDescrizioneIva() const { return m_txtDescrizioneIva; }
    QCheckBox *chkIvaTrimestrale() const { return m_chkIvaTrimestrale; }
    QPushButton *cmdAzzeraArchivi() const { return m_cmdAzzeraArchivi; }
    QPushButton *cmdOk() const { return m_cmdOk; }
    QPushButton *cmdAnnulla() const { return m_cmdAnnulla; }

private:
    void Form_Load();
    QString titolo() const;

    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;
    QString m_percorsoArchivio;
    // Set when the row could not be read: saving then would overwrite parameters never seen.
    std::optional<int> m_erroreLettura;
    CampoCodiceIva *m_campoCodice;

    QGroupBox *m_frame5;
    QCheckBox *m_chkGestioneIva;
    QLabel *m_label30;
    QLineEdit *m_txtCodiceIvaStd;
    QLineEdit *m_txtDescrizioneIva;
    QCheckBox *m_chkIvaTrimestrale;
    QPushButton *m_cmdAzzeraArchivi;
    QPushButton *m_cmdOk;
    QPushButton *m_cmdAnnulla;
};
