#pragma once

#include "ArchivioDati.h"
#include "Record.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <optional>

class Istruzione;

// Access paths of the cash book "Zentovo".

// The entry of the cash book where a walk over its rows stands, its fields read when asked
// for, texts also as their stored UTF-8 bytes; valid until the walk moves on. A long walk
// keeps what it needs without making a record, or a QString of every text.
class RigaRegistrazione {
public:
    explicit RigaRegistrazione(const Istruzione &istruzione) : m_q(istruzione) {}

    qint32 numeroProgressivo() const;
    // The entries of one day follow each other in a walk by date: a day is read once.
    QDate dataRegistrazione() const;
    // Null views for null fields.
    QByteArrayView operazioneUtf8() const;
    QByteArrayView codiceIvaUtf8() const;
    std::optional<Importo> entrate() const;
    std::optional<Importo> uscite() const;
    std::optional<Importo> imponibileIva() const;
    std::optional<QDate> dataDocumento() const;

    RegistrazioneCassa registrazione() const;

private:
    const Istruzione &m_q;
    mutable QByteArray m_testoGiorno;
    mutable QDate m_giorno;
};

// The entries dated from `dal` to the day before `al`, in date order (entries of one day by
// number), handed one at a time to `riga`.
void PercorriPeriodo(ArchivioDati &archivio, QDate dal, QDate al,
                     const std::function<void(const RigaRegistrazione &)> &riga);
// The same over the month that starts at `primoGiorno`.
void PercorriMese(ArchivioDati &archivio, QDate primoGiorno,
                  const std::function<void(const RigaRegistrazione &)> &riga);

std::optional<RegistrazioneCassa> CercaRegistrazione(ArchivioDati &archivio, qint32 numero);

// The highest progressive number; nothing when the cash book is empty.
std::optional<qint32> UltimoNumeroProgressivo(ArchivioDati &archivio);

// How many entries the cash book holds.
qint64 ContaRegistrazioni(ArchivioDati &archivio);

void InserisciRegistrazione(ArchivioDati &archivio, const RegistrazioneCassa &registrazione);
// The same insert prepared once, for many rows in a row.
class InserimentoRegistrazioni {
public:
    explicit InserimentoRegistrazioni(ArchivioDati &archivio);
    ~InserimentoRegistrazioni();
    void inserisci(const RegistrazioneCassa &registrazione);

private:
    std::unique_ptr<Istruzione> m_q;
};
// Rewrites the entry with the same number; false when there is none.
bool ModificaRegistrazione(ArchivioDati &archivio, const RegistrazioneCassa &registrazione);
// False when there is no entry with that number.
bool EliminaRegistrazione(ArchivioDati &archivio, qint32 numero);

// The entries whose VAT competence date is `dal` or later, in that date's order, until
// `riga` answers false. Entries without a competence date are not walked.
void PercorriDatiIva(ArchivioDati &archivio, QDate dal, const std::function<bool(const RegistrazioneCassa &)> &riga);
