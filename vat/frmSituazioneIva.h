#pragma once

#include <QDialog>
#include <QString>

#include <array>

class ArchivioDati;
class Messaggi;
class QLabel;
class QLineEdit;
class QPushButton;

// The VAT position of the year chosen in the main window, computed once when the window is
// created; it only reads. Open it modally with exec().
class frmSituazioneIva : public QDialog {
    Q_OBJECT

public:
    frmSituazioneIva(ArchivioDati &archivio, Messaggi &messaggi, const QString &anno, bool ivaTrimestrale,
                     QWidget *parent = nullptr);

    // Fills every box for the year; after a failure of the archive every box stays empty.
    void CalcolaIva();
    void cmdAnnulla_Click();

    QLabel *lblMese(int i) const { return m_lblMese[i]; }
    QLineEdit *txtCreditoIva(int i) const { return m_txtCreditoIva[i]; }
    QLineEdit *txtDebitoIva(int i) const { return m_txtDebitoIva[i]; }
    QLineEdit *txtSaldoIva(int i) const { return m_txtSaldoIva[i]; }
    QLineEdit *txtS(int i) const { return m_txtS[i]; }
    QLineEdit *txtSaldoFinale() const { return m_txtSaldoFinale; }

private:
    QLineEdit *box(const QString &nome, int x, int y, int larghezza, const QString &testo = QString());
    void svuota();
    void avvisa(const QString &testo);

    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;
    QString m_anno;
    bool m_ivaTrimestrale;

    std::array<QLabel *, 12> m_lblMese{};
    std::array<QLineEdit *, 12> m_txtC{};
    std::array<QLineEdit *, 12> m_txtCreditoIva{};
    std::array<QLineEdit *, 12> m_txtD{};
    std::array<QLineEdit *, 12> m_txtDebitoIva{};
    std::array<QLineEdit *, 12> m_txtS{};
    std::array<QLineEdit *, 12> m_txtSaldoIva{};
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text7 = nullptr;
    QLineEdit *m_txtSaldoFinale = nullptr;
    QPushButton *m_cmdAnnulla = nullptr;
};
