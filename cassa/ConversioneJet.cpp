/*
 * Converts a Jet cash archive into the program's SQLite archive, working on a temporary file that
 * takes the final name only after all the checks have passed. ConvertiArchivioJet opens the
 * tables, then Trascrizione copies their rows in one transaction while summing up the source in
 * the report. The archive written is read back and compared with that summary, month totals out of
 * step are recomputed, and the integrity check runs last. Refusals are thrown as
 * ErroreConversione, and Jet and archive errors are turned into it at the end.
 */
#include "ConversioneJet.h"

#include "CopieArchivio.h"
#include "ScritturaCassa.h"
#include "core/Calendario.h"
#include "core/Formato.h"
#include "core/SostituzioneFile.h"
#include "store/CaricamentoArchivio.h"
#include "store/ControlloIntegrita.h"
#include "store/TotaliCassa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sqlite3.h>

namespace {

// The longest texts the archive keeps in the fields that have a length.
constexpr int latoCodiceIva = 3;
constexpr int latoDescrizioneIva = 20;

// Entries dated outside the years the archive can keep are named, up to these, in the message.
constexpr int dateFuoriNominate = 20;

// The rows read count for nine tenths of the work; the check, the totals and the quick check
// for the rest.
constexpr int millesimiLettura = 900;

QString nativo(const QString &percorso)
{
    return QDir::toNativeSeparators(percorso);
}

// Talks to the caller through two atomics, either of which may be null: progress goes out in
// thousandths, the request to stop comes in. Stopping is an exception thrown by segna, so the work
// can be interrupted only where segna is called.
class Avanzamento {
public:
    // The row count is kept at 1 or more because riga() divides by it. The first segna(0) also
    // honours a request to stop that was made before anything is written.
    Avanzamento(const std::atomic<bool> *interrompi, std::atomic<int> *millesimi, qint64 righe)
        : m_interrompi(interrompi), m_millesimi(millesimi), m_righe(std::max<qint64>(righe, 1))
    {
        segna(0);
    }
    void riga()
    {
        // Updates once every 1024 rows, to keep the atomics out of most row steps. With 4096 rows
        // declared, the 2048th sets 900 * 2048 / 4096 = 450.
        if ((++m_lette & 1023) == 0)
            segna(int(millesimiLettura * m_lette / m_righe));
    }
    void segna(int millesimi)
    {
        // Only this throw passes true as the second argument, which sets a cancellation apart from
        // a failure.
        if (m_interrompi && m_interrompi->load())
            throw ErroreConversione(QStringLiteral("Conversione annullata."), true);
        // Capped because a table may yield more rows than it declares, which would push the figure
        // past the end.
        if (m_millesimi)
            m_millesimi->store(std::min(millesimi, 1000));
    }

private:
    const std::atomic<bool> *m_interrompi;
    std::atomic<int> *m_millesimi;
    qint64 m_righe;
    qint64 m_lette = 0;
};

// "Tabella 'Zentovo', campo 'Codice Iva', registrazione n. 12: ..."
ErroreConversione erroreCampo(const TabellaLettaJet &tabella, int campo, const QString &chi, const QString &testo)
{
    // One arg() call with four texts replaces all the markers in a single pass, so a «%1» that
    // happens to be inside `chi` or `testo` stays as it is.
    return ErroreConversione(QStringLiteral("Tabella '%1', campo '%2', %3: %4")
                                 .arg(tabella.nomeTabella(), tabella.nomeCampo(campo), chi, testo));
}

QString rigaN(const TabellaLettaJet &tabella)
{
    return QStringLiteral("riga %1").arg(tabella.riga());
}

QString registrazioneN(qint32 numero)
{
    return QStringLiteral("registrazione n. %1").arg(numero);
}

int caratteri(const QString &testo)
{
    // Counts code points, not UTF-16 units: a character outside the basic plane takes two QChar
    // but uses up only one place of the field.
    return int(testo.toUcs4().size());
}

// A text carried whole, or refused naming its row: `chi` names it, only for the message.
template <typename Chi> std::optional<QString> testoOpz(const TabellaLettaJet &t, int campo, const Chi &chi)
{
    // A null field stays null and is not confused with an empty text. ErroreCampoJet brings only
    // the reason, so table, field and row are added here; `chi` is called only on this path, which
    // spares building a name for each row read.
    try {
        return t.nullo(campo) ? std::nullopt : std::optional<QString>(t.testo(campo));
    } catch (const ErroreCampoJet &errore) {
        throw erroreCampo(t, campo, chi(), errore.motivo());
    }
}

// A text of a field with a length: longer is refused, never cut.
template <typename Chi> std::optional<QString> testoCorto(const TabellaLettaJet &t, int campo, int lato, const Chi &chi)
{
    // A null field has no length to check and passes through as null.
    std::optional<QString> testo = testoOpz(t, campo, chi);
    if (testo && caratteri(*testo) > lato)
        throw erroreCampo(t, campo, chi(),
                          QStringLiteral("il testo «%1» supera i %2 caratteri del campo.").arg(*testo).arg(lato));
    return testo;
}

std::optional<Importo> importoOpz(const TabellaLettaJet &t, int campo)
{
    // The integer read is already in ten-thousandths, so 1234500 is 123,45 and no rounding takes
    // place.
    return t.nullo(campo) ? std::nullopt : std::optional<Importo>(Importo::daDecimillesimi(t.intero(campo)));
}

std::optional<bool> flagOpz(const TabellaLettaJet &t, int campo)
{
    return t.nullo(campo) ? std::nullopt : std::optional<bool>(t.intero(campo) != 0);
}

// The field of the entry that took its month's sums out of the range of the amounts.
int campoFuoriIntervallo(const SommeMese &mese, const RegistrazioneCassa &r)
{
    // Tries an addition on a copy: `somma` is taken by value, so the month's figures are not
    // touched. The plain sums and the sums rounded to the cent are tried separately, because
    // either may leave the range while the other stays inside.
    const auto esce = [](Importo somma, const std::optional<Importo> &importo, bool alCentesimo) {
        const Importo valore = importo.value_or(Importo());
        try {
            somma += alCentesimo ? valore.alCentesimo() : valore;
            return false;
        } catch (const ErroreImporto &) {
            return true;
        }
    };
    // The numbers returned are positions in the field list of Tabelle::zentovo: 3 is Entrate, 4 is
    // Uscite. 6, Imponibile Iva, is not tried but reached by elimination, so `mese` must hold the
    // sums as they stood before the entry that failed.
    if (esce(mese.entrate, r.entrate, false) || esce(mese.entrateAlCentesimo, r.entrate, true))
        return 3;
    if (esce(mese.uscite, r.uscite, false) || esce(mese.usciteAlCentesimo, r.uscite, true))
        return 4;
    return 6;
}

// Runs one insert; a key already written is the source's fault, said with its row.
template <typename F, typename R> void inserisci(F &&scrittura, R &&ripetuto)
{
    try {
        scrittura();
    } catch (const ErroreArchivio &errore) {
        // `ripetuto` builds its message only when a constraint has failed. Other errors go on
        // unchanged to ConvertiArchivioJet, which reports them as a failed write.
        if (errore.codice() == SQLITE_CONSTRAINT)
            throw ripetuto();
        throw;
    }
}

// Every row of the table walked, or the table is damaged: libmdb passes over the rows of a page
// it cannot read without a word.
void controllaRighe(const TabellaLettaJet &tabella)
{
    // To be called only after prossima() has returned false: before that riga() is just the row
    // reached so far.
    if (tabella.riga() != tabella.righeDichiarate())
        throw ErroreConversione(QStringLiteral("La tabella '%1' è danneggiata: se ne leggono %2 righe delle %3 che "
                                               "contiene. Ripararla con Access (Compatta e ripristina) e riprovare.")
                                    .arg(tabella.nomeTabella())
                                    .arg(tabella.riga())
                                    .arg(tabella.righeDichiarate()));
}

// The entries whose date the archive cannot keep, gathered to be named all in one message.
struct DateFuoriDagliAnni {
    // Counts every such entry, while `nomi` stops growing at dateFuoriNominate: with 23 entries
    // the message names 20 and ends with « e altre 3».
    qint64 quante = 0;
    QStringList nomi;

