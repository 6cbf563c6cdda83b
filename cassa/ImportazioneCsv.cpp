/*
 * Reads cash entries from a CSV text into memory, checks them, and writes them into an archive
 * that has none. LeggiImportazioneCsv picks the row reader: leggiProgramma when the heading is the
 * export's own, leggiForma when the columns come from a FormaCsv. Both pass their rows through one
 * Lettura, which gathers entries, month sums and descriptions. ScriviImportazioneCsv then stores
 * that result in one transaction and confirms it only after the sums read back agree with the
 * file's. The two phases share one per-mille counter and one flag by which the caller can stop
 * them.
 */
#include "ImportazioneCsv.h"

#include "CopieArchivio.h"
#include "LetturaCsv.h"
#include "core/Formato.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {

// The export's heading, which says a file is the program's own.
const QStringList intestazioneProgramma = {QStringLiteral("Numero"),
                                           QStringLiteral("Data registrazione"),
                                           QStringLiteral("Operazione"),
                                           QStringLiteral("Entrate"),
                                           QStringLiteral("Uscite"),
                                           QStringLiteral("Codice Iva"),
                                           QStringLiteral("Importo Iva compresa"),
                                           QStringLiteral("Data competenza Iva")};

// The longest VAT code the archive keeps.
constexpr int latoCodiceIva = 3;

// Reading counts for most of the work, the writes and the check for the rest.
constexpr int millesimiLettura = 500;

// Maps the work of one phase onto its slice of the per-mille counter, and is also the place where
// a cancellation is noticed. With a slice from 500 to 950 and 250 of 1000 done, it stores 500 +
// 450 * 250 / 1000 = 612.
class Avanzamento {
public:
    // Either pointer may be null: then nothing is stopped or nothing is reported. The total is at
    // least 1, so that an empty job does not divide by zero. A flag already raised makes the
    // constructor itself throw.
    Avanzamento(const std::atomic<bool> *interrompi, std::atomic<int> *millesimi, int da, int a, qint64 totale)
        : m_interrompi(interrompi), m_millesimi(millesimi), m_da(da), m_a(a), m_totale(std::max<qint64>(totale, 1))
    {
        segna(0);
    }
    void segna(qint64 fatto)
    {
        // Cancellation travels as an exception, so it leaves the loops and the open transaction by
        // the same way as an error.
        if (m_interrompi && m_interrompi->load())
            throw ErroreImportazione(QStringLiteral("Importazione annullata."), true);
        if (m_millesimi)
            m_millesimi->store(int(m_da + (m_a - m_da) * std::min(fatto, m_totale) / m_totale));
    }

private:
    const std::atomic<bool> *m_interrompi;
    std::atomic<int> *m_millesimi;
    int m_da;
    int m_a;
    qint64 m_totale;
};

// "Riga 12, campo 'Entrate': ..."
ErroreImportazione erroreCampo(qint64 linea, const QString &campo, const QString &testo)
{
    return ErroreImportazione(QStringLiteral("Riga %1, campo '%2': %3").arg(linea).arg(campo, testo));
}

QString cifre(qint64 n)
{
    return FormattaNumero(n, u"###,###,###,##0");
}

QString importo(Importo i)
{
    // At least two decimals and up to four, so a sum with finer parts than cents is shown whole.
    return FormattaNumero(i, u"###,###,###,##0.00##");
}

