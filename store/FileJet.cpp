#include "FileJet.h"

#include "AvvisiLibmdb.h"
#include "PagineJet.h"
#include "StrutturaJet.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include <mdbtools.h>

namespace {

// The first page of an Access file; its bytes from 0x18 are hidden under RC4 with a fixed key.
constexpr int latoPaginaIntestazione = 0x100;
constexpr int inizioCifrato = 0x18;
constexpr int posizioneVersione = 0x14;
constexpr int posizioneChiave = 0x3e;
constexpr int posizioneParolaChiave = 0x42;
constexpr int posizioneDataCreazione = 0x72;

// The catalog, the table of the tables, is defined at this page. An entry's Id holds the page of
// its definition in its lower 24 bits, its Type the kind of object in its lower 7.
constexpr quint32 paginaCatalogo = 2;
constexpr qint64 bitPaginaVoce = 0xffffff;
constexpr qint64 bitTipoVoce = 0x7f;

// A page of long texts: a page of rows marked so.
constexpr unsigned char paginaDati = 0x01;
constexpr char marcaLval[] = "LVAL";

// A memo's header in its row: its length with two flags, then where its pages begin.
constexpr quint32 memoInRiga = 0x80000000;
constexpr quint32 memoUnaPagina = 0x40000000;
constexpr quint32 bitLunghezzaMemo = 0x3fffffff;

void rc4(const std::array<unsigned char, 4> &chiave, unsigned char *dati, int lato)
{
    std::array<unsigned char, 256> s;
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + chiave[i % chiave.size()]) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < lato; ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        dati[n] ^= s[(s[i] + s[j]) & 0xff];
    }
}

qint64 leggi64(const unsigned char *p)
{
    return qint64(quint64(Leggi32Jet(p)) | quint64(Leggi32Jet(p + 4)) << 32);
}

struct Intestazione {
    FormatoJet formato = FormatoJet::Nessuno;
    bool codificato = false;
    bool conParolaChiave = false;
};

// The first page alone tells the format, and whether the pages are encoded or the file asks
// for a password: libmdb would read past a password as if there were none.
Intestazione leggiIntestazione(const QString &percorso)
{
    Intestazione intestazione;
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return intestazione;
    QByteArray pagina = file.read(latoPaginaIntestazione);
    if (pagina.size() < latoPaginaIntestazione || pagina.at(0) != 0)
        return intestazione;
    const QByteArray firma = pagina.mid(4, 15);
    auto *p = reinterpret_cast<unsigned char *>(pagina.data());
    if (firma == "Standard ACE DB") {
        intestazione.formato = FormatoJet::Ace;
        return intestazione;
    }
    if (firma != "Standard Jet DB")
        return intestazione;
    switch (p[posizioneVersione]) {
    case 0: intestazione.formato = FormatoJet::Jet3; break;
    case 1: intestazione.formato = FormatoJet::Jet4; break;
    default: intestazione.formato = FormatoJet::Ace; return intestazione;
    }
    const bool jet3 = intestazione.formato == FormatoJet::Jet3;
    rc4({0xc7, 0xda, 0x39, 0x6b}, p + inizioCifrato, jet3 ? 126 : 128);
    intestazione.codificato = Leggi32Jet(p + posizioneChiave) != 0;
    // Jet 4 hides the password once more under the whole days of the file's creation date.
    std::array<unsigned char, 4> maschera{};
    if (!jet3) {
        double creazione = 0;
        std::memcpy(&creazione, p + posizioneDataCreazione, sizeof creazione);
        const auto giorni = std::isfinite(creazione) && std::abs(creazione) < 1e9 ? qint32(std::floor(creazione)) : 0;
        for (int i = 0; i < 4; ++i)
            maschera[i] = static_cast<unsigned char>(quint32(giorni) >> (8 * i));
    }
    const int latoParola = jet3 ? 20 : 40;
    for (int i = 0; i < latoParola; ++i)
        if ((p[posizioneParolaChiave + i] ^ maschera[i % 4]) != 0)
            intestazione.conParolaChiave = true;
    return intestazione;
}

MdbHandle *mdb(void *handle)
{
    return static_cast<MdbHandle *>(handle);
}