    void aggiungi(const RegistrazioneCassa &r)
    {
        if (++quante <= dateFuoriNominate)
            nomi << QStringLiteral("n. %1 del %2").arg(r.numeroProgressivo).arg(FormattaData(r.dataRegistrazione));
    }
    // `quando`: "anteriore al 1996, il primo anno gestito".
    ErroreConversione errore(const QString &quando) const
    {
        return ErroreConversione(
            QStringLiteral("%1 una data %2: %3%4. Nessun archivio è stato scritto: correggerne le date con Access e "
                           "riprovare.")
                .arg(quante == 1 ? QStringLiteral("1 registrazione ha")
                                 : QStringLiteral("%1 registrazioni hanno").arg(quante),
                     quando, nomi.join(QStringLiteral(", ")),
                     quante > dateFuoriNominate ? QStringLiteral(" e altre %1").arg(quante - dateFuoriNominate)
                                                : QString()));
    }
};

// The same tables that Tabelle opens. One added there belongs here too, so that its absence is
// told in the message that lists all the missing tables together.
const QStringList tabelleCassa{QStringLiteral("Parametri"), QStringLiteral("Codici Iva"),
                               QStringLiteral("Conti Utilizzati"), QStringLiteral("Totali di Cassa"),
                               QStringLiteral("Zentovo")};

// A field's position in these lists is the number by which the rest of the code reads it: in
// Zentovo, 0 is the entry's number and 7 the document date. Changing the order of a list means
// changing the indexes in Trascrizione and, for Zentovo, in campoFuoriIntervallo.
struct Tabelle {
    TabellaLettaJet parametri;
    TabellaLettaJet codici;
    TabellaLettaJet conti;
    TabellaLettaJet totali;
    TabellaLettaJet zentovo;

