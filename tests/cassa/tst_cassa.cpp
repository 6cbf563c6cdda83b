#include "support/ArchivioProva.h"

#include "cassa/MeseAnticipato.h"
#include "cassa/MeseRegistro.h"
#include "cassa/ModelloGrigliaMese.h"
#include "cassa/RigaGriglia.h"
#include "cassa/ScritturaCassa.h"
#include "cassa/TotaliRegistro.h"
#include "core/Numeri.h"
#include "store/Campi.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QTest>

#include <limits>

namespace {

// March and April 2004, with amounts that round at two decimals, and their totals stored.
void dueMesi(ArchivioDati &a)
{
    InserisciRegistrazione(a, Registrazione(1, "03/03/2004", "uno", "1,005"));
    InserisciRegistrazione(a, Registrazione(2, "10/03/2004", "due", {}, "2,5"));
    InserisciRegistrazione(a, Registrazione(3, "05/04/2004", "tre", "10"));
    InserisciRegistrazione(a, Registrazione(4, "20/04/2004", "quattro", "0,0049"));
    RiallineaTotaliMesi(a, {QDate(2004, 3, 1), QDate(2004, 4, 1)});
}

// December 2004 with amounts of four decimals and a null one, January 2005 after the year's
// end, and stored totals before, within and after them; February 2005 has no entries.
void dicembreEGennaio(ArchivioDati &a)
{
    RegistrazioneCassa senzaUscite = Registrazione(2, "01/12/2004", "due", "0,005");
    senzaUscite.uscite.reset();
    RegistrazioneCassa conIva = Registrazione(3, "15/12/2004", "tre", "0,005", "1,0049");
    conIva.codiceIva = QStringLiteral("022");
    conIva.imponibileIva = ValoreImporto("1,0049");
    conIva.dataDocumento = QDate(2004, 12, 10);
    for (const RegistrazioneCassa &r : {Registrazione(1, "31/12/2004", "uno", "0,005"), senzaUscite, conIva,
                                        Registrazione(4, "01/01/2005", "quattro", "10")})
        InserisciRegistrazione(a, r);
    SalvaTotaliMese(a, {2003, 6, ValoreImporto("100"), std::nullopt});
    SalvaTotaliMese(a, {2004, 12, ValoreImporto("0,005"), ValoreImporto("2")});
    SalvaTotaliMese(a, {2005, 1, ValoreImporto("7"), ValoreImporto("7")});
    SalvaTotaliMese(a, {2006, 1, ValoreImporto("1000"), ValoreImporto("1000")});
}

// Every stored month as "yyyy-mm receipts payments", in the window's figures.
QStringList totaliSalvati(ArchivioDati &a)
{
    QStringList righe;
    for (const TotaliMese &t : LeggiTotaliMesi(a))
        righe << QStringLiteral("%1-%2 %3 %4")
                     .arg(t.anno)
                     .arg(t.mese, 2, 10, QLatin1Char('0'))
                     .arg(FormattaCampo(t.totaleEntrate, QStringLiteral("null")),
                          FormattaCampo(t.totaleUscite, QStringLiteral("null")));
    return righe;
}

} // namespace

class TestCassa : public QObject {
    Q_OBJECT

private slots:
    void rigaGriglia();
    void meseRegistro_data();
    void meseRegistro();
    void testiTotali_data();
    void testiTotali();
    void totaliPrecedenti_data();
    void totaliPrecedenti();
    void scrittureConTotali_data();
    void scrittureConTotali();
    void totaliDopoScrittureCasuali();
    void mesiFuoriPasso_data();
    void mesiFuoriPasso();
    void modelloGriglia();
    void meseAnticipato_data();
    void meseAnticipato();
};

