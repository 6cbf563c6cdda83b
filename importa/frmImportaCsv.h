#pragma once

#include "cassa/ImportazioneCsv.h"
#include "core/Messaggi.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The columns of a spreadsheet's CSV, named by the user: the first rows as the file has them,
// the separator, the decimal mark, the dates' form, whether the first row is a heading, and which
// column is the date, the description, the receipts and the payments or one signed amount. It
// only chooses: reading and checking the file is ImportazioneCsv's.
class frmImportaCsv : public QDialog {
    Q_OBJECT

public:
    frmImportaCsv(const QString &testo, const FormaCsv &proposta, Messaggi &messaggi, QWidget *parent = nullptr);

    // The form chosen, once the window is accepted.
    FormaCsv forma() const;

    QComboBox *cmbSeparatore;
    QComboBox *cmbDecimali;
    QComboBox *cmbFormatoData;
    QCheckBox *chkIntestazione;
    QComboBox *cmbData;
    QComboBox *cmbDescrizione;
    QRadioButton *optDueColonne;
    QRadioButton *optUnaColonna;
    QComboBox *cmbEntrate;
    QComboBox *cmbUscite;
    QComboBox *cmbImporto;
    QTableWidget *grdAnteprima;
    QPushButton *cmdImporta;
    QPushButton *cmdAnnulla;

private:
    void mostraRighe();
    void cmdImporta_Click();

    QString m_testo;
    Messaggi &m_messaggi;
};
