/*
 * Lays out a month page by page on a SuperficieStampa and runs the job on a real printer.
 * StampaMese asks for the printer, StampaNelFileIntero sends a PDF through a temporary file,
 * EseguiStampa turns exceptions into a message and a false result, and DisegnaMese runs
 * StampaLibroCassa, which does the drawing. That class tells the user nothing: a failure leaves it
 * as an exception.
 */
#include "StampaMese.h"

#include "SceltaStampante.h"
#include "SuperficieStampa.h"
#include "SuperficieStampante.h"
#include "cassa/RigaGriglia.h"
#include "core/Calendario.h"
#include "core/Formato.h"
#include "core/Messaggi.h"
#include "core/SostituzioneFile.h"

#include <QFile>
#include <QPageSize>
#include <QPrinter>

#include <optional>

namespace {

// Rows are 8 mm apart, so the thirtieth starts at an offset of 29 * 8 = 232 and its boxes end at
// 232 + 35 = 267 mm, within A4's 297.
constexpr int righePerPagina = 30;

QString Cella(const QStringList &riga, Colonna colonna)
{
    // QStringList::value gives an empty text for a missing cell, so a row too short to have a
    // number is skipped like an empty one.
    return riga.value(int(colonna));
}

// One grid row as printed: fixed widths, so the columns line up in the fixed-pitch font.
struct RigaStampa {
    QString data;       // 10
    QString operazione; // 46
    QString entrate;    // 15
    QString uscite;     // 15
    QString numero;     // 6
};

// One run of the job. PosizioneY is the offset in millimetres of the next row on the page and
// RigheInPagina the rows already drawn there; they advance together in StampaRiga and restart
// together in NuovaPagina.
class StampaLibroCassa {
public:
    StampaLibroCassa(SuperficieStampa &superficie, const DatiStampaMese &datiMese) : s(superficie), dati(datiMese) {}

    void esegui()
    {
        PreparaStampante();
        RigheInPagina = 0;
        PosizioneY = 0;
        IntestazionePagina();
        for (const QStringList &riga : dati.righe) {
            if (Cella(riga, Colonna::Numero).trimmed().isEmpty())
                continue;
            Riga = {TestoFisso(Cella(riga, Colonna::Data), 10), TestoFisso(Cella(riga, Colonna::Operazione), 46),
                    TestoFisso(Cella(riga, Colonna::Entrate), 15), TestoFisso(Cella(riga, Colonna::Uscite), 15),
                    TestoFisso(Cella(riga, Colonna::Numero), 6)};
            // Tested before drawing, so a page opens only when there is a row for it. With 30 rows
            // the test after the loop opens page 2 for the totals; with 31 this one does, and the
            // totals follow the last row.
            if (RigheInPagina >= righePerPagina)
                NuovaPagina();
            StampaRiga();
        }
        // A full last page leaves the totals alone under the headings of a new one.
        if (RigheInPagina >= righePerPagina)
            NuovaPagina();
        // PosizioneY is already past the last row: after two rows it is 16, so the totals stand at
        // 46 mm, under boxes that end at 8 + 35 = 43.
        const double y = PosizioneY + 30;
        s.testo(50, y, QStringLiteral("Saldo: ") + dati.saldoFineMese);
        s.testo(121, y, u' ' + dati.entrateMese);
        s.testo(154, y, u' ' + dati.usciteMese);
        s.fineDocumento();
    }

private:
    void NuovaPagina()
    {
        // Reset before the heading is drawn, because IntestazionePagina places the column titles
        // from PosizioneY.
        RigheInPagina = 0;
        PosizioneY = 0;
        s.nuovaPagina();
        PreparaStampante();
        IntestazionePagina();
    }

    // The surface works in millimetres and applies fonts at once, so the printer needs no
    // font of its own before Courier New is set.
    void PreparaStampante()
    {
        ImpostaModoSfondo(s, true);
        s.impostaNomeCarattere(QStringLiteral("Courier New"));
        s.impostaDimensioneCarattere(10);
    }

    void IntestazionePagina()
    {
        s.impostaSpessorePenna(4);
        s.riquadro(5, 7, 202, 18);

        s.impostaSpessorePenna(1);
        s.impostaDimensioneCarattere(20);
        s.impostaGrassetto(true);
        const QString mese = NomeMese(dati.mese + 1);
        s.testo(5, 10, QStringLiteral(" ZENTOVO DEL MESE DI ") + mese.toUpper() + u' ' + dati.anno);

        s.riquadro(141, 7, 202, 11);
        // This size lasts for the rest of the page: neither the column titles nor StampaRiga set
        // one.
        s.impostaDimensioneCarattere(10);
        s.testo(142, 7.5,
                QStringLiteral("Data: ") + FormattaData(dati.oggi) + QStringLiteral("  Pag. ") +
                    AllineaADestra(QString::number(s.pagina()), 4));

        s.impostaSpessorePenna(4);
        const double y = PosizioneY;
        s.riquadro(5, y + 20, 202, y + 27);
        s.riquadro(30, y + 20, 120, y + 27);
        s.riquadro(154, y + 20, 187, y + 27);

        // The thin pen stays in force for the boxes of the rows, since StampaRiga sets no
        // thickness.
        s.impostaSpessorePenna(1);
        s.impostaGrassetto(true);
        s.testo(6, y + 22, QStringLiteral("Data reg."));
        s.testo(31, y + 22, QStringLiteral("Operazione"));
        s.testo(121, y + 22, QStringLiteral(" Entrate"));
        s.testo(154, y + 22, QStringLiteral(" Uscite"));
        s.testo(189, y + 22, QStringLiteral("Prot."));
    }

