#include "StrutturaJet.h"

#include <QSet>

#include <bit>

namespace {

constexpr unsigned char paginaDefinizione = 0x02;
// The largest count of columns Jet allows, and libmdb's arrays hold.
constexpr quint32 colonneMassime = 255;
// A usage map kept in its row: type 0, the first page, then one bit a page from it. Type 1:
// the pages of bits, each for its own stretch of the file.
constexpr unsigned char mappaInRiga = 0;
constexpr unsigned char mappaSuPagine = 1;
constexpr int testataMappa = 5;
constexpr int testataPaginaMappa = 4;

// The definition's bytes, its pages joined as far as they go; empty with `difetto` set when a
// page is missing, of another kind, or met twice.
QByteArray definizione(const PagineJet &pagine, quint32 prima, QString &difetto)
{
    const DisposizioneJet &d = pagine.disposizione();
    QByteArray byte;
    QSet<quint32> lette;
    // Its first page is where the catalog says, page 0 (the file's header) too; a next page of 0
    // ends it.
    for (quint32 numero = prima; numero != 0 || lette.isEmpty();) {
        if (lette.contains(numero)) {
            difetto = QStringLiteral("la sua definizione torna sulla pagina %1, già letta").arg(numero);
            return {};
        }
        const QByteArray pagina = pagine.pagina(numero);
        if (pagina.isEmpty()) {
            difetto = QStringLiteral("la sua definizione è nella pagina %1, che non è nel file").arg(numero);
            return {};
        }
        const auto *p = reinterpret_cast<const unsigned char *>(pagina.constData());
        if (p[0] != paginaDefinizione) {
            difetto = QStringLiteral("la pagina %1 della sua definizione è di altro tipo").arg(numero);
            return {};
        }
        byte += lette.isEmpty() ? pagina : pagina.mid(d.seguitoDefinizione);
        lette.insert(numero);
        numero = Leggi32Jet(p + 4);
    }
    return byte;
}

// The length of the definition up to the end of its columns' names, as libmdb reads them;
// -1 when it goes beyond `byte`.
qint64 fineNomi(const DisposizioneJet &d, const QByteArray &byte, qint64 inizioNomi, quint32 colonne)
{
    qint64 pos = inizioNomi;
    const auto *p = reinterpret_cast<const unsigned char *>(byte.constData());
    for (quint32 c = 0; c < colonne; ++c) {
        if (pos + d.latoLunghezzaNome > byte.size())
            return -1;
        pos += d.latoLunghezzaNome + (d.latoLunghezzaNome == 1 ? p[pos] : Leggi16Jet(p + pos));
    }
    return pos <= byte.size() ? pos : -1;
}

// The row a map pointer names, copied; empty with `difetto` set when it is not in the file.
QByteArray rigaMappa(const PagineJet &pagine, quint32 puntatore, const QString &nome, QString &difetto)
{
    const QByteArray pagina = pagine.pagina(PaginaPuntatoreJet(puntatore));
    const std::optional<TrattoJet> tratto =
        pagina.isEmpty()
            ? std::nullopt
            : pagine.riga(reinterpret_cast<const unsigned char *>(pagina.constData()), RigaPuntatoreJet(puntatore));
    if (!tratto) {
        difetto = QStringLiteral("%1 indica la riga %2 della pagina %3, che non è nel file")
                      .arg(nome)
                      .arg(RigaPuntatoreJet(puntatore))
                      .arg(PaginaPuntatoreJet(puntatore));
        return {};
    }
    return pagina.mid(tratto->inizio, tratto->lato);
}

// The last page a stretch of a usage map lists: bit i of `bit` set for page `prima` + i; -1 for
// none.
qint64 ultimaPaginaElencata(const unsigned char *bit, qint64 byte, quint64 prima)
{
    for (qint64 i = byte - 1; i >= 0; --i)
        if (bit[i] != 0)
            return qint64(prima) + i * 8 + qint64(std::bit_width(unsigned(bit[i]))) - 1;
    return -1;
}

// Every page a usage map lists is in the file: libmdb reads each of them.
QString difettoMappaUso(const PagineJet &pagine, const QByteArray &mappa)
{
    const QString nome = QStringLiteral("la mappa delle sue pagine");
    const auto *p = reinterpret_cast<const unsigned char *>(mappa.constData());
    const auto nonNelFile = [&](qint64 pagina) {
        return QStringLiteral("%1 indica la pagina %2, che non è nel file").arg(nome).arg(pagina);
    };
    const auto fuori = [&](qint64 pagina) {
        return pagina >= qint64(pagine.numeroPagine()) ? nonNelFile(pagina) : QString();
    };
    if (mappa.size() < testataMappa)
        return QStringLiteral("%1 è vuota").arg(nome);
    if (p[0] == mappaInRiga)
        return fuori(ultimaPaginaElencata(p + testataMappa, mappa.size() - testataMappa, Leggi32Jet(p + 1)));
    if (p[0] != mappaSuPagine)
        return QStringLiteral("%1 è di un tipo sconosciuto (%2)").arg(nome).arg(p[0]);
    const qint64 byteBit = pagine.disposizione().latoPagina - testataPaginaMappa;
    for (qsizetype tratto = 0; 1 + 4 * (tratto + 1) <= mappa.size(); ++tratto) {
        const quint32 numero = Leggi32Jet(p + 1 + 4 * tratto);
        if (numero == 0)
            continue;
        const QByteArray pagina = pagine.pagina(numero);
        if (pagina.isEmpty())
            return nonNelFile(numero);
        const auto *bit = reinterpret_cast<const unsigned char *>(pagina.constData()) + testataPaginaMappa;
        if (const QString difetto = fuori(ultimaPaginaElencata(bit, byteBit, quint64(tratto * byteBit * 8)));
            !difetto.isEmpty())
            return difetto;
    }
    return {};
}

} // namespace