// A call into libmdb, what it says on standard error kept from the user.
template <typename Chiamata> auto inSilenzio(Chiamata &&chiamata)
{
    const SilenzioLibmdb silenzio;
    return chiamata();
}

// The bytes a value of a fixed type takes in its row.
int latoTipo(int tipo)
{
    switch (tipo) {
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT: return 4;
    case MDB_MONEY:
    case MDB_DATETIME: return 8;
    default: return -1;
    }
}

QString nomeTipoJet(int tipo)
{
    switch (tipo) {
    case MDB_BOOL: return QStringLiteral("Sì/No");
    case MDB_BYTE: return QStringLiteral("Byte");
    case MDB_INT: return QStringLiteral("Intero");
    case MDB_LONGINT: return QStringLiteral("Intero lungo");
    case MDB_MONEY: return QStringLiteral("Valuta");
    case MDB_FLOAT: return QStringLiteral("Precisione singola");
    case MDB_DOUBLE: return QStringLiteral("Precisione doppia");
    case MDB_DATETIME: return QStringLiteral("Data/ora");
    case MDB_TEXT: return QStringLiteral("Testo");
    case MDB_MEMO: return QStringLiteral("Memo");
    default: return QStringLiteral("tipo %1").arg(tipo);
    }
}

QString nomeGenere(GenereCampoJet genere)
{
    switch (genere) {
    case GenereCampoJet::Lungo: return QStringLiteral("Intero lungo");
    case GenereCampoJet::Intero: return QStringLiteral("Intero");
    case GenereCampoJet::Valuta: return QStringLiteral("Valuta");
    case GenereCampoJet::Data: return QStringLiteral("Data/ora");
    case GenereCampoJet::Testo: return QStringLiteral("Testo o Memo");
    case GenereCampoJet::Flag: return QStringLiteral("Sì/No");
    }
    return {};
}

bool tipoAccettato(GenereCampoJet genere, int tipo)
{
    switch (genere) {
    case GenereCampoJet::Lungo: return tipo == MDB_LONGINT || tipo == MDB_INT || tipo == MDB_BYTE;
    case GenereCampoJet::Intero: return tipo == MDB_INT || tipo == MDB_BYTE;
    case GenereCampoJet::Valuta: return tipo == MDB_MONEY;
    case GenereCampoJet::Data: return tipo == MDB_DATETIME;
    case GenereCampoJet::Testo: return tipo == MDB_TEXT || tipo == MDB_MEMO;
    case GenereCampoJet::Flag: return tipo == MDB_BOOL || tipo == MDB_BYTE || tipo == MDB_INT || tipo == MDB_LONGINT;
    }
    return false;
}

// Jet 4 keeps a text as UTF-16, or "compressed": 0xFF 0xFE, then runs of one byte a character
// (its low byte, the high one 0) and of two, each 0x00 switching from one to the other.
std::optional<QString> daUtf16Jet(const QByteArray &byte)
{
    std::u16string unita;
    const auto *p = reinterpret_cast<const unsigned char *>(byte.constData());
    const qsizetype lato = byte.size();
    if (lato >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        bool compresso = true;
        for (qsizetype i = 2; i < lato;) {
            if (p[i] == 0) {
                compresso = !compresso;
                ++i;
            } else if (compresso) {
                unita.push_back(char16_t(p[i++]));
            } else if (i + 1 < lato) {
                unita.push_back(char16_t(p[i] | p[i + 1] << 8));
                i += 2;
            } else {
                return std::nullopt;
            }
        }
    } else {
        if (lato % 2 != 0)
            return std::nullopt;
        for (qsizetype i = 0; i < lato; i += 2)
            unita.push_back(char16_t(p[i] | p[i + 1] << 8));
    }
    // Characters beyond U+FFFF come as a pair of surrogates; one alone is no character.
    for (size_t i = 0; i < unita.size(); ++i) {
        if (QChar::isHighSurrogate(unita[i]) && i + 1 < unita.size() && QChar::isLowSurrogate(unita[i + 1]))
            ++i;
        else if (QChar::isSurrogate(unita[i]))
            return std::nullopt;
    }
    return QString::fromUtf16(unita.data(), qsizetype(unita.size()));
}