void TestCassa::rigaGriglia()
{
    RegistrazioneCassa r = Registrazione(123456, "05/03/2004", QString(120, u'x'), "1234,5");
    const RigaGriglia riga = RigaGriglia::daRegistrazione(r);
    QCOMPARE(riga.operazione.size(), 100);
    // A number too wide for its cell is kept whole, so the entry can be found again.
    QCOMPARE(riga.numero, "123.456");
    const QStringList celle = riga.celle();
    QCOMPARE(celle.size(), 5);
    QCOMPARE(celle[0], "05/03/2004");
    QCOMPARE(celle[2], "1.234,50");
    QCOMPARE(celle[3], "0,00");
    QCOMPARE(RigaGriglia::daRegistrazione(Registrazione(7, "05/03/2004", "a")).numero, "7     ");
}

void TestCassa::meseRegistro_data()
{
    QTest::addColumn<QDate>("mese");
    QTest::addColumn<QList<qint32>>("numeri");
    // receipts and payments of the month, then brought forward
    QTest::addColumn<QStringList>("totali");
    // Each 0,005 counts as the 0,01 shown: the sum is 0,03, not the 0,02 of the exact amounts.
    QTest::newRow("dicembre") << QDate(2004, 12, 1) << QList<qint32>{2, 3, 1} << QStringList{"0,03", "1", "100", "0"};
    QTest::newRow("gennaio, dopo la fine dell'anno")
        << QDate(2005, 1, 1) << QList<qint32>{4} << QStringList{"10", "0", "100,01", "2"};
    QTest::newRow("mese vuoto") << QDate(2005, 2, 1) << QList<qint32>{} << QStringList{"0", "0", "107,01", "9"};
}

void TestCassa::meseRegistro()
{
    QFETCH(QDate, mese);
    QFETCH(QList<qint32>, numeri);
    QFETCH(QStringList, totali);
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    dicembreEGennaio(a);
    MeseRegistro registro;
    registro.carica(a, mese.addDays(14));
    registro.caricaTotaliPrecedenti(a);
    QCOMPARE(registro.primoGiorno(), mese);
    QList<qint32> letti;
    for (qsizetype i = 0; i < registro.quante(); ++i)
        letti << registro.voce(i).numeroProgressivo;
    QCOMPARE(letti, numeri);
    const TotaliRegistro &t = registro.totali();
    QCOMPARE(QList<Importo>({t.entrateMese, t.usciteMese, t.entratePrecedenti, t.uscitePrecedenti}),
             QList<Importo>({ValoreImporto(totali[0]), ValoreImporto(totali[1]), ValoreImporto(totali[2]),
                             ValoreImporto(totali[3])}));
    // The entries keep every field as stored, amounts at four decimals, null as null.
    if (mese.month() == 12) {
        const RegistrazioneCassa conIva = registro.voce(1);
        QCOMPARE(conIva.uscite, ValoreImporto("1,0049"));
        QCOMPARE(conIva.codiceIva, "022");
        QCOMPARE(conIva.imponibileIva, ValoreImporto("1,0049"));
        QCOMPARE(conIva.dataDocumento, QDate(2004, 12, 10));
        QVERIFY(!registro.voce(0).uscite);
    }
}

void TestCassa::testiTotali_data()
{
    QTest::addColumn<QString>("entrateMese");
    QTest::addColumn<QString>("usciteMese");
    QTest::addColumn<QString>("entratePrecedenti");
    QTest::addColumn<QString>("uscitePrecedenti");
    QTest::addColumn<QStringList>("attesi");
    QTest::newRow("saldo negativo") << "0"
                                    << "1234,5"
                                    << "10"
                                    << "0" << QStringList{"          0,00", "      1.234,50", "     -1.234,50",
                                                          "         10,00", "          0,00", "         10,00",
                                                          "      1.234,50", "     -1.224,50"};
    // A total wider than its box shows its first 14 characters.
    QTest::newRow("troppo largo") << "123456789012,5"
                                  << "0"
                                  << "0"
                                  << "0" << QStringList{"123.456.789.01", "          0,00", "123.456.789.01",
                                                        "          0,00", "          0,00", "123.456.789.01",
                                                        "          0,00", "123.456.789.01"};
}

