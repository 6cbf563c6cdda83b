/*
 * Writes the text that tells the user how the conversion of a Jet archive went. Lines with the
 * table counts come first, then lines that appear only when their field in the report is set, and
 * last, on request, a table of the months separated by semicolons.
 */
#include "RapportoConversione.h"

#include "core/Formato.h"

#include <QStringList>

namespace {

const QString modelloImporto = QStringLiteral("###,###,###,##0.00##");
const QString modelloNumero = QStringLiteral("###,###,###,##0");

QString numero(qint64 n)
{
    return FormattaNumero(n, modelloNumero);
}

// "1 mese", "12 mesi".
QString quantiMesi(qint64 n)
{
    return numero(n) + (n == 1 ? QStringLiteral(" mese") : QStringLiteral(" mesi"));
}

QString mesi(const QList<QDate> &elenco)
{
    QStringList testi;
    // The date stands for its month, so the day is dropped: 1 March 2024 reads 03/2024.
    for (const QDate mese : elenco)
        testi << mese.toString(u"MM/yyyy");
    return testi.join(QStringLiteral(", "));
}

} // namespace

QString TestoRapportoConversione(const RapportoConversione &r, bool perMese)
{
    const RiepilogoArchivio &c = r.riepilogo;
    QString testo;
    testo += QStringLiteral("Archivio %1 convertito.\n\n").arg(NomeFormatoJet(r.formato));
    testo += QStringLiteral("Registrazioni: %1").arg(numero(c.righeZentovo));
    // Without entries there is no first or last date to name, so the line ends at the count.
    if (c.righeZentovo > 0)
        testo += QStringLiteral(", dal %1 al %2, in %3")
                     .arg(FormattaData(c.primaData), FormattaData(c.ultimaData), quantiMesi(qint64(c.mesi.size())));
    testo += QStringLiteral("\nTotali di cassa: %1\n").arg(quantiMesi(c.righeTotali));
    testo += QStringLiteral("Descrizioni usate: %1\n").arg(numero(c.righeConti));
    testo += QStringLiteral("Codici Iva: %1\n").arg(numero(c.righeCodiciIva));
    testo += QStringLiteral("Parametri: %1\n\n")
                 .arg(c.righeParametri == 0 ? QStringLiteral("nessuno") : QStringLiteral("1 riga"));
    // Written without a condition, so the report must be built only after the comparison has
    // matched.
    testo += QStringLiteral("Controllo superato: le righe di ogni tabella, il numero delle registrazioni e le somme "
                            "di Entrate, Uscite e Imponibile Iva di ogni mese, i codici Iva, i parametri e le date "
                            "della prima e dell'ultima registrazione sono uguali nel file Jet e nell'archivio.\n");
    if (!r.mesiRicalcolati.isEmpty())
        testo += QStringLiteral("Totali di cassa ricalcolati perché diversi dalle registrazioni: %1.\n")
                     .arg(mesi(r.mesiRicalcolati));
    if (r.oreTolte > 0)
        testo += QStringLiteral("Date con un'ora del giorno, tenute senza l'ora: %1.\n").arg(numero(r.oreTolte));
    // The year goes in as it is, not through numero, whose pattern would group its digits in
    // thousands.
    if (r.anniEstesiFinoAl > 0)
        testo += QStringLiteral("Anni gestiti estesi fino al %1 per le registrazioni più recenti.\n")
                     .arg(r.anniEstesiFinoAl);
    if (!r.originale.isEmpty())
        testo += QStringLiteral("Il file originale è conservato, intatto, come %1.\n").arg(r.originale);
    if (perMese && !c.mesi.empty()) {
        testo += QStringLiteral("\nMese;Registrazioni;Entrate;Uscite;Imponibile Iva\n");
        // The five values follow the order of the header line above, so the two must change
        // together.
        for (const auto &[mese, cifre] : c.mesi)
            testo +=
                QStringLiteral("%1;%2;%3;%4;%5\n")
                    .arg(mese.toString(u"MM/yyyy"), numero(cifre.registrazioni),
                         FormattaNumero(cifre.entrate, modelloImporto), FormattaNumero(cifre.uscite, modelloImporto),
                         FormattaNumero(cifre.imponibileIva, modelloImporto));
    }
    return testo;
}
