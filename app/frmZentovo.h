#pragma once

#include "core/Messaggi.h"
#include "register/VistaMese.h"
#include "store/ArchivioDati.h"

#include <QDate>
#include <QMainWindow>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The main window: month grid, entry area, totals and the command bar.
class frmZentovo : public QMainWindow {
    Q_OBJECT

public:
    frmZentovo(ArchivioDati &archivio, Messaggi &messaggi, QWidget *parent = nullptr);

    // The start-up sequence from the caption on; `oggi` chooses the month shown.
    void avvia(QDate oggi);

    void Carica_parametri_predefiniti();
    void ImpostaGestioni();
    void CaricaOperazioni();
    void GestisciScoll(QWidget *controllo);
    void cmdStampa_Click();

    VistaMese &vista() { return *m_vista; }
    bool gestioneIva() const { return m_gestioneIva; }
    const QString &codiceIvaStandard() const { return m_codiceIvaStandard; }
    bool ivaTrimestrale() const { return m_ivaTrimestrale; }
    int rigaInModifica() const { return m_rigaInModifica; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void creaAreaLavoro();
    void creaBarraComandi();
    void mostraRegistrazione(const RegistrazioneCassa &registrazione, int riga);
    void impostaModoModifica(bool modifica);
    template <typename W> W *controllo(QWidget *contenitore, const char *nome, int x, int y, int larghezza, int altezza);

    ArchivioDati &m_archivio;
    Messaggi &m_messaggi;
    VistaMese *m_vista = nullptr;

    // Parameters
    bool m_gestioneIva = false;
    QString m_codiceIvaStandard;
    bool m_ivaTrimestrale = false;
    int m_rigaInModifica = -1;

    QWidget *m_pnlControlli = nullptr;
    QScrollArea *m_vsSfondo = nullptr;
    QFrame *m_frame2 = nullptr;
};
