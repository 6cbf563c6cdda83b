#include "TotaliCassa.h"

#include "Istruzione.h"

void SalvaTotaliMese(ArchivioDati &archivio, const TotaliMese &totali)
{
    {
        Istruzione salvati(archivio, "SELECT \"Totale Entrate\", \"Totale Uscite\" FROM \"Totali di Cassa\""
                                     " WHERE \"Anno\" = ?1 AND \"mese\" = ?2");
        salvati.lega(1, qint64(totali.anno)).lega(2, qint64(totali.mese));
        if (salvati.passo() && salvati.importo(0) == totali.totaleEntrate && salvati.importo(1) == totali.totaleUscite)
            return;
    }
    Istruzione q(archivio, "INSERT INTO \"Totali di Cassa\" (\"Anno\", \"mese\", \"Totale Entrate\", \"Totale Uscite\")"
                           " VALUES (?1, ?2, ?3, ?4) ON CONFLICT (\"Anno\", \"mese\") DO UPDATE SET"
                           " \"Totale Entrate\" = excluded.\"Totale Entrate\","
                           " \"Totale Uscite\" = excluded.\"Totale Uscite\"");
    q.lega(1, qint64(totali.anno))
        .lega(2, qint64(totali.mese))
        .lega(3, totali.totaleEntrate)
        .lega(4, totali.totaleUscite);
    q.esegui();
}

std::vector<TotaliMese> LeggiTotaliMesi(ArchivioDati &archivio)
{
    Istruzione q(archivio, "SELECT \"Anno\", \"mese\", \"Totale Entrate\", \"Totale Uscite\" FROM \"Totali di Cassa\""
                           " ORDER BY \"Anno\", \"mese\"");
    std::vector<TotaliMese> mesi;
    while (q.passo())
        mesi.push_back({qint16(q.intero(0)), qint16(q.intero(1)), q.importo(2), q.importo(3)});
    return mesi;
}

// An amount (x 10 000) rounded to two decimals, halves away from zero, as its display text
// read back gives it. Written so that it never leaves the 64-bit range: the remainder takes the
// sign of the amount, and a rounding up past the last whole cent of the range cannot happen.
#define A_DUE_DECIMALI(x)                                                                                              \
    "(" x " - " x " % 100 + CASE WHEN " x " % 100 >= 50 THEN 100 WHEN " x " % 100 <= -50 THEN -100 ELSE 0 END)"

QList<QDate> MesiFuoriPasso(ArchivioDati &archivio)
{
    // Summed by day along the date index, which needs no sorting of the entries, then by month:
    // an entry falls in the month of its date's first seven characters, the same rows the month
    // load reads between the first day of the month and the first of the next.
    // clang-format off
    Istruzione q(archivio,
        "WITH giorni (giorno, entrate, uscite) AS ("
        "  SELECT \"Data Registrazione\", sum(" A_DUE_DECIMALI("\"Entrate\"") "),"
        "         sum(" A_DUE_DECIMALI("\"Uscite\"") ")"
        "  FROM \"Zentovo\" INDEXED BY \"Key Data Registrazione\" GROUP BY \"Data Registrazione\"),"
        " voci (anno, mese, entrate, uscite) AS ("
        "  SELECT CAST(substr(giorno, 1, 4) AS INTEGER), CAST(substr(giorno, 6, 2) AS INTEGER),"
        "         sum(entrate), sum(uscite)"
        "  FROM giorni GROUP BY substr(giorno, 1, 7)),"
        " mesi (anno, mese) AS ("
        "  SELECT anno, mese FROM voci UNION"
        "  SELECT \"Anno\", \"mese\" FROM \"Totali di Cassa\""
        "  WHERE \"Anno\" BETWEEN 1 AND 9999 AND \"mese\" BETWEEN 1 AND 12)"
        " SELECT m.anno, m.mese FROM mesi m"
        " LEFT JOIN voci v ON v.anno = m.anno AND v.mese = m.mese"
        " LEFT JOIN \"Totali di Cassa\" t ON t.\"Anno\" = m.anno AND t.\"mese\" = m.mese"
        " WHERE t.\"Totale Entrate\" IS NOT coalesce(v.entrate, 0)"
        "    OR t.\"Totale Uscite\" IS NOT coalesce(v.uscite, 0)"
        " ORDER BY m.anno, m.mese");
    // clang-format on
    QList<QDate> mesi;
    while (q.passo())
        mesi << QDate(int(q.intero(0)), int(q.intero(1)), 1);
    return mesi;
}