    explicit Tabelle(FileJet &file)
        : parametri(file, QStringLiteral("Parametri"),
                    {{"Gestione Iva", GenereCampoJet::Flag},
                     {"Codice Iva Standard", GenereCampoJet::Testo},
                     {"Iva Trimestrale", GenereCampoJet::Flag}}),
          codici(file, QStringLiteral("Codici Iva"),
                 {{"Codice Iva", GenereCampoJet::Testo},
                  {"Descrizione Iva", GenereCampoJet::Testo},
                  {"Aliquota", GenereCampoJet::Valuta},
                  {"Flag Articolo 8", GenereCampoJet::Flag},
                  {"Flag Fatture Esenti", GenereCampoJet::Flag},
                  {"Flag Altre Esenzioni", GenereCampoJet::Flag}}),
          conti(file, QStringLiteral("Conti Utilizzati"), {{"Descrizione conto", GenereCampoJet::Testo}}),
          totali(file, QStringLiteral("Totali di Cassa"),
                 {{"Anno", GenereCampoJet::Intero},
                  {"mese", GenereCampoJet::Intero},
                  {"Totale Entrate", GenereCampoJet::Valuta},
                  {"Totale Uscite", GenereCampoJet::Valuta}}),
          zentovo(file, QStringLiteral("Zentovo"),
                  {{"Numero Progressivo", GenereCampoJet::Lungo},
                   {"Data Registrazione", GenereCampoJet::Data},
                   {"Operazione", GenereCampoJet::Testo},
                   {"Entrate", GenereCampoJet::Valuta},
                   {"Uscite", GenereCampoJet::Valuta},
                   {"Codice Iva", GenereCampoJet::Testo},
                   {"Imponibile Iva", GenereCampoJet::Valuta},
                   {"Data documento", GenereCampoJet::Data}})
    {}