// An amount: an optional sign, digits (with the other mark grouping thousands, in groups of
// three), then the decimal mark and up to four decimals, the program's precision. Nothing for
// the empty field; `motivo` says why a text is not an amount.
std::optional<Importo> leggiImporto(QStringView testo, QChar decimale, bool gruppi, QString &motivo)
{
    testo = testo.trimmed();
    if (testo.isEmpty())
        return std::nullopt;
    const QChar gruppo = decimale == u',' ? u'.' : u',';
    qsizetype i = 0;
    bool negativo = false;
    if (testo[0] == u'-' || testo[0] == u'+') {
        negativo = testo[0] == u'-';
        ++i;
    }
    qint64 intero = 0;
    int cifreIntere = 0;
    int cifreGruppo = -1; // digits since the last grouping mark; -1 before any
    bool fuori = false;
    // An overflow is only noted in `fuori` while the scan goes on, so a text that is both too long
    // and malformed is reported as no amount, not as one out of range.
    for (; i < testo.size() && testo[i] != decimale; ++i) {
        const QChar c = testo[i];
        if (c.isDigit() && c.unicode() < 128) {
            // The bound is tested before the multiplication and allows for a next digit of 9, so
            // the new whole part can still be multiplied by the scale.
            if (intero > (std::numeric_limits<qint64>::max() / Importo::scala - 9) / 10)
                fuori = true;
            else
                intero = intero * 10 + (c.unicode() - '0');
            ++cifreIntere;
            if (cifreGruppo >= 0)
                ++cifreGruppo;
        } else if (gruppi && c == gruppo && cifreIntere > 0 &&
                   (cifreGruppo < 0 ? cifreIntere <= 3 : cifreGruppo == 3)) {
            // The first group holds one to three digits and the later ones exactly three. With the
            // comma as decimal mark «1.234.567» passes, while «1234.567» is refused at its point,
            // because four digits come before it.
            cifreGruppo = 0;
        } else {
            motivo = QStringLiteral("«%1» non è un importo.").arg(testo);
            return std::nullopt;
        }
    }
    // The loop checks a group only when another mark follows it, so the last group is checked
    // here. With the comma as decimal mark «1.23» ends with two digits after the point and is
    // refused, instead of being read as 123.
    if (cifreGruppo >= 0 && cifreGruppo != 3) {
        motivo = QStringLiteral("«%1» non è un importo.").arg(testo);
        return std::nullopt;
    }
    qint64 decimi = 0;
    int decimali = 0;
    if (i < testo.size()) {
        for (++i; i < testo.size(); ++i) {
            const QChar c = testo[i];
            if (!(c.isDigit() && c.unicode() < 128)) {
                motivo = QStringLiteral("«%1» non è un importo.").arg(testo);
                return std::nullopt;
            }
            // Zeros count as well: «1,00000» is refused although its value would fit.
            if (++decimali > 4) {
                motivo = QStringLiteral("«%1» ha più di quattro decimali.").arg(testo);
                return std::nullopt;
            }
            decimi = decimi * 10 + (c.unicode() - '0');
        }
        // One side of the decimal mark may be empty but not both: «5,» and «,5» are amounts, a
        // lone «,» is not.
        if (decimali == 0 && cifreIntere == 0) {
            motivo = QStringLiteral("«%1» non è un importo.").arg(testo);
            return std::nullopt;
        }
    }
    // A lone sign ends here, with no digit on either side.
    if (cifreIntere == 0 && decimali == 0) {
        motivo = QStringLiteral("«%1» non è un importo.").arg(testo);
        return std::nullopt;
    }
    // Brings the decimals to ten-thousandths whatever their number: in «12,5» the 5 becomes 5000,
    // in «12,05» the 5 becomes 500.
    for (int d = decimali; d < 4; ++d)
        decimi *= 10;
    if (fuori) {
        motivo = QStringLiteral("«%1» esce dall'intervallo degli importi.").arg(testo);
        return std::nullopt;
    }
    const qint64 valore = intero * Importo::scala + decimi;
    // The sign is applied to the finished value because the whole part alone could not carry it:
    // in «-0,50» that part is 0.
    return Importo::daDecimillesimi(negativo ? -valore : valore);
}

// "dd/mm/yyyy" (days and months of one digit too) or "yyyy-mm-dd", a real calendar date.
std::optional<QDate> leggiData(QStringView testo, bool iso)
{
    testo = testo.trimmed();
    const QChar segno = iso ? u'-' : u'/';
    const qsizetype primo = testo.indexOf(segno);
    const qsizetype secondo = primo < 0 ? -1 : testo.indexOf(segno, primo + 1);
    // Exactly two separators are wanted; a third one makes the text no date.
    if (secondo < 0 || testo.indexOf(segno, secondo + 1) >= 0)
        return std::nullopt;
    // Gives -1 for a part of the wrong length or with anything but ASCII digits. isDigit also
    // accepts the digits of other scripts, for which subtracting '0' would give a wrong number,
    // hence the test on 128. The length limits also keep `n` far from overflowing.
    const auto numero = [](QStringView parte, int minimo, int massimo) -> int {
        if (parte.size() < minimo || parte.size() > massimo)
            return -1;
        int n = 0;
        for (const QChar c : parte) {
            if (!(c.isDigit() && c.unicode() < 128))
                return -1;
            n = n * 10 + (c.unicode() - '0');
        }
        return n;
    };
    const QStringView a = testo.first(primo), b = testo.sliced(primo + 1, secondo - primo - 1),
                      c = testo.sliced(secondo + 1);
    // Only the outer parts change place between the two forms; the month is in the middle in both.
    // The year needs four digits, so «01/02/24» is refused rather than put in some century.
    const int anno = iso ? numero(a, 4, 4) : numero(c, 4, 4);
    const int mese = numero(b, 1, 2);
    const int giorno = iso ? numero(c, 1, 2) : numero(a, 1, 2);
    if (anno < 0 || mese < 0 || giorno < 0)
        return std::nullopt;
    const QDate data(anno, mese, giorno);
    // The calendar check comes last: 31/02/2024 has well-formed parts but is no date.
    return data.isValid() ? std::optional<QDate>(data) : std::nullopt;
}

