#pragma once

#include "ArchivioDati.h"
#include "core/Importo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

struct sqlite3_stmt;

// One prepared statement with bound parameters, finalized when it goes out of scope.
// Parameters are numbered from 1, columns from 0, as in SQLite.
class Istruzione {
public:
    Istruzione(ArchivioDati &archivio, const char *sql);
    ~Istruzione();
    Istruzione(const Istruzione &) = delete;
    Istruzione &operator=(const Istruzione &) = delete;

    Istruzione &lega(int indice, qint64 valore);
    Istruzione &lega(int indice, const QString &valore);
    Istruzione &lega(int indice, QDate valore);
    Istruzione &lega(int indice, Importo valore);
    Istruzione &lega(int indice, bool valore);
    // A missing value is stored as null.
    template <typename T> Istruzione &lega(int indice, const std::optional<T> &valore)
    {
        return valore ? lega(indice, *valore) : legaNull(indice);
    }
    Istruzione &legaNull(int indice);

    // Back to the start, parameters kept, ready to be bound again.
    void riparti();
    // Steps once: true while there is a row to read.
    bool passo();
    // Steps to the end of a statement that returns no rows.
    void esegui();

    bool nullo(int colonna) const;
    qint64 intero(int colonna) const;
    std::optional<qint64> interoOpz(int colonna) const;
    std::optional<QString> testo(int colonna) const;
    // The text as stored, UTF-8, valid until the next step; a null view for a null field. For
    // walks of many rows that keep texts without making a QString of each.
    QByteArrayView testoUtf8(int colonna) const;
    std::optional<QDate> data(int colonna) const;
    std::optional<Importo> importo(int colonna) const;
    std::optional<bool> flag(int colonna) const;

private:
    // Room for the text bound to parameter `indice`, `lato` bytes: kept, and bound where it is,
    // until the parameter is bound again or the statement given back, so that neither a copy by
    // the engine nor a new allocation is made for each row of a long run of the same statement.
    char *spazioTesto(int indice, qsizetype lato);
    void legaSpazio(int indice, const char *testo, qsizetype lato);

    ArchivioDati &m_archivio;
    sqlite3_stmt *m_stmt = nullptr;
    std::vector<QByteArray> m_testi;
};

// Strictly "yyyy-mm-dd" and a real calendar date; nothing otherwise.
std::optional<QDate> LeggiDataArchivio(QByteArrayView testo);
