#include "Istruzione.h"

#include <sqlite3.h>

#include <cstdio>

namespace {

// A column is read through its value, one call into the engine per field instead of one per
// question asked of it: a month read asks thousands of them. Connections are opened NOMUTEX and
// each is used by one thread only, so the value needs no protection of its own.
sqlite3_value *valore(sqlite3_stmt *istruzione, int colonna)
{
    return sqlite3_column_value(istruzione, colonna);
}

} // namespace

// Read without going through a general date parser or the calendar: the month read does it for
// two dates of every entry.
std::optional<QDate> LeggiDataArchivio(QByteArrayView testo)
{
    const auto *t = reinterpret_cast<const unsigned char *>(testo.data());
    if (testo.size() != 10 || t[4] != '-' || t[7] != '-')
        return std::nullopt;
    auto cifre = [t](int da, int quante) {
        int v = 0;
        for (int i = da; i < da + quante; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const int anno = cifre(0, 4), mese = cifre(5, 2), giorno = cifre(8, 2);
    // The calendar has no year 0: 1 BC comes before AD 1.
    if (anno <= 0 || mese < 1 || mese > 12 || giorno < 1)
        return std::nullopt;
    const bool bisestile = (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
    static constexpr int giorniDelMese[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (giorno > giorniDelMese[mese - 1] + (mese == 2 && bisestile ? 1 : 0))
        return std::nullopt;
    // The Julian day of a Gregorian date (Fliegel and Van Flandern), in whole numbers.
    const int a = (14 - mese) / 12;
    const qint64 y = anno + 4800 - a;
    const int m = mese + 12 * a - 3;
    return QDate::fromJulianDay(giorno + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
}

Istruzione::Istruzione(ArchivioDati &archivio, const char *sql)
    : m_archivio(archivio), m_stmt(archivio.prendiIstruzione(sql))
{}

Istruzione::~Istruzione()
{
    m_archivio.restituisciIstruzione(m_stmt);
}

Istruzione &Istruzione::lega(int indice, qint64 valore)
{
    if (sqlite3_bind_int64(m_stmt, indice, valore) != SQLITE_OK)
        throw m_archivio.errore();
    return *this;
}

char *Istruzione::spazioTesto(int indice, qsizetype lato)
{
    if (size_t(indice) > m_testi.size())
        m_testi.resize(size_t(indice));
    QByteArray &spazio = m_testi[size_t(indice - 1)];
    spazio.resize(lato); // a shorter text keeps the room it had
    return spazio.data();
}

void Istruzione::legaSpazio(int indice, const char *testo, qsizetype lato)
{
    // An empty text is bound as one, never as the null a room not yet made might point to.
    if (sqlite3_bind_text(m_stmt, indice, lato == 0 ? "" : testo, int(lato), SQLITE_STATIC) != SQLITE_OK)
        throw m_archivio.errore();
}

Istruzione &Istruzione::lega(int indice, const QString &valore)
{
    // Most texts are ASCII: their bytes are their characters, copied into the room kept. Any
    // other goes through toUtf8(), whose bytes the archive has always stored.
    char *testo = spazioTesto(indice, valore.size());
    for (qsizetype i = 0; i < valore.size(); ++i) {
        const char16_t c = valore[i].unicode();
        if (c >= 0x80) {
            QByteArray &spazio = m_testi[size_t(indice - 1)];
            spazio = valore.toUtf8();
            legaSpazio(indice, spazio.constData(), spazio.size());
            return *this;
        }
        testo[i] = char(c);
    }
    legaSpazio(indice, testo, valore.size());
    return *this;
}

Istruzione &Istruzione::lega(int indice, QDate valore)
{
    // Stored as "yyyy-mm-dd", so that dates sort; written straight into a buffer, without a
    // QString and its UTF-8 copy, nor a format to interpret: an import binds two dates per entry.
    int anno = 0, mese = 0, giorno = 0;
    valore.getDate(&anno, &mese, &giorno);
    char *testo = spazioTesto(indice, 32);
    qsizetype lato = 10;
    if (anno >= 0 && anno <= 9999) {
        const auto cifre = [testo](int da, int numero, int quante) {
            for (int i = da + quante - 1; i >= da; --i, numero /= 10)
                testo[i] = char('0' + numero % 10);
        };
        cifre(0, anno, 4);
        testo[4] = '-';
        cifre(5, mese, 2);
        testo[7] = '-';
        cifre(8, giorno, 2);
    } else {
        lato = std::snprintf(testo, 32, "%04d-%02d-%02d", anno, mese, giorno);
    }
    legaSpazio(indice, testo, lato);
    return *this;
}

Istruzione &Istruzione::lega(int indice, Importo valore)
{
    return lega(indice, valore.decimillesimi());
}

Istruzione &Istruzione::lega(int indice, bool valore)
{
    return lega(indice, qint64(valore ? 1 : 0));
}

Istruzione &Istruzione::legaNull(int indice)
{
    if (sqlite3_bind_null(m_stmt, indice) != SQLITE_OK)
        throw m_archivio.errore();
    return *this;
}

void Istruzione::riparti()
{
    sqlite3_reset(m_stmt);
}

bool Istruzione::passo()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const ErroreArchivio errore = m_archivio.errore();
    sqlite3_reset(m_stmt);
    throw errore;
}

void Istruzione::esegui()
{
    while (passo()) {
    }
}

bool Istruzione::nullo(int colonna) const
{
    return sqlite3_value_type(valore(m_stmt, colonna)) == SQLITE_NULL;
}

qint64 Istruzione::intero(int colonna) const
{
    return sqlite3_value_int64(valore(m_stmt, colonna));
}

std::optional<qint64> Istruzione::interoOpz(int colonna) const
{
    return nullo(colonna) ? std::nullopt : std::optional<qint64>(intero(colonna));
}

std::optional<QString> Istruzione::testo(int colonna) const
{
    const QByteArrayView utf8 = testoUtf8(colonna);
    return utf8.isNull() ? std::nullopt : std::optional<QString>(QString::fromUtf8(utf8));
}

QByteArrayView Istruzione::testoUtf8(int colonna) const
{
    sqlite3_value *v = valore(m_stmt, colonna);
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return QByteArrayView();
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return t ? QByteArrayView(t, sqlite3_value_bytes(v)) : QByteArrayView("", 0);
}

std::optional<QDate> Istruzione::data(int colonna) const
{
    const QByteArrayView testo = testoUtf8(colonna);
    return testo.isNull() ? std::nullopt : LeggiDataArchivio(testo);
}

std::optional<Importo> Istruzione::importo(int colonna) const
{
    sqlite3_value *v = valore(m_stmt, colonna);
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return std::nullopt;
    return Importo::daDecimillesimi(sqlite3_value_int64(v));
}

std::optional<bool> Istruzione::flag(int colonna) const
{
    return nullo(colonna) ? std::nullopt : std::optional<bool>(intero(colonna) != 0);
}
