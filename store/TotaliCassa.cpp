/*
 * Stores and reads the monthly cash totals, and finds the months where they disagree with the
 * entries. Saving first reads the row back through the single-month lookup; the check instead
 * takes the full list and compares it with fresh sums of the cash book.
 */
#include "TotaliCassa.h"

#include "Istruzione.h"
#include "SommeRegistrazioni.h"

void SalvaTotaliMese(ArchivioDati &archivio, const TotaliMese &totali)
{
    // A missing row or a null stored total comes back as nothing, which equals no value, so the
    // write below goes ahead.
    if (LeggiTotaliMese(archivio, totali.anno, totali.mese) == totali)
        return;
    // The conflict target relies on the table's primary key of year and month.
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

std::optional<TotaliMese> LeggiTotaliMese(ArchivioDati &archivio, int anno, int mese)
{
    Istruzione q(archivio, "SELECT \"Totale Entrate\", \"Totale Uscite\" FROM \"Totali di Cassa\""
                           " WHERE \"Anno\" = ?1 AND \"mese\" = ?2");
    q.lega(1, qint64(anno)).lega(2, qint64(mese));
    if (!q.passo() || !q.importo(0) || !q.importo(1))
        return std::nullopt;
    return TotaliMese{qint16(anno), qint16(mese), q.importo(0), q.importo(1)};
}

std::vector<TotaliMese> LeggiTotaliMesi(ArchivioDati &archivio)
{
    Istruzione q(archivio, "SELECT \"Anno\", \"mese\", \"Totale Entrate\", \"Totale Uscite\" FROM \"Totali di Cassa\""
                           " ORDER BY \"Anno\", \"mese\"");
    std::vector<TotaliMese> mesi;
    // Null totals are kept here, unlike in the single-month lookup: an empty total differs even
    // from 0, so MesiFuoriPasso reports that month.
    while (q.passo())
        mesi.push_back({qint16(q.intero(0)), qint16(q.intero(1)), q.importo(2), q.importo(3)});
    return mesi;
}

QList<QDate> MesiFuoriPasso(ArchivioDati &archivio)
{
    return MesiFuoriPasso(SommaRegistrazioni(archivio).mesi, LeggiTotaliMesi(archivio));
}