    void StampaRiga()
    {
        // At offset 0 the boxes run from 28 to 35 mm, just under the column titles' 20 to 27.
        const double y = PosizioneY;
        s.riquadro(5, y + 28, 202, y + 35);
        s.riquadro(30, y + 28, 120, y + 35);
        s.riquadro(154, y + 28, 187, y + 35);

        s.impostaGrassetto(true);
        s.testo(6, y + 30, Riga.data);
        s.testo(31, y + 30, Riga.operazione);
        s.testo(121, y + 30, AllineaADestra(Riga.entrate, 15));
        s.testo(154, y + 30, AllineaADestra(Riga.uscite, 15));
        s.testo(189, y + 30, Riga.numero);

        // Seven millimetres of box and one of gap.
        PosizioneY += 8;
        ++RigheInPagina;
    }

    // Both are borrowed and must outlive the object; DisegnaMese uses it as a temporary within its
    // own call.
    SuperficieStampa &s;
    const DatiStampaMese &dati;
    RigaStampa Riga;
    int RigheInPagina = 0;
    int PosizioneY = 0;
};

} // namespace

void AvvisaErroreStampante(Messaggi &messaggi)
{
    messaggi.avvisa(QStringLiteral("Errore sulla stampante!"), QStringLiteral("STAMPA"), Messaggi::Icona::Esclamazione);
}

void DisegnaMese(SuperficieStampa &superficie, const DatiStampaMese &dati)
{
    StampaLibroCassa(superficie, dati).esegui();
}

bool EseguiStampa(Messaggi &messaggi, SuperficieStampa &superficie, const DatiStampaMese &dati)
{
    // Only exceptions derived from std::exception become a message; others pass through to the
    // caller.
    try {
        CursoreAttesa attesa(messaggi);
        DisegnaMese(superficie, dati);
        return true;
    } catch (const std::exception &) {
        // The hourglass is already gone: the pointer is normal before the message.
        superficie.abbandona();
        AvvisaErroreStampante(messaggi);
        return false;
    }
}

void PreparaFoglioMese(QPrinter &stampante)
{
    stampante.setPageSize(QPageSize(QPageSize::A4));
}

bool StampaMese(Messaggi &messaggi, SceltaStampante &scelta, const DatiStampaMese &dati)
{
    QPrinter stampante(QPrinter::HighResolution);
    // Set before the dialog opens, so the user's choice of paper there comes last.
    PreparaFoglioMese(stampante);
    return StampaMese(messaggi, scelta, dati, stampante);
}

bool StampaMese(Messaggi &messaggi, SceltaStampante &scelta, const DatiStampaMese &dati, QPrinter &stampante)
{
    if (!scelta.scegliStampante(stampante)) {
        AvvisaErroreStampante(messaggi);
        return false;
    }
    // The surface is created inside the callback, after the output name has been switched to the
    // temporary file, and destroyed before that file is checked and renamed. Creating it outside
    // would break both.
    return StampaNelFileIntero(messaggi, stampante, [&] {
        SuperficieStampante superficie(stampante);
        return EseguiStampa(messaggi, superficie, dati);
    });
}

bool PdfIntero(const QString &percorso)
{
    // The end of the file holds the offset of its table and the closing mark, which Qt's writer
    // ends with a line break: a file one byte short is not whole either.
    constexpr qint64 coda = 64;
    QFile file(percorso);
    // The size is tested first, so the seek cannot go below zero. A file of 1000 bytes is read
    // again from 936, and those last 64 bytes must finish with the closing mark.
    if (!file.open(QIODevice::ReadOnly) || file.size() < coda || file.read(5) != "%PDF-" ||
        !file.seek(file.size() - coda))
        return false;
    return file.read(coda).endsWith("%%EOF\n");
}

bool StampaNelFileIntero(Messaggi &messaggi, QPrinter &stampante, const std::function<bool()> &stampa)
{
    // Stays empty for a real printer or a PDF without a name; the job then runs directly and its
    // own result is returned.
    const QString file = stampante.outputFormat() == QPrinter::PdfFormat ? stampante.outputFileName() : QString();
    std::optional<FileProvvisorio> provvisorio;
    if (!file.isEmpty()) {
        provvisorio.emplace(file, "zentovo-stampa-", QStringLiteral(".pdf"));
        // A folder that cannot be written fails the job itself, as any printer that refuses it.
        if (provvisorio->valido())
            stampante.setOutputFileName(provvisorio->percorso());
        else
            provvisorio.reset();
    }
    const bool stampato = stampa();
    if (!provvisorio)
        return stampato;
    // The caller's printer gets its own file name back whether or not the job succeeded.
    stampante.setOutputFileName(file);
    // The order matters: a failed job skips the rest, so the user is not told twice, and the file
    // is checked before it takes the final name, so a truncated one does not replace a good one.
    if (stampato && (!PdfIntero(provvisorio->percorso()) || !provvisorio->sostituisci(file))) {
        AvvisaErroreStampante(messaggi);
        return false;
    }
    return stampato;
}
