#include "RicercaArchivio.h"

#include "Istruzione.h"
#include "core/PiegaturaTesto.h"

#include <sqlite3.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char *nomeFunzione = "zentovo_contiene";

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
}

void PercorriRicerca(ArchivioDati &archivio, const CriteriRicerca &criteri,
                     const std::function<bool(const RigaRegistrazione &)> &riga)
{
    // The conditions are fixed texts, "?N" standing for their values, which are bound after.
    std::string sql = "SELECT \"Numero Progressivo\", \"Data Registrazione\", \"Operazione\", \"Entrate\", \"Uscite\","
                      " \"Codice Iva\", \"Imponibile Iva\", \"Data documento\" FROM \"Zentovo\""
                      " INDEXED BY \"Key Data Registrazione\" WHERE 1";
    std::vector<std::function<void(Istruzione &, int)>> valori;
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
    for (size_t i = 0; i < valori.size(); ++i)
        valori[i](q, int(i + 1));
    const RigaRegistrazione corrente(q);
    while (q.passo())
        if (!riga(corrente))
            return;
}
