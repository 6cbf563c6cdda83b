/*
 * Checks the texts of the entry area and turns them into a record. VerificaCampi stops at the
 * first rule broken and changes nothing. RegistrazioneDaCampi does not repeat those checks, so it
 * belongs after a Valida result: an unreadable registration date would otherwise become a null
 * QDate without a word.
 */
#include "CampiRegistrazione.h"

#include "core/Calendario.h"
#include "core/Formato.h"
#include "core/Numeri.h"

EsitoVerifica VerificaCampi(const CampiRegistrazione &campi, const AnniGestiti &anni)
{
    if (campi.dataRegistrazione == DataVuota)
        return EsitoVerifica::DataMancante;
    const auto data = LeggiData(campi.dataRegistrazione);
    if (!data || *data < PrimoGiornoGestito() || *data > anni.ultimoGiorno())
        return EsitoVerifica::DataFuoriIntervallo;
    if (campi.operazione.isEmpty())
        return EsitoVerifica::DescrizioneMancante;
    // Only an amount other than zero demands the document date; a valid date with no amount
    // passes.
    if (!ValoreImporto(campi.imponibileIva.trimmed()).zero() && campi.dataDocumento == DataVuota)
        return EsitoVerifica::DataIvaMancante;
    // Stored as null it would silently drop the entry from the VAT position.
    if (campi.dataDocumento != DataVuota && !LeggiData(campi.dataDocumento))
        return EsitoVerifica::DataIvaNonValida;
    return EsitoVerifica::Valida;
}

RegistrazioneCassa RegistrazioneDaCampi(const CampiRegistrazione &campi, qint32 numero)
{
    RegistrazioneCassa r;
    r.numeroProgressivo = numero;
    r.dataRegistrazione = LeggiData(campi.dataRegistrazione).value_or(QDate());
    r.operazione = campi.operazione.trimmed();
    r.entrate = ValoreImporto(campi.entrate.trimmed());
    r.uscite = ValoreImporto(campi.uscite.trimmed());
    r.codiceIva = campi.codiceIva.trimmed();
    r.imponibileIva = ValoreImporto(campi.imponibileIva);
    // An empty mask leaves the field null, as distinct from a date.
    if (campi.dataDocumento != DataVuota)
        r.dataDocumento = LeggiData(campi.dataDocumento);
    return r;
}