    // The whole that Avanzamento measures against, so each loop over a table must call riga() once
    // for each row it carries.
    qint64 righe() const
    {
        return parametri.righeDichiarate() + codici.righeDichiarate() + conti.righeDichiarate() +
               totali.righeDichiarate() + zentovo.righeDichiarate();
    }
};

// Reads the Jet file into the archive being made, and sums up the source as it goes.
class Trascrizione {
public:
    // m_fonte refers to the summary inside the report, so what is gathered here is both the
    // yardstick for the later comparison and part of the result given to the caller.
    Trascrizione(Tabelle &tabelle, CaricamentoArchivio &archivio, Avanzamento &avanzamento, RapportoConversione &r)
        : m_t(tabelle), m_archivio(archivio), m_avanzamento(avanzamento), m_rapporto(r), m_fonte(r.riepilogo)
    {}

    void esegui()
    {
        parametri();
        codiciIva();
        conti();
        totali();
        registrazioni();
    }

private:
    void parametri()
    {
        TabellaLettaJet &t = m_t.parametri;
        while (t.prossima()) {
            // The second row is enough to refuse the file; an empty table passes and leaves the
            // summary's list empty.
            if (t.riga() > 1)
                throw ErroreConversione(
                    QStringLiteral("La tabella 'Parametri' ha %1 righe: il programma ne tiene una sola. Lasciarne "
                                   "una con Access e riprovare.")
                        .arg(t.righeDichiarate()));
            const ParametriRecord p{flagOpz(t, 0), testoCorto(t, 1, latoCodiceIva, [&] { return rigaN(t); }),
                                    flagOpz(t, 2)};
            m_archivio.parametri(p);
            m_fonte.parametri.push_back(p);
            m_avanzamento.riga();
        }
        controllaRighe(t);
        m_fonte.righeParametri = t.riga();
    }

    void codiciIva()
    {
        TabellaLettaJet &t = m_t.codici;
        while (t.prossima()) {
            if (t.nullo(0) || t.testo(0).isEmpty())
                throw erroreCampo(t, 0, rigaN(t), QStringLiteral("manca il codice."));
            // The dereference rests on the check just above: testoCorto returns nothing only for a
            // null field.
            const QString codice = *testoCorto(t, 0, latoCodiceIva, [&] { return rigaN(t); });
            const QString chi = QStringLiteral("codice %1").arg(codice);
            const CodiceIvaRecord c{codice,           testoCorto(t, 1, latoDescrizioneIva, [&] { return chi; }),
                                    importoOpz(t, 2), flagOpz(t, 3),
                                    flagOpz(t, 4),    flagOpz(t, 5)};
            inserisci(
                [&] { m_archivio.codiceIva(c); },
                [&] { return erroreCampo(t, 0, rigaN(t), QStringLiteral("il codice %1 è ripetuto.").arg(codice)); });
            m_fonte.codiciIva.push_back(c);
            m_avanzamento.riga();
        }
        controllaRighe(t);
        m_fonte.righeCodiciIva = t.riga();
        // In the order the archive walks them: by the bytes of the code.
        std::sort(m_fonte.codiciIva.begin(), m_fonte.codiciIva.end(),
                  [](const CodiceIvaRecord &a, const CodiceIvaRecord &b) {
                      // The two lists of codes are compared position by position, so both need the
                      // same order. QString's own < goes by UTF-16 units and would put characters
                      // outside the basic plane before U+E000, where UTF-8 bytes put them after.
                      return a.codiceIva.toUtf8() < b.codiceIva.toUtf8();
                  });
    }

