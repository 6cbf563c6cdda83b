#pragma once

class CampoData;
class QComboBox;
class QLineEdit;
class QPushButton;
class ValutaBox;

// The VAT row of an entry: code, its description and rate, amount including VAT, the VAT it
// contains, competence date.
struct ControlliIva {
    QLineEdit *txtCodiceIva = nullptr;
    QLineEdit *txtDescrizioneIva = nullptr;
    QLineEdit *txtAliquota = nullptr;
    ValutaBox *txtImponibileIva = nullptr;
    ValutaBox *txtImpostaIva = nullptr;
    CampoData *txtDataDoc = nullptr;
};

// The entry area of the main window: the entry row, its VAT row and the buttons that write.
struct ControlliRegistrazione {
    CampoData *txtDataRegistrazione = nullptr;
    QComboBox *cmbOperazione = nullptr;
    ValutaBox *txtEntrate = nullptr;
    ValutaBox *txtUscite = nullptr;
    QLineEdit *txtNumProg = nullptr;
    ControlliIva iva;
    QPushButton *cmdIns = nullptr;
    QPushButton *cmdVar = nullptr;
    QPushButton *cmdCanc = nullptr;
};
