#pragma once

#include "TotaliRegistro.h"
#include "store/ArchivioDati.h"
#include "store/Record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>

#include <functional>
#include <string>
#include <vector>

class RigaRegistrazione;

// The month shown: its entries with every field as stored, in the order the grid shows them,
// and the running totals of the month view. Windows read the entries and totals from here,
// never from what they display.
class MeseRegistro {
public:
    MeseRegistro();

    // The first day of the month; invalid before the first load.
    QDate primoGiorno() const { return m_primoGiorno; }
    qsizetype quante() const { return qsizetype(m_voci.size()); }
    // The entry at `indice`, from 0, with all its fields.
    RegistrazioneCassa voce(qsizetype indice) const;
    qint32 numero(qsizetype indice) const { return m_voci[size_t(indice)].numero; }
    const TotaliRegistro &totali() const { return m_totali; }

    // The entries of the month of `primoGiorno` in one walk of the archive, in date order, each
    // amount counted into the month totals as the grid shows it. `ogniCinqueVoci` is called after
    // every fifth entry, so a long load can show its progress. A failure reaches the caller and
    // leaves the entries read so far, with their sums.
    void carica(ArchivioDati &archivio, QDate primoGiorno, const std::function<void()> &ogniCinqueVoci = {});

    // The totals of every stored month before this one, over all years. A failure reaches the
    // caller and leaves them at 0.
    void caricaTotaliPrecedenti(ArchivioDati &archivio);

    // An entry just written into this month joins its end, whatever its day; the month totals
    // become those stored with it.
    void aggiungi(const RegistrazioneCassa &registrazione, const TotaliMese &totaliSalvati);

private:
    // One entry kept compact: its texts lie in m_testi as UTF-8, the operation then the VAT
    // code, so a load makes no string of its own per entry; they become QStrings only for the
    // rows drawn, copied or printed.
    // A null field is a flag or an invalid date rather than an optional: half the room per entry,
    // and a long month is written into memory once per load.
    struct Voce {
        QDate data;
        QDate dataDocumento; // invalid when there is none
        Importo entrate;
        Importo uscite;
        Importo imponibileIva;
        size_t inizioTesti = 0;
        qint32 numero = 0;
        qint32 lunghezzaOperazione = Nullo; // in bytes
        qint32 lunghezzaCodiceIva = Nullo;
        quint8 importiNulli = 0; // the bits of the amounts stored as null

        enum : quint8 { EntrateNulle = 1, UsciteNulle = 2, ImponibileNullo = 4 };
        void leggiImporto(const std::optional<Importo> &letto, Importo &campo, quint8 bitNullo);
        std::optional<Importo> importo(Importo campo, quint8 bitNullo) const;
    };
    static constexpr qint32 Nullo = -1;

    void accoda(Voce voce, QByteArrayView operazione, QByteArrayView codiceIva);
    std::optional<QString> testo(size_t inizio, qint32 lunghezza) const;

    QDate m_primoGiorno;
    std::vector<Voce> m_voci;
    // A std::string: appending to it is a plain copy, and a month load appends to it per entry.
    std::string m_testi;
    TotaliRegistro m_totali;
};