    void conti()
    {
        TabellaLettaJet &t = m_t.conti;
        while (t.prossima()) {
            const std::optional<QString> descrizione = testoOpz(t, 0, [&] { return rigaN(t); });
            inserisci([&] { m_archivio.conto(descrizione); },
                      [&] {
                          return erroreCampo(t, 0, rigaN(t),
                                             QStringLiteral("la descrizione «%1» è ripetuta.").arg(*descrizione));
                      });
            m_avanzamento.riga();
        }
        controllaRighe(t);
        // Accounts enter the summary only by their number, unlike the VAT codes, which are kept
        // whole.
        m_fonte.righeConti = t.riga();
    }

    void totali()
    {
        TabellaLettaJet &t = m_t.totali;
        while (t.prossima()) {
            // Year and month identify the row, so neither may be null; the two amounts may.
            for (int campo : {0, 1})
                if (t.nullo(campo))
                    throw erroreCampo(t, campo, rigaN(t), QStringLiteral("il valore manca."));
            const TotaliMese m{qint16(t.intero(0)), qint16(t.intero(1)), importoOpz(t, 2), importoOpz(t, 3)};
            // The totals are carried over as the source has them, even when they disagree with the
            // entries: ConvertiArchivioJet looks for such months once everything is written.
            inserisci([&] { m_archivio.totali(m); },
                      [&] {
                          return ErroreConversione(QStringLiteral("Tabella 'Totali di Cassa', %1: il mese %2/%3 è "
                                                                  "ripetuto.")
                                                       .arg(rigaN(t))
                                                       .arg(m.mese, 2, 10, QLatin1Char('0'))
                                                       .arg(m.anno));
                      });
            m_avanzamento.riga();
        }
        controllaRighe(t);
        m_fonte.righeTotali = t.riga();
    }

    void registrazioni()
    {
        TabellaLettaJet &t = m_t.zentovo;
        while (t.prossima()) {
            if (t.nullo(0))
                throw erroreCampo(t, 0, rigaN(t), QStringLiteral("manca il numero della registrazione."));
            RegistrazioneCassa r;
            r.numeroProgressivo = qint32(t.intero(0));
            // Named only in a message: made for every entry, it would cost more than its insert.
            const auto chi = [&] { return registrazioneN(r.numeroProgressivo); };
            // Checked after the number, so that this message and the later ones can name the entry
            // by it instead of by its row.
            if (t.nullo(1))
                throw erroreCampo(t, 1, chi(), QStringLiteral("manca la data."));
            r.dataRegistrazione = data(t, 1);
            r.operazione = testoOpz(t, 2, chi);
            r.entrate = importoOpz(t, 3);
            r.uscite = importoOpz(t, 4);
            r.codiceIva = testoCorto(t, 5, latoCodiceIva, chi);
            r.imponibileIva = importoOpz(t, 6);
            if (!t.nullo(7))
                r.dataDocumento = data(t, 7);
            // Counted before the date is judged, so entries set aside still move the progress
            // forward.
            m_avanzamento.riga();
            // The years before the first managed one are never shown, and a year after the
            // current one is a typing error (31/12/9999 would make thousands of years to
            // manage): such entries are gathered and named all together.
            if (r.dataRegistrazione < PrimoGiornoGestito()) {
                m_anteriori.aggiungi(r);
                continue;
            }
            if (r.dataRegistrazione.year() > m_annoInCorso) {
                m_posteriori.aggiungi(r);
                continue;
            }
            // Once one date has been refused the conversion cannot succeed, so nothing more is
            // inserted or summed. The walk goes on only to gather the other dates, and a field
            // that cannot be carried over still stops it at once.
            if (m_anteriori.quante > 0 || m_posteriori.quante > 0)
                continue;
            // Inserted before it is summed, so a repeated number is reported before it can count
            // twice in its month.
            inserisci([&] { m_archivio.registrazione(r); },
                      [&] { return erroreCampo(t, 0, chi(), QStringLiteral("il numero è ripetuto.")); });
            somma(t, r);
        }
        // With dates wrong on both sides, only the earlier ones are named in this run; the later
        // ones come up at the next attempt. Both come before the row count, so a wrong date is
        // told ahead of a damaged table.
        if (m_anteriori.quante > 0)
            throw m_anteriori.errore(QStringLiteral("anteriore al %1, il primo anno gestito").arg(PrimoAnnoGestito));
        if (m_posteriori.quante > 0)
            throw m_posteriori.errore(QStringLiteral("successiva al %1, l'anno in corso").arg(m_annoInCorso));
        controllaRighe(t);
        m_fonte.righeZentovo = t.riga();
    }