QString nomeColonna(const char *nome, int colonna)
{
    // Columns are counted from 0 in the code and from 1 for the user: column 0 is shown as
    // «colonna 1».
    return QStringLiteral("%1 (colonna %2)").arg(QString::fromUtf8(nome)).arg(colonna + 1);
}

// One file's rows turned into entries, with its checks.
class Lettura {
public:
    Lettura(const FileCsv &file, AnniGestiti anni, const std::atomic<bool> *interrompi, std::atomic<int> *millesimi)
        : m_anni(anni), m_avanzamento(interrompi, millesimi, 0, millesimiLettura, file.testo.size())
    {
        // One entry a line, near enough: no growing as they come.
        const qsizetype linee = file.testo.count(u'\n') + 1;
        m_risultato.registrazioni.reserve(size_t(linee));
        m_numeri.reserve(size_t(linee));
    }

    // False when the number is already used, with the line that used it in `linea`.
    bool numeroNuovo(qint32 numero, qint64 &linea)
    {
        // `linea` comes in as the current line and goes out as the earlier one on a duplicate.
        // try_emplace leaves the first entry in place, so a third use of a number still points to
        // the first.
        const auto [dove, nuovo] = m_numeri.try_emplace(numero, linea);
        if (!nuovo)
            linea = dove->second;
        return nuovo;
    }

    // Reads the registration date, which must be present, real and within the managed years.
    // `data` is assigned only after the three checks, and each failure throws with the line and
    // the column's name.
    void data(qint64 linea, const QString &campo, QStringView testo, bool iso, QDate &data)
    {
        if (testo.trimmed().isEmpty())
            throw erroreCampo(linea, campo, QStringLiteral("manca la data."));
        const std::optional<QDate> letta = leggiData(testo, iso);
        if (!letta)
            throw erroreCampo(
                linea, campo,
                QStringLiteral("«%1» non è una data %2.")
                    .arg(testo.trimmed(), iso ? QStringLiteral("aaaa-mm-gg") : QStringLiteral("gg/mm/aaaa")));
        if (!m_anni.contiene(letta->year()))
            throw erroreCampo(linea, campo,
                              QStringLiteral("la data %1 è fuori dagli anni gestiti (dal %2 al %3).")
                                  .arg(FormattaData(*letta))
                                  .arg(PrimoAnnoGestito)
                                  .arg(m_anni.ultimo));
        data = *letta;
    }

    // Tells an empty field from a wrong one by `motivo`: empty gives no value and no reason, and
    // the caller decides whether that is allowed; a text that cannot be read gives a reason and
    // throws.
    std::optional<Importo> importoCampo(qint64 linea, const QString &campo, QStringView testo, QChar decimale,
                                        bool gruppi)
    {
        QString motivo;
        const std::optional<Importo> letto = leggiImporto(testo, decimale, gruppi, motivo);
        if (!motivo.isEmpty())
            throw erroreCampo(linea, campo, motivo);
        return letto;
    }

    void aggiungi(qint64 linea, RegistrazioneCassa &&r, const QString &campoEntrate, const QString &campoUscite)
    {
        // Months are keyed by their first day: an entry of 17/03/2024 counts under 01/03/2024.
        const QDate mese(r.dataRegistrazione.year(), r.dataRegistrazione.month(), 1);
        SommeMese &somme = m_risultato.mesi[mese];
        // The entry is added to a copy first, so one that would take a sum out of range leaves the
        // month's sums as they were.
        SommeMese prova = somme;
        try {
            prova.aggiungi(r.entrate, r.uscite, r.imponibileIva);
        } catch (const ErroreImporto &) {
            QString campo = QStringLiteral("Importo Iva compresa");
            try {
                SommeMese e = somme;
                e.aggiungi(r.entrate, std::nullopt, std::nullopt);
                campo = campoUscite;
            } catch (const ErroreImporto &) {
                campo = campoEntrate;
            }
            throw erroreCampo(linea, campo,
                              QStringLiteral("le somme del mese %1 escono dall'intervallo degli importi.")
                                  .arg(mese.toString(u"MM/yyyy")));
        }
        somme = prova;
        // The entry is stored only after its month has taken it, which keeps the list and the sums
        // in step. The caller's `r` is moved from and must not be read afterwards.
        m_risultato.registrazioni.push_back(std::move(r));
    }

    // A line's description, not empty: the text of an earlier line is that line's string, shared,
    // so that a file of a few hundred descriptions makes a few hundred strings; a new one is
    // learned, in the order the file first has it.
    QString descrizione(QStringView testo)
    {
        if (const auto vista = m_descrizioni.find(testo); vista != m_descrizioni.end())
            return *vista;
        QString nuova = testo.toString();
        m_descrizioni.insert(nuova);
        m_risultato.descrizioni << nuova;
        return nuova;
    }

