#include "RicercaArchivio.h"

#include "Istruzione.h"
#include "core/PiegaturaTesto.h"

#include <sqlite3.h>

#include <chrono>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char *nomeFunzione = "zentovo_contiene";
constexpr const char *nomeLetto = "zentovo_letto";

// Where a walk is, as the engine visits its entries, and when its stretch of reading ends.
struct StatoLettura {
    std::chrono::steady_clock::time_point fine;
    QByteArray data;   // of the last entry visited
    qint64 numero = 0; // of the last entry visited
    bool visitata = false;
    bool pausa = false;
    unsigned visite = 0;
};
// One walk at a time on a thread: the engine calls zentovo_letto on the walk's own thread.
thread_local StatoLettura *letturaInCorso = nullptr;

// zentovo_letto(data, numero): notes the entry visited and answers 1; once the stretch of
// reading has lasted its time, it fails the statement, which the walk takes as a pause.
void letto(sqlite3_context *contesto, int, sqlite3_value **argomenti)
{
    StatoLettura *stato = letturaInCorso;
    if (!stato) {
        sqlite3_result_int(contesto, 1);
        return;
    }
    stato->data =
        QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argomenti[0])), sqlite3_value_bytes(argomenti[0]));
    stato->numero = sqlite3_value_int64(argomenti[1]);
    stato->visitata = true;
    // The clock is looked at every so many entries: reading it costs more than the comparison.
    if ((++stato->visite & 127) == 0 && std::chrono::steady_clock::now() >= stato->fine) {
        stato->pausa = true;
        sqlite3_result_error(contesto, "pausa della lettura", -1);
        return;
    }
    sqlite3_result_int(contesto, 1);
}

// zentovo_contiene(descrizione, cercato): 1 when the description, folded as PiegaUtf8 folds,
// holds `cercato`, which comes folded already; 0 otherwise and for a null description. The
// text sought is compared as it is: no character of it is a wildcard.
void contiene(sqlite3_context *contesto, int, sqlite3_value **argomenti)
{
    if (sqlite3_value_type(argomenti[0]) == SQLITE_NULL) {
        sqlite3_result_int(contesto, 0);
        return;
    }
    const auto *descrizione = reinterpret_cast<const char *>(sqlite3_value_text(argomenti[0]));
    const int latoDescrizione = sqlite3_value_bytes(argomenti[0]);
    const auto *cercato = reinterpret_cast<const char *>(sqlite3_value_text(argomenti[1]));
    const std::string_view ago(cercato ? cercato : "", size_t(sqlite3_value_bytes(argomenti[1])));
    // One buffer per thread, reused row after row: a walk makes no allocation per entry.
    thread_local std::string piegata;
    piegata.clear();
    PiegaUtf8(QByteArrayView(descrizione, latoDescrizione), piegata);
    sqlite3_result_int(contesto, piegata.find(ago) != std::string::npos ? 1 : 0);
}

} // namespace

