/*
 * Shows a finished year summary as a read-only table: the summary held since construction is never
 * changed, and a cell's text is made by TestoRiepilogo when a view asks.
 */
#include "ModelloRiepilogoAnno.h"

int ModelloRiepilogoAnno::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : RigheRiepilogo;
}

int ModelloRiepilogoAnno::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColonneRiepilogo;
}

QVariant ModelloRiepilogoAnno::data(const QModelIndex &indice, int ruolo) const
{
    // The root index is invalid and has no row or column to look up.
    if (!indice.isValid())
        return QVariant();
    const auto colonna = ColonnaRiepilogo(indice.column());
    switch (ruolo) {
    case Qt::DisplayRole: return TestoRiepilogo(m_riepilogo, indice.row(), colonna);
    case Qt::TextAlignmentRole:
        return int((colonna == ColonnaRiepilogo::Mese ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    default: return QVariant();
    }
}

QVariant ModelloRiepilogoAnno::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    // Row headers and other roles fall to the base class, which numbers the rows from 1.
    if (orientamento != Qt::Horizontal || ruolo != Qt::DisplayRole || sezione < 0 || sezione >= ColonneRiepilogo)
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    return IntestazioneRiepilogo(ColonnaRiepilogo(sezione));
}
