/*
 * Turns a year's summary into CSV rows, a heading and then the table's rows, cell by cell through
 * one ScrittoreCsv. The variant for a path hands the same writing to ScriviCsvIntero as a
 * callback, so both give the same content.
 */
#include "EsportazioneRiepilogo.h"

#include "ScrittoreCsv.h"

void ScriviRiepilogoCsv(const RiepilogoAnno &riepilogo, QIODevice &uscita)
{
    ScrittoreCsv csv(uscita);
    for (int colonna = 0; colonna < ColonneRiepilogo; ++colonna) {
        const QByteArray intestazione = IntestazioneRiepilogo(ColonnaRiepilogo(colonna)).toUtf8();
        // The byte-order mark tells a spreadsheet the text is UTF-8.
        csv.testo(colonna == 0 ? "\xEF\xBB\xBF" + intestazione : intestazione);
    }
    csv.fineRiga();
    for (int riga = 0; riga < RigheRiepilogo; ++riga) {
        csv.testo(TestoRiepilogo(riepilogo, riga, ColonnaRiepilogo::Mese).toUtf8());
        for (int colonna = 1; colonna < ColonneRiepilogo; ++colonna) {
            // The try covers a single cell, so the row keeps its number of fields.
            try {
                csv.importo(ImportoRiepilogo(riepilogo, riga, ColonnaRiepilogo(colonna)));
            } catch (const ErroreImporto &) {
                csv.testo("Overflow");
            }
        }
        csv.fineRiga();
    }
}

bool EsportaRiepilogoCsv(const RiepilogoAnno &riepilogo, const QString &percorso)
{
    return ScriviCsvIntero(percorso, [&riepilogo](QIODevice &file) { ScriviRiepilogoCsv(riepilogo, file); });
}
