#pragma once

#include <QLineEdit>

// The masked date box: "##/##/####", "_" in the unfilled places. The program reads its text
// with the blanks, "__/__/____" when empty and «05/03/____» when partly typed.
class CampoData : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString testoMaschera READ testoMaschera WRITE impostaTestoMaschera USER true)

public:
    explicit CampoData(QWidget *parent = nullptr);

    QString testoMaschera() const;
    // Accepts the same form; "_" or blanks leave a place unfilled.
    void impostaTestoMaschera(const QString &testo);
};
