#pragma once

#include "MeseRegistro.h"

#include <QAbstractTableModel>

#include <array>
#include <optional>

// One column of the month grid as the main window prepares it.
struct ColonnaGriglia {
    const char *intestazione;
    int larghezzaTwip;
    Qt::AlignmentFlag allineamento;
};
inline constexpr std::array<ColonnaGriglia, 5> ColonneGriglia = {{{"Data", 1395, Qt::AlignHCenter},
                                                                  {"Operazione", 4155, Qt::AlignLeft},
                                                                  {"Entrate", 1455, Qt::AlignRight},
                                                                  {"Uscite", 1455, Qt::AlignRight},
                                                                  {"N.Pr.", 675, Qt::AlignRight}}};

// The rows of the month grid over the month shown: one per entry, then the empty row where the
// grid ends. A cell's text is made only when a view asks for it, so a long month costs its
// views no more than the rows they draw.
class ModelloGrigliaMese : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    const MeseRegistro &mese() const { return m_mese; }

    // The month of `primoGiorno` in place of the one shown (MeseRegistro::carica). Its entries
    // become rows at each mostraVociLette() and at the end, also when the walk fails halfway.
    void carica(ArchivioDati &archivio, QDate primoGiorno, const std::function<void()> &ogniCinqueVoci = {});
    // A month read elsewhere (MeseAnticipato) in place of the one shown, all its rows at once.
    void adotta(MeseRegistro mese);
    // The entries read so far become rows, before the empty one.
    void mostraVociLette();
    void caricaTotaliPrecedenti(ArchivioDati &archivio) { m_mese.caricaTotaliPrecedenti(archivio); }
    // An entry just written into the month shown: its row goes before the empty one.
    void aggiungi(const RegistrazioneCassa &registrazione, const TotaliMese &totaliSalvati);

    // The number of the entry a row shows; none for the empty last row.
    std::optional<qint32> numero(int riga) const;

    // The cell's text as copied: fixed widths, trailing blanks kept; empty on the last row.
    QString testoCella(int riga, int colonna) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

private:
    MeseRegistro m_mese;
    // The entries the views know as rows: a load in progress may have read more.
    int m_righeMostrate = 0;
};
