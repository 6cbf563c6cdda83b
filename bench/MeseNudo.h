#pragma once

#include <QDate>

struct sqlite3;
struct sqlite3_stmt;

// The floor under any read of a month: its rows stepped by a bare prepared statement, the
// same one the store runs, each column the month model keeps taken as the engine hands it over.
class MeseNudo {
public:
    explicit MeseNudo(sqlite3 *connessione);
    ~MeseNudo();
    MeseNudo(const MeseNudo &) = delete;
    MeseNudo &operator=(const MeseNudo &) = delete;

    // The rows stepped.
    long long leggi(QDate primoGiorno);

private:
    sqlite3_stmt *m_istruzione = nullptr;
};
