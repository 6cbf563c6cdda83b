#pragma once

#include "cassa/ModelloRicerca.h"
#include "cassa/RicercaRegistrazioni.h"
#include "controls/SceltaFile.h"
#include "core/Messaggi.h"
#include "register/VistaMese.h"
#include "store/ArchivioDati.h"

#include <QDialog>

#include <optional>

class CampoData;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ValutaBox;

// The search window's controls.
struct ControlliRicerca {
    QLabel *lblTesto = nullptr;
    QLineEdit *txtTesto = nullptr;
    QLabel *lblCodiceIva = nullptr;
    QLineEdit *txtCodiceIva = nullptr;
    QLabel *lblImportoDa = nullptr;
    ValutaBox *txtImportoDa = nullptr;
    QLabel *lblImportoA = nullptr;
    ValutaBox *txtImportoA = nullptr;
    QComboBox *cmbLato = nullptr; // receipts, payments or either
    QLabel *lblDal = nullptr;
    CampoData *txtDal = nullptr;
    QLabel *lblAl = nullptr;
    CampoData *txtAl = nullptr;
    QPushButton *cmdCerca = nullptr;
    QTableView *grdRisultati = nullptr;
    QLabel *lblTrovate = nullptr;
    QLabel *lblTotaleEntrate = nullptr;
    QLabel *lblTotaleUscite = nullptr;
    QPushButton *cmdCopia = nullptr;
    QPushButton *cmdEsporta = nullptr;
    QPushButton *cmdChiudi = nullptr;
};

// "Cerca registrazioni": entries found across the whole cash book by text, amount, dates and
// VAT code, without blocking the main window; Enter or a double click on one shows it in its
// month. Modeless: it stays open beside the main window until closed or Escape.
class frmRicerca : public QDialog {
    Q_OBJECT

public:
    frmRicerca(ArchivioDati &archivio, Messaggi &messaggi, VistaMese &vista, QWidget *finestraPrincipale);

    const ControlliRicerca &controlli() const { return m_c; }
    ModelloRicerca &modello() { return m_modello; }
    RicercaRegistrazioni &ricerca() { return m_ricerca; }
    // The save dialog: the system's unless a test gives its own.
    void impostaSceltaFile(SceltaFile &scelta) { m_sceltaFile = &scelta; }

    // Starts the search of what the fields ask, in place of the one running.
    void cerca();
    // Shows the month of the current result in the main window, with its row selected.
    void mostraRisultato();
    // The selected results, in their order, as the grid copies them.
    void copia();
    void esporta();

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    std::optional<CriteriRicerca> criteri();
    void aggiornaConteggio();
    QString titolo() const;

    Messaggi &m_messaggi;
    VistaMese &m_vista;
    ControlliRicerca m_c;
    ModelloRicerca m_modello;
    RicercaRegistrazioni m_ricerca;
    bool m_inCorso = false;
    SceltaFileQt m_dialogoFile;
    SceltaFile *m_sceltaFile = &m_dialogoFile;
};
