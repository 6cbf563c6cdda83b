#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QTextBrowser;

// "Guida di Zentovo": the user's guide in a window of its own, beside the window in use (it is
// not modal: the user reads and types at once), with its index, back and forward, links between
// its sections and a search (Ctrl+F). Escape closes it.
class FinestraGuida : public QDialog {
    Q_OBJECT

public:
    // The guide in `file`, its list of commands and keys (`tasti`, a piece of HTML) put in the
    // place the guide keeps for it.
    FinestraGuida(const QString &file, const QString &tasti, QWidget *parent = nullptr);

    // Shows the section named `sezione` (the name of its anchor).
    void mostraSezione(const QString &sezione);
    QTextBrowser *testo() const { return m_testo; }
    QLineEdit *ricerca() const { return m_ricerca; }

private:
    void cerca();

    QString m_file;
    QTextBrowser *m_testo = nullptr;
    QLineEdit *m_ricerca = nullptr;
    bool m_aperta = false;
};

// The guide's file: beside the program, where the build folder keeps it, or in the data folder
// of an install (share/zentovo/guida). Empty when there is none.
QString PercorsoGuida();
