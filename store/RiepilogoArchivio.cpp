#include "RiepilogoArchivio.h"

#include "Istruzione.h"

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
    r.righeZentovo = righe(archivio, "SELECT count(*) FROM \"Zentovo\"");
    r.righeTotali = righe(archivio, "SELECT count(*) FROM \"Totali di Cassa\"");
    r.righeConti = righe(archivio, "SELECT count(*) FROM \"Conti Utilizzati\"");
    r.righeCodiciIva = righe(archivio, "SELECT count(*) FROM \"Codici Iva\"");
    r.righeParametri = righe(archivio, "SELECT count(*) FROM \"Parametri\"");

    // Along the date index, so the months come in order without sorting the entries.
    Istruzione mesi(archivio,
                    "SELECT substr(\"Data Registrazione\", 1, 7) || '-01', count(*),"
                    " sum(coalesce(\"Entrate\", 0)), sum(coalesce(\"Uscite\", 0)), sum(coalesce(\"Imponibile Iva\", 0)),"
                    " min(\"Data Registrazione\"), max(\"Data Registrazione\")"
                    " FROM \"Zentovo\" INDEXED BY \"Key Data Registrazione\""
                    " GROUP BY substr(\"Data Registrazione\", 1, 7)");
    while (mesi.passo()) {
        const QDate mese = LeggiDataArchivio(mesi.testoUtf8(0)).value_or(QDate());
        r.mesi[mese] = {mesi.intero(1), Importo::daDecimillesimi(mesi.intero(2)),
                        Importo::daDecimillesimi(mesi.intero(3)), Importo::daDecimillesimi(mesi.intero(4))};
        const QDate prima = LeggiDataArchivio(mesi.testoUtf8(5)).value_or(QDate());
        const QDate ultima = LeggiDataArchivio(mesi.testoUtf8(6)).value_or(QDate());
        if (!r.primaData.isValid() || prima < r.primaData)
            r.primaData = prima;
        if (!r.ultimaData.isValid() || ultima > r.ultimaData)
            r.ultimaData = ultima;
    }

    Istruzione codici(archivio, "SELECT \"Codice Iva\", \"Descrizione Iva\", \"Aliquota\", \"Flag Articolo 8\","
                                " \"Flag Fatture Esenti\", \"Flag Altre Esenzioni\" FROM \"Codici Iva\""
                                " ORDER BY \"Codice Iva\"");
    while (codici.passo())
        r.codiciIva.push_back({codici.testo(0).value_or(QString()), codici.testo(1), codici.importo(2), codici.flag(3),
                               codici.flag(4), codici.flag(5)});

    Istruzione parametri(archivio, "SELECT \"Gestione Iva\", \"Codice Iva Standard\", \"Iva Trimestrale\""
                                   " FROM \"Parametri\" ORDER BY rowid");
    while (parametri.passo())
        r.parametri.push_back({parametri.flag(0), parametri.testo(1), parametri.flag(2)});
    return r;
}