    QDate data(const TabellaLettaJet &t, int campo)
    {
        // Only the day is kept; `conOra` tells that the field also held a time, and adds 0 or 1 to
        // the report. Registration and document dates both pass here, so a single entry can add 2.
        bool conOra = false;
        const QDate giorno = t.data(campo, &conOra);
        m_rapporto.oreTolte += conOra;
        return giorno;
    }

    void somma(const TabellaLettaJet &t, const RegistrazioneCassa &r)
    {
        const QDate giorno = r.dataRegistrazione;
        // Months are keyed by their first day: an entry of 31/03/2004 goes under 01/03/2004. The
        // month is created at its first entry.
        SommeMese &mese = m_fonte.mesi[QDate(giorno.year(), giorno.month(), 1)];
        // Kept because a failed aggiungi may leave the month partly updated, and
        // campoFuoriIntervallo has to start from the sums before this entry.
        const SommeMese prima = mese;
        // The month's sums must stay within the amounts, or the month could not be shown.
        try {
            mese.aggiungi(r.entrate, r.uscite, r.imponibileIva);
        } catch (const ErroreImporto &) {
            throw erroreCampo(t, campoFuoriIntervallo(prima, r), registrazioneN(r.numeroProgressivo),
                              QStringLiteral("la somma del mese %1 esce dall'intervallo degli importi.")
                                  .arg(giorno.toString(u"MM/yyyy")));
        }
        // A null QDate compares below every valid one, so without the isValid() test the first
        // date would never be set.
        if (!m_fonte.primaData.isValid() || giorno < m_fonte.primaData)
            m_fonte.primaData = giorno;
        if (!m_fonte.ultimaData.isValid() || giorno > m_fonte.ultimaData)
            m_fonte.ultimaData = giorno;
        m_rapporto.ultimoAnnoRegistrazioni = std::max(m_rapporto.ultimoAnnoRegistrazioni, giorno.year());
    }