void TestCassa::testiTotali()
{
    QFETCH(QString, entrateMese);
    QFETCH(QString, usciteMese);
    QFETCH(QString, entratePrecedenti);
    QFETCH(QString, uscitePrecedenti);
    QFETCH(QStringList, attesi);
    const TotaliRegistro t{ValoreImporto(entrateMese), ValoreImporto(usciteMese), ValoreImporto(entratePrecedenti),
                           ValoreImporto(uscitePrecedenti)};
    const auto testi = t.testi();
    QCOMPARE(QStringList(testi.begin(), testi.end()), attesi);
}

void TestCassa::totaliPrecedenti_data()
{
    QTest::addColumn<int>("anno");
    QTest::addColumn<int>("mese");
    QTest::addColumn<QString>("entrate");
    QTest::addColumn<QString>("uscite");
    QTest::newRow("fino a febbraio 2004") << 2004 << 2 << "1.111,01"
                                          << "2,00";
    QTest::newRow("fino a dicembre 2003") << 2003 << 12 << "1.011,01"
                                          << "2,00";
    QTest::newRow("nessun mese prima") << 1996 << 12 << "0"
                                       << "0";
}

void TestCassa::totaliPrecedenti()
{
    QFETCH(int, anno);
    QFETCH(int, mese);
    QFETCH(QString, entrate);
    QFETCH(QString, uscite);
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    SalvaTotaliMese(a, {2003, 1, ValoreImporto("1000"), ValoreImporto("2")});
    // Stored amounts count at two decimals, as the window shows them.
    SalvaTotaliMese(a, {2003, 12, Importo::daDecimillesimi(110050), std::nullopt});
    SalvaTotaliMese(a, {2004, 2, ValoreImporto("100"), std::nullopt});
    SalvaTotaliMese(a, {2004, 3, ValoreImporto("5000"), ValoreImporto("5000")});
    SalvaTotaliMese(a, {2005, 1, ValoreImporto("7000"), ValoreImporto("7000")});
    const TotaliPrecedenti somma = SommaTotaliPrecedenti(a, anno, mese);
    QCOMPARE(somma.entrate, ValoreImporto(entrate));
    QCOMPARE(somma.uscite, ValoreImporto(uscite));
}

void TestCassa::scrittureConTotali_data()
{
    QTest::addColumn<int>("scrittura");
    QTest::addColumn<QStringList>("totali");
    QTest::newRow("inserimento in un altro mese")
        << 0 << QStringList{"2004-03 1,01 2,50", "2004-04 10,00 0,00", "2004-05 0,00 3,33"};
    QTest::newRow("modifica da un mese all'altro") << 1 << QStringList{"2004-03 0,00 2,50", "2004-04 11,01 0,00"};
    QTest::newRow("cancellazione in due mesi") << 2 << QStringList{"2004-03 1,01 0,00", "2004-04 0,00 0,00"};
}

void TestCassa::scrittureConTotali()
{
    QFETCH(int, scrittura);
    QFETCH(QStringList, totali);
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    dueMesi(a);
    switch (scrittura) {
    case 0: InserisciRegistrazioneConTotali(a, Registrazione(5, "15/05/2004", "cinque", {}, "3,333")); break;
    case 1: QVERIFY(ModificaRegistrazioneConTotali(a, Registrazione(1, "15/04/2004", "uno", "1,005"))); break;
    case 2: EliminaRegistrazioni(a, {2, 3}); break;
    }
    // Read straight after the write, as a stop of the program right then would leave them.
    QCOMPARE(totaliSalvati(a), totali);
    QVERIFY(MesiFuoriPasso(a).isEmpty());
}

