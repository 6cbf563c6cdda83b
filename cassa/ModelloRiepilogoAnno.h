#pragma once

#include "RiepilogoAnno.h"

#include <QAbstractTableModel>

// The table of the year overview: a row per month, then the year's, with the month's name and
// its four amounts (TestoRiepilogo); amounts right-aligned.
class ModelloRiepilogoAnno : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModelloRiepilogoAnno(const RiepilogoAnno &riepilogo, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_riepilogo(riepilogo)
    {}

    const RiepilogoAnno &riepilogo() const { return m_riepilogo; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

private:
    RiepilogoAnno m_riepilogo;
};
