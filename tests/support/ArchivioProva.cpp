/*
 * Gives tests a working archive file and the means to fill and examine it. The fixture opens its
 * archive through the same step a test may call later to reopen it, while the free functions take
 * a path and open an archive of their own for the length of one call.
 */
#include "ArchivioProva.h"

#include "core/Formato.h"
#include "core/Numeri.h"
#include "store/ControlloIntegrita.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"

ArchivioProva::ArchivioProva()
{
    riapri();
}

QString ArchivioProva::percorso() const
{
    return m_cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
}

void ArchivioProva::riapri()
{
    // The old archive must go first: make_unique would otherwise build the new one while the old
    // still held the file.
    m_archivio.reset();
    // Tests never wait for a lock: a short wait keeps a lock failure quick.
    m_archivio = std::make_unique<ArchivioDati>(percorso(), ArchivioDati::Accesso::LetturaScrittura, 100);
}

RegistrazioneCassa Registrazione(qint32 numero, const QString &data, const QString &operazione, const QString &entrate,
                                 const QString &uscite)
{
    RegistrazioneCassa r;
    r.numeroProgressivo = numero;
    // A text that LeggiData cannot read becomes a null date.
    r.dataRegistrazione = LeggiData(data).value_or(QDate());
    r.operazione = operazione;
    r.entrate = ValoreImporto(entrate);
    r.uscite = ValoreImporto(uscite);
    r.codiceIva = QString();
    r.imponibileIva = Importo();
    return r;
}

void RiempiArchivio(const QString &percorso, int quante)
{
    ArchivioDati a(percorso);
    Transazione transazione(a);
    // The day is n % 28 + 1, valid in any month: entry 1 falls on 02/03/2004, entry 27 on the
    // 28th, entry 28 on the 1st.
    for (int n = 1; n <= quante; ++n)
        InserisciRegistrazione(a,
                               Registrazione(n, QStringLiteral("%1/03/2004").arg(n % 28 + 1, 2, 10, QLatin1Char('0')),
                                             QStringLiteral("Operazione %1").arg(n), QStringLiteral("12,50")));
    transazione.conferma();
}

qint64 VociArchivioIntegro(const QString &percorso, ArchivioDati::Accesso accesso)
{
    try {
        ArchivioDati a(percorso, accesso);
        if (!ArchivioIntegro(a))
            return -1;
        // An empty archive gives 0, which keeps it apart from the -1 of a failure.
        Istruzione q(a, "SELECT count(*) FROM \"Zentovo\"");
        q.passo();
        return q.intero(0);
    } catch (const ErroreArchivio &) {
        return -1;
    }
}
