/*
 * Builds a made-up cash book, the same on each call, as tables ready for the Jet writer. An entry
 * is computed from its index and the number of entries, so the entries are never stored: a first
 * pass sums them into month totals, and the row function of "Zentovo" computes them again when
 * rows are asked for. Both must use the same `righe`, since the dates depend on it.
 */
#include "CassaJet.h"

#include <map>
#include <stdexcept>

namespace {

// An empty QString held by the optional stays a text; only a missing value becomes null. The
// entries below use both.
template <typename T> ValoreJet opz(const std::optional<T> &valore)
{
    return valore ? ValoreJet(*valore) : ValoreJet();
}

// Currency travels as a whole count of ten-thousandths: 12,50 is 125000.
ValoreJet importo(const std::optional<Importo> &valore)
{
    return valore ? ValoreJet(valore->decimillesimi()) : ValoreJet();
}

const QStringList testiOstili{
    QStringLiteral("Vendita al banco"),           QStringLiteral("Fattura \"Rossi & C.\" n. 12"),
    QStringLiteral("Punto;e;virgola; l'acconto"), QStringLiteral("Città di Forlì, caffè e tè"),
    QStringLiteral("Ελληνικά: λογαριασμός €"),    QStringLiteral("  spazi attorno  "),
};

} // namespace

RegistrazioneCassa RegistrazioneDiProva(qint64 i, qint64 righe)
{
    RegistrazioneCassa r;
    r.numeroProgressivo = qint32(7 + i * 3);
    const qint64 giorni = QDate(1996, 1, 1).daysTo(QDate(2008, 12, 31));
    // Spreads the entries in date order, the last one (i = righe - 1) on 31/12/2008; the max keeps
    // a book of one entry from dividing by zero.
    r.dataRegistrazione = QDate(1996, 1, 1).addDays(i * giorni / std::max<qint64>(righe - 1, 1));
    switch (i % 50) {
    case 0: break; // null
    case 1: r.operazione = QString(); break;
    // Only entry 2 gets the 20.000 characters, too long for one page of the file; entries 52, 102
    // and so on take an ordinary text.
    case 2: r.operazione = i == 2 ? QString(20000, u'ä') : testiOstili.at(2); break;
    default: r.operazione = testiOstili.at(i % testiOstili.size()) + QStringLiteral(" %1").arg(i);
    }
    // From 1 to 50.000.000 ten-thousandths. Entry 3 gets 23758, an income of 2,3758; entry 4 gets
    // 31677, and a third of it, 10559, is its expense. Multiples of 7 have no income and multiples
    // of 11 no expense, which is not the same as zero.
    const qint64 base = (i * 7919) % 50'000'000 + 1;
    if (i == 5)
        r.entrate = Importo::daDecimillesimi(50); // 0,005
    else if (i == 6)
        r.entrate = Importo::daDecimillesimi(-123456); // -12,3456
    else if (i % 7 != 0)
        r.entrate = Importo::daDecimillesimi(i % 3 == 0 ? base : 0);
    if (i % 11 != 0)
        r.uscite = Importo::daDecimillesimi(i % 3 == 1 ? base / 3 : 0);
    // Entry 4 has code 005 and a negative taxable amount, -1,0559; entry 5 has an empty code,
    // entries 6 and 7 none.
    switch (i % 4) {
    case 0:
        r.codiceIva = QStringLiteral("00%1").arg(1 + i % 5);
        r.imponibileIva = Importo::daDecimillesimi(i % 3 == 0 ? base : -base / 3);
        r.dataDocumento = r.dataRegistrazione.addDays(1);
        break;
    case 1: r.codiceIva = QString(); break;
    default: break;
    }
    return r;
}

bool ConOraDiProva(qint64 i)
{
    return i % 997 == 3;
}

ValoreJet DataJet(const std::optional<QDate> &data, bool conOra)
{
    if (!data)
        return {};
    return conOra ? GiorniOraJet(QDateTime(*data, QTime(14, 30))) : GiorniJet(*data);
}

void ValoriRegistrazioneJet(const RegistrazioneCassa &r, bool conOra, std::vector<ValoreJet> &valori)
{
    // The order must follow the columns of "Zentovo" in CassaJetDiProva, because the writer
    // matches values to columns by position.
    valori = {qint64(r.numeroProgressivo), DataJet(r.dataRegistrazione, conOra),
              opz(r.operazione),           importo(r.entrate),
              importo(r.uscite),           opz(r.codiceIva),
              importo(r.imponibileIva),    DataJet(r.dataDocumento)};
}

// The reference points into `tabelle`, so a test can alter the table in place; adding or removing
// tables may invalidate it. Names match exactly, case included, and an unknown one throws.
TabellaJet &CassaJet::tabella(const QString &nome)
{
    for (TabellaJet &t : tabelle)
        if (t.nome == nome)
            return t;
    throw std::out_of_range(nome.toStdString());
}

