#include "ScrittoreJet.h"

#include <QFile>

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr int DimPagina = 4096;
// A data page: type, 1, free space, owner, write stamp, row count at 12, then the row offsets from 14.
constexpr int PosConteggio = 12;
constexpr int InizioOffset = 14;
// The largest row a page takes, alone with its offset.
constexpr int MassimoRiga = DimPagina - InizioOffset - 2;
// Rows are addressed by one byte in LVAL pointers; data pages keep to the same bound.
constexpr int MassimoRighePagina = 255;
// A map kept inside its row is 64 bytes: type, first page, 59 bytes of bits.
constexpr int DimMappaInterna = 64;
constexpr quint32 BitMappaInterna = (DimMappaInterna - 5) * 8;
// A usage map page (type 0x05) has a 4 byte header, then one bit for each page of its stretch of the file.
constexpr quint32 BitPaginaMappa = (DimPagina - 4) * 8;
// Lengths and pointers of long values share a word with their flags.
constexpr quint32 MemoInRiga = 0x80000000;
constexpr quint32 MemoUnaPagina = 0x40000000;
constexpr int TestataMemo = 12;
// Memos stay in the row while short and while the row stays well inside a page; longer ones go to LVAL pages.
constexpr int MassimoMemoInRiga = 1024;
constexpr int MassimaRigaConMemo = 2048;
// Access only compresses the text of a memo up to this length; longer ones are always plain UCS-2.
constexpr int MassimoMemoCompresso = 1024;
// The OLE type, for the property column the catalog must have (always null here).
constexpr quint8 TipoOle = 11;
constexpr int ColonnaDefinizione = 25;
constexpr int InizioColonne = 63;

