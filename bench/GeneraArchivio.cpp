/*
 * Fills an archive in a temporary folder with invented entries that depend only on their index, so
 * equal counts give equal data.
 */
#include "GeneraArchivio.h"

#include "store/Istruzione.h"

#include <QDate>

ArchivioGenerato::ArchivioGenerato(qint64 vociPredefinite)
    : m_voci(qEnvironmentVariableIsSet("ZENTOVO_BENCH_VOCI") ? qEnvironmentVariable("ZENTOVO_BENCH_VOCI").toLongLong()
                                                             : vociPredefinite)
{
    m_archivio = std::make_unique<ArchivioDati>(m_cartella.filePath(QStringLiteral("ZENTOVO.MDB")));
    ArchivioDati &a = *m_archivio;
    // Set outside the transaction, as SQLite can't change it within one; restored after the
    // commit.
    a.esegui("PRAGMA synchronous = OFF");
    const QDate inizio(1996, 1, 1);
    const qint64 giorni = inizio.daysTo(QDate(2008, 12, 31)) + 1;
    Transazione transazione(a);
    Istruzione q(a, "INSERT INTO \"Zentovo\" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    for (qint64 i = 0; i < m_voci; ++i) {
        // With 1000000 entries over 4749 days, about 210 share a day, and the last index falls on
        // day 4748, 31 December 2008.
        const QDate data = inizio.addDays(i * giorni / m_voci);
        const bool iva = i % 10 == 0;
        const Importo importo = Importo::daDecimillesimi((i % 100000 + 1) * 100);
        q.riparti();
        q.lega(1, i + 1).lega(2, data).lega(3, QStringLiteral("Operazione di cassa %1").arg(i % 500));
        q.lega(4, i % 3 == 0 ? Importo() : importo).lega(5, i % 3 == 0 ? importo : Importo());
        // Only multiples of 10 get here, so the codes are "001" and "003".
        q.lega(6, iva ? QStringLiteral("%1").arg(i % 4 + 1, 3, 10, QLatin1Char('0')) : QString());
        q.lega(7, iva ? importo : Importo());
        if (iva)
            q.lega(8, data);
        else
            q.legaNull(8);
        q.esegui();
    }
    transazione.conferma();
    a.esegui("PRAGMA synchronous = FULL");
}
