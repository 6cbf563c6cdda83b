#include "EsportazioneCsv.h"

#include "ScrittoreCsv.h"
#include "store/Registrazioni.h"

#include <QIODevice>

void ScriviCsv(ArchivioDati &archivio, QDate dal, QDate al, QIODevice &uscita)
{
    ScrittoreCsv csv(uscita);
    // The byte-order mark tells a spreadsheet the text is UTF-8.
    csv.testo("\xEF\xBB\xBFNumero");
    for (const char *intestazione : {"Data registrazione", "Operazione", "Entrate", "Uscite", "Codice Iva",
                                     "Importo Iva compresa", "Data competenza Iva"})
        csv.testo(intestazione);
    csv.fineRiga();
    PercorriPeriodo(archivio, dal, al, [&csv](const RigaRegistrazione &riga) {
        csv.numero(riga.numeroProgressivo());
        csv.data(riga.dataRegistrazione());
        csv.testo(riga.operazioneUtf8().trimmed());
        csv.importo(riga.entrate());
        csv.importo(riga.uscite());
        csv.testo(riga.codiceIvaUtf8());
        csv.importo(riga.imponibileIva());
        csv.data(riga.dataDocumento());
        csv.fineRiga();
    });
}

bool EsportaCsv(ArchivioDati &archivio, QDate dal, QDate al, const QString &percorso)
{
    return ScriviCsvIntero(percorso, [&](QIODevice &file) { ScriviCsv(archivio, dal, al, file); });
}

QString MotivoFileNonScritto()
{
    return QStringLiteral("La cartella non esiste, non si hanno i permessi per scriverci oppure il disco è pieno.");
}
