#include "EsportazioneCsv.h"

#include "TotaliRegistro.h"
#include "core/SostituzioneFile.h"
#include "store/Registrazioni.h"

#include <QFile>
#include <QIODevice>

#include <charconv>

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

void ScriviCsv(ArchivioDati &archivio, QDate dal, QDate al, QIODevice &uscita)
{
    ScrittoreCsv csv(uscita);
    // The byte-order mark tells a spreadsheet the text is UTF-8.
    csv.testo("\xEF\xBB\xBFNumero");
    for (const char *intestazione : {"Data registrazione", "Operazione", "Entrate", "Uscite", "Codice Iva",
                                     "Importo Iva compresa", "Data competenza Iva"})
        csv.testo(intestazione);
    csv.fineRiga();
    PercorriPeriodo(archivio, dal, al, [&csv](const RigaRegistrazione &riga) {
        csv.numero(riga.numeroProgressivo());
        csv.data(riga.dataRegistrazione());
        csv.testo(riga.operazioneUtf8().trimmed());
        csv.importo(riga.entrate());
        csv.importo(riga.uscite());
        csv.testo(riga.codiceIvaUtf8());
        csv.importo(riga.imponibileIva());
        csv.data(riga.dataDocumento());
        csv.fineRiga();
    });
}

bool EsportaCsv(ArchivioDati &archivio, QDate dal, QDate al, const QString &percorso)
{
    FileProvvisorio provvisorio(percorso, "zentovo-esporta-", QStringLiteral(".csv"));
    if (!provvisorio.valido())
        return false;
    {
        QFile file(provvisorio.percorso());
        if (!file.open(QIODevice::WriteOnly))
            return false;
        ScriviCsv(archivio, dal, al, file);
        file.close();
        if (file.error() != QFileDevice::NoError)
            return false;
    }
    return provvisorio.sostituisci(percorso);
}

QString MotivoFileNonScritto()
{
    return QStringLiteral("La cartella non esiste, non si hanno i permessi per scriverci oppure il disco è pieno.");
}
