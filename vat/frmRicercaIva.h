#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class ArchivioDati;
class Messaggi;
class QCheckBox;
class QListWidget;
class QPushButton;

// The pick list of VAT codes. The caller gives the initial text and the archive path, shows it
// modally and reads StringaFinale; the dialog reads through a connection of its own.
class frmRicercaIva : public QDialog {
    Q_OBJECT

public:
    explicit frmRicercaIva(Messaggi &messaggi, QWidget *parent = nullptr);
    ~frmRicercaIva() override;

    // Decides the order and the filter: all digits matches codes, anything else descriptions.
    void setStringaIniziale(const QString &valore);
    void setNomeDB(const QString &valore);
    const QString &StringaFinale() const { return m_stringaFinale; }

    // Fills the list in the order the check box shows; false after a failure (already told).
    bool CaricaDati();

    void cmdOk_Click();
    void cmdCancel_Click();
    void chkOrdinaPerDescrizione_Click();

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void Form_Activate();
    bool ApriArchivi();
    void avvisa(const QString &testo);

    Messaggi &m_messaggi;
    QListWidget *m_lstRicerca;
    QPushButton *m_cmdOk;
    QPushButton *m_cmdCancel;
    QCheckBox *m_chkOrdinaPerDescrizione;

    QString m_stringaIniziale;
    QString m_nomeDB;
    QString m_stringaFinale;
    bool m_ricercaPerDescrizione = false;
    qint16 m_posizioneCodice = 0;
    bool m_attivato = false;
    std::unique_ptr<ArchivioDati> m_archivio;
};
