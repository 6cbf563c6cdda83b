#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// Files of Microsoft Access, read through libmdb and never written: Jet 3 (Access 97) and Jet 4
// (Access 2000-2003). Values come out exact: currency as its integer of ten-thousandths, dates
// as whole days, never through a binary floating-point number of money.

// What a file is, from its first page alone.
enum class FormatoJet {
    Nessuno, // not a file of Access
    Jet3,
    Jet4,
    Ace // Access 2007 or later
};
FormatoJet FormatoFileJet(const QString &percorso);
// "Jet 3 (Access 97)", "Jet 4 (Access 2000-2003)", ...
QString NomeFormatoJet(FormatoJet formato);

// Why a Jet file cannot be read, in Italian, for the user.
class ErroreJet : public std::runtime_error {
public:
    explicit ErroreJet(const QString &testo) : std::runtime_error(testo.toStdString()), m_testo(testo) {}
    const QString &testo() const { return m_testo; }

private:
    QString m_testo;
};

// A value of one field that cannot be read as it stands: `motivo` says why, for a message that
// names the row in the caller's own terms.
class ErroreCampoJet : public ErroreJet {
public:
    ErroreCampoJet(const QString &testo, const QString &motivo) : ErroreJet(testo), m_motivo(motivo) {}
    const QString &motivo() const { return m_motivo; }

private:
    QString m_motivo;
};

class PagineJet;

// An open Jet file. A file of Access 2007 or later, one with a database password or encoded,
// and one libmdb cannot read are refused with ErroreJet. So is a damaged one, before libmdb
// walks a structure that does not fit in the file (StrutturaJet).
class FileJet {
public:
    explicit FileJet(const QString &percorso);
    ~FileJet();
    FileJet(const FileJet &) = delete;
    FileJet &operator=(const FileJet &) = delete;

    const QString &percorso() const { return m_percorso; }
    FormatoJet formato() const { return m_formato; }
    // The user tables, by name.
    bool haTabella(const QString &nome) const;

private:
    friend class TabellaLettaJet;
    struct Elenco;
    void *handle() const { return m_mdb; }
    void leggiElenco();

    QString m_percorso;
    FormatoJet m_formato = FormatoJet::Nessuno;
    std::unique_ptr<PagineJet> m_pagine;
    void *m_mdb = nullptr;            // MdbHandle
    std::unique_ptr<Elenco> m_elenco; // the tables' entries, as libmdb reads a table by them
    QStringList m_tabelle;
};

// Where a row lies in its page.
struct TrattoJet {
    int inizio = 0;
    int lato = 0;
};

// What a field is read as; a field of a Jet type that does not read as it is refused.
enum class GenereCampoJet {
    Lungo,  // long integer (a byte or an integer fits too)
    Intero, // 16-bit integer (a byte fits too)
    Valuta, // currency
    Data,   // date/time
    Testo,  // text or memo
    Flag    // yes/no, or an integer read as set when not 0
};

struct CampoJet {
    const char *nome;
    GenereCampoJet genere;
};

// A walk over the rows of one table, reading the fields asked for, in the order asked. A missing
// table or field, or a field of another type, is refused with ErroreJet naming them; so is a
// value whose offsets, in its row or in its memo's pages, do not fit in them.
class TabellaLettaJet {
public:
    TabellaLettaJet(FileJet &file, const QString &tabella, const QList<CampoJet> &campi);
    ~TabellaLettaJet();
    TabellaLettaJet(const TabellaLettaJet &) = delete;
    TabellaLettaJet &operator=(const TabellaLettaJet &) = delete;

    // The rows the table declares it holds; a walk that meets fewer found a damaged page.
    qint64 righeDichiarate() const;
    // On to the next row: false after the last.
    bool prossima();
    // The row read, from 1.
    qint64 riga() const { return m_riga; }

    // Each for a field of its kind (its position in the list asked for).
    bool nullo(int campo) const;
    qint64 intero(int campo) const; // Lungo, Intero, Valuta (ten-thousandths), Flag (0 or 1)
    // A null text reads as the empty text. Read from the row's own bytes (and a memo's pages),
    // every character as stored; a text that cannot be read whole (a damaged memo page, half a
    // character) is refused with ErroreCampoJet, never cut or left empty.
    QString testo(int campo) const;
    // The day of a date; `conOra` tells whether it carried a time of day, which is dropped.
    // Refuses a value that is no date with ErroreJet.
    QDate data(int campo, bool *conOra = nullptr) const;

    const QString &nomeTabella() const { return m_nome; }
    QString nomeCampo(int campo) const;

private:
    friend class FileJet;
    // The table of the entry `voce` (MdbCatalogEntry), named `nome` in messages.
    TabellaLettaJet(FileJet &file, void *voce, const QString &nome, const QList<CampoJet> &campi);

    struct Colonna;
    const Colonna &colonna(int campo) const;
    // The value's bytes in the page read, `lato` of them (any, when -1), within its row.
    const unsigned char *byteCampo(int campo, int lato) const;
    std::optional<QByteArray> byteTesto(int campo) const;
    ErroreCampoJet erroreCampo(int campo, const QString &motivo) const;

    FileJet &m_file;
    QString m_nome;
    void *m_tabella = nullptr; // MdbTableDef
    std::vector<Colonna> m_colonne;
    std::vector<unsigned char> m_campiGrezzi; // MdbField of the row, as libmdb cracks it
    qint64 m_riga = 0;
    TrattoJet m_tratto; // of the row read
};