// Jet counts days from 30/12/1899; before it the whole days count backwards and the time of
// day forwards (-1.25 is 29/12/1899 at 6:00).
const QDate giornoZeroJet(1899, 12, 30);

} // namespace

FormatoJet FormatoFileJet(const QString &percorso)
{
    return leggiIntestazione(percorso).formato;
}

QString NomeFormatoJet(FormatoJet formato)
{
    switch (formato) {
    case FormatoJet::Jet3: return QStringLiteral("Jet 3 (Access 97)");
    case FormatoJet::Jet4: return QStringLiteral("Jet 4 (Access 2000-2003)");
    case FormatoJet::Ace: return QStringLiteral("ACE (Access 2007 o successivo)");
    case FormatoJet::Nessuno: break;
    }
    return QStringLiteral("non di Access");
}

FileJet::FileJet(const QString &percorso) : m_percorso(percorso)
{
    const QString nome = QFileInfo(percorso).fileName();
    const Intestazione intestazione = leggiIntestazione(percorso);
    m_formato = intestazione.formato;
    switch (m_formato) {
    case FormatoJet::Nessuno:
        throw ErroreJet(QStringLiteral("Il file %1 non è un archivio di Microsoft Access (Jet).").arg(nome));
    case FormatoJet::Ace:
        throw ErroreJet(QStringLiteral("Il file %1 è un archivio di Access 2007 o successivo (ACE): si possono leggere "
                                       "solo gli archivi Jet di Access 97 e di Access 2000-2003. Salvarlo da Access in "
                                       "formato Access 2002-2003 (.mdb) e riprovare.")
                            .arg(nome));
    case FormatoJet::Jet3:
    case FormatoJet::Jet4: break;
    }
    if (intestazione.codificato || intestazione.conParolaChiave)
        throw ErroreJet(QStringLiteral("Il file %1 è protetto da una password o cifrato: togliere la protezione con "
                                       "Access e riprovare.")
                            .arg(nome));
    m_pagine = std::make_unique<PagineJet>(percorso, m_formato);
    MdbHandle *handle = inSilenzio([&] { return mdb_open(QFile::encodeName(percorso).constData(), MDB_NOFLAGS); });
    if (!handle)
        throw ErroreJet(QStringLiteral("Il file %1 non può essere letto.").arg(nome));
    m_mdb = handle;
    try {
        leggiElenco();
    } catch (const ErroreJet &errore) {
        mdb_close(handle);
        QString motivo = errore.testo();
        if (!motivo.isEmpty())
            motivo[0] = motivo[0].toLower();
        throw ErroreJet(QStringLiteral("Il file %1 è danneggiato: l'elenco delle sue tabelle non può essere letto: %2")
                            .arg(nome, motivo));
    }
}

struct FileJet::Elenco {
    std::deque<MdbCatalogEntry> voci; // where libmdb's tables point to them
};

// The catalog walked as any other table, checked as they are. libmdb's own walk of it also
// parses every object's properties, which the program never uses, and on a damaged file that
// parse takes memory without end.
void FileJet::leggiElenco()
{
    m_elenco = std::make_unique<Elenco>();
    MdbCatalogEntry catalogo{};
    catalogo.mdb = mdb(m_mdb);
    std::snprintf(catalogo.object_name, sizeof catalogo.object_name, "%s", "MSysObjects");
    catalogo.object_type = MDB_TABLE;
    catalogo.table_pg = paginaCatalogo;
    TabellaLettaJet righe(*this, &catalogo, QString::fromUtf8(catalogo.object_name),
                          {{"Id", GenereCampoJet::Lungo},
                           {"Name", GenereCampoJet::Testo},
                           {"Type", GenereCampoJet::Intero},
                           {"Flags", GenereCampoJet::Lungo}});
    while (righe.prossima()) {
        if (righe.nullo(0) || righe.nullo(1) || (righe.intero(2) & bitTipoVoce) != MDB_TABLE)
            continue;
        MdbCatalogEntry &voce = m_elenco->voci.emplace_back();
        voce.mdb = catalogo.mdb;
        const QString nome = righe.testo(1);
        std::snprintf(voce.object_name, sizeof voce.object_name, "%s", nome.toUtf8().constData());
        voce.object_type = MDB_TABLE;
        voce.table_pg = static_cast<unsigned long>(righe.intero(0) & bitPaginaVoce);
        voce.flags = int(righe.intero(3));
        m_tabelle << QString::fromUtf8(voce.object_name);
    }
}