void scrivi16(char *p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void scrivi32(char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

void scrivi64(char *p, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

void aggiungi16(std::string &s, quint16 v)
{
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

void aggiungi32(std::string &s, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(char((v >> (8 * i)) & 0xFF));
}

[[noreturn]] void errore(const QString &messaggio)
{
    throw std::runtime_error(messaggio.toStdString());
}

// Jet 4 text is UCS-2; a text whose every character fits in one byte may be stored "compressed": 0xFF 0xFE, then one
// byte a character (a zero byte would switch modes, so a text holding U+0000 stays plain).
void codificaTesto(const QString &testo, bool comprimibile, std::string &uscita)
{
    uscita.clear();
    if (testo.isEmpty())
        return;
    bool unByte = comprimibile;
    for (QChar c : testo) {
        if (c.unicode() == 0 || c.unicode() > 0xFF) {
            unByte = false;
            break;
        }
    }
    if (unByte) {
        uscita.reserve(std::size_t(testo.size()) + 2);
        uscita.push_back(char(0xFF));
        uscita.push_back(char(0xFE));
        for (QChar c : testo)
            uscita.push_back(char(c.unicode()));
    } else {
        uscita.resize(std::size_t(testo.size()) * 2);
        for (qsizetype i = 0; i < testo.size(); ++i)
            scrivi16(&uscita[std::size_t(i) * 2], testo[i].unicode());
    }
}

void rc4(const quint8 *chiave, int lunghezzaChiave, char *dati, int lunghezza)
{
    std::array<quint8, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    quint8 j = 0;
    for (int i = 0; i < 256; ++i) {
        j = quint8(j + s[i] + chiave[i % lunghezzaChiave]);
        std::swap(s[i], s[j]);
    }
    quint8 x = 0;
    quint8 y = 0;
    for (int n = 0; n < lunghezza; ++n) {
        x = quint8(x + 1);
        y = quint8(y + s[x]);
        std::swap(s[x], s[y]);
        dati[n] = char(dati[n] ^ s[quint8(s[x] + s[y])]);
    }
}

class FileJet {
public:
    explicit FileJet(const QString &percorso) : m_file(percorso)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            errore(QStringLiteral("impossibile creare %1: %2").arg(percorso, m_file.errorString()));
    }

    quint32 nuovaPagina()
    {
        if (m_prossima >= (1u << 24))
            errore(QStringLiteral("file troppo grande"));
        return m_prossima++;
    }
    // Page numbers handed out from here on start after the reserved ones.
    void riserva(quint32 pagine) { m_prossima = pagine; }

    void scrivi(quint32 numero, const char *pagina)
    {
        const qint64 posizione = qint64(numero) * DimPagina;
        if ((m_file.pos() != posizione && !m_file.seek(posizione)) || m_file.write(pagina, DimPagina) != DimPagina)
            errore(QStringLiteral("scrittura fallita: %1").arg(m_file.errorString()));
    }

    void chiudi()
    {
        if (!m_file.flush())
            errore(QStringLiteral("scrittura fallita: %1").arg(m_file.errorString()));
        m_file.close();
    }

    void elimina()
    {
        m_file.close();
        m_file.remove();
    }

private:
    QFile m_file;
    quint32 m_prossima = 0;
};

// A page of rows being filled: data rows of a table, long values, or usage maps.
class PaginaRighe {
public:
    bool aperta() const { return m_aperta; }
    quint32 numero() const { return m_numero; }

    void apri(quint32 numero, const char proprietario[4])
    {
        m_byte.fill(0);
        m_byte[0] = 0x01;
        m_byte[1] = 0x01;
        std::memcpy(&m_byte[4], proprietario, 4);
        m_numero = numero;
        m_righe = 0;
        m_fine = DimPagina;
        m_aperta = true;
    }

    bool entra(std::size_t lunghezza) const
    {
        return m_righe < MassimoRighePagina && lunghezza + 2 <= std::size_t(m_fine - InizioOffset - 2 * m_righe);
    }

    int aggiungi(const std::string &riga)
    {
        m_fine -= int(riga.size());
        std::memcpy(&m_byte[m_fine], riga.data(), riga.size());
        scrivi16(&m_byte[InizioOffset + 2 * m_righe], quint16(m_fine));
        return m_righe++;
    }

    void chiudi(FileJet &file)
    {
        scrivi16(&m_byte[2], quint16(m_fine - InizioOffset - 2 * m_righe));
        scrivi16(&m_byte[PosConteggio], quint16(m_righe));
        file.scrivi(m_numero, m_byte.data());
        m_aperta = false;
    }

private:
    std::array<char, DimPagina> m_byte{};
    quint32 m_numero = 0;
    int m_righe = 0;
    int m_fine = DimPagina;
    bool m_aperta = false;
};

void proprietario(quint32 pagina, char uscita[4])
{
    scrivi32(uscita, pagina);
}

struct Campo {
    QString nome;
    quint8 tipo = 0;
    bool fisso = false;
    int posizione = 0; // in the fixed part, after the column count; or the slot in the variable part
    int lunghezza = 0; // declared, in bytes
};

struct Schema {
    QString nome;
    std::vector<Campo> campi;
    int byteFissi = 0;
    int variabili = 0;
    quint32 definizione = 0;
    bool sistema = false;
    qint64 righe = 0;
    std::vector<quint32> pagine;
    QByteArray proprieta;
};

int lunghezzaFissa(quint8 tipo)
{
    switch (TipoJet(tipo)) {
    case TipoJet::Flag: return 0; // the value is the null bit
    case TipoJet::Byte: return 1;
    case TipoJet::Intero: return 2;
    case TipoJet::Lungo:
    case TipoJet::Singolo: return 4;
    case TipoJet::Valuta:
    case TipoJet::Doppio:
    case TipoJet::DataOra: return 8;
    case TipoJet::Testo:
    case TipoJet::Memo: break;
    }
    return -1;
}

Schema componiSchema(const QString &nome, const QList<ColonnaJet> &colonne)
{
    if (nome.isEmpty() || nome.size() > 64)
        errore(QStringLiteral("nome di tabella non valido: '%1'").arg(nome));
    if (colonne.isEmpty() || colonne.size() > 255)
        errore(QStringLiteral("tabella %1: da 1 a 255 colonne").arg(nome));
    Schema s;
    s.nome = nome;
    QSet<QString> nomi;
    for (const ColonnaJet &c : colonne) {
        // Jet tells names apart without regard to case.
        if (nomi.contains(c.nome.toCaseFolded()))
            errore(QStringLiteral("tabella %1: colonna %2 ripetuta").arg(nome, c.nome));
        nomi.insert(c.nome.toCaseFolded());
        Campo campo;
        campo.nome = c.nome;
        campo.tipo = quint8(c.tipo);
        if (c.nome.isEmpty() || c.nome.size() > 64)
            errore(QStringLiteral("tabella %1: nome di colonna non valido '%2'").arg(nome, c.nome));
        const int fissa = quint8(c.tipo) == TipoOle ? -1 : lunghezzaFissa(campo.tipo);
        if (fissa >= 0) {
            campo.fisso = true;
            campo.posizione = s.byteFissi;
            campo.lunghezza = c.tipo == TipoJet::Flag ? 1 : fissa;
            s.byteFissi += fissa;
        } else if (c.tipo == TipoJet::Testo) {
            if (c.caratteri < 1 || c.caratteri > 255)
                errore(QStringLiteral("tabella %1, colonna %2: lunghezza del testo fuori da 1..255").arg(nome, c.nome));
            campo.posizione = s.variabili++;
            campo.lunghezza = 2 * c.caratteri;
        } else if (c.tipo == TipoJet::Memo || quint8(c.tipo) == TipoOle) {
            campo.posizione = s.variabili++;
        } else {
            errore(QStringLiteral("tabella %1, colonna %2: tipo sconosciuto").arg(nome, c.nome));
        }
        s.campi.push_back(campo);
    }
    return s;
}

class ScrittoreJet {
public:
    explicit ScrittoreJet(const QString &percorso) : m_file(percorso) {}

    void scrivi(const QList<TabellaJet> &tabelle, const QMap<QString, QByteArray> &proprieta);
    void elimina() { m_file.elimina(); }

private:
    void scriviRighe(Schema &schema, qint64 righe, const std::function<void(qint64, std::vector<ValoreJet> &)> &riga);
    void componiRiga(const Schema &schema, const std::vector<ValoreJet> &valori);
    void componiMemo(std::string &valore, quint32 lunghezza, bool inRiga);
    quint32 aggiungiLval(const std::string &riga);
    std::string mappaUso(const std::vector<quint32> &pagine);
    quint32 aggiungiMappa(const std::string &riga);
    void scriviDefinizione(const Schema &schema, quint32 uso, quint32 libero);
    void scriviTestata();

    FileJet m_file;
    PaginaRighe m_dati;
    PaginaRighe m_lval;
    PaginaRighe m_mappe;
    std::string m_riga;
    std::vector<std::string> m_variabili;
    std::vector<char> m_nulli;
    std::vector<quint8> m_maschera;
};

// Fixed so that the same tables always give the same bytes.
constexpr double DataCreazione = 36526.0; // 01/01/2000
// Catalog rows: tables sit in the "Tables" container; system tables carry these flags, which readers test.
constexpr qint64 ContenitoreTabelle = 0x0F000001;
constexpr qint64 FlagSistema = qint64(qint32(0x80000002u));

qint64 intero(const ValoreJet &v, const Schema &s, const Campo &c)
{
    if (const qint64 *n = std::get_if<qint64>(&v))
        return *n;
    if (const bool *b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    errore(QStringLiteral("tabella %1, colonna %2: atteso un intero").arg(s.nome, c.nome));
}

double reale(const ValoreJet &v, const Schema &s, const Campo &c)
{
    if (const double *d = std::get_if<double>(&v))
        return *d;
    if (const qint64 *n = std::get_if<qint64>(&v))
        return double(*n);
    errore(QStringLiteral("tabella %1, colonna %2: atteso un numero").arg(s.nome, c.nome));
}

qint64 entroGamma(qint64 n, qint64 minimo, qint64 massimo, const Schema &s, const Campo &c)
{
    if (n < minimo || n > massimo)
        errore(QStringLiteral("tabella %1, colonna %2: %3 fuori gamma").arg(s.nome, c.nome).arg(n));
    return n;
}

void ScrittoreJet::componiRiga(const Schema &s, const std::vector<ValoreJet> &valori)
{
    const std::size_t colonne = s.campi.size();
    m_riga.assign(2 + std::size_t(s.byteFissi), '\0');
    scrivi16(&m_riga[0], quint16(colonne));
    m_maschera.assign((colonne + 7) / 8, 0);
    m_variabili.resize(std::size_t(s.variabili));
    m_nulli.assign(std::size_t(s.variabili), 1);
    for (auto &v : m_variabili)
        v.clear();

    for (std::size_t i = 0; i < colonne; ++i) {
        const Campo &c = s.campi[i];
        const ValoreJet &v = valori[i];
        if (std::holds_alternative<std::monostate>(v))
            continue;
        const quint8 bit = quint8(1u << (i % 8));
        char *fisso = &m_riga[2 + std::size_t(c.posizione)];
        switch (TipoJet(c.tipo)) {
        case TipoJet::Flag:
            if (intero(v, s, c) != 0)
                m_maschera[i / 8] |= bit;
            continue;
        case TipoJet::Byte: *fisso = char(entroGamma(intero(v, s, c), 0, 255, s, c)); break;
        case TipoJet::Intero: scrivi16(fisso, quint16(entroGamma(intero(v, s, c), -32768, 32767, s, c))); break;
        case TipoJet::Lungo:
            scrivi32(fisso, quint32(entroGamma(intero(v, s, c), std::numeric_limits<qint32>::min(),
                                               std::numeric_limits<qint32>::max(), s, c)));
            break;
        case TipoJet::Valuta: scrivi64(fisso, quint64(intero(v, s, c))); break;
        case TipoJet::Singolo: {
            const float f = float(reale(v, s, c));
            quint32 bitFloat;
            std::memcpy(&bitFloat, &f, 4);
            scrivi32(fisso, bitFloat);
            break;
        }
        case TipoJet::Doppio:
        case TipoJet::DataOra: {
            const double d = reale(v, s, c);
            quint64 bitDouble;
            std::memcpy(&bitDouble, &d, 8);
            scrivi64(fisso, bitDouble);
            break;
        }
        case TipoJet::Testo:
        case TipoJet::Memo: {
            const QString *testo = std::get_if<QString>(&v);
            if (!testo)
                errore(QStringLiteral("tabella %1, colonna %2: atteso un testo").arg(s.nome, c.nome));
            if (c.tipo == quint8(TipoJet::Testo) && testo->size() * 2 > c.lunghezza)
                errore(QStringLiteral("tabella %1, colonna %2: testo più lungo di %3 caratteri")
                           .arg(s.nome, c.nome)
                           .arg(c.lunghezza / 2));
            const bool comprimibile = c.tipo == quint8(TipoJet::Testo) || testo->size() <= MassimoMemoCompresso;
            codificaTesto(*testo, comprimibile, m_variabili[std::size_t(c.posizione)]);
            m_nulli[std::size_t(c.posizione)] = 0;
            break;
        }
        default: {
            // An OLE object: its bytes as they stand, kept as a memo's are.
            const QByteArray *byte = std::get_if<QByteArray>(&v);
            if (c.tipo != TipoOle || !byte)
                errore(QStringLiteral("tabella %1, colonna %2: il tipo non prende valori").arg(s.nome, c.nome));
            m_variabili[std::size_t(c.posizione)].assign(byte->constData(), std::size_t(byte->size()));
            m_nulli[std::size_t(c.posizione)] = 0;
            break;
        }
        }
        m_maschera[i / 8] |= bit;
    }

    if (s.variabili > 0) {
        // Memos and OLE objects become their 12 byte header, with the value after it while the
        // row stays small.
        const auto lungo = [](const Campo &c) { return c.tipo == quint8(TipoJet::Memo) || c.tipo == TipoOle; };
        std::size_t lunghezza = m_riga.size() + 4 + 2 * std::size_t(s.variabili) + m_maschera.size();
        for (const Campo &c : s.campi) {
            if (!c.fisso && !lungo(c))
                lunghezza += m_variabili[std::size_t(c.posizione)].size();
            else if (lungo(c) && !m_nulli[std::size_t(c.posizione)])
                lunghezza += TestataMemo;
        }
        for (const Campo &c : s.campi) {
            if (!lungo(c) || m_nulli[std::size_t(c.posizione)])
                continue;
            std::string &valore = m_variabili[std::size_t(c.posizione)];
            if (valore.size() >= (1u << 24))
                errore(QStringLiteral("tabella %1, colonna %2: memo troppo lungo").arg(s.nome, c.nome));
            const bool inRiga =
                valore.size() <= MassimoMemoInRiga && lunghezza + valore.size() <= std::size_t(MassimaRigaConMemo);
            if (inRiga)
                lunghezza += valore.size();
            componiMemo(valore, quint32(valore.size()), inRiga);
        }

        std::array<quint16, 256> inizi{};
        for (int k = 0; k < s.variabili; ++k) {
            inizi[std::size_t(k)] = quint16(m_riga.size());
            m_riga += m_variabili[std::size_t(k)];
        }
        aggiungi16(m_riga, quint16(m_riga.size())); // end of data
        for (int k = s.variabili - 1; k >= 0; --k)
            aggiungi16(m_riga, inizi[std::size_t(k)]);
        aggiungi16(m_riga, quint16(s.variabili));
    }
    m_riga.append(reinterpret_cast<const char *>(m_maschera.data()), m_maschera.size());
    if (m_riga.size() > std::size_t(MassimoRiga))
        errore(
            QStringLiteral("tabella %1: riga di %2 byte, troppo lunga per una pagina").arg(s.nome).arg(m_riga.size()));
}

void ScrittoreJet::componiMemo(std::string &valore, quint32 lunghezza, bool inRiga)
{
    std::string testata;
    if (inRiga) {
        aggiungi32(testata, lunghezza | MemoInRiga);
        aggiungi32(testata, 0);
        aggiungi32(testata, 0);
        valore.insert(0, testata);
        return;
    }
    quint32 puntatore = 0;
    quint32 marca = MemoUnaPagina;
    if (valore.size() <= std::size_t(MassimoRiga)) {
        puntatore = aggiungiLval(valore);
    } else {
        // A chain: each piece starts with the pointer to the next, so they are laid down from the last.
        marca = 0;
        const std::size_t pezzo = MassimoRiga - 4;
        const std::size_t pezzi = (valore.size() + pezzo - 1) / pezzo;
        std::string riga;
        for (std::size_t k = pezzi; k-- > 0;) {
            riga.clear();
            aggiungi32(riga, puntatore);
            riga.append(valore, k * pezzo, pezzo);
            puntatore = aggiungiLval(riga);
        }
    }
    valore.clear();
    aggiungi32(valore, lunghezza | marca);
    aggiungi32(valore, puntatore);
    aggiungi32(valore, 0);
}

quint32 ScrittoreJet::aggiungiLval(const std::string &riga)
{
    if (m_lval.aperta() && !m_lval.entra(riga.size()))
        m_lval.chiudi(m_file);
    if (!m_lval.aperta())
        m_lval.apri(m_file.nuovaPagina(), "LVAL");
    const int indice = m_lval.aggiungi(riga);
    return (m_lval.numero() << 8) | quint32(indice);
}

void ScrittoreJet::scriviRighe(Schema &s, qint64 righe,
                               const std::function<void(qint64, std::vector<ValoreJet> &)> &riga)
{
    std::vector<ValoreJet> valori(s.campi.size());
    char proprio[4];
    proprietario(s.definizione, proprio);
    for (qint64 i = 0; i < righe; ++i) {
        for (ValoreJet &v : valori)
            v = std::monostate{};
        riga(i, valori);
        if (valori.size() != s.campi.size())
            errore(QStringLiteral("tabella %1: la riga %2 ha %3 valori invece di %4")
                       .arg(s.nome)
                       .arg(i)
                       .arg(valori.size())
                       .arg(s.campi.size()));
        componiRiga(s, valori);
        if (m_dati.aperta() && !m_dati.entra(m_riga.size()))
            m_dati.chiudi(m_file);
        if (!m_dati.aperta()) {
            m_dati.apri(m_file.nuovaPagina(), proprio);
            s.pagine.push_back(m_dati.numero());
        }
        m_dati.aggiungi(m_riga);
    }
    if (m_dati.aperta())
        m_dati.chiudi(m_file);
}

// The pages a table owns. Within a short stretch of the file the bits sit in the row itself; past that the row
// lists usage map pages, each covering its own fixed stretch of the file, so libmdb never scans blindly.
std::string ScrittoreJet::mappaUso(const std::vector<quint32> &pagine)
{
    if (pagine.empty() || pagine.back() - pagine.front() < BitMappaInterna) {
        std::string mappa(DimMappaInterna, '\0');
        const quint32 prima = pagine.empty() ? 0 : pagine.front();
        scrivi32(&mappa[1], prima);
        for (quint32 p : pagine)
            mappa[5 + (p - prima) / 8] = char(mappa[5 + (p - prima) / 8] | (1 << ((p - prima) % 8)));
        return mappa;
    }
    const quint32 tratti = pagine.back() / BitPaginaMappa + 1;
    std::string mappa(1 + 4 * std::size_t(tratti), '\0');
    mappa[0] = 0x01;
    std::array<char, DimPagina> pagina{};
    std::size_t k = 0;
    for (quint32 tratto = 0; tratto < tratti; ++tratto) {
        const quint32 inizio = tratto * BitPaginaMappa;
        if (k == pagine.size() || pagine[k] >= inizio + BitPaginaMappa)
            continue;
        pagina.fill(0);
        pagina[0] = 0x05;
        pagina[1] = 0x01;
        for (; k < pagine.size() && pagine[k] < inizio + BitPaginaMappa; ++k) {
            const quint32 bit = pagine[k] - inizio;
            pagina[4 + bit / 8] = char(pagina[4 + bit / 8] | (1 << (bit % 8)));
        }
        const quint32 numero = m_file.nuovaPagina();
        m_file.scrivi(numero, pagina.data());
        scrivi32(&mappa[1 + 4 * std::size_t(tratto)], numero);
    }
    return mappa;
}

quint32 ScrittoreJet::aggiungiMappa(const std::string &riga)
{
    if (!m_mappe.entra(riga.size())) {
        m_mappe.chiudi(m_file);
        m_mappe.apri(m_file.nuovaPagina(), "\0\0\0\0");
    }
    return (m_mappe.numero() << 8) | quint32(m_mappe.aggiungi(riga));
}

void ScrittoreJet::scriviDefinizione(const Schema &s, quint32 uso, quint32 libero)
{
    std::string d(InizioColonne, '\0');
    d[0] = 0x02;
    d[1] = 0x01;
    scrivi32(&d[16], quint32(s.righe));
    d[40] = s.sistema ? 0x53 : 0x4E;
    scrivi16(&d[41], quint16(s.campi.size())); // columns a row may hold
    scrivi16(&d[43], quint16(s.variabili));
    scrivi16(&d[45], quint16(s.campi.size()));
    scrivi32(&d[55], uso);
    scrivi32(&d[59], libero);
    for (std::size_t i = 0; i < s.campi.size(); ++i) {
        const Campo &c = s.campi[i];
        char colonna[ColonnaDefinizione] = {};
        colonna[0] = char(c.tipo);
        scrivi16(&colonna[5], quint16(i));
        scrivi16(&colonna[7], c.fisso ? 0 : quint16(c.posizione));
        scrivi16(&colonna[9], quint16(i));
        const bool testo = c.tipo == quint8(TipoJet::Testo) || c.tipo == quint8(TipoJet::Memo);
        if (testo) {
            scrivi16(&colonna[11], 0x0409); // General sort order
            colonna[16] = 0x01;             // the text may be stored compressed
        }
        colonna[15] = char(c.fisso ? 0x03 : 0x02);
        scrivi16(&colonna[21], c.fisso ? quint16(c.posizione) : 0);
        scrivi16(&colonna[23], quint16(c.lunghezza));
        d.append(colonna, ColonnaDefinizione);
    }
    for (const Campo &c : s.campi) {
        aggiungi16(d, quint16(c.nome.size() * 2));
        for (QChar ch : c.nome)
            aggiungi16(d, ch.unicode());
    }
    aggiungi16(d, 0xFFFF); // no long value columns with maps of their own
    scrivi32(&d[8], quint32(d.size()));

    // A long definition goes on over more pages, each with an 8 byte header pointing to the next.
    std::vector<quint32> numeri{s.definizione};
    const std::size_t seguito = DimPagina - 8;
    for (std::size_t fatto = DimPagina; fatto < d.size(); fatto += seguito)
        numeri.push_back(m_file.nuovaPagina());
    std::size_t da = 0;
    for (std::size_t k = 0; k < numeri.size(); ++k) {
        std::array<char, DimPagina> pagina{};
        std::size_t inizio = 0;
        if (k > 0) {
            pagina[0] = 0x02;
            pagina[1] = 0x01;
            inizio = 8;
        }
        const std::size_t quanto = std::min(d.size() - da, DimPagina - inizio);
        std::memcpy(&pagina[inizio], d.data() + da, quanto);
        da += quanto;
        scrivi16(&pagina[2], quint16(DimPagina - inizio - quanto));
        scrivi32(&pagina[4], k + 1 < numeri.size() ? numeri[k + 1] : 0);
        m_file.scrivi(numeri[k], pagina.data());
    }
}

void ScrittoreJet::scriviTestata()
{
    std::array<char, DimPagina> pagina{};
    pagina[1] = 0x01;
    std::memcpy(&pagina[4], "Standard Jet DB", 15);
    scrivi32(&pagina[0x14], 1); // Jet 4
    // From 0x18, 128 bytes are RC4 encrypted with a fixed key; readers take the database key at 0x3E from the clear
    // text, and a key of zero means the pages are not encrypted.
    char *chiaro = &pagina[0x18];
    scrivi16(&pagina[0x3C], 1252);
    scrivi32(&pagina[0x3E], 0);
    scrivi16(&pagina[0x6E], 0x0409);
    quint64 data;
    std::memcpy(&data, &DataCreazione, 8);
    scrivi64(&pagina[0x72], data);
    // No database password: Jet 4 hides the password's 40 bytes under the whole days of the
    // creation date, so an empty one is that mask itself.
    const auto giorni = quint32(qint32(std::floor(DataCreazione)));
    for (int i = 0; i < 40; ++i)
        pagina[0x42 + i] = char(giorni >> (8 * (i % 4)));
    const quint8 chiave[4] = {0xC7, 0xDA, 0x39, 0x6B};
    rc4(chiave, 4, chiaro, 128);
    m_file.scrivi(0, pagina.data());
}

void ScrittoreJet::scrivi(const QList<TabellaJet> &tabelle, const QMap<QString, QByteArray> &proprieta)
{
    // Page 0 is the header, page 1 the first page of usage maps, page 2 the catalog's definition (where readers
    // look for it), then one definition page for each table; rows and everything else follow.
    std::vector<Schema> schemi;
    Schema catalogo = componiSchema(QStringLiteral("MSysObjects"), {{QStringLiteral("Id"), TipoJet::Lungo},
                                                                    {QStringLiteral("ParentId"), TipoJet::Lungo},
                                                                    {QStringLiteral("Name"), TipoJet::Testo, 128},
                                                                    {QStringLiteral("Type"), TipoJet::Intero},
                                                                    {QStringLiteral("DateCreate"), TipoJet::DataOra},
                                                                    {QStringLiteral("DateUpdate"), TipoJet::DataOra},
                                                                    {QStringLiteral("Flags"), TipoJet::Lungo},
                                                                    {QStringLiteral("LvProp"), TipoJet(TipoOle)}});
    catalogo.definizione = 2;
    catalogo.sistema = true;
    QSet<QString> nomi{catalogo.nome.toCaseFolded()};
    for (const TabellaJet &t : tabelle) {
        if (nomi.contains(t.nome.toCaseFolded()))
            errore(QStringLiteral("tabella %1 ripetuta").arg(t.nome));
        nomi.insert(t.nome.toCaseFolded());
        for (const ColonnaJet &c : t.colonne)
            if (quint8(c.tipo) == TipoOle)
                errore(QStringLiteral("tabella %1: colonne OLE non previste").arg(t.nome));
        schemi.push_back(componiSchema(t.nome, t.colonne));
        schemi.back().definizione = quint32(3 + schemi.size() - 1);
        schemi.back().righe = t.righe;
        schemi.back().proprieta = proprieta.value(t.nome);
        if (t.righe < 0 || t.righe > std::numeric_limits<qint32>::max() || (t.righe > 0 && !t.riga))
            errore(QStringLiteral("tabella %1: righe non valide").arg(t.nome));
    }
    m_file.riserva(quint32(3 + schemi.size()));

    for (qsizetype t = 0; t < tabelle.size(); ++t)
        scriviRighe(schemi[std::size_t(t)], tabelle[t].righe, tabelle[t].riga);

    // The catalog lists itself too, as a system table, then the user tables in order.
    catalogo.righe = qint64(schemi.size()) + 1;
    scriviRighe(catalogo, catalogo.righe, [&](qint64 i, std::vector<ValoreJet> &v) {
        const Schema &s = i == 0 ? catalogo : schemi[std::size_t(i - 1)];
        v = {qint64(s.definizione),
             ContenitoreTabelle,
             s.nome,
             qint64(1),
             DataCreazione,
             DataCreazione,
             s.sistema ? FlagSistema : qint64(0),
             s.proprieta.isEmpty() ? ValoreJet() : ValoreJet(s.proprieta)};
    });
    if (m_lval.aperta())
        m_lval.chiudi(m_file);

    m_mappe.apri(1, "\0\0\0\0");
    std::vector<std::pair<quint32, quint32>> mappe;
    schemi.insert(schemi.begin(), std::move(catalogo));
    for (const Schema &s : schemi) {
        const std::string uso = mappaUso(s.pagine);
        // Nothing has free space worth filling: the map of free pages is empty.
        std::string libero(DimMappaInterna, '\0');
        const quint32 pUso = aggiungiMappa(uso);
        mappe.emplace_back(pUso, aggiungiMappa(libero));
    }
    m_mappe.chiudi(m_file);

    for (std::size_t i = 0; i < schemi.size(); ++i)
        scriviDefinizione(schemi[i], mappe[i].first, mappe[i].second);
    scriviTestata();
    m_file.chiudi();
}

} // namespace

void ScriviFileJet4(const QString &percorso, const QList<TabellaJet> &tabelle,
                    const QMap<QString, QByteArray> &proprieta)
{
    ScrittoreJet scrittore(percorso);
    try {
        scrittore.scrivi(tabelle, proprieta);
    } catch (...) {
        scrittore.elimina();
        throw;
    }
}

double GiorniJet(QDate data)
{
    return double(QDate(1899, 12, 30).daysTo(data));
}

double GiorniOraJet(const QDateTime &momento)
{
    const double giorni = GiorniJet(momento.date());
    const double frazione = momento.time().msecsSinceStartOfDay() / 86400000.0;
    return giorni < 0 ? giorni - frazione : giorni + frazione;
}
