/*
 * Gathers the figures of one archive into a value that can be compared with that of another. Row
 * counts come first, then the monthly sums and date limits, then the VAT codes and parameters in
 * full. Equality covers every field, so one differing row count or code is enough to make two
 * summaries unequal.
 */
#include "RiepilogoArchivio.h"

#include "Istruzione.h"
#include "Registrazioni.h"

namespace {

qint64 righe(ArchivioDati &archivio, const char *sql)
{
    Istruzione q(archivio, sql);
    q.passo();
    return q.intero(0);
}

} // namespace

RiepilogoArchivio LeggiRiepilogoArchivio(ArchivioDati &archivio)
{
    RiepilogoArchivio r;
    r.righeZentovo = ContaRegistrazioni(archivio);
    r.righeTotali = righe(archivio, "SELECT count(*) FROM \"Totali di Cassa\"");
    r.righeConti = righe(archivio, "SELECT count(*) FROM \"Conti Utilizzati\"");
    r.righeCodiciIva = righe(archivio, "SELECT count(*) FROM \"Codici Iva\"");
    r.righeParametri = righe(archivio, "SELECT count(*) FROM \"Parametri\"");

    SommeRegistrazioni somme = SommaRegistrazioni(archivio);
    r.mesi = std::move(somme.mesi);
    r.primaData = somme.primaData;
    r.ultimaData = somme.ultimaData;

    // The vectors are compared element by element, so the order is fixed here: the same codes
    // stored in another sequence still give equal summaries.
    Istruzione codici(archivio, "SELECT \"Codice Iva\", \"Descrizione Iva\", \"Aliquota\", \"Flag Articolo 8\","
                                " \"Flag Fatture Esenti\", \"Flag Altre Esenzioni\" FROM \"Codici Iva\""
                                " ORDER BY \"Codice Iva\"");
    while (codici.passo())
        r.codiciIva.push_back({codici.testo(0).value_or(QString()), codici.testo(1), codici.importo(2), codici.flag(3),
                               codici.flag(4), codici.flag(5)});

    // Reads every row, where LeggiParametri stops at the first, so surplus rows show up in the
    // comparison too.
    Istruzione parametri(archivio, "SELECT \"Gestione Iva\", \"Codice Iva Standard\", \"Iva Trimestrale\""
                                   " FROM \"Parametri\" ORDER BY rowid");
    while (parametri.passo())
        r.parametri.push_back({parametri.flag(0), parametri.testo(1), parametri.flag(2)});
    return r;
}
