#pragma once

#include "TotaliRegistro.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QIODevice>
#include <QString>

#include <charconv>
#include <functional>
#include <optional>

// The program's CSV: ';' between fields, CRLF after each row, as a spreadsheet set to Italian
// expects; amounts at two decimals with a decimal comma and no grouping, dates dd/mm/yyyy, a
// null amount or date an empty field. A field holding ';', '"' or a line break is quoted as
// RFC 4180 says, so it stays one field.

// Rows gather in memory and go to the device in pieces of about this size.
inline constexpr qsizetype PezzoCsv = 1 << 16;

// Writes rows field by field into `uscita`.
class ScrittoreCsv {
public:
    explicit ScrittoreCsv(QIODevice &uscita) : m_uscita(uscita) { m_testo.reserve(PezzoCsv + 1024); }
    ~ScrittoreCsv() { m_uscita.write(m_testo); }
    ScrittoreCsv(const ScrittoreCsv &) = delete;
    ScrittoreCsv &operator=(const ScrittoreCsv &) = delete;

    void testo(QByteArrayView testo)
    {
        separa();
        // A spreadsheet reads a field that begins like this as a formula to run: an apostrophe
        // in front keeps it a text.
        const bool formula = !testo.isEmpty() && QByteArrayView("=+-@\t\r").contains(testo.front());
        bool tra = formula;
        for (const char c : testo)
            if (c == ';' || c == '"' || c == '\r' || c == '\n') {
                tra = true;
                break;
            }
        if (!tra) {
            m_testo.append(testo);
            return;
        }
        m_testo.append('"');
        if (formula)
            m_testo.append('\'');
        for (const char c : testo) {
            if (c == '"')
                m_testo.append('"');
            m_testo.append(c);
        }
        m_testo.append('"');
    }

    void numero(qint64 numero)
    {
        separa();
        cifre(numero);
    }

    void importo(const std::optional<Importo> &importo)
    {
        separa();
        if (!importo)
            return;
        const qint64 centesimi = ImportoADueDecimali(importo).decimillesimi() / 100;
        if (centesimi < 0)
            m_testo.append('-');
        const qint64 valore = centesimi < 0 ? -centesimi : centesimi;
        cifre(valore / 100);
        m_testo.append(',');
        m_testo.append(char('0' + valore % 100 / 10));
        m_testo.append(char('0' + valore % 10));
    }

    void data(const std::optional<QDate> &data)
    {
        separa();
        if (!data || !data->isValid())
            return;
        // Entries of one day follow each other: a day is written out once.
        if (*data != m_giorno) {
            m_giorno = *data;
            m_testoGiorno = m_giorno.toString(u"dd/MM/yyyy").toLatin1();
        }
        m_testo.append(m_testoGiorno);
    }

    void fineRiga()
    {
        m_testo.append("\r\n");
        m_primo = true;
        if (m_testo.size() >= PezzoCsv) {
            m_uscita.write(m_testo);
            m_testo.truncate(0);
        }
    }

private:
    void separa()
    {
        if (!m_primo)
            m_testo.append(';');
        m_primo = false;
    }

    void cifre(qint64 numero)
    {
        char cifre[24];
        const auto fine = std::to_chars(cifre, cifre + sizeof cifre, numero).ptr;
        m_testo.append(cifre, fine - cifre);
    }

    QIODevice &m_uscita;
    QByteArray m_testo;
    bool m_primo = true;
    QDate m_giorno;
    QByteArray m_testoGiorno;
};

// The CSV `scrivi` writes into `percorso`, which takes its name only when whole: a failure
// leaves what was there. False when the file could not be written; what `scrivi` raises reaches
// the caller, with the file left as it was.
bool ScriviCsvIntero(const QString &percorso, const std::function<void(QIODevice &)> &scrivi);
