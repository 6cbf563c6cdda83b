#pragma once

#include "store/Record.h"

#include <QAbstractTableModel>
#include <QList>

#include <array>
#include <optional>

// The columns of the search's results, in their order: the month grid's, with the VAT code
// before the number.
enum class ColonnaRicerca : int { Data, Operazione, Entrate, Uscite, CodiceIva, Numero };
struct IntestazioneRicerca {
    const char *intestazione;
    int larghezzaTwip;
    Qt::AlignmentFlag allineamento;
};
inline constexpr std::array<IntestazioneRicerca, 6> ColonneRicerca = {{{"Data", 1395, Qt::AlignHCenter},
                                                                       {"Operazione", 4155, Qt::AlignLeft},
                                                                       {"Entrate", 1455, Qt::AlignRight},
                                                                       {"Uscite", 1455, Qt::AlignRight},
                                                                       {"Codice Iva", 900, Qt::AlignRight},
                                                                       {"N.Pr.", 675, Qt::AlignRight}}};

// The entries a search has found, in the order found, with their count and the sums of their
// receipts and payments, each amount counted at two decimals as the grid counts it. Cell
// texts are made only when a view asks for them.
class ModelloRicerca : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // No rows, sums at zero: a new search begins.
    void svuota();
    // Entries found after those shown.
    void aggiungi(const QList<RegistrazioneCassa> &registrazioni);

    qsizetype quante() const { return m_registrazioni.size(); }
    const RegistrazioneCassa &registrazione(int riga) const { return m_registrazioni.at(riga); }
    const QList<RegistrazioneCassa> &registrazioni() const { return m_registrazioni; }
    // Nothing once a sum has gone beyond the currency range.
    std::optional<Importo> totaleEntrate() const { return m_totaleEntrate; }
    std::optional<Importo> totaleUscite() const { return m_totaleUscite; }

    // The cell's text as copied: the grid's texts at their fixed widths, trailing blanks kept.
    QString testoCella(int riga, int colonna) const;
    // The rows given, in that order, as the grid copies: a tab between cells, a carriage
    // return between rows.
    QString testoRighe(const QList<int> &righe) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

private:
    QList<RegistrazioneCassa> m_registrazioni;
    std::optional<Importo> m_totaleEntrate = Importo();
    std::optional<Importo> m_totaleUscite = Importo();
};
