// libFuzzer target: the reading and the checks of a CSV import. Input: one byte that chooses a
// spreadsheet's form (or none: the program's own), then the file's bytes.
// Invariants: no crash; a file is refused with a message, or read whole: every entry dated
// within the years managed, numbers once each, the months' sums those of the entries; the rows
// split for the user to look at are never more than asked for.

#include "cassa/ImportazioneCsv.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

namespace {

void verifica(bool condizione)
{
    if (!condizione)
        std::abort();
}

std::optional<FormaCsv> forma(uint8_t scelta)
{
    if (scelta & 0x80)
        return std::nullopt;
    FormaCsv f;
    f.separatore = scelta & 1 ? u',' : u';';
    f.virgolaDecimale = scelta & 2;
    f.dateIso = scelta & 4;
    f.intestazione = scelta & 8;
    if (scelta & 0x10) {
        f.colonnaImporto = 2;
        f.colonnaEntrate = -1;
        f.colonnaUscite = -1;
    }
    if (scelta & 0x20)
        std::swap(f.colonnaData, f.colonnaDescrizione);
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    if (dimensione == 0)
        return 0;
    const std::optional<FormaCsv> scelta = forma(dati[0]);
    const FileCsv file = LeggiFileCsv(QByteArray(reinterpret_cast<const char *>(dati + 1), qsizetype(dimensione - 1)));
    verifica(PrimeRigheCsv(file.testo, scelta ? scelta->separatore : u';', 5).size() <= 5);
    FormaProposta(file.testo);
    const AnniGestiti anni;
    ImportazioneCsv letta;
    try {
        letta = LeggiImportazioneCsv(file, scelta, anni);
    } catch (const ErroreImportazione &errore) {
        verifica(!errore.testo().isEmpty());
        return 0;
    }
    std::map<QDate, SommeMese> mesi;
    QSet<qint32> numeri;
    for (const RegistrazioneCassa &r : letta.registrazioni) {
        verifica(r.dataRegistrazione.isValid() && anni.contiene(r.dataRegistrazione.year()));
        verifica(!numeri.contains(r.numeroProgressivo));
        numeri.insert(r.numeroProgressivo);
        mesi[QDate(r.dataRegistrazione.year(), r.dataRegistrazione.month(), 1)].aggiungi(r.entrate, r.uscite,
                                                                                         r.imponibileIva);
    }
    verifica(mesi == letta.mesi);
    return 0;
}
