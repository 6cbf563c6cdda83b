#pragma once

#include <QTableWidget>

// The month grid. Rows are counted with the heading as row 0, so row 1 is the first entry;
// a row is added from one text whose cells are separated by tab characters.
class GrigliaMese : public QTableWidget {
    Q_OBJECT

public:
    struct Colonna {
        QString intestazione;
        int larghezzaTwip;
        Qt::Alignment allineamento;
    };

    explicit GrigliaMese(QWidget *parent = nullptr);

    void impostaColonne(const QList<Colonna> &colonne);

    // Rows, heading included.
    int righe() const { return rowCount() + 1; }
    // At `indice` (before the row that had it) or, with -1, at the end.
    void aggiungiRiga(const QString &testo, int indice = -1);
    void aggiungiRiga(const QStringList &celle, int indice = -1);
    void rimuoviRiga(int indice);
    QString testoCella(int riga, int colonna) const;

    int rigaCorrente() const { return currentRow() + 1; }

    int primaRigaSelezionata() const;
    int ultimaRigaSelezionata() const;
    // Selects whole rows from `prima` to `ultima`; the heading row is never selected.
    void selezionaRighe(int prima, int ultima);
    // Cells separated by a tab, rows by a carriage return, texts as stored.
    QString testoSelezione() const;

    int primaRigaVisibile() const;
    // False when the row cannot be shown at the top.
    bool impostaPrimaRigaVisibile(int riga);

signals:
    // After a click or at the end of a selection with the mouse.
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<Qt::Alignment> m_allineamenti;
};