CassaJet CassaJetDiProva(qint64 righe)
{
    // The month totals as the program stores them: each amount at two decimals.
    std::map<QDate, std::pair<Importo, Importo>> mesi;
    for (qint64 i = 0; i < righe; ++i) {
        const RegistrazioneCassa r = RegistrazioneDiProva(i, righe);
        auto &[entrate, uscite] = mesi[QDate(r.dataRegistrazione.year(), r.dataRegistrazione.month(), 1)];
        entrate += r.entrate.value_or(Importo()).alCentesimo();
        uscite += r.uscite.value_or(Importo()).alCentesimo();
    }
    mesi.erase(MeseSenzaTotali);
    // Looked up with find, since [] would add a March 2004 row to a book too small to have entries
    // in that month.
    if (auto errato = mesi.find(MeseTotaliErrati); errato != mesi.end())
        errato->second.first += Importo::daUnita(100);
    std::vector<std::vector<ValoreJet>> totali;
    for (const auto &[mese, somme] : mesi)
        totali.push_back(
            {qint64(mese.year()), qint64(mese.month()), somme.first.decimillesimi(), somme.second.decimillesimi()});

    // Rates are in ten-thousandths too, so 100000 is 10; code 005 has neither description nor
    // rate.
    const std::vector<std::vector<ValoreJet>> codici{
        {QStringLiteral("001"), QStringLiteral("Aliquota ordinaria"), qint64(220000), false, false, false},
        {QStringLiteral("002"), QStringLiteral("Ridotta 10%"), qint64(100000), false, false, false},
        {QStringLiteral("003"), QStringLiteral("Esente art. 10 §"), qint64(0), false, true, false},
        {QStringLiteral("004"), QStringLiteral("Non imponibile art8"), qint64(0), true, false, false},
        {QStringLiteral("005"), ValoreJet(), ValoreJet(), false, false, true},
    };
    std::vector<std::vector<ValoreJet>> conti{{ValoreJet()}};
    for (const QString &testo : testiOstili)
        conti.push_back({testo});
    const std::vector<std::vector<ValoreJet>> parametri{{true, QStringLiteral("001"), false}};

    // The rows are captured by value because the returned function outlives the local vectors.
    const auto fisse = [](std::vector<std::vector<ValoreJet>> righeFisse) {
        return [righeFisse](qint64 i, std::vector<ValoreJet> &valori) { valori = righeFisse.at(i); };
    };
    CassaJet cassa;
    cassa.tabelle = {
        {QStringLiteral("Parametri"),
         {{QStringLiteral("Gestione Iva"), TipoJet::Flag},
          {QStringLiteral("Codice Iva Standard"), TipoJet::Testo, 3},
          {QStringLiteral("Iva Trimestrale"), TipoJet::Flag}},
         qint64(parametri.size()),
         fisse(parametri)},
        {QStringLiteral("Codici Iva"),
         {{QStringLiteral("Codice Iva"), TipoJet::Testo, 3},
          {QStringLiteral("Descrizione Iva"), TipoJet::Testo, 20},
          {QStringLiteral("Aliquota"), TipoJet::Valuta},
          {QStringLiteral("Flag Articolo 8"), TipoJet::Flag},
          {QStringLiteral("Flag Fatture Esenti"), TipoJet::Flag},
          {QStringLiteral("Flag Altre Esenzioni"), TipoJet::Flag}},
         qint64(codici.size()),
         fisse(codici)},
        {QStringLiteral("Conti Utilizzati"),
         {{QStringLiteral("Descrizione conto"), TipoJet::Testo, 255}},
         qint64(conti.size()),
         fisse(conti)},
        {QStringLiteral("Totali di Cassa"),
         {{QStringLiteral("Anno"), TipoJet::Intero},
          {QStringLiteral("mese"), TipoJet::Intero},
          {QStringLiteral("Totale Entrate"), TipoJet::Valuta},
          {QStringLiteral("Totale Uscite"), TipoJet::Valuta}},
         qint64(totali.size()),
         fisse(totali)},
        {QStringLiteral("Zentovo"),
         {{QStringLiteral("Numero Progressivo"), TipoJet::Lungo},
          {QStringLiteral("Data Registrazione"), TipoJet::DataOra},
          {QStringLiteral("Operazione"), TipoJet::Memo},
          {QStringLiteral("Entrate"), TipoJet::Valuta},
          {QStringLiteral("Uscite"), TipoJet::Valuta},
          {QStringLiteral("Codice Iva"), TipoJet::Testo, 3},
          {QStringLiteral("Imponibile Iva"), TipoJet::Valuta},
          {QStringLiteral("Data documento"), TipoJet::DataOra}},
         righe,
         [righe](qint64 i, std::vector<ValoreJet> &valori) {
             ValoriRegistrazioneJet(RegistrazioneDiProva(i, righe), ConOraDiProva(i), valori);
         }},
    };
    return cassa;
}