FileJet::~FileJet()
{
    mdb_close(mdb(m_mdb));
}

bool FileJet::haTabella(const QString &nome) const
{
    return m_tabelle.contains(nome, Qt::CaseInsensitive);
}

struct TabellaLettaJet::Colonna {
    CampoJet campo;
    MdbColumn *colonna = nullptr;
    int indice = 0; // in the table's columns
    bool nullo = true;
    int inizio = 0; // in the page read
    int lato = 0;   // of the value in the row
};

namespace {

MdbCatalogEntry *voceTabella(std::deque<MdbCatalogEntry> &voci, const QString &tabella)
{
    for (MdbCatalogEntry &voce : voci)
        if (QString::fromUtf8(voce.object_name).compare(tabella, Qt::CaseInsensitive) == 0)
            return &voce;
    throw ErroreJet(QStringLiteral("Nel file manca la tabella '%1'.").arg(tabella));
}

} // namespace

TabellaLettaJet::TabellaLettaJet(FileJet &file, const QString &tabella, const QList<CampoJet> &campi)
    : TabellaLettaJet(file, voceTabella(file.m_elenco->voci, tabella), tabella, campi)
{}

TabellaLettaJet::TabellaLettaJet(FileJet &file, void *voceCatalogo, const QString &tabella,
                                 const QList<CampoJet> &campi)
    : m_file(file), m_nome(tabella)
{
    auto *voce = static_cast<MdbCatalogEntry *>(voceCatalogo);
    if (const QString difetto = DifettoTabellaJet(*file.m_pagine, quint32(voce->table_pg)); !difetto.isEmpty())
        throw ErroreJet(QStringLiteral("La tabella '%1' è danneggiata: %2. Ripararla con Access (Compatta e "
                                       "ripristina) e riprovare.")
                            .arg(tabella, difetto));
    MdbTableDef *t = inSilenzio([&] { return mdb_read_table(voce); });
    if (!t || !inSilenzio([&] { return mdb_read_columns(t); })) {
        if (t)
            mdb_free_tabledef(t);
        throw ErroreJet(
            QStringLiteral("La tabella '%1' è danneggiata: la sua struttura non può essere letta.").arg(tabella));
    }
    m_tabella = t;
    m_colonne.resize(campi.size());
    for (int c = 0; c < campi.size(); ++c) {
        Colonna &col = m_colonne[c];
        col.campo = campi[c];
        for (unsigned int i = 0; i < t->num_cols; ++i) {
            auto *mc = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
            if (QString::fromUtf8(mc->name).compare(QString::fromUtf8(campi[c].nome), Qt::CaseInsensitive) == 0) {
                col.colonna = mc;
                col.indice = int(i);
            }
        }
        if (!col.colonna) {
            mdb_free_tabledef(t);
            throw ErroreJet(QStringLiteral("Nella tabella '%1' manca il campo '%2'.").arg(tabella, campi[c].nome));
        }
        if (!tipoAccettato(col.campo.genere, col.colonna->col_type)) {
            const QString tipo = nomeTipoJet(col.colonna->col_type);
            mdb_free_tabledef(t);
            throw ErroreJet(QStringLiteral("Nella tabella '%1' il campo '%2' è di tipo %3, non %4.")
                                .arg(tabella, campi[c].nome, tipo, nomeGenere(col.campo.genere)));
        }
    }
    m_campiGrezzi.resize(sizeof(MdbField) * t->num_cols);
    mdb_rewind_table(t);
}

TabellaLettaJet::~TabellaLettaJet()
{
    mdb_free_tabledef(static_cast<MdbTableDef *>(m_tabella));
}

qint64 TabellaLettaJet::righeDichiarate() const
{
    return static_cast<MdbTableDef *>(m_tabella)->num_rows;
}

