#pragma once

#include "cassa/ModelloRiepilogoAnno.h"

#include <QDialog>

class Messaggi;
class QLabel;
class QPushButton;
class QTableView;
class SceltaFile;
class SceltaStampante;

// The controls of the year overview, made from the window's table.
struct ControlliRiepilogo {
    QLabel *lblRiportato = nullptr;
    QTableView *grdRiepilogo = nullptr;
    QWidget *grfRiepilogo = nullptr; // the chart's place
    QPushButton *cmdStampa = nullptr;
    QPushButton *cmdPdf = nullptr;
    QPushButton *cmdCsv = nullptr;
    QPushButton *cmdChiudi = nullptr;
};

// The year overview: the table of the months and the year, its chart, and the print, the PDF
// file and the CSV of it. It shows the figures it is given and reads nothing itself. Open it
// modally with exec(); Escape closes it.
class frmRiepilogoAnno : public QDialog {
    Q_OBJECT

public:
    frmRiepilogoAnno(const RiepilogoAnno &riepilogo, Messaggi &messaggi, SceltaStampante &sceltaStampante,
                     SceltaFile &sceltaFile, QWidget *parent = nullptr);

    const ControlliRiepilogo &controlli() const { return m_c; }
    const ModelloRiepilogoAnno &modello() const { return m_modello; }

    void cmdStampa_Click();
    void cmdPdf_Click();
    void cmdCsv_Click();

private:
    QString titolo() const;
    QString fileDaSalvare(const QString &titoloDialogo, const QString &estensione, const QString &filtro);

    Messaggi &m_messaggi;
    SceltaStampante &m_sceltaStampante;
    SceltaFile &m_sceltaFile;
    ModelloRiepilogoAnno m_modello;
    ControlliRiepilogo m_c;
};