    // Reports, and looks at the cancellation flag, once every 1024 rows, to keep that cost out of
    // the others. `posizione` is a place in the text, the same measure as the total given to
    // m_avanzamento, not a count of rows.
    void avanza(qsizetype posizione)
    {
        if ((++m_righe & 1023) == 0)
            m_avanzamento.segna(posizione);
    }

    // Handed out by reference so that LeggiImportazioneCsv can move the whole result away once the
    // last row is read.
    ImportazioneCsv &risultato() { return m_risultato; }

private:
    AnniGestiti m_anni;
    Avanzamento m_avanzamento;
    ImportazioneCsv m_risultato;
    // Sought by the line's own view of the text, without making a string of it first.
    struct HashTesto {
        using is_transparent = void;
        // The set can be searched by a view only if a string and a view of the same characters
        // hash alike; taking both as QStringView ensures it. The equality has to be transparent
        // too, hence std::equal_to<>.
        size_t operator()(QStringView testo) const { return qHash(testo); }
    };
    std::unordered_set<QString, HashTesto, std::equal_to<>> m_descrizioni;
    // From an entry's number to the line that first used it. leggiProgramma fills it; leggiForma
    // numbers the entries itself and has no need of it.
    std::unordered_map<qint32, qint64> m_numeri;
    qint64 m_righe = 0;
};

// Reads the export's own form, with its eight columns in fixed places. The entries keep the
// numbers the file gives them, amounts have a decimal comma and no grouping, and dates are
// dd/mm/yyyy. The first fault throws with its line, so a file is either read whole or refused.
void leggiProgramma(const FileCsv &file, Lettura &l)
{
    LetturaCsv csv(file.testo, u';', true);
    RigaCsv riga;
    csv.prossima(riga); // the heading
    const QString &n = intestazioneProgramma[0], &d = intestazioneProgramma[1], &e = intestazioneProgramma[3],
                  &u = intestazioneProgramma[4], &c = intestazioneProgramma[5], &i = intestazioneProgramma[6],
                  &dc = intestazioneProgramma[7];
    while (csv.prossima(riga)) {
        const qint64 linea = riga.linea;
        // A blank line arrives as a single empty field and is skipped. A row of eight empty fields
        // is not blank in this sense and fails below for its missing number.
        if (riga.campi.size() == 1 && riga.campi[0].isEmpty())
            continue;
        if (riga.campi.size() != intestazioneProgramma.size())
            throw ErroreImportazione(QStringLiteral("Riga %1: %2 campi invece di %3.")
                                         .arg(linea)
                                         .arg(riga.campi.size())
                                         .arg(intestazioneProgramma.size()));
        RegistrazioneCassa r;
        const QStringView numero = riga.campi[0].trimmed();
        if (numero.isEmpty())
            throw erroreCampo(linea, n, QStringLiteral("manca il numero."));
        bool letto = false;
        const qint64 valore = numero.toLongLong(&letto);
        // Read as 64 bits and then compared with the 32-bit range, so a number too large is
        // refused rather than cut. The plus sign needs its own test because toLongLong accepts it;
        // negative numbers pass.
        if (!letto || valore < std::numeric_limits<qint32>::min() || valore > std::numeric_limits<qint32>::max() ||
            numero.startsWith(u'+'))
            throw erroreCampo(linea, n, QStringLiteral("«%1» non è un numero di registrazione.").arg(numero));
        r.numeroProgressivo = qint32(valore);
        // `prima` starts as the current line and, on a duplicate, holds the earlier one for the
        // message.
        if (qint64 prima = linea; !l.numeroNuovo(r.numeroProgressivo, prima))
            throw erroreCampo(linea, n, QStringLiteral("il numero %1 è già alla riga %2.").arg(valore).arg(prima));
        l.data(linea, d, riga.campi[1], false, r.dataRegistrazione);
        // The export writes a missing description as an empty field.
        if (!riga.campi[2].isEmpty())
            r.operazione = l.descrizione(riga.campi[2]);
        r.entrate = l.importoCampo(linea, e, riga.campi[3], u',', false);
        r.uscite = l.importoCampo(linea, u, riga.campi[4], u',', false);
        if (!riga.campi[5].isEmpty()) {
            // size() counts UTF-16 units, so a character outside the basic plane counts twice. The
            // exact count by toUcs4 is made only when the quick one exceeds the limit: three such
            // characters are six units and still fit.
            if (riga.campi[5].size() > latoCodiceIva && riga.campi[5].toUcs4().size() > latoCodiceIva)
                throw erroreCampo(linea, c,
                                  QStringLiteral("il testo «%1» supera i %2 caratteri del campo.")
                                      .arg(riga.campi[5])
                                      .arg(latoCodiceIva));
            r.codiceIva = riga.campi[5].toString();
        }
        r.imponibileIva = l.importoCampo(linea, i, riga.campi[6], u',', false);
        if (!riga.campi[7].trimmed().isEmpty()) {
            // Unlike the registration date, this one may be missing and is not held to the managed
            // years.
            const std::optional<QDate> documento = leggiData(riga.campi[7], false);
            if (!documento)
                throw erroreCampo(linea, dc, QStringLiteral("«%1» non è una data gg/mm/aaaa.").arg(riga.campi[7]));
            r.dataDocumento = documento;
        }
        l.aggiungi(linea, std::move(r), e, u);
        l.avanza(csv.posizione());
    }
}

