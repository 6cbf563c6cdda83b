#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <variant>
#include <vector>

// Writes Microsoft Jet 4 (Access 2000) files, so that tests can feed the program archives made the way Access
// makes them without carrying binary samples. No indexes, no passwords; enough for a reader to walk every table.

// Column types as Jet numbers them.
enum class TipoJet : quint8 {
    Flag = 1,
    Byte = 2,
    Intero = 3,
    Lungo = 4,
    Valuta = 5,
    Singolo = 6,
    Doppio = 7,
    DataOra = 8,
    Testo = 10,
    Memo = 12
};

struct ColonnaJet {
    QString nome;
    TipoJet tipo;
    int caratteri = 0; // declared length of a Testo column, in characters (1..255); ignored for others
};

// One value: null, a flag, an integer (for Valuta: the amount in ten-thousandths, i.e. the raw
// 64-bit currency integer), a real (for DataOra: the raw double day count since 30/12/1899, as
// Jet stores it; for Singolo/Doppio the value), a text, or the bytes of an OLE object (only the
// catalog has such a column).
using ValoreJet = std::variant<std::monostate, bool, qint64, double, QString, QByteArray>;

struct TabellaJet {
    QString nome;
    QList<ColonnaJet> colonne;
    qint64 righe = 0;
    // Fills the values of row `indice` (0-based), one per column, in column order. Called once
    // per row, in order, so millions of rows never sit in memory at once.
    std::function<void(qint64 indice, std::vector<ValoreJet> &valori)> riga;
};

// Writes a new Jet 4 file with these tables (user tables, in this order) and their rows.
// Throws std::runtime_error on failure. Streams pages to the file, so a million rows are fine.
// `proprieta` gives some tables, by name, their properties as Access keeps them in their catalog
// row (LvProp, a KKD block); the others have none.
void ScriviFileJet4(const QString &percorso, const QList<TabellaJet> &tabelle,
                    const QMap<QString, QByteArray> &proprieta = {});

// Day count of a date as Jet stores it (negative before 30/12/1899).
double GiorniJet(QDate data);

// Day count of a date with its time of day. Before 30/12/1899 Jet keeps the time as a positive fraction
// subtracted from the (negative) day, so -1.25 is 29/12/1899 at 06:00.
double GiorniOraJet(const QDateTime &momento);