QString DifettoTabellaJet(const PagineJet &pagine, quint32 pagina)
{
    const DisposizioneJet &d = pagine.disposizione();
    QString difetto;
    const QByteArray byte = definizione(pagine, pagina, difetto);
    if (!difetto.isEmpty())
        return difetto;
    const auto *p = reinterpret_cast<const unsigned char *>(byte.constData());
    const quint32 colonne = Leggi16Jet(p + d.colonne);
    const quint32 variabili = Leggi16Jet(p + d.colonneVariabili);
    const quint64 indici = Leggi32Jet(p + d.indiciReali);
    if (colonne > colonneMassime)
        return QStringLiteral("la sua definizione dice %1 campi, più dei %2 possibili")
            .arg(colonne)
            .arg(colonneMassime);
    if (variabili > colonne)
        return QStringLiteral("la sua definizione dice %1 campi di lunghezza variabile su %2")
            .arg(variabili)
            .arg(colonne);
    const quint64 inizioNomi =
        quint64(d.inizioIndici) + indici * quint64(d.latoIndice) + quint64(colonne) * quint64(d.latoColonna);
    if (inizioNomi > quint64(byte.size()) || fineNomi(d, byte, qint64(inizioNomi), colonne) < 0)
        return QStringLiteral("la sua definizione è interrotta prima della fine dei suoi campi");
    const QByteArray uso =
        rigaMappa(pagine, Leggi32Jet(p + d.mappaUso), QStringLiteral("la mappa delle sue pagine"), difetto);
    if (!difetto.isEmpty())
        return difetto;
    if (difetto = difettoMappaUso(pagine, uso); !difetto.isEmpty())
        return difetto;
    rigaMappa(pagine, Leggi32Jet(p + d.mappaLibera), QStringLiteral("la mappa delle sue pagine con spazio libero"),
              difetto);
    return difetto;
}

bool RigaIntegraJet(FormatoJet formato, const unsigned char *riga, int lato, bool conVariabili)
{
    if (formato != FormatoJet::Jet4)
        return true;
    // The count of fields, then theirs values; at the end, from the last byte back: the null
    // mask, the count of variable fields, their offsets from the first, the end of the data.
    constexpr int conteggio = 2;
    if (lato < conteggio)
        return false;
    const int maschera = int(Leggi16Jet(riga) + 7) / 8;
    if (conteggio + maschera > lato)
        return false;
    if (!conVariabili)
        return true;
    const int posVariabili = lato - maschera - 2;
    if (posVariabili < conteggio)
        return false;
    const int variabili = int(Leggi16Jet(riga + posVariabili));
    const int posFine = posVariabili - 2 * (variabili + 1);
    if (posFine < conteggio)
        return false;
    quint32 prima = conteggio;
    for (int k = 0; k < variabili; ++k) {
        const quint32 scostamento = Leggi16Jet(riga + posVariabili - 2 * (k + 1));
        if (scostamento < prima)
            return false;
        prima = scostamento;
    }
    const quint32 fine = Leggi16Jet(riga + posFine);
    return fine >= prima && fine <= quint32(posFine);
}