// Reads a file laid out as `f` describes. Its rows carry no entry number, so the entries are
// numbered from 1 in the order of the file, and skipped rows use up no number. Amounts may have
// grouping marks here. No VAT field is read.
void leggiForma(const FileCsv &file, const FormaCsv &f, Lettura &l)
{
    LetturaCsv csv(file.testo, f.separatore);
    RigaCsv riga;
    if (f.intestazione)
        csv.prossima(riga);
    // The furthest column of the form. A row must reach it, while fields beyond it are ignored: if
    // it is 5, a row needs at least six fields.
    const int ultima =
        std::max({f.colonnaData, f.colonnaDescrizione, f.colonnaEntrate, f.colonnaUscite, f.colonnaImporto});
    const bool unImporto = f.colonnaImporto >= 0;
    const QString data = nomeColonna("Data", f.colonnaData);
    const QString descrizione = nomeColonna("Descrizione", f.colonnaDescrizione);
    const QString entrate =
        unImporto ? nomeColonna("Importo", f.colonnaImporto) : nomeColonna("Entrate", f.colonnaEntrate);
    // With a single amount column both names are the same, so an error about payments still points
    // to a column the user chose.
    const QString uscite = unImporto ? entrate : nomeColonna("Uscite", f.colonnaUscite);
    const QChar decimale = f.virgolaDecimale ? u',' : u'.';
    qint32 numero = 0;
    while (csv.prossima(riga)) {
        const qint64 linea = riga.linea;
        // Rows a spreadsheet leaves empty at the end, or in between.
        if (std::all_of(riga.campi.cbegin(), riga.campi.cend(), [](QStringView c) { return c.trimmed().isEmpty(); }))
            continue;
        if (riga.campi.size() <= ultima)
            throw ErroreImportazione(QStringLiteral("Riga %1: %2 campi, ma la colonna %3 è tra quelle scelte.")
                                         .arg(linea)
                                         .arg(riga.campi.size())
                                         .arg(ultima + 1));
        RegistrazioneCassa r;
        // Tested before the increment, since going past the largest 32-bit number would be
        // undefined behaviour.
        if (numero == std::numeric_limits<qint32>::max())
            throw ErroreImportazione(QStringLiteral("Riga %1: troppe registrazioni.").arg(linea));
        r.numeroProgressivo = ++numero;
        l.data(linea, data, riga.campi[f.colonnaData], f.dateIso, r.dataRegistrazione);
        // Trimmed before it is looked up, so «Affitto » and «Affitto» count as one description.
        // leggiProgramma keeps the spaces, as the text there is the program's own.
        const QStringView testo = riga.campi[f.colonnaDescrizione].trimmed();
        if (testo.isEmpty())
            throw erroreCampo(linea, descrizione, QStringLiteral("manca la descrizione."));
        r.operazione = l.descrizione(testo);
        if (unImporto) {
            const std::optional<Importo> valore =
                l.importoCampo(linea, entrate, riga.campi[f.colonnaImporto], decimale, true);
            if (!valore)
                throw erroreCampo(linea, entrate, QStringLiteral("manca l'importo."));
            // The sign picks the side and the payment is stored without it: -120,50 becomes a
            // payment of 120,50. A zero goes to the receipts.
            if (*valore < Importo())
                r.uscite = -*valore;
            else
                r.entrate = *valore;
        } else {
            r.entrate = l.importoCampo(linea, entrate, riga.campi[f.colonnaEntrate], decimale, true);
            r.uscite = l.importoCampo(linea, uscite, riga.campi[f.colonnaUscite], decimale, true);
            if (!r.entrate && !r.uscite)
                throw erroreCampo(linea, entrate, QStringLiteral("mancano sia le entrate sia le uscite."));
        }
        l.aggiungi(linea, std::move(r), entrate, uscite);
        l.avanza(csv.posizione());
    }
}

} // namespace

