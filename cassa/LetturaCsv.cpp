/*
 * Turns a CSV file's bytes into text, then cuts that text into rows, one per call. Decoding tries
 * UTF-8 over the whole input and, on an error, starts again byte by byte as Windows-1252. The row
 * reader keeps its place in m_pos and m_linea between calls and hands out views into the text
 * wherever it can, so the text must outlive both the reader and the rows read from it.
 */
#include "LetturaCsv.h"

#include <QStringDecoder>

namespace {

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves undefined keep their Latin-1 value.
constexpr char16_t cp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

bool Utf8Valido(const QByteArray &byte)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode is lazy: building the QString is what runs the decoder, so hasError tells nothing
    // before this line.
    const QString testo = utf8.decode(byte);
    return !utf8.hasError();
}

QString DecodificaCsv(const QByteArray &byte, bool *utf8)
{
    QStringDecoder decodifica(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString testo = decodifica.decode(byte);
    if (utf8)
        *utf8 = !decodifica.hasError();
    if (!decodifica.hasError())
        return testo;
    testo.resize(byte.size());
    QChar *c = testo.data();
    for (const char b : byte) {
        // Through unsigned char, since a plain char may be negative from 0x80 up: 0x85 then picks
        // entry 5, while 0xE8 passes as U+00E8.
        const auto u = static_cast<unsigned char>(b);
        *c++ = QChar(u >= 0x80 && u < 0xA0 ? cp1252[u - 0x80] : char16_t(u));
    }
    return testo;
}

bool LetturaCsv::prossima(RigaCsv &riga)
{
    const qsizetype fine = m_testo.size();
    if (m_pos >= fine)
        return false;
    riga.linea = m_linea;
    riga.campi.clear();
    riga.scorta.clear();
    const QChar *t = m_testo.data();
    const auto finoAlSeparatore = [&] {
        while (m_pos < fine && t[m_pos] != m_separatore && t[m_pos] != u'\n' && t[m_pos] != u'\r')
            ++m_pos;
    };
    for (;;) {
        // One field.
        if (m_pos < fine && t[m_pos] == u'"') {
            const qint64 aperta = m_linea;
            const qsizetype inizio = ++m_pos;
            // Most quoted fields hold no doubled quote: they are a view of the text, as it is.
            bool raddoppiate = false;
            for (;;) {
                while (m_pos < fine && t[m_pos] != u'"') {
                    if (t[m_pos] == u'\n')
                        ++m_linea;
                    ++m_pos;
                }
                if (m_pos >= fine)
                    throw ErroreLetturaCsv(aperta);
                if (m_pos + 1 < fine && t[m_pos + 1] == u'"') {
                    raddoppiate = true;
                    m_pos += 2;
                    continue;
                }
                break;
            }
            QStringView campo(t + inizio, m_pos - inizio);
            ++m_pos;
            // Anything between the closing quote and the separator is kept, as a spreadsheet does.
            const qsizetype coda = m_pos;
            finoAlSeparatore();
            if (raddoppiate || m_pos > coda) {
                // Pairs are collapsed before the tail is added, so quotes in the tail stay as
                // written: "a""b"c becomes a"bc.
                QString unito = campo.toString();
                if (raddoppiate)
                    unito.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                unito.append(t + coda, m_pos - coda);
                // Growing scorta may move the QString objects but not their characters on the
                // heap, so views taken for earlier fields stay valid.
                riga.scorta.append(std::move(unito));
                campo = riga.scorta.constLast();
            }
            if (m_togliApostrofo && campo.size() >= 2 && campo.front() == u'\'' &&
                QStringView(u"=+-@\t\r").contains(campo.at(1)))
                campo = campo.sliced(1);
            riga.campi.append(campo);
        } else {
            const qsizetype inizio = m_pos;
            finoAlSeparatore();
            riga.campi.append(QStringView(t + inizio, m_pos - inizio));
        }
        if (m_pos >= fine)
            return true;
        if (t[m_pos] == m_separatore) {
            // If the text ends here, the next round still adds an empty field: "a;" gives two.
            ++m_pos;
            continue;
        }
        // The end of the row: CRLF, LF, or a lone CR.
        if (t[m_pos] == u'\r')
            ++m_pos;
        if (m_pos < fine && t[m_pos] == u'\n')
            ++m_pos;
        // CRLF counts as one line, and an empty line yields a row with one empty field.
        ++m_linea;
        return true;
    }
}
