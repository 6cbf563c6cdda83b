/*
 * Reads the descriptions already used into a list and adds new ones, leaving a row that is already
 * there untouched.
 */
#include "ContiUtilizzati.h"

#include "Istruzione.h"

QStringList LeggiContiUtilizzati(ArchivioDati &archivio)
{
    Istruzione q(archivio, "SELECT \"Descrizione conto\" FROM \"Conti Utilizzati\" ORDER BY \"Descrizione conto\"");
    QStringList conti;
    while (q.passo()) {
        // A NULL description becomes an empty string here, so the test below drops both.
        const QString conto = q.testo(0).value_or(QString());
        if (!conto.isEmpty())
            conti.append(conto);
    }
    return conti;
}

void AggiungiContoUtilizzato(ArchivioDati &archivio, const QString &descrizione)
{
    Istruzione q(archivio, "INSERT INTO \"Conti Utilizzati\" (\"Descrizione conto\") VALUES (?1)"
                           " ON CONFLICT (\"Descrizione conto\") DO NOTHING");
    q.lega(1, descrizione);
    q.esegui();
}