// Nine parts in a fixed order, which daTesto reads back by position; a change here needs the same
// change there. An example is «puntoevirgola|virgola|ggmmaaaa|intestazione|0|1|2|3|-1», where -1
// stands for a column not chosen.
QString FormaCsv::comeTesto() const
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(separatore == u',' ? QStringLiteral("virgola") : QStringLiteral("puntoevirgola"),
             virgolaDecimale ? QStringLiteral("virgola") : QStringLiteral("punto"),
             dateIso ? QStringLiteral("iso") : QStringLiteral("ggmmaaaa"),
             intestazione ? QStringLiteral("intestazione") : QStringLiteral("senzaintestazione"))
        .arg(colonnaData)
        .arg(colonnaDescrizione)
        .arg(colonnaEntrate)
        .arg(colonnaUscite)
        .arg(colonnaImporto);
}

// Gives a form only when all nine parts are understood and the columns pass difetto; otherwise
// nothing, so a text that is damaged or of another shape never yields a half-filled form.
std::optional<FormaCsv> FormaCsv::daTesto(const QString &testo)
{
    const QStringList parti = testo.split(u'|');
    if (parti.size() != 9)
        return std::nullopt;
    FormaCsv f;
    // Three outcomes: an unknown word gives no value instead of counting as the second choice.
    const auto scelta = [](const QString &parte, const char *si, const char *no) -> std::optional<bool> {
        if (parte == QLatin1String(si))
            return true;
        if (parte == QLatin1String(no))
            return false;
        return std::nullopt;
    };
    const auto virgola = scelta(parti[0], "virgola", "puntoevirgola");
    const auto decimale = scelta(parti[1], "virgola", "punto");
    const auto iso = scelta(parti[2], "iso", "ggmmaaaa");
    const auto intestazione = scelta(parti[3], "intestazione", "senzaintestazione");
    if (!virgola || !decimale || !iso || !intestazione)
        return std::nullopt;
    f.separatore = *virgola ? u',' : u';';
    f.virgolaDecimale = *decimale;
    f.dateIso = *iso;
    f.intestazione = *intestazione;
    // The order has to be that of the last five parts in comeTesto, since the loop pairs them by
    // index.
    int *colonne[] = {&f.colonnaData, &f.colonnaDescrizione, &f.colonnaEntrate, &f.colonnaUscite, &f.colonnaImporto};
    for (int i = 0; i < 5; ++i) {
        bool letto = false;
        *colonne[i] = parti[4 + i].toInt(&letto);
        if (!letto || *colonne[i] < -1 || *colonne[i] > 999)
            return std::nullopt;
    }
    if (!f.difetto().isEmpty())
        return std::nullopt;
    return f;
}

// Gives the first problem found as a sentence for the user, or an empty text when there is none.
// Both daTesto and LeggiImportazioneCsv rely on the empty text meaning that the form is accepted.
// A negative column is one not chosen.
QString FormaCsv::difetto() const
{
    if (colonnaData < 0)
        return QStringLiteral("Scegliere la colonna della data.");
    if (colonnaDescrizione < 0)
        return QStringLiteral("Scegliere la colonna della descrizione.");
    QList<int> scelte{colonnaData, colonnaDescrizione};
    // A single amount column takes precedence: any receipts and payments columns are then left out
    // of the check for duplicates.
    if (colonnaImporto >= 0) {
        scelte << colonnaImporto;
    } else {
        if (colonnaEntrate < 0 && colonnaUscite < 0)
            return QStringLiteral("Scegliere la colonna delle entrate, quella delle uscite o quella dell'importo.");
        if (colonnaEntrate >= 0)
            scelte << colonnaEntrate;
        if (colonnaUscite >= 0)
            scelte << colonnaUscite;
    }
    // The search starts after the element itself, so a hit is at least 1 and a miss is -1. For
    // columns 0, 1 and 1 the second finds its twin at index 2, and the message names column 2.
    for (int i = 0; i < scelte.size(); ++i)
        if (scelte.indexOf(scelte[i], i + 1) > 0)
            return QStringLiteral("La colonna %1 è scelta due volte.").arg(scelte[i] + 1);
    return {};
}

FileCsv LeggiFileCsv(const QByteArray &byte)
{
    FileCsv file;
    file.testo = DecodificaCsv(byte, &file.utf8);
    return file;
}

// Reads just the first row and wants the eight names exactly, in their order and spelling. A text
// the reader cannot parse counts as not the program's, so the caller gets an answer and no
// exception.
bool FormaDelProgramma(const QString &testo)
{
    LetturaCsv csv(testo, u';');
    RigaCsv riga;
    try {
        if (!csv.prossima(riga) || riga.campi.size() != intestazioneProgramma.size())
            return false;
        for (qsizetype i = 0; i < riga.campi.size(); ++i)
            if (riga.campi[i] != intestazioneProgramma[i])
                return false;
        return true;
    } catch (const ErroreLetturaCsv &) {
        return false;
    }
}

