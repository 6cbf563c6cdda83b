/*
 * Holds search results as table rows and keeps two sums beside them. Batches arrive through
 * aggiungi, which appends the rows and adds their amounts in the same step; svuota must come first
 * when a new search starts, or its entries would join the old ones. Cell texts are built on
 * request from the stored entries, both for display and for copying.
 */
#include "ModelloRicerca.h"

#include "RigaGriglia.h"
#include "TotaliRegistro.h"
#include "core/Formato.h"
#include "store/Campi.h"

namespace {

// Adds one amount to a sum. An ErroreImporto empties the sum, and an empty sum ignores later
// amounts, so a total that has failed stays absent until svuota sets it back to zero.
void somma(std::optional<Importo> &totale, const std::optional<Importo> &importo)
{
    if (!totale)
        return;
    try {
        *totale += ImportoADueDecimali(importo);
    } catch (const ErroreImporto &) {
        totale.reset();
    }
}

} // namespace

void ModelloRicerca::svuota()
{
    beginResetModel();
    m_registrazioni.clear();
    m_totaleEntrate = Importo();
    m_totaleUscite = Importo();
    endResetModel();
}

void ModelloRicerca::aggiungi(const QList<RegistrazioneCassa> &registrazioni)
{
    if (registrazioni.isEmpty())
        return;
    // New rows follow those held: with 50 present and 20 arriving, rows 50 to 69 are announced.
    const int prima = int(m_registrazioni.size());
    beginInsertRows(QModelIndex(), prima, prima + int(registrazioni.size()) - 1);
    m_registrazioni.append(registrazioni);
    for (const RegistrazioneCassa &r : registrazioni) {
        somma(m_totaleEntrate, r.entrate);
        somma(m_totaleUscite, r.uscite);
    }
    endInsertRows();
}

QString ModelloRicerca::testoCella(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_registrazioni.size() || colonna < 0 || colonna >= columnCount())
        return QString();
    const RegistrazioneCassa &r = m_registrazioni.at(riga);
    switch (ColonnaRicerca(colonna)) {
    case ColonnaRicerca::Data: return RigaGriglia::cella(r, Colonna::Data);
    case ColonnaRicerca::Operazione: return RigaGriglia::cella(r, Colonna::Operazione);
    case ColonnaRicerca::Entrate: return RigaGriglia::cella(r, Colonna::Entrate);
    case ColonnaRicerca::Uscite: return RigaGriglia::cella(r, Colonna::Uscite);
    // The month grid has no VAT code column, so this text is made here, at a width of 3.
    case ColonnaRicerca::CodiceIva: return TestoFisso(FormattaCampo(r.codiceIva, QString()), 3);
    case ColonnaRicerca::Numero: return RigaGriglia::cella(r, Colonna::Numero);
    }
    return QString();
}

QString ModelloRicerca::testoRighe(const QList<int> &righe) const
{
    QStringList testo;
    // A row out of range still gives a line, of six empty cells joined by five tabs, because
    // testoCella answers with empty text.
    for (const int riga : righe) {
        QStringList celle;
        for (int c = 0; c < columnCount(); ++c)
            celle << testoCella(riga, c);
        testo << celle.join(u'\t');
    }
    return testo.join(u'\r');
}

int ModelloRicerca::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_registrazioni.size());
}

int ModelloRicerca::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColonneRicerca.size());
}

QVariant ModelloRicerca::data(const QModelIndex &indice, int ruolo) const
{
    if (!indice.isValid())
        return QVariant();
    if (ruolo == Qt::TextAlignmentRole)
        return int(ColonneRicerca[size_t(indice.column())].allineamento | Qt::AlignVCenter);
    if (ruolo != Qt::DisplayRole)
        return QVariant();
    return TestoAVideo(testoCella(indice.row(), indice.column()));
}

QVariant ModelloRicerca::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento != Qt::Horizontal || ruolo != Qt::DisplayRole || sezione < 0 ||
        sezione >= int(ColonneRicerca.size()))
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    return QString::fromLatin1(ColonneRicerca[size_t(sezione)].intestazione);
}
