/*
 * Turns the entries of one month into table rows, with one empty row after the last.
 * m_righeMostrate counts the entries announced to the views and bounds what a row may read, so
 * during a load the month may hold more than the views know. carica empties the table, reads, and
 * lets mostraVociLette announce what has arrived, while adotta and aggiungi announce their own
 * change.
 */
#include "ModelloGrigliaMese.h"

#include "RigaGriglia.h"

#include <utility>

void ModelloGrigliaMese::carica(ArchivioDati &archivio, QDate primoGiorno, const std::function<void()> &ogniCinqueVoci)
{
    beginResetModel();
    m_righeMostrate = 0;
    endResetModel();
    // The entries read before a failure stay on view.
    struct AllaFine {
        // A destructor runs when the walk throws as well as when it returns, so the last entries
        // are announced on both paths.
        ModelloGrigliaMese *modello;
        ~AllaFine() { modello->mostraVociLette(); }
    } allaFine{this};
    m_mese.carica(archivio, primoGiorno, ogniCinqueVoci);
}

void ModelloGrigliaMese::adotta(MeseRegistro mese)
{
    beginResetModel();
    m_mese = std::move(mese);
    m_righeMostrate = int(m_mese.quante());
    endResetModel();
}

void ModelloGrigliaMese::mostraVociLette()
{
    const int lette = int(m_mese.quante());
    if (lette <= m_righeMostrate)
        return;
    // Both ends are inclusive: with 5 entries shown and 10 read, rows 5 to 9 are inserted and the
    // empty row moves from 5 to 10.
    beginInsertRows(QModelIndex(), m_righeMostrate, lette - 1);
    m_righeMostrate = lette;
    endInsertRows();
}

void ModelloGrigliaMese::aggiungi(const RegistrazioneCassa &registrazione, const TotaliMese &totaliSalvati)
{
    // The new row takes the empty row's index, which is right only if the entries already read are
    // all shown.
    beginInsertRows(QModelIndex(), m_righeMostrate, m_righeMostrate);
    m_mese.aggiungi(registrazione, totaliSalvati);
    m_righeMostrate = int(m_mese.quante());
    endInsertRows();
}

std::optional<qint32> ModelloGrigliaMese::numero(int riga) const
{
    if (riga < 0 || riga >= m_righeMostrate)
        return std::nullopt;
    return m_mese.numero(riga);
}

QString ModelloGrigliaMese::testoCella(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righeMostrate || colonna < 0 || colonna >= columnCount())
        return QString();
    return RigaGriglia::cella(m_mese.voce(riga), Colonna(colonna));
}

int ModelloGrigliaMese::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_righeMostrate + 1;
}

int ModelloGrigliaMese::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColonneGriglia.size());
}

QVariant ModelloGrigliaMese::data(const QModelIndex &indice, int ruolo) const
{
    if (!indice.isValid())
        return QVariant();
    if (ruolo == Qt::TextAlignmentRole)
        return int(ColonneGriglia[size_t(indice.column())].allineamento | Qt::AlignVCenter);
    if (ruolo != Qt::DisplayRole)
        return QVariant();
    return TestoAVideo(testoCella(indice.row(), indice.column()));
}

QVariant ModelloGrigliaMese::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento != Qt::Horizontal || ruolo != Qt::DisplayRole || sezione < 0 ||
        sezione >= int(ColonneGriglia.size()))
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    return QString::fromLatin1(ColonneGriglia[size_t(sezione)].intestazione);
}