    Tabelle &m_t;
    CaricamentoArchivio &m_archivio;
    Avanzamento &m_avanzamento;
    RapportoConversione &m_rapporto;
    RiepilogoArchivio &m_fonte;
    // Read once, so that a conversion running across the end of the year judges all its entries by
    // the same limit.
    const int m_annoInCorso = QDate::currentDate().year();
    DateFuoriDagliAnni m_anteriori;
    DateFuoriDagliAnni m_posteriori;
};

// The first thing that differs between the source and the archive written, for the message.
QString differenza(const RiepilogoArchivio &fonte, const RiepilogoArchivio &archivio)
{
    // Meant to be called only when the two summaries are already known to differ: the comparisons
    // go from the coarsest, the row counts, to the finest, and the last message is reached by
    // elimination. An empty text from this lambda means that the counts agree.
    const auto righe = [](const char *tabella, qint64 a, qint64 b) {
        return a == b ? QString()
                      : QStringLiteral("la tabella '%1' ha %2 righe nel file Jet e %3 nell'archivio.")
                            .arg(QString::fromUtf8(tabella))
                            .arg(a)
                            .arg(b);
    };
    for (const QString &testo : {righe("Zentovo", fonte.righeZentovo, archivio.righeZentovo),
                                 righe("Totali di Cassa", fonte.righeTotali, archivio.righeTotali),
                                 righe("Conti Utilizzati", fonte.righeConti, archivio.righeConti),
                                 righe("Codici Iva", fonte.righeCodiciIva, archivio.righeCodiciIva),
                                 righe("Parametri", fonte.righeParametri, archivio.righeParametri)})
        if (!testo.isEmpty())
            return testo;
    for (const auto &[mese, cifre] : fonte.mesi) {
        const auto trovato = archivio.mesi.find(mese);
        if (trovato == archivio.mesi.end() || !(trovato->second == cifre))
            return QStringLiteral("le registrazioni del mese %1 non sono le stesse.").arg(mese.toString(u"MM/yyyy"));
    }
    // The loop has found every month of the source in the archive, so a different size can only
    // mean months in excess there.
    if (fonte.mesi.size() != archivio.mesi.size())
        return QStringLiteral("l'archivio ha registrazioni in mesi che il file Jet non ha.");
    if (fonte.codiciIva != archivio.codiciIva)
        return QStringLiteral("i codici Iva non sono gli stessi.");
    if (fonte.parametri != archivio.parametri)
        return QStringLiteral("i parametri non sono gli stessi.");
    return QStringLiteral("la prima o l'ultima data di registrazione non è la stessa.");
}

} // namespace

QStringList TabelleCassaMancanti(const FileJet &file)
{
    // Names come out in the order of tabelleCassa; an empty list means that all the tables are
    // there.
    QStringList mancanti;
    for (const QString &tabella : tabelleCassa)
        if (!file.haTabella(tabella))
            mancanti << tabella;
    return mancanti;
}

QString TestoTabelleMancanti(const QStringList &mancanti)
{
    QStringList nomi;
    for (const QString &tabella : mancanti)
        nomi << u'\'' + tabella + u'\'';
    // Expects at least one name: an empty list would give the plural sentence with nothing after
    // it.
    return (mancanti.size() == 1 ? QStringLiteral("Nel file manca la tabella %1.")
                                 : QStringLiteral("Nel file mancano le tabelle %1."))
        .arg(nomi.join(QStringLiteral(", ")));
}