// Guesses from the first line alone: more commas than semicolons suggest a comma separator, and
// with it a decimal point. «Data,Descrizione,Importo» has two against none. On a tie, or in a text
// without a line break, whose first line is taken as empty, the default form stays.
FormaCsv FormaProposta(const QString &testo)
{
    const QStringView prima = QStringView(testo).first(std::max<qsizetype>(0, testo.indexOf(u'\n')));
    FormaCsv f;
    if (prima.count(u',') > prima.count(u';')) {
        f.separatore = u',';
        f.virgolaDecimale = false;
    }
    return f;
}

QList<QStringList> PrimeRigheCsv(const QString &testo, QChar separatore, int righe)
{
    QList<QStringList> prime;
    LetturaCsv csv(testo, separatore);
    RigaCsv riga;
    // A text that stops parsing part of the way gives the rows read until then, which is enough
    // for a preview.
    try {
        while (prime.size() < righe && csv.prossima(riga)) {
            QStringList campi;
            for (const QStringView campo : riga.campi)
                campi << campo.toString();
            prime << campi;
        }
    } catch (const ErroreLetturaCsv &) {
    }
    return prime;
}

ImportazioneCsv LeggiImportazioneCsv(const FileCsv &file, const std::optional<FormaCsv> &forma, AnniGestiti anni,
                                     const std::atomic<bool> *interrompi, std::atomic<int> *millesimi)
{
    // Built before the heading is looked at, so the counter starts at 0 and a cancellation already
    // asked for is noticed at once.
    Lettura lettura(file, anni, interrompi, millesimi);
    // The program's own heading wins: when it is there, `forma` is not used even if given. Without
    // it a form is required, and the test just below makes it valid to read `forma` in the one
    // after.
    const bool programma = FormaDelProgramma(file.testo);
    if (!programma && !forma)
        throw ErroreImportazione(QStringLiteral("Il file non ha le colonne dell'esportazione in CSV del programma "
                                                "(Numero;Data registrazione;Operazione;…)."));
    if (!programma && !forma->difetto().isEmpty())
        throw ErroreImportazione(forma->difetto());
    try {
        if (programma)
            leggiProgramma(file, lettura);
        else
            leggiForma(file, *forma, lettura);
    } catch (const ErroreLetturaCsv &errore) {
        throw ErroreImportazione(errore.testo());
    }
    ImportazioneCsv risultato = std::move(lettura.risultato());
    // A heading with no entries under it is refused here, so ScriviImportazioneCsv is not given an
    // empty result from this function.
    if (risultato.registrazioni.empty())
        throw ErroreImportazione(QStringLiteral("Il file non contiene registrazioni."));
    risultato.formaProgramma = programma;
    risultato.utf8 = file.utf8;
    return risultato;
}

bool ArchivioSenzaRegistrazioni(ArchivioDati &archivio)
{
    // EXISTS stops at the first row it finds and gives 0 or 1, without counting the table.
    Istruzione q(archivio, "SELECT EXISTS (SELECT 1 FROM \"Zentovo\")");
    q.passo();
    return q.intero(0) == 0;
}

QString TestoArchivioConRegistrazioni()
{
    return QStringLiteral("L'archivio contiene già delle registrazioni: l'importazione da CSV scrive solo in un "
                          "archivio senza registrazioni. Nulla è stato scritto.");
}