// A long run of inserts, modifies and deletes across months, with amounts that round at two
// decimals and null ones, leaves every month's stored totals where a sum of its entries puts
// them; a month whose stored total was lost is summed again by its next write.
void TestCassa::totaliDopoScrittureCasuali()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    QRandomGenerator caso(2026);
    auto importo = [&]() -> std::optional<Importo> {
        if (caso.bounded(5) == 0)
            return std::nullopt;
        return Importo::daDecimillesimi(caso.bounded(-2'000'000, 2'000'000));
    };
    auto registrazione = [&](qint32 numero) {
        RegistrazioneCassa r = Registrazione(numero, "01/01/2004", "voce");
        r.dataRegistrazione = QDate(2004, 1 + caso.bounded(4), 1 + caso.bounded(28));
        r.entrate = importo();
        r.uscite = importo();
        return r;
    };
    QList<qint32> numeri;
    qint32 prossimo = 1;
    for (int passo = 0; passo < 400; ++passo) {
        const int scelta = numeri.isEmpty() ? 0 : caso.bounded(3);
        if (scelta == 0) {
            const RegistrazioneCassa nuova = registrazione(prossimo);
            const TotaliMese totali = InserisciRegistrazioneConTotali(a, nuova);
            QCOMPARE(LeggiTotaliMese(a, totali.anno, totali.mese), totali);
            numeri << prossimo++;
        } else if (scelta == 1) {
            QVERIFY(ModificaRegistrazioneConTotali(a, registrazione(numeri[caso.bounded(numeri.size())])));
        } else {
            QList<qint32> via;
            for (int i = caso.bounded(1, 4); i > 0 && !numeri.isEmpty(); --i)
                via << numeri.takeAt(caso.bounded(numeri.size()));
            EliminaRegistrazioni(a, via);
        }
        if (passo == 200) {
            SalvaTotaliMese(a, {2004, 2, std::nullopt, ValoreImporto("1")});
            RegistrazioneCassa febbraio = registrazione(prossimo);
            febbraio.dataRegistrazione = QDate(2004, 2, 10);
            InserisciRegistrazioneConTotali(a, febbraio);
            numeri << prossimo++;
        }
        QVERIFY2(MesiFuoriPasso(a).isEmpty(), qPrintable(QStringLiteral("passo %1").arg(passo)));
    }
}

void TestCassa::mesiFuoriPasso_data()
{
    QTest::addColumn<qint64>("importo");
    QTest::newRow("mezzo centesimo") << qint64(50);
    QTest::newRow("meno mezzo centesimo") << qint64(-50);
    QTest::newRow("sotto il mezzo") << qint64(49);
    QTest::newRow("meno sotto il mezzo") << qint64(-49);
    QTest::newRow("un centesimo e mezzo negativo") << qint64(-150);
    QTest::newRow("il massimo") << std::numeric_limits<qint64>::max();
    QTest::newRow("quasi il massimo") << std::numeric_limits<qint64>::max() - 49;
    QTest::newRow("il minimo") << std::numeric_limits<qint64>::min();
    QTest::newRow("quasi il minimo") << std::numeric_limits<qint64>::min() + 58;
}

// The one-pass comparison counts every amount as the month load does, to the last cent of
// the range.
void TestCassa::mesiFuoriPasso()
{
    QFETCH(qint64, importo);
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    RegistrazioneCassa r = Registrazione(1, "10/03/2004", "estremo");
    r.entrate = Importo::daDecimillesimi(importo);
    r.uscite = Importo::daDecimillesimi(-(importo / 3)); // the minimum has no opposite
    const TotaliMese giusti = InserisciRegistrazioneConTotali(a, r);
    QVERIFY(MesiFuoriPasso(a).isEmpty());

    SalvaTotaliMese(a, {2004, 3, giusti.totaleEntrate, std::nullopt});
    QCOMPARE(MesiFuoriPasso(a), QList<QDate>{QDate(2004, 3, 1)});
    SalvaTotaliMese(a, {2004, 3, Importo::daDecimillesimi(importo / 2), giusti.totaleUscite});
    QCOMPARE(MesiFuoriPasso(a), QList<QDate>{QDate(2004, 3, 1)});
    // Totals left behind in a month that has no entries any more.
    SalvaTotaliMese(a, giusti);
    SalvaTotaliMese(a, {2003, 1, Importo::daUnita(5), Importo()});
    QCOMPARE(MesiFuoriPasso(a), QList<QDate>{QDate(2003, 1, 1)});
}

