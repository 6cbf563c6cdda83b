/*
 * Checks how the cash register turns amounts into text and sums: the cells of one grid row, the
 * eight boxes of totals, and the sum of the months up to a given one. The first two tests work on
 * values alone, while the last one writes monthly totals to a test archive and reads their sum
 * back. Each `_data` method feeds the test of the same name, which runs once per row.
 */
#include "support/ArchivioProva.h"

#include "core/Numeri.h"
#include "register/RigaGriglia.h"
#include "register/TotaliRegistro.h"
#include "store/TotaliCassa.h"

#include <QTest>

class TestRegister : public QObject {
    Q_OBJECT

private slots:
    void rigaGriglia();
    void testiTotali_data();
    void testiTotali();
    void totaliPrecedenti_data();
    void totaliPrecedenti();
};

void TestRegister::rigaGriglia()
{
    // The 120 characters of the description must come back as 100, and 1234,5 must fill its cell
    // as 1.234,50, with the amount not given beside it as 0,00 rather than blank.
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
    // A short number is padded on the right to six characters; 123.456 above already takes seven.
    QCOMPARE(RigaGriglia::daRegistrazione(Registrazione(7, "05/03/2004", "a")).numero, "7     ");
}

void TestRegister::testiTotali_data()
{
    QTest::addColumn<QString>("entrateMese");
    QTest::addColumn<QString>("usciteMese");
    QTest::addColumn<QString>("entratePrecedenti");
    QTest::addColumn<QString>("uscitePrecedenti");
    QTest::addColumn<QStringList>("attesi");
    // The texts are income, expenses and balance of the month, then previous income and expenses,
    // then overall income, expenses and balance. Here the last one is 10 - 1234,50 = -1.224,50.
    // The previous months get no balance of their own.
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

void TestRegister::testiTotali()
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

void TestRegister::totaliPrecedenti_data()
{
    QTest::addColumn<int>("anno");
    QTest::addColumn<int>("mese");
    QTest::addColumn<QString>("entrate");
    QTest::addColumn<QString>("uscite");
    // The given month is included: 1000 + 11,01 + 100 = 1.111,01, with the stored 11,0050 counted
    // as 11,01 and absent expenses as nothing.
    QTest::newRow("fino a febbraio 2004") << 2004 << 2 << "1.111,01"
                                          << "2,00";
    QTest::newRow("fino a dicembre 2003") << 2003 << 12 << "1.011,01"
                                          << "2,00";
    QTest::newRow("nessun mese prima") << 1996 << 12 << "0"
                                       << "0";
}

void TestRegister::totaliPrecedenti()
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
    // January has a lower month number than February but belongs to a later year, so year and
    // month must be compared together to keep it out.
    SalvaTotaliMese(a, {2005, 1, ValoreImporto("7000"), ValoreImporto("7000")});
    const TotaliPrecedenti somma = SommaTotaliPrecedenti(a, anno, mese);
    QCOMPARE(somma.entrate, ValoreImporto(entrate));
    QCOMPARE(somma.uscite, ValoreImporto(uscite));
}

QTEST_GUILESS_MAIN(TestRegister)
#include "tst_register.moc"
