#pragma once

#include "cassa/ModelloGrigliaMese.h"

#include <QTableView>

#include <optional>

class QMenu;

// The month grid: a view on the rows of the month shown. Rows are counted with the heading as
// row 0, so row 1 is the first entry; the last row is the empty one.
class GrigliaMese : public QTableView {
    Q_OBJECT

public:
    explicit GrigliaMese(QWidget *parent = nullptr);

    // The rows to show, with the columns' widths.
    void impostaModello(ModelloGrigliaMese *modello);

    // Rows, heading included.
    int righe() const;
    // The cell's text as copied (ModelloGrigliaMese::testoCella).
    QString testoCella(int riga, int colonna) const;

    int rigaCorrente() const;
    // The entry of the current row; none on the empty last row.
    std::optional<qint32> numeroCorrente() const;
    // The entries of the rows selected, in the grid's order; the empty last row stands for none.
    QList<qint32> numeriSelezionati() const;

    int primaRigaSelezionata() const;
    int ultimaRigaSelezionata() const;
    // Selects whole rows from `prima` to `ultima`; the heading row is never selected.
    void selezionaRighe(int prima, int ultima);
    // Cells separated by a tab, rows by a carriage return, texts as copied.
    QString testoSelezione() const;

    // Lays the rows out now rather than once the next paint is done: a month just loaded is
    // painted once, with its own scroll range, not a second time when the layout catches up.
    void disponiRighe() { executeDelayedItemsLayout(); }

    int primaRigaVisibile() const;
    // False when the row cannot be shown at the top.
    bool impostaPrimaRigaVisibile(int riga);

    // The grid's one context menu, opened by the mouse, the Menu key or Shift+F10. It is kept
    // for the grid's whole life: a screen reader follows the same menu every time it opens.
    void impostaMenu(QMenu *menu) { m_menu = menu; }

signals:
    // After a click or at the end of a selection with the mouse.
    void Click();
    void DblClick();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The rows and columns selected, counted from 0 below the heading; none when nothing is.
    QItemSelectionRange selezione() const;

    ModelloGrigliaMese *m_modello = nullptr;
    QMenu *m_menu = nullptr;
};
