#include "EsportazioneCsv.h"

#include "TotaliRegistro.h"
#include "core/SostituzioneFile.h"
#include "store/Registrazioni.h"

#include <QFile>
#include <QIODevice>

#include <charconv>
#include <functional>

namespace {

// Rows gather in memory and go to the device in pieces of about this size.
constexpr qsizetype pezzo = 1 << 16;

class ScrittoreCsv {
public:
    explicit ScrittoreCsv(QIODevice &uscita) : m_uscita(uscita) { m_testo.reserve(pezzo + 1024); }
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
        if (m_testo.size() >= pezzo) {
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

} // namespace

namespace {

void intestazione(ScrittoreCsv &csv)
{
    // The byte-order mark tells a spreadsheet the text is UTF-8.
    csv.testo("\xEF\xBB\xBFNumero");
    for (const char *titolo : {"Data registrazione", "Operazione", "Entrate", "Uscite", "Codice Iva",
                               "Importo Iva compresa", "Data competenza Iva"})
        csv.testo(titolo);
    csv.fineRiga();
}

// One entry's row, from a walk over the archive or from a record alike.
template <typename Riga> void riga(ScrittoreCsv &csv, const Riga &r)
{
    csv.numero(r.numeroProgressivo());
    csv.data(r.dataRegistrazione());
    csv.testo(r.operazioneUtf8().trimmed());
    csv.importo(r.entrate());
    csv.importo(r.uscite());
    csv.testo(r.codiceIvaUtf8());
    csv.importo(r.imponibileIva());
    csv.data(r.dataDocumento());
    csv.fineRiga();
}

// A record seen as a walk's row.
class RigaRecord {
public:
    explicit RigaRecord(const RegistrazioneCassa &r)
        : m_r(r), m_operazione(r.operazione ? r.operazione->toUtf8() : QByteArray()),
          m_codiceIva(r.codiceIva ? r.codiceIva->toUtf8() : QByteArray())
    {}
    qint32 numeroProgressivo() const { return m_r.numeroProgressivo; }
    QDate dataRegistrazione() const { return m_r.dataRegistrazione; }
    QByteArrayView operazioneUtf8() const { return m_operazione; }
    std::optional<Importo> entrate() const { return m_r.entrate; }
    std::optional<Importo> uscite() const { return m_r.uscite; }
    QByteArrayView codiceIvaUtf8() const { return m_codiceIva; }
    std::optional<Importo> imponibileIva() const { return m_r.imponibileIva; }
    std::optional<QDate> dataDocumento() const { return m_r.dataDocumento; }

private:
    const RegistrazioneCassa &m_r;
    QByteArray m_operazione;
    QByteArray m_codiceIva;
};

// Writes through `scrivi` into the file `percorso`, whole or not at all.
bool scriviFile(const QString &percorso, const std::function<void(QIODevice &)> &scrivi)
{
    FileProvvisorio provvisorio(percorso, "zentovo-esporta-", QStringLiteral(".csv"));
    if (!provvisorio.valido())
        return false;
    {
        QFile file(provvisorio.percorso());
        if (!file.open(QIODevice::WriteOnly))
            return false;
        scrivi(file);
        file.close();
        if (file.error() != QFileDevice::NoError)
            return false;
    }
    return provvisorio.sostituisci(percorso);
}

} // namespace

void ScriviCsv(ArchivioDati &archivio, QDate dal, QDate al, QIODevice &uscita)
{
    ScrittoreCsv csv(uscita);
    intestazione(csv);
    PercorriPeriodo(archivio, dal, al, [&csv](const RigaRegistrazione &r) { riga(csv, r); });
}

void ScriviCsv(const QList<RegistrazioneCassa> &registrazioni, QIODevice &uscita)
{
    ScrittoreCsv csv(uscita);
    intestazione(csv);
    for (const RegistrazioneCassa &r : registrazioni)
        riga(csv, RigaRecord(r));
}

bool EsportaCsv(const QList<RegistrazioneCassa> &registrazioni, const QString &percorso)
{
    return scriviFile(percorso, [&](QIODevice &file) { ScriviCsv(registrazioni, file); });
}

bool EsportaCsv(ArchivioDati &archivio, QDate dal, QDate al, const QString &percorso)
{
    return scriviFile(percorso, [&](QIODevice &file) { ScriviCsv(archivio, dal, al, file); });
}

QString MotivoFileNonScritto()
{
    return QStringLiteral("La cartella non esiste, non si hanno i permessi per scriverci oppure il disco è pieno.");
}
