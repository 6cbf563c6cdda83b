#pragma once

#include <array>

class QDialog;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

// The controls of the VAT code window, placed in twips as designed, in their tab order and
// named for screen readers; what they do is the window's business.
struct ControlliCodiciIva {
    QScrollArea *vsSfondo;
    QLineEdit *txtCodiceIva;
    QLineEdit *txtDescrizioneIva;
    QLineEdit *txtAliquota;
    QRadioButton *optFlagArt8;
    QRadioButton *optFlagFattureEsenti;
    QRadioButton *optFlagAltreEsenzioni;
    QPushButton *cmdPre;
    QPushButton *cmdSuc;
    QPushButton *cmdRipristina;
    QPushButton *cmdNuovo;
    QPushButton *cmdCancella;

    // The three exemption flags, one group of option buttons.
    std::array<QRadioButton *, 3> flag() const { return {optFlagArt8, optFlagFattureEsenti, optFlagAltreEsenzioni}; }
};

ControlliCodiciIva CreaControlliCodiciIva(QDialog *finestra);