QTEST_GUILESS_MAIN(TestCassa)
// The grid's model keeps Qt's rules of a model through a load shown as it goes, an entry added,
// and a change of month; each row knows its entry, the empty last row none.
void TestCassa::modelloGriglia()
{
    ArchivioProva prova;
    for (qint32 n = 1; n <= 12; ++n)
        InserisciRegistrazione(prova.archivio(),
                               Registrazione(n, QStringLiteral("%1/03/2004").arg(n, 2, 10, QChar('0')),
                                             QStringLiteral("voce %1").arg(n), "1"));
    ModelloGrigliaMese modello;
    QAbstractItemModelTester controllo(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(modello.rowCount(), 1);
    modello.carica(prova.archivio(), QDate(2004, 3, 1), [&] { modello.mostraVociLette(); });
    QCOMPARE(modello.rowCount(), 13);
    QCOMPARE(modello.columnCount(), 5);
    QCOMPARE(modello.numero(0), 1);
    QCOMPARE(modello.numero(11), 12);
    QCOMPARE(modello.numero(12), std::nullopt);
    QCOMPARE(modello.index(4, int(Colonna::Operazione)).data().toString().trimmed(), "voce 5");
    QCOMPARE(modello.testoCella(12, int(Colonna::Data)), QString());

    const RegistrazioneCassa nuova = Registrazione(13, "01/03/2004", "nuova", "5");
    modello.aggiungi(nuova, InserisciRegistrazioneConTotali(prova.archivio(), nuova));
    QCOMPARE(modello.rowCount(), 14);
    QCOMPARE(modello.numero(12), 13);

    modello.carica(prova.archivio(), QDate(2004, 4, 1));
    QCOMPARE(modello.rowCount(), 1);
    QCOMPARE(modello.numero(0), std::nullopt);
}

void TestCassa::meseAnticipato_data()
{
    QTest::addColumn<QDate>("chiesto");
    // who writes an entry into the month while it is read in advance: nobody, another
    // connection (another program), or the program's own
    QTest::addColumn<QString>("scrittura");
    QTest::addColumn<bool>("consegnato");
    QTest::newRow("lo stesso mese") << QDate(2004, 12, 1) << QString() << true;
    QTest::newRow("un altro mese") << QDate(2005, 1, 1) << QString() << false;
    QTest::newRow("scritto da un altro programma") << QDate(2004, 12, 1) << "altra" << false;
    QTest::newRow("scritto dal programma") << QDate(2004, 12, 1) << "propria" << false;
}

// A month read in advance is handed over only as it would be read now; then the grid shows it
// whole, as a load would.
void TestCassa::meseAnticipato()
{
    QFETCH(QDate, chiesto);
    QFETCH(QString, scrittura);
    QFETCH(bool, consegnato);
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    dicembreEGennaio(a);
    MeseAnticipato anticipato(a, QDate(2004, 12, 1));
    // The write comes after the read: what was read is then out of date.
    anticipato.attendiLettura();
    const RegistrazioneCassa nuova = Registrazione(5, "20/12/2004", "cinque", "1");
    if (scrittura == "altra") {
        ArchivioDati altra(prova.percorso());
        InserisciRegistrazione(altra, nuova);
    } else if (scrittura == "propria") {
        InserisciRegistrazione(a, nuova);
    }

    std::optional<MeseRegistro> letto = anticipato.prendi(chiesto);
    QCOMPARE(letto.has_value(), consegnato);
    QVERIFY(!anticipato.prendi(chiesto));
    if (!letto)
        return;
    MeseRegistro diretto;
    diretto.carica(a, chiesto);
    QCOMPARE(letto->primoGiorno(), chiesto);
    QCOMPARE(letto->quante(), diretto.quante());
    for (qsizetype i = 0; i < diretto.quante(); ++i)
        QCOMPARE(letto->voce(i), diretto.voce(i));
    QCOMPARE(letto->totali().entrateMese, diretto.totali().entrateMese);
    QCOMPARE(letto->totali().usciteMese, diretto.totali().usciteMese);

    ModelloGrigliaMese modello;
    QAbstractItemModelTester controllo(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
    modello.adotta(std::move(*letto));
    QCOMPARE(modello.rowCount(), int(diretto.quante()) + 1);
    QCOMPARE(modello.numero(1), diretto.numero(1));
}

#include "tst_cassa.moc"