bool TabellaLettaJet::prossima()
{
    auto *t = static_cast<MdbTableDef *>(m_tabella);
    if (!inSilenzio([&] { return mdb_fetch_row(t); }))
        return false;
    ++m_riga;
    // libmdb reads a null text and an empty one alike: the row's own null mask tells them apart.
    MdbHandle *handle = mdb(m_file.handle());
    auto *campi = reinterpret_cast<MdbField *>(m_campiGrezzi.data());
    const std::optional<TrattoJet> tratto = m_file.m_pagine->riga(handle->pg_buf, int(t->cur_row) - 1);
    if (!tratto ||
        !RigaIntegraJet(m_file.m_formato, handle->pg_buf + tratto->inizio, tratto->lato, t->num_var_cols > 0) ||
        inSilenzio([&] { return mdb_crack_row(t, tratto->inizio, size_t(tratto->lato), campi); }) < 0)
        throw ErroreJet(QStringLiteral("La tabella '%1' è danneggiata alla riga %2.").arg(m_nome).arg(m_riga));
    m_tratto = *tratto;
    for (Colonna &col : m_colonne)
        for (unsigned int i = 0; i < t->num_cols; ++i)
            if (campi[i].colnum == col.indice) {
                col.nullo = campi[i].is_null;
                col.inizio = campi[i].start;
                col.lato = campi[i].siz;
                break;
            }
    return true;
}

const TabellaLettaJet::Colonna &TabellaLettaJet::colonna(int campo) const
{
    return m_colonne.at(campo);
}

QString TabellaLettaJet::nomeCampo(int campo) const
{
    return QString::fromUtf8(colonna(campo).campo.nome);
}

bool TabellaLettaJet::nullo(int campo) const
{
    const Colonna &col = colonna(campo);
    // A yes/no field keeps its value where other fields keep null: it is never null.
    return col.colonna->col_type != MDB_BOOL && col.nullo;
}

qint64 TabellaLettaJet::intero(int campo) const
{
    const Colonna &col = colonna(campo);
    if (col.colonna->col_type == MDB_BOOL)
        return col.nullo ? 0 : 1;
    if (col.nullo)
        return 0;
    const unsigned char *p = byteCampo(campo, latoTipo(col.colonna->col_type));
    qint64 valore = 0;
    switch (col.colonna->col_type) {
    case MDB_BYTE: valore = p[0]; break;
    case MDB_INT: valore = qint16(quint16(p[0] | p[1] << 8)); break;
    case MDB_LONGINT: valore = qint32(Leggi32Jet(p)); break;
    case MDB_MONEY: valore = leggi64(p); break;
    }
    return col.campo.genere == GenereCampoJet::Flag ? valore != 0 : valore;
}

const unsigned char *TabellaLettaJet::byteCampo(int campo, int lato) const
{
    const Colonna &col = colonna(campo);
    if (col.inizio < m_tratto.inizio || col.lato < 0 || col.lato > m_tratto.inizio + m_tratto.lato - col.inizio)
        throw erroreCampo(campo, QStringLiteral("il valore è fuori dalla sua riga: il file è danneggiato."));
    if (lato >= 0 && col.lato != lato)
        throw erroreCampo(campo, QStringLiteral("il valore non ha la lunghezza del suo tipo: il file è danneggiato."));
    return mdb(m_file.handle())->pg_buf + col.inizio;
}

ErroreCampoJet TabellaLettaJet::erroreCampo(int campo, const QString &motivo) const
{
    return ErroreCampoJet(
        QStringLiteral("Tabella '%1', campo '%2', riga %3: %4").arg(m_nome, nomeCampo(campo)).arg(m_riga).arg(motivo),
        motivo);
}

