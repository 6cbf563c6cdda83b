#include "GrigliaMese.h"

#include "controls/DelegatoTesto.h"
#include "core/Twip.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

GrigliaMese::GrigliaMese(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the entry row, as in every other control; the arrows move in it.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new DelegatoTesto(this));
    // Scrolls by whole rows whatever the style prefers: the scroll bar's value is the first
    // visible row, which the grid keeps across a delete or a change.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->hide();
    // Fixed sizes: rows and columns are never measured from their contents.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QTableView::doubleClicked, this, &GrigliaMese::DblClick);
}

void GrigliaMese::impostaModello(ModelloGrigliaMese *modello)
{
    m_modello = modello;
    setModel(modello);
    for (size_t c = 0; c < ColonneGriglia.size(); ++c)
        setColumnWidth(int(c), DaTwip(ColonneGriglia[c].larghezzaTwip));
}

int GrigliaMese::righe() const
{
    return m_modello->rowCount() + 1;
}

QString GrigliaMese::testoCella(int riga, int colonna) const
{
    return m_modello->testoCella(riga - 1, colonna);
}

int GrigliaMese::rigaCorrente() const
{
    return currentIndex().row() + 1;
}

std::optional<qint32> GrigliaMese::numeroCorrente() const
{
    return m_modello->numero(currentIndex().row());
}

QList<qint32> GrigliaMese::numeriSelezionati() const
{
    QList<qint32> numeri;
    for (int riga = qMax(primaRigaSelezionata(), 1); riga <= ultimaRigaSelezionata(); ++riga)
        if (const auto numero = m_modello->numero(riga - 1))
            numeri << *numero;
    return numeri;
}

QItemSelectionRange GrigliaMese::selezione() const
{
    const QItemSelection selezionate = selectionModel()->selection();
    if (selezionate.isEmpty())
        return QItemSelectionRange();
    int alto = selezionate.first().top(), basso = selezionate.first().bottom();
    int sinistra = selezionate.first().left(), destra = selezionate.first().right();
    for (const QItemSelectionRange &r : selezionate) {
        alto = qMin(alto, r.top());
        basso = qMax(basso, r.bottom());
        sinistra = qMin(sinistra, r.left());
        destra = qMax(destra, r.right());
    }
    return QItemSelectionRange(m_modello->index(alto, sinistra), m_modello->index(basso, destra));
}

int GrigliaMese::primaRigaSelezionata() const
{
    const QItemSelectionRange r = selezione();
    return r.isValid() ? r.top() + 1 : rigaCorrente();
}

int GrigliaMese::ultimaRigaSelezionata() const
{
    const QItemSelectionRange r = selezione();
    return r.isValid() ? r.bottom() + 1 : rigaCorrente();
}

void GrigliaMese::selezionaRighe(int prima, int ultima)
{
    clearSelection();
    prima = qMax(prima, 1);
    if (ultima < prima || ultima > m_modello->rowCount())
        return;
    selectionModel()->setCurrentIndex(m_modello->index(prima - 1, 0), QItemSelectionModel::NoUpdate);
    selectionModel()->select(
        QItemSelection(m_modello->index(prima - 1, 0), m_modello->index(ultima - 1, m_modello->columnCount() - 1)),
        QItemSelectionModel::Select);
}

QString GrigliaMese::testoSelezione() const
{
    const QItemSelectionRange r = selezione();
    if (!r.isValid())
        return QString();
    QStringList righe;
    for (int riga = r.top(); riga <= r.bottom(); ++riga) {
        QStringList celle;
        for (int c = r.left(); c <= r.right(); ++c)
            celle << testoCella(riga + 1, c);
        righe << celle.join(u'\t');
    }
    return righe.join(u'\r');
}

int GrigliaMese::primaRigaVisibile() const
{
    return rowAt(0) + 1;
}

bool GrigliaMese::impostaPrimaRigaVisibile(int riga)
{
    if (riga < 1 || riga > m_modello->rowCount())
        return false;
    // Rows just added may not be laid out yet: the scroll range must count them.
    disponiRighe();
    verticalScrollBar()->setValue(riga - 1);
    return true;
}

void GrigliaMese::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_menu)
        m_menu->exec(event->globalPos());
}

void GrigliaMese::keyPressEvent(QKeyEvent *event)
{
    // Shift+F10 opens the context menu as the Menu key does, at the same place: the only way to
    // it on a keyboard without that key, and the one users of other desktops know.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QPoint punto = inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, punto, mapToGlobal(punto), event->modifiers());
        QApplication::sendEvent(this, &menu);
        return;
    }
    QTableView::keyPressEvent(event);
}

void GrigliaMese::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    emit Click();
}