void PreparaRicerca(ArchivioDati &archivio)
{
    // Deterministic, so the engine may call it once for equal arguments; direct only, so that
    // nothing stored in a file can call it.
    if (sqlite3_create_function_v2(archivio.connessione(), nomeFunzione, 2,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr, contiene, nullptr,
                                   nullptr, nullptr) != SQLITE_OK)
        throw archivio.errore();
    // Not deterministic: called for every entry visited, never folded into one call.
    if (sqlite3_create_function_v2(archivio.connessione(), nomeLetto, 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                   letto, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw archivio.errore();
}

void PercorriRicerca(ArchivioDati &archivio, const CriteriRicerca &criteri,
                     const std::function<bool(const RigaRegistrazione &)> &riga,
                     const std::function<void()> &traLetture, std::chrono::milliseconds lettura)
{
    // The conditions are fixed texts, "?N" standing for their values, which are bound after.
    // The walk goes on from where the last stretch of reading stopped (?1, ?2 below), every
    // entry visited noted first.
    std::string sql = "SELECT \"Numero Progressivo\", \"Data Registrazione\", \"Operazione\", \"Entrate\", \"Uscite\","
                      " \"Codice Iva\", \"Imponibile Iva\", \"Data documento\" FROM \"Zentovo\""
                      " INDEXED BY \"Key Data Registrazione\""
                      " WHERE (\"Data Registrazione\", \"Numero Progressivo\") < (?1, ?2)"
                      " AND zentovo_letto(\"Data Registrazione\", \"Numero Progressivo\")";
    std::vector<std::function<void(Istruzione &, int)>> valori;
    // ?1 and ?2, bound at each stretch.
    valori.push_back({});
    valori.push_back({});
    // Adds the condition `testo`, whose "?N" are replaced by the numbers the next values take.
    const auto condizione = [&](std::string_view testo) {
        sql += " AND ";
        for (size_t i = 0; i < testo.size(); ++i) {
            if (testo[i] == '?' && i + 1 < testo.size()) {
                sql += '?';
                sql += std::to_string(valori.size() + size_t(testo[++i] - '0'));
            } else {
                sql += testo[i];
            }
        }
    };

    if (!criteri.testo.isEmpty()) {
        condizione("zentovo_contiene(\"Operazione\", ?1)");
        valori.push_back([cercato = PiegaTesto(criteri.testo)](Istruzione &q, int i) {
            q.lega(i, QString::fromUtf8(cercato.data(), qsizetype(cercato.size())));
        });
    }
    if (criteri.importoDa || criteri.importoA) {
        // Amounts are compared as the grid shows them, at two decimals; a blank or zero amount
        // is no amount at all, as when an entry has only the other side.
        const auto alCentesimo = [](const char *colonna) {
            const std::string c = std::string("\"") + colonna + "\"";
            return "(" + c + " - " + c + " % 100 + CASE WHEN " + c + " % 100 >= 50 THEN 100 WHEN " + c +
                   " % 100 <= -50 THEN -100 ELSE 0 END)";
        };
        // The stored amount's own range first: the engine stops there for almost every entry,
        // before working out the rounding.
        const auto nell = [&](const char *colonna) {
            const std::string v = alCentesimo(colonna);
            const std::string c = std::string("\"") + colonna + "\"";
            return "(" + c + " BETWEEN ?3 AND ?4 AND " + v + " <> 0 AND " + v + " BETWEEN ?1 AND ?2)";
        };
        switch (criteri.lato) {
        case CriteriRicerca::Lato::Entrate: condizione(nell("Entrate")); break;
        case CriteriRicerca::Lato::Uscite: condizione(nell("Uscite")); break;
        case CriteriRicerca::Lato::EntrateOUscite:
            condizione("(" + nell("Entrate") + " OR " + nell("Uscite") + ")");
            break;
        }
        constexpr qint64 minimo = std::numeric_limits<qint64>::min(), massimo = std::numeric_limits<qint64>::max();
        const qint64 da = criteri.importoDa ? criteri.importoDa->alCentesimo().decimillesimi() : minimo;
        const qint64 a = criteri.importoA ? criteri.importoA->alCentesimo().decimillesimi() : massimo;
        // What rounds to a cent lies within half a cent of it.
        const qint64 daMemorizzato = da < minimo + 50 ? minimo : da - 50;
        const qint64 aMemorizzato = a > massimo - 50 ? massimo : a + 50;
        for (const qint64 valore : {da, a, daMemorizzato, aMemorizzato})
            valori.push_back([valore](Istruzione &q, int i) { q.lega(i, valore); });
    }
    if (criteri.dal) {
        condizione("\"Data Registrazione\" >= ?1");
        valori.push_back([d = *criteri.dal](Istruzione &q, int i) { q.lega(i, d); });
    }
    if (criteri.al) {
        condizione("\"Data Registrazione\" <= ?1");
        valori.push_back([d = *criteri.al](Istruzione &q, int i) { q.lega(i, d); });
    }
    if (!criteri.codiceIva.isEmpty()) {
        condizione("\"Codice Iva\" = ?1");
        valori.push_back([c = criteri.codiceIva](Istruzione &q, int i) { q.lega(i, c); });
    }
    // Read backwards, the index of dates gives the newest entries first, each day's by number
    // (the number is the row's key, which the index holds), so the first ones found can be
    // shown at once, with nothing to sort.
    sql += " ORDER BY \"Data Registrazione\" DESC, \"Numero Progressivo\" DESC";

    Istruzione q(archivio, sql.c_str());
    for (size_t i = 2; i < valori.size(); ++i)
        valori[i](q, int(i + 1));
    const RigaRegistrazione corrente(q);
    StatoLettura stato;
    letturaInCorso = &stato;
    struct Fine {
        ~Fine() { letturaInCorso = nullptr; }
    } fine;
    // The walk begins with the newest entry it may find: after every date and number, or those
    // of the last day asked for. That bound is the one the engine seeks the index by, so a search
    // of an old year does not visit the years after it.
    QByteArray daData = criteri.al ? criteri.al->toString(u"yyyy-MM-dd").toLatin1() : QByteArray("9999-99-99");
    qint64 daNumero = std::numeric_limits<qint64>::max();
    for (;;) {
        q.lega(1, QString::fromLatin1(daData)).lega(2, daNumero);
        stato.fine = std::chrono::steady_clock::now() + lettura;
        stato.pausa = false;
        stato.visitata = false;
        try {
            while (q.passo()) {
                // Handed over: the next stretch goes on after it.
                stato.visitata = false;
                daData = q.testoUtf8(1).toByteArray();
                daNumero = corrente.numeroProgressivo();
                if (!riga(corrente))
                    return;
            }
            return;
        } catch (const ErroreArchivio &) {
            if (!stato.pausa)
                throw;
        }
        // The statement has ended (its error reset it): a save waiting for the file goes through
        // now. An entry visited but not handed over is read again, from itself included.
        if (stato.visitata) {
            daData = stato.data;
            daNumero = stato.numero + 1;
        }
        q.riparti();
        if (traLetture)
            traLetture();
    }
}