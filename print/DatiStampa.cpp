/*
 * Turns one month of the register into the plain values the month print needs: entries formatted
 * by RigaGriglia, totals copied from the first three ready-made texts.
 */
#include "DatiStampa.h"

#include "cassa/RigaGriglia.h"

DatiStampaMese DatiStampaDelMese(const MeseRegistro &mese, const std::array<QString, 8> &testiTotali)
{
    DatiStampaMese dati;
    // Months count from 0 here: a month starting on 1 March gives 2.
    dati.mese = mese.primoGiorno().month() - 1;
    dati.anno = QString::number(mese.primoGiorno().year());
    for (qsizetype i = 0; i < mese.quante(); ++i)
        dati.righe << RigaGriglia::daRegistrazione(mese.voce(i)).celle();
    dati.entrateMese = testiTotali[0];
    dati.usciteMese = testiTotali[1];
    dati.saldoFineMese = testiTotali[2];
    return dati;
}
