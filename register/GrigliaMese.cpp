#include "GrigliaMese.h"

#include "core/Twip.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Cells keep their fixed-width texts, trailing blanks included, for the copy and the print;
// on screen the blanks would only push a right-aligned number away from its edge.
class DelegatoCelle : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &valore, const QLocale &) const override
    {
        QString testo = valore.toString();
        while (testo.endsWith(u' '))
            testo.chop(1);
        return testo;
    }
};

} // namespace

GrigliaMese::GrigliaMese(QWidget *parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new DelegatoCelle(this));
    verticalHeader()->hide();
    // Fixed sizes: rows and columns are never measured from their contents.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QTableWidget::cellDoubleClicked, this, &GrigliaMese::DblClick);
}

void GrigliaMese::impostaColonne(const QList<Colonna> &colonne)
{
    setColumnCount(int(colonne.size()));
    QStringList intestazioni;
    m_allineamenti.clear();
    for (int c = 0; c < colonne.size(); ++c) {
        intestazioni << colonne[c].intestazione;
        m_allineamenti << (colonne[c].allineamento | Qt::AlignVCenter);
        setColumnWidth(c, DaTwip(colonne[c].larghezzaTwip));
    }
    setHorizontalHeaderLabels(intestazioni);
}

void GrigliaMese::aggiungiRiga(const QString &testo, int indice)
{
    aggiungiRiga(testo.split(u'\t'), indice);
}

void GrigliaMese::aggiungiRiga(const QStringList &celle, int indice)
{
    const int riga = indice < 0 ? rowCount() : indice - 1;
    insertRow(riga);
    for (int c = 0; c < columnCount(); ++c) {
        auto *item = new QTableWidgetItem(c < celle.size() ? celle[c] : QString());
        item->setTextAlignment(m_allineamenti.value(c, Qt::AlignLeft | Qt::AlignVCenter));
        setItem(riga, c, item);
    }
}

void GrigliaMese::rimuoviRiga(int indice)
{
    removeRow(indice - 1);
}

QString GrigliaMese::testoCella(int riga, int colonna) const
{
    const QTableWidgetItem *cella = item(riga - 1, colonna);
    return cella ? cella->text() : QString();
}

int GrigliaMese::primaRigaSelezionata() const
{
    const auto intervalli = selectedRanges();
    return intervalli.isEmpty() ? rigaCorrente() : intervalli.first().topRow() + 1;
}

int GrigliaMese::ultimaRigaSelezionata() const
{
    const auto intervalli = selectedRanges();
    return intervalli.isEmpty() ? rigaCorrente() : intervalli.first().bottomRow() + 1;
}

void GrigliaMese::selezionaRighe(int prima, int ultima)
{
    clearSelection();
    prima = qMax(prima, 1);
    if (ultima < prima || ultima > rowCount())
        return;
    setCurrentCell(prima - 1, 0, QItemSelectionModel::NoUpdate);
    setRangeSelected(QTableWidgetSelectionRange(prima - 1, 0, ultima - 1, columnCount() - 1), true);
}

QString GrigliaMese::testoSelezione() const
{
    const auto intervalli = selectedRanges();
    if (intervalli.isEmpty())
        return QString();
    const QTableWidgetSelectionRange &r = intervalli.first();
    QStringList righe;
    for (int riga = r.topRow(); riga <= r.bottomRow(); ++riga) {
        QStringList celle;
        for (int c = r.leftColumn(); c <= r.rightColumn(); ++c)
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
    if (riga < 1 || riga > rowCount())
        return false;
    verticalScrollBar()->setValue(riga - 1);
    return true;
}

void GrigliaMese::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    emit Click();
}
