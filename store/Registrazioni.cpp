#include "Registrazioni.h"

#include "Istruzione.h"

namespace {

#define CAMPI_REGISTRAZIONE                                                                                            \
    "\"Numero Progressivo\", \"Data Registrazione\", \"Operazione\", \"Entrate\", \"Uscite\", \"Codice Iva\", "        \
    "\"Imponibile Iva\", \"Data documento\""

RegistrazioneCassa leggiRegistrazione(const Istruzione &q)
{
    RegistrazioneCassa r;
    r.numeroProgressivo = qint32(q.intero(0));
    r.dataRegistrazione = q.data(1).value_or(QDate());
    r.operazione = q.testo(2);
    r.entrate = q.importo(3);
    r.uscite = q.importo(4);
    r.codiceIva = q.testo(5);
    r.imponibileIva = q.importo(6);
    r.dataDocumento = q.data(7);
    return r;
}

void legaRegistrazione(Istruzione &q, const RegistrazioneCassa &r)
{
    q.lega(1, qint64(r.numeroProgressivo))
        .lega(2, r.dataRegistrazione)
        .lega(3, r.operazione)
        .lega(4, r.entrate)
        .lega(5, r.uscite)
        .lega(6, r.codiceIva)
        .lega(7, r.imponibileIva)
        .lega(8, r.dataDocumento);
}

} // namespace

void PercorriMese(ArchivioDati &archivio, QDate primoGiorno,
                  const std::function<void(const RegistrazioneCassa &)> &riga)
{
    Istruzione q(archivio, "SELECT " CAMPI_REGISTRAZIONE " FROM \"Zentovo\" INDEXED BY \"Key Data Registrazione\""
                           " WHERE \"Data Registrazione\" >= ?1 AND \"Data Registrazione\" < ?2"
                           " ORDER BY \"Data Registrazione\", \"Numero Progressivo\"");
    const QDate inizio(primoGiorno.year(), primoGiorno.month(), 1);
    q.lega(1, inizio).lega(2, inizio.addMonths(1));
    while (q.passo())
        riga(leggiRegistrazione(q));
}

std::optional<RegistrazioneCassa> CercaRegistrazione(ArchivioDati &archivio, qint32 numero)
{
    Istruzione q(archivio, "SELECT " CAMPI_REGISTRAZIONE " FROM \"Zentovo\" WHERE \"Numero Progressivo\" = ?1");
    q.lega(1, qint64(numero));
    if (!q.passo())
        return std::nullopt;
    return leggiRegistrazione(q);
}

std::optional<qint32> UltimoNumeroProgressivo(ArchivioDati &archivio)
{
    Istruzione q(archivio, "SELECT max(\"Numero Progressivo\") FROM \"Zentovo\"");
    q.passo();
    const auto numero = q.interoOpz(0);
    return numero ? std::optional<qint32>(qint32(*numero)) : std::nullopt;
}

void InserisciRegistrazione(ArchivioDati &archivio, const RegistrazioneCassa &registrazione)
{
    Istruzione q(archivio, "INSERT INTO \"Zentovo\" (" CAMPI_REGISTRAZIONE ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    legaRegistrazione(q, registrazione);
    q.esegui();
}

bool ModificaRegistrazione(ArchivioDati &archivio, const RegistrazioneCassa &registrazione)
{
    Istruzione q(archivio, "UPDATE \"Zentovo\" SET \"Data Registrazione\" = ?2, \"Operazione\" = ?3, \"Entrate\" = ?4,"
                           " \"Uscite\" = ?5, \"Codice Iva\" = ?6, \"Imponibile Iva\" = ?7, \"Data documento\" = ?8"
                           " WHERE \"Numero Progressivo\" = ?1");
    legaRegistrazione(q, registrazione);
    q.esegui();
    return archivio.righeModificate() > 0;
}

bool EliminaRegistrazione(ArchivioDati &archivio, qint32 numero)
{
    Istruzione q(archivio, "DELETE FROM \"Zentovo\" WHERE \"Numero Progressivo\" = ?1");
    q.lega(1, qint64(numero));
    q.esegui();
    return archivio.righeModificate() > 0;
}

void PercorriDatiIva(ArchivioDati &archivio, QDate dal, const std::function<bool(const RegistrazioneCassa &)> &riga)
{
    Istruzione q(archivio, "SELECT " CAMPI_REGISTRAZIONE " FROM \"Zentovo\" INDEXED BY \"Key Data Documento\""
                           " WHERE \"Data documento\" >= ?1 ORDER BY \"Data documento\", \"Numero Progressivo\"");
    q.lega(1, dal);
    while (q.passo())
        if (!riga(leggiRegistrazione(q)))
            return;
}