// The bytes of a text as the row and its memo pages keep them; none when a memo's pages do not
// hold it whole. Every pointer of the chain is checked against the file and its page.
std::optional<QByteArray> TabellaLettaJet::byteTesto(int campo) const
{
    const Colonna &col = colonna(campo);
    const auto *riga = byteCampo(campo, -1);
    if (col.colonna->col_type != MDB_MEMO)
        return QByteArray(reinterpret_cast<const char *>(riga), col.lato);
    if (col.lato < MDB_MEMO_OVERHEAD)
        return std::nullopt;
    const quint32 testata = Leggi32Jet(riga);
    const quint32 lunghezza = testata & bitLunghezzaMemo;
    if (testata & memoInRiga) {
        if (quint32(col.lato - MDB_MEMO_OVERHEAD) != lunghezza)
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char *>(riga + MDB_MEMO_OVERHEAD), col.lato - MDB_MEMO_OVERHEAD);
    }
    // The pages of a memo: one row of an LVAL page, or a chain of them, each beginning with where
    // the next one is. What is read must add up to the length the row declares; a chain that
    // comes back to a row already read would repeat it.
    const bool unaPagina = testata & memoUnaPagina;
    if (!unaPagina && (testata & ~bitLunghezzaMemo) != 0)
        return std::nullopt;
    const PagineJet &pagine = *m_file.m_pagine;
    QByteArray byte;
    QSet<quint32> lette;
    for (quint32 prossima = Leggi32Jet(riga + 4); prossima != 0;) {
        if (lette.contains(prossima))
            return std::nullopt;
        lette.insert(prossima);
        const QByteArray pagina = pagine.pagina(PaginaPuntatoreJet(prossima));
        if (pagina.isEmpty())
            return std::nullopt;
        const auto *p = reinterpret_cast<const unsigned char *>(pagina.constData());
        const std::optional<TrattoJet> tratto = pagine.riga(p, RigaPuntatoreJet(prossima));
        const int testataRiga = unaPagina ? 0 : 4;
        if (p[0] != paginaDati || std::memcmp(p + 4, marcaLval, 4) != 0 || !tratto || tratto->lato < testataRiga ||
            quint32(tratto->lato - testataRiga) > lunghezza - quint32(byte.size()))
            return std::nullopt;
        byte.append(reinterpret_cast<const char *>(p + tratto->inizio + testataRiga), tratto->lato - testataRiga);
        if (unaPagina)
            break;
        prossima = Leggi32Jet(p + tratto->inizio);
    }
    if (quint32(byte.size()) != lunghezza)
        return std::nullopt;
    return byte;
}

QString TabellaLettaJet::testo(int campo) const
{
    const Colonna &col = colonna(campo);
    if (col.nullo)
        return {};
    const std::optional<QByteArray> letti = byteTesto(campo);
    if (!letti)
        throw erroreCampo(campo, QStringLiteral("il testo è in una pagina danneggiata del file e non può essere letto "
                                                "per intero."));
    const QByteArray &byte = *letti;
    MdbHandle *handle = mdb(m_file.handle());
    if (IS_JET3(handle)) {
        // One byte a character in the file's code page: libmdb knows which, and every byte
        // becomes at most three of UTF-8.
        std::vector<char> utf8(size_t(byte.size()) * 3 + 1);
        const int lato = mdb_unicode2ascii(handle, byte.constData(), size_t(byte.size()), utf8.data(), utf8.size());
        return QString::fromUtf8(utf8.data(), lato);
    }
    const std::optional<QString> testo = daUtf16Jet(byte);
    if (!testo)
        throw erroreCampo(campo, QStringLiteral("il testo contiene un carattere non valido (metà di un carattere)."));
    return *testo;
}

QDate TabellaLettaJet::data(int campo, bool *conOra) const
{
    const Colonna &col = colonna(campo);
    if (conOra)
        *conOra = false;
    if (col.nullo)
        return {};
    double giorni = 0;
    std::memcpy(&giorni, byteCampo(campo, latoTipo(MDB_DATETIME)), sizeof giorni);
    // QDate reaches far beyond the years 100 to 9999 that Jet keeps.
    if (!std::isfinite(giorni) || std::abs(giorni) > 3'000'000)
        throw ErroreJet(QStringLiteral("Tabella '%1', campo '%2', riga %3: il valore non è una data.")
                            .arg(m_nome, nomeCampo(campo))
                            .arg(m_riga));
    const double interi = std::trunc(giorni);
    if (conOra)
        *conOra = giorni != interi;
    return giornoZeroJet.addDays(qint64(interi));
}