RapportoConversione ConvertiArchivioJet(const QString &jet, const QString &archivio,
                                        const std::atomic<bool> *interrompi, std::atomic<int> *millesimi,
                                        const QString &conservaOriginaleCome)
{
    RapportoConversione rapporto;
    try {
        FileJet file(jet);
        rapporto.formato = file.formato();
        // Asked before Tabelle opens them one by one, so that a file of another kind gets one
        // message with all the missing tables.
        if (const QStringList mancanti = TabelleCassaMancanti(file); !mancanti.isEmpty())
            throw ErroreConversione(TestoTabelleMancanti(mancanti));
        // Every table and field is looked at before anything is written.
        Tabelle tabelle(file);
        Avanzamento avanzamento(interrompi, millesimi, tabelle.righe());

        const QString cartella = QFileInfo(archivio).absolutePath();
        // All that follows is written to this file, so a failure halfway leaves an archive already
        // present under the final name as it was.
        FileProvvisorio nuovo(archivio, "zentovo-conversione-", QStringLiteral(".MDB"));
        if (!nuovo.valido())
            throw ErroreConversione(
                QStringLiteral("Impossibile scrivere nella cartella %1: %2.").arg(nativo(cartella), nuovo.errore()));
        ScriviSchemaArchivio(nuovo.percorso());
        {
            // The inner scope ends the connection before the file gets its permissions and its
            // final name.
            ArchivioDati dati(nuovo.percorso());
            // A file nobody else reads yet: no journal and no flush at every step; it is
            // flushed once, whole, before it takes its name.
            dati.esegui("PRAGMA journal_mode = OFF");
            dati.esegui("PRAGMA synchronous = OFF");
            {
                // One transaction for all the tables, as a commit for each insert would be far
                // slower. Any exception from the transcription skips conferma().
                Transazione transazione(dati);
                CaricamentoArchivio caricamento(dati);
                Trascrizione(tabelle, caricamento, avanzamento, rapporto).esegui();
                transazione.conferma();
            }
            // The last row rarely falls on a multiple of 1024, so the share of the reading is
            // completed here. This and the next calls are also the points where a cancellation is
            // noticed during the checks.
            avanzamento.segna(millesimiLettura);
            // Read back from the archive itself, and compared before the month totals are
            // realigned, while it should still hold exactly what the source had.
            const RiepilogoArchivio scritto = LeggiRiepilogoArchivio(dati);
            if (!(scritto == rapporto.riepilogo))
                throw ErroreConversione(QStringLiteral("Il controllo dell'archivio convertito non torna: %1 Nessun "
                                                       "archivio è stato scritto.")
                                            .arg(differenza(rapporto.riepilogo, scritto)));
            avanzamento.segna(930);
            // Sets the sums of the entries against the totals carried over from the source. The
            // months found stay in the report, so the caller can tell which were recomputed.
            rapporto.mesiRicalcolati = MesiFuoriPasso(scritto.mesi, LeggiTotaliMesi(dati));
            if (!rapporto.mesiRicalcolati.isEmpty())
                RiallineaTotaliMesi(dati, rapporto.mesiRicalcolati);
            avanzamento.segna(950);
            // Comes after the realignment so that it covers the last rows written too.
            if (!ArchivioIntegro(dati))
                throw ErroreConversione(QStringLiteral("L'archivio convertito non ha superato la verifica di "
                                                       "integrità. Nessun archivio è stato scritto."));
            // The last point where a request to stop is heeded; after it the file only receives
            // its permissions and its name.
            avanzamento.segna(1000);
        }
        // The archive keeps who may read and write it.
        if (QFileInfo::exists(archivio) && !CopiaPermessi(archivio, nuovo.percorso()))
            throw ErroreConversione(
                QStringLiteral("Impossibile dare all'archivio convertito i permessi di %1.").arg(nativo(archivio)));
        if (!conservaOriginaleCome.isEmpty()) {
            // An empty reason means success. It has to happen before the replacement: when `jet`
            // and `archivio` are the same path, the original would otherwise lose its only name.
            const QString motivo = AggiungiNome(jet, conservaOriginaleCome);
            if (!motivo.isEmpty())
                throw ErroreConversione(QStringLiteral("Impossibile conservare il file originale come %1: %2 Nessun "
                                                       "archivio è stato scritto.")
                                            .arg(nativo(conservaOriginaleCome), motivo));
        }
        // Only now, whole and on disk, does it take the archive's name.
        if (!nuovo.sostituisci(archivio)) {
            // The original still stands under its own name, so the second one given above is taken
            // back and the folder is left as it was found.
            if (!conservaOriginaleCome.isEmpty())
                QFile::remove(conservaOriginaleCome);
            throw ErroreConversione(QStringLiteral("Impossibile scrivere l'archivio %1.").arg(nativo(archivio)));
        }
    } catch (const ErroreJet &errore) {
        throw ErroreConversione(errore.testo());
    } catch (const ErroreArchivio &errore) {
        // Receives the archive errors that inserisci did not turn into a repeated key, such as a
        // full disk; the numeric code is kept in the message beside its wording.
        throw ErroreConversione(QStringLiteral("Impossibile scrivere l'archivio convertito accanto a %1: %2 (codice "
                                               "errore %3).")
                                    .arg(nativo(archivio), MotivoScritturaNonRiuscita(errore.codice()))
                                    .arg(errore.codice()));
    }
    // Reached only when the new archive has taken its name: every failure above leaves by an
    // exception, so a report returned always means a finished conversion.
    return rapporto;
}