// Writes entries, descriptions and month totals in one transaction, then reads sums and totals
// back. The order matters: conferma comes after both comparisons, so a failure, a mismatch or a
// cancellation leaves before it is reached.
RapportoImportazione ScriviImportazioneCsv(ArchivioDati &archivio, const ImportazioneCsv &importazione,
                                           const std::atomic<bool> *interrompi, std::atomic<int> *millesimi)
{
    RapportoImportazione rapporto;
    rapporto.mesi = importazione.mesi;
    rapporto.formaProgramma = importazione.formaProgramma;
    rapporto.utf8 = importazione.utf8;
    rapporto.registrazioni = qint64(importazione.registrazioni.size());
    // Takes over where reading ended, at 500, and stops at 950 to leave the rest for the check. It
    // stands before the transaction, so a cancellation already asked for does not open one.
    Avanzamento avanzamento(interrompi, millesimi, millesimiLettura, 950, rapporto.registrazioni);
    try {
        Transazione transazione(archivio);
        // Asked within the same transaction as the writes, so that the answer holds for the
        // archive they go into.
        if (!ArchivioSenzaRegistrazioni(archivio))
            throw ErroreImportazione(TestoArchivioConRegistrazioni());
        {
            // The block ends the insertion object before the descriptions and totals are written.
            InserimentoRegistrazioni inserimento(archivio);
            qint64 scritte = 0;
            for (const RegistrazioneCassa &r : importazione.registrazioni) {
                inserimento.inserisci(r);
                if ((++scritte & 1023) == 0)
                    avanzamento.segna(scritte);
            }
        }
        {
            // A description already in the table changes no row and so adds nothing to the count:
            // of five descriptions with two already known, descrizioniNuove becomes 3. The
            // statement is restarted after each one to take the next value.
            Istruzione conto(archivio, "INSERT INTO \"Conti Utilizzati\" (\"Descrizione conto\") VALUES (?1)"
                                       " ON CONFLICT (\"Descrizione conto\") DO NOTHING");
            for (const QString &descrizione : importazione.descrizioni) {
                conto.lega(1, descrizione);
                conto.esegui();
                rapporto.descrizioniNuove += archivio.righeModificate();
                conto.riparti();
            }
        }
        // The month totals as the month load would store them, so the start's check finds them
        // in step.
        for (const auto &[mese, somme] : importazione.mesi)
            SalvaTotaliMese(archivio, TotaliMese{qint16(mese.year()), qint16(mese.month()), somme.entrateAlCentesimo,
                                                 somme.usciteAlCentesimo});
        // The last point at which a cancellation is heard; from here on the work runs to its end
        // or to an error.
        avanzamento.segna(rapporto.registrazioni);
        // What the archive now holds, read back, against what the file said.
        const SommeRegistrazioni scritte = SommaRegistrazioni(archivio);
        if (scritte.mesi != importazione.mesi)
            throw ErroreImportazione(QStringLiteral("Il controllo delle somme dei mesi scritte nell'archivio non "
                                                    "torna con il file. Nulla è stato scritto."));
        // Totals an archive without entries kept from before, of months the file has no entries
        // for: what the month load would store for them, nothing in and nothing out.
        for (const QDate mese : MesiFuoriPasso(scritte.mesi, LeggiTotaliMesi(archivio)))
            SalvaTotaliMese(archivio, TotaliMese{qint16(mese.year()), qint16(mese.month()), Importo(), Importo()});
        // The totals are read again after the correction above, so the test is on what the archive
        // holds and not on what was meant to be written.
        if (!MesiFuoriPasso(scritte.mesi, LeggiTotaliMesi(archivio)).isEmpty())
            throw ErroreImportazione(QStringLiteral("Il controllo dei totali di cassa scritti nell'archivio non torna "
                                                    "con le registrazioni. Nulla è stato scritto."));
        // Taken from the entries read back, so the report shows the period the archive holds.
        rapporto.primaData = scritte.primaData;
        rapporto.ultimaData = scritte.ultimaData;
        if (millesimi)
            millesimi->store(980);
        transazione.conferma();
    } catch (const ErroreArchivio &errore) {
        throw ErroreImportazione(QStringLiteral("Impossibile scrivere nell'archivio: %1 (codice errore %2). Nulla è "
                                                "stato scritto.")
                                     .arg(MotivoScritturaNonRiuscita(errore.codice()))
                                     .arg(errore.codice()));
    }
    // The full 1000 is stored only after conferma has returned.
    if (millesimi)
        millesimi->store(1000);
    return rapporto;
}

QString TestoRapportoImportazione(const RapportoImportazione &r, bool perMese)
{
    QString testo = QStringLiteral("File CSV importato%1.\n\n")
                        .arg(r.formaProgramma ? QStringLiteral(" (esportazione del programma)")
                                              : QStringLiteral(" (colonne scelte)"));
    testo += QStringLiteral("Registrazioni: %1").arg(cifre(r.registrazioni));
    // Without entries there are no first and last dates to show, so the period is left out.
    if (r.registrazioni > 0)
        testo += QStringLiteral(", dal %1 al %2, in %3 %4")
                     .arg(FormattaData(r.primaData), FormattaData(r.ultimaData), cifre(qint64(r.mesi.size())),
                          r.mesi.size() == 1 ? QStringLiteral("mese") : QStringLiteral("mesi"));
    testo += QStringLiteral("\nDescrizioni imparate: %1\n").arg(cifre(r.descrizioniNuove));
    if (!r.utf8)
        testo += QStringLiteral("Il file è stato letto come testo Windows-1252 (non è UTF-8).\n");
    // Stated without a test because ScriviImportazioneCsv returns a report only after both
    // comparisons have agreed.
    testo += QStringLiteral("\nControllo superato: il numero delle registrazioni e le somme di Entrate, Uscite e "
                            "Imponibile Iva di ogni mese sono uguali nel file e nell'archivio; i totali di cassa dei "
                            "mesi sono stati salvati con le registrazioni.\n");
    if (!perMese)
        return testo;
    // One row a month, separated by semicolons, with the amounts at full precision through
    // `importo`.
    testo += QStringLiteral("\nMese;Registrazioni;Entrate;Uscite;Imponibile Iva\n");
    for (const auto &[mese, s] : r.mesi)
        testo += QStringLiteral("%1;%2;%3;%4;%5\n")
                     .arg(mese.toString(u"MM/yyyy"), cifre(s.registrazioni), importo(s.entrate), importo(s.uscite),
                          importo(s.imponibileIva));
    return testo;
}
