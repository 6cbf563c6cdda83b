#include "PiegaturaTesto.h"

#include <QChar>

#include <array>

namespace {

// Below this code point every character is folded through a table made once; above it, by
// Qt's own case folding alone (scripts without the accents of Latin letters).
constexpr char32_t finoTabella = 0x250;

// A letter with its accents taken away: the first character of its canonical decomposition,
// followed down to the bare letter.
char32_t senzaAccenti(char32_t c)
{
    while (QChar::decompositionTag(c) == QChar::Canonical) {
        const QString parti = QChar::decomposition(c);
        if (parti.isEmpty())
            break;
        const char32_t base = parti.at(0).isHighSurrogate() && parti.size() > 1
                                  ? QChar::surrogateToUcs4(parti.at(0), parti.at(1))
                                  : char32_t(parti.at(0).unicode());
        if (base == c)
            break;
        c = base;
    }
    return c;
}

char32_t piega(char32_t c)
{
    return QChar::toCaseFolded(senzaAccenti(QChar::toCaseFolded(c)));
}

const std::array<char32_t, finoTabella> &tabella()
{
    static const std::array<char32_t, finoTabella> t = [] {
        std::array<char32_t, finoTabella> piegati{};
        for (char32_t c = 0; c < finoTabella; ++c)
            piegati[c] = piega(c);
        return piegati;
    }();
    return t;
}

void scriviUtf8(char32_t c, std::string &uscita)
{
    if (c < 0x80) {
        uscita.push_back(char(c));
    } else if (c < 0x800) {
        uscita.push_back(char(0xC0 | (c >> 6)));
        uscita.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        uscita.push_back(char(0xE0 | (c >> 12)));
        uscita.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        uscita.push_back(char(0x80 | (c & 0x3F)));
    } else {
        uscita.push_back(char(0xF0 | (c >> 18)));
        uscita.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        uscita.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        uscita.push_back(char(0x80 | (c & 0x3F)));
    }
}

// One character from `t` at `i`, `i` moved past it; a byte that starts no valid sequence is
// taken alone, as the character of that number.
char32_t leggiUtf8(const unsigned char *t, qsizetype lato, qsizetype &i)
{
    const unsigned char b = t[i];
    const int seguono = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = seguono == 3 ? b & 0x07 : seguono == 2 ? b & 0x0F : b & 0x1F;
    bool valida = seguono > 0;
    for (int k = 1; valida && k <= seguono; ++k)
        valida = i + k < lato && (t[i + k] & 0xC0) == 0x80;
    if (!valida) {
        ++i;
        return b;
    }
    for (int k = 1; k <= seguono; ++k)
        c = (c << 6) | (t[i + k] & 0x3F);
    i += seguono + 1;
    return c;
}

} // namespace

void PiegaUtf8(QByteArrayView testo, std::string &uscita)
{
    const auto *t = reinterpret_cast<const unsigned char *>(testo.data());
    const qsizetype lato = testo.size();
    const auto &piegati = tabella();
    qsizetype i = 0;
    while (i < lato) {
        const unsigned char b = t[i];
        if (b < 0x80) {
            uscita.push_back(char(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b));
            ++i;
            continue;
        }
        const char32_t c = leggiUtf8(t, lato, i);
        scriviUtf8(c < finoTabella ? piegati[c] : QChar::toCaseFolded(c), uscita);
    }
}

std::string PiegaTesto(const QString &testo)
{
    std::string piegato;
    const QByteArray utf8 = testo.toUtf8();
    PiegaUtf8(utf8, piegato);
    return piegato;
}
