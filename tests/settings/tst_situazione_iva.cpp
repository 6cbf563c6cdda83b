/*
 * Checks the yearly VAT position, from the tax on one amount, through the twelve monthly boxes and
 * their balances, to the window that shows them. Entries are written with `voce` and the position
 * is then computed from the archive for one year. The stored amount includes the tax: VAT above
 * zero goes to the debit box of its month, VAT below zero to the credit box, and a balance is
 * credit minus debit. Boxes are indexed from 0, so 2 is March. An empty box is not a zero one: the
 * first gives an empty text, the second 0,00.
 */
#include "support/ArchivioProva.h"
#include "support/MessaggiFinti.h"

#include "cassa/ImpostaIva.h"
#include "cassa/SituazioneIva.h"
#include "core/Formato.h"
#include "core/Numeri.h"
#include "store/CodiciIva.h"
#include "store/ErroreArchivio.h"
#include "store/Registrazioni.h"
#include "vat/frmSituazioneIva.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <sqlite3.h>

namespace {

void codice(ArchivioDati &archivio, const QString &codice, qint64 aliquota)
{
    CodiceIvaRecord r;
    r.codiceIva = codice;
    r.descrizioneIva = QStringLiteral("Iva %1%").arg(aliquota);
    r.aliquota = Importo::daUnita(aliquota);
    SalvaCodiceIva(archivio, r);
}

// An entry with VAT data: registered on `data`, VAT competence on `competenza` (empty: none).
void voce(ArchivioDati &archivio, const QString &data, const QString &competenza, const QString &codiceIva,
          const QString &imponibile)
{
    // Entries are numbered one after another, starting from 1 in an empty archive, where there is
    // no last number and value_or gives 0.
    RegistrazioneCassa r =
        Registrazione(UltimoNumeroProgressivo(archivio).value_or(0) + 1, data, QStringLiteral("Voce"));
    r.codiceIva = codiceIva;
    r.imponibileIva = ValoreImporto(imponibile);
    // The competence date is stored as the document date and decides the month and year of the
    // VAT. Left unset, the entry is in the archive but in no box.
    if (!competenza.isEmpty())
        r.dataDocumento = LeggiData(competenza);
    InserisciRegistrazione(archivio, r);
}

QString testo(const std::optional<Importo> &importo)
{
    return TestoSituazioneIva(importo).trimmed();
}

// Every credit or debit box but those of `mese` is empty.
bool soloNelMese(const SituazioneIva &s, int mese)
{
    // Looks at credit and debit boxes only: balances are filled for the other months as well, so
    // they cannot be required to be empty. `mese` counts from 0.
    for (int i = 0; i < 12; ++i)
        if (i != mese && (s.credito[i] || s.debito[i]))
            return false;
    return true;
}

} // namespace

class TestSituazioneIva : public QObject {
    Q_OBJECT

private slots:
    void calcolaImpostaIva_data();
    void calcolaImpostaIva();
    void entrataEUscita();
    void sommeAlCentesimo_data();
    void sommeAlCentesimo();
    void confiniDellAnno();
    void archivioSenzaDatiDellAnno();
    void codiceMancanteAliquotaZero();
    void trimestrale();
    void finestra();
    void guastoArchivio();
};

void TestSituazioneIva::calcolaImpostaIva_data()
{
    QTest::addColumn<qint64>("lordo"); // decimillesimi
    QTest::addColumn<qint64>("aliquota");
    QTest::addColumn<qint64>("iva");
    // The net amount is worked out first and the VAT is what remains: 122,00 / 1,22 = 100,00,
    // which leaves 22,00. The LL suffix gives the literals the type of the column, since QTest
    // refuses a plain int for a qint64 one.
    QTest::newRow("entrata 122,00 al 22") << 1220000LL << 22LL << 220000LL;
    QTest::newRow("uscita -122,00 al 22") << -1220000LL << 22LL << -220000LL;
    QTest::newRow("aliquota 0") << 1220000LL << 0LL << 0LL;
    // The net amount falls on a half of the fourth decimal: it goes to the even neighbour,
    // where halves away from zero would give one less of VAT.
    QTest::newRow("0,0117 al 4") << 117LL << 4LL << 5LL;
    // 15 / 1,20 is 12,5, kept as 12, so the VAT is 15 - 12 = 3; going up to 13 would leave 2.
    QTest::newRow("0,0015 al 20") << 15LL << 20LL << 3LL;
    QTest::newRow("199,9985 al 4") << 1999985LL << 4LL << 76923LL;
    // Mirrors the amount above: 1999985 / 1,04 = 1923062,5 goes to the even 1923062 and leaves
    // 76923, whatever the sign.
    QTest::newRow("-199,9985 al 4") << -1999985LL << 4LL << -76923LL;
}

void TestSituazioneIva::calcolaImpostaIva()
{
    QFETCH(qint64, lordo);
    QFETCH(qint64, aliquota);
    QFETCH(qint64, iva);
    QCOMPARE(CalcolaImpostaIva(Importo::daDecimillesimi(lordo), Importo::daUnita(aliquota)).decimillesimi(), iva);
}

void TestSituazioneIva::entrataEUscita()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    codice(a, QStringLiteral("022"), 22);
    voce(a, QStringLiteral("10/03/2005"), QStringLiteral("10/03/2005"), QStringLiteral("022"), QStringLiteral("122"));
    voce(a, QStringLiteral("11/03/2005"), QStringLiteral("11/03/2005"), QStringLiteral("022"), QStringLiteral("-122"));

    const SituazioneIva s = CalcolaSituazioneIva(a, 2005, false);
    QCOMPARE(TestoSituazioneIva(s.debito[2]), QStringLiteral("         22,00"));
    QCOMPARE(TestoSituazioneIva(s.credito[2]), QStringLiteral("         22,00"));
    QCOMPARE(testo(s.saldo[2]), QStringLiteral("0,00"));
    QVERIFY(soloNelMese(s, 2));
    QCOMPARE(testo(s.saldoFinale), QStringLiteral("0,00"));
}

void TestSituazioneIva::sommeAlCentesimo_data()
{
    QTest::addColumn<QStringList>("imponibili"); // al 22, tutti a gennaio
    QTest::addColumn<QString>("credito");
    QTest::addColumn<QString>("debito");
    QTest::addColumn<QString>("finale");
    // 0,0054 of VAT each: the box rounds after every addition (0,01 then 0,02), not the total.
    QTest::newRow("ogni somma al centesimo") << QStringList{"0,03", "0,03"} << ""
                                             << "0,02"
                                             << "-0,02";
    // The stored amount is read at two decimals, away from zero: -0,01, whose VAT is a credit.
    QTest::newRow("uscita a quattro decimali") << QStringList{"-0,005"} << "0,00"
                                               << ""
                                               << "0,00";
    // Beyond the 14 characters of the box the amount is shown and summed whole, never cut.
    QTest::newRow("oltre il miliardo") << QStringList{"12.200.000.000", "12.200.000.000"} << ""
                                       << "4.400.000.000,00"
                                       << "-4.400.000.000,00";
}

void TestSituazioneIva::sommeAlCentesimo()
{
    QFETCH(QStringList, imponibili);
    QFETCH(QString, credito);
    QFETCH(QString, debito);
    QFETCH(QString, finale);
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    codice(a, QStringLiteral("022"), 22);
    // All the entries fall in the same month, so its box is added to once per amount. For 0,03 the
    // net is 0,0246 and the VAT 0,0054: the first sum is rounded to 0,01, then 0,0154 to 0,02,
    // while rounding just the total of 0,0108 would give 0,01.
    for (const QString &imponibile : imponibili)
        voce(a, QStringLiteral("05/01/2005"), QStringLiteral("05/01/2005"), QStringLiteral("022"), imponibile);

    const SituazioneIva s = CalcolaSituazioneIva(a, 2005, false);
    // For -0,005 the credit box must read 0,00 and not be empty: the VAT of -0,0018 rounds to
    // zero, but its sign still chooses the box and fills it.
    QCOMPARE(testo(s.credito[0]), credito);
    QCOMPARE(testo(s.debito[0]), debito);
    QCOMPARE(testo(s.saldoFinale), finale);
}

void TestSituazioneIva::confiniDellAnno()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    codice(a, QStringLiteral("022"), 22);
    voce(a, QStringLiteral("31/12/2005"), QStringLiteral("31/12/2005"), QStringLiteral("022"), QStringLiteral("12,20"));
    voce(a, QStringLiteral("31/12/2005"), QStringLiteral("01/01/2006"), QStringLiteral("022"), QStringLiteral("1.220"));
    // Registered in another year than its competence: it counts by competence only.
    voce(a, QStringLiteral("20/01/2006"), QStringLiteral("15/06/2005"), QStringLiteral("022"),
         QStringLiteral("-24,40"));
    voce(a, QStringLiteral("02/01/2005"), QStringLiteral("30/12/2004"), QStringLiteral("022"), QStringLiteral("2.440"));
    // Without a competence date an entry is never reached.
    voce(a, QStringLiteral("10/02/2005"), QString(), QStringLiteral("022"), QStringLiteral("3.660"));
    voce(a, QStringLiteral("01/01/2005"), QStringLiteral("01/01/2005"), QStringLiteral("022"), QStringLiteral("1,22"));

    const SituazioneIva s = CalcolaSituazioneIva(a, 2005, false);
    QCOMPARE(testo(s.debito[0]), QStringLiteral("0,22"));
    QCOMPARE(testo(s.credito[5]), QStringLiteral("4,40"));
    QCOMPARE(testo(s.debito[11]), QStringLiteral("2,20"));
    QVERIFY(!s.debito[1] && !s.credito[0] && !s.credito[11]);
    // 4,40 - 0,22 - 2,20 = 1,98. The entries left out carry far more VAT, so a single one let in
    // would change the figure.
    QCOMPARE(testo(s.saldoFinale), QStringLiteral("1,98"));

    const SituazioneIva dopo = CalcolaSituazioneIva(a, 2006, false);
    QCOMPARE(testo(dopo.debito[0]), QStringLiteral("220,00"));
    QVERIFY(!dopo.credito[5]);
}

void TestSituazioneIva::archivioSenzaDatiDellAnno()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    // With no entry at all the twelve balances and the final one are empty too, not zero.
    const SituazioneIva vuoto = CalcolaSituazioneIva(a, 2005, false);
    for (int i = 0; i < 12; ++i)
        QVERIFY(!vuoto.credito[i] && !vuoto.debito[i] && !vuoto.saldo[i]);
    QVERIFY(!vuoto.saldoFinale);

    // Entries of other years, or without VAT data, still give every balance.
    codice(a, QStringLiteral("022"), 22);
    voce(a, QStringLiteral("10/03/2004"), QStringLiteral("10/03/2004"), QStringLiteral("022"), QStringLiteral("122"));
    voce(a, QStringLiteral("10/03/2005"), QString(), QString(), QStringLiteral("0"));
    // Quarterly here, yet all twelve balances hold a value: whether a balance is shown is a
    // separate matter, told by saldoVisibile.
    const SituazioneIva s = CalcolaSituazioneIva(a, 2005, true);
    for (int i = 0; i < 12; ++i) {
        QVERIFY(!s.credito[i] && !s.debito[i]);
        QCOMPARE(testo(s.saldo[i]), QStringLiteral("0,00"));
    }
    QCOMPARE(testo(s.saldoFinale), QStringLiteral("0,00"));
}

void TestSituazioneIva::codiceMancanteAliquotaZero()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    codice(a, QStringLiteral("022"), 22);
    codice(a, QStringLiteral("010"), 10);
    voce(a, QStringLiteral("10/04/2005"), QStringLiteral("10/04/2005"), QStringLiteral("022"), QStringLiteral("122"));
    voce(a, QStringLiteral("11/04/2005"), QStringLiteral("11/04/2005"), QStringLiteral("010"), QStringLiteral("-110"));
    voce(a, QStringLiteral("12/05/2005"), QStringLiteral("12/05/2005"), QString(), QStringLiteral("-500"));
    // The code is deleted while an entry still refers to it, and the deletion must succeed. The
    // rate is looked up when the position is computed, so the 22,00 of VAT on that entry drops to
    // 0.
    QVERIFY(EliminaCodiceIva(a, QStringLiteral("022")));

    const SituazioneIva s = CalcolaSituazioneIva(a, 2005, false);
    // A deleted code and an empty one count at rate 0: they add 0 to the debit box.
    QCOMPARE(testo(s.debito[3]), QStringLiteral("0,00"));
    QCOMPARE(testo(s.credito[3]), QStringLiteral("10,00"));
    // The amount is -500, but the box follows the sign of the VAT and not that of the amount: at
    // rate 0 the VAT is 0, and zero goes to the debit side.
    QCOMPARE(testo(s.debito[4]), QStringLiteral("0,00"));
    QVERIFY(!s.credito[4]);
    // Spaces around the code are ignored in the lookup, and a missing code gives zero, the same
    // answer as a code whose rate is 0.
    QCOMPARE(Trova_aliquota_iva(a, QStringLiteral(" 010 ")), Importo::daUnita(10));
    QCOMPARE(Trova_aliquota_iva(a, QStringLiteral("022")), Importo());
}

void TestSituazioneIva::trimestrale()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    codice(a, QStringLiteral("022"), 22);
    codice(a, QStringLiteral("004"), 4);
    for (int mese = 1; mese <= 12; ++mese) {
        const QString data = QStringLiteral("15/%1/2005").arg(mese, 2, 10, QLatin1Char('0'));
        voce(a, data, data, QStringLiteral("022"), QString::number(mese * 37) + QStringLiteral(",11"));
        voce(a, data, data, QStringLiteral("004"),
             QStringLiteral("-") + QString::number(mese * 53) + QStringLiteral(",07"));
    }

    const SituazioneIva mensile = CalcolaSituazioneIva(a, 2005, false);
    const SituazioneIva s = CalcolaSituazioneIva(a, 2005, true);
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(s.credito[i], mensile.credito[i]);
        QCOMPARE(s.debito[i], mensile.debito[i]);
        // Balances show at the last month of each quarter, indexes 2, 5, 8 and 11, while credit
        // and debit stay monthly.
        QCOMPARE(s.saldoVisibile(i), i % 3 == 2);
    }
    Importo trimestri;
    for (int i = 2; i < 12; i += 3) {
        // A quarter's balance is the sum of its three monthly ones: index 5 holds those of 3, 4
        // and 5. Nothing carries over from the quarter before, so the four add up to the final
        // balance.
        QCOMPARE(*s.saldo[i], *mensile.saldo[i - 2] + *mensile.saldo[i - 1] + *mensile.saldo[i]);
        trimestri += *s.saldo[i];
    }
    QCOMPARE(trimestri, *mensile.saldoFinale);
    QCOMPARE(s.saldoFinale, mensile.saldoFinale);
}

void TestSituazioneIva::finestra()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    codice(a, QStringLiteral("022"), 22);
    voce(a, QStringLiteral("10/01/2005"), QStringLiteral("10/01/2005"), QStringLiteral("022"), QStringLiteral("122"));
    voce(a, QStringLiteral("10/03/2005"), QStringLiteral("10/03/2005"), QStringLiteral("022"), QStringLiteral("-244"));
    MessaggiFinti messaggi;

    frmSituazioneIva f(a, messaggi, QStringLiteral("2005"), true);
    QCOMPARE(f.windowTitle(), QStringLiteral("Situazione I.V:A."));
    QCOMPARE(f.txtDebitoIva(0)->text(), QStringLiteral("         22,00"));
    QCOMPARE(f.txtCreditoIva(2)->text(), QStringLiteral("         44,00"));
    QCOMPARE(f.txtCreditoIva(0)->text(), QString());
    QCOMPARE(f.txtSaldoIva(2)->text(), QStringLiteral("         22,00"));
    QCOMPARE(f.txtSaldoIva(5)->text(), QStringLiteral("          0,00"));
    QCOMPARE(f.txtSaldoFinale()->text(), QStringLiteral("         22,00"));
    for (int i = 0; i < 12; ++i) {
        const bool ultimoDelTrimestre = i % 3 == 2;
        // Uses isHidden and not isVisible because the window is not shown yet: until then
        // isVisible is false for every widget in it.
        QCOMPARE(f.txtSaldoIva(i)->isHidden(), !ultimoDelTrimestre);
        QCOMPARE(f.txtS(i)->isHidden(), !ultimoDelTrimestre);
        QCOMPARE(f.lblMese(i)->isEnabled(), ultimoDelTrimestre);
        QVERIFY(!f.txtCreditoIva(i)->isEnabled());
    }
    QCOMPARE(f.lblMese(11)->text(), QStringLiteral("Dicembre"));
    QVERIFY(messaggi.mostrati.isEmpty());
    QVERIFY(!messaggi.attesa);

    f.show();
    f.cmdAnnulla_Click();
    QVERIFY(!f.isVisible());
}

void TestSituazioneIva::guastoArchivio()
{
    ArchivioProva prova;
    codice(prova.archivio(), QStringLiteral("022"), 22);
    // This entry is worth 22,00 of debit in January, so the empty boxes checked below come from
    // the failure and not from an empty archive.
    voce(prova.archivio(), QStringLiteral("10/01/2005"), QStringLiteral("10/01/2005"), QStringLiteral("022"),
         QStringLiteral("122"));
    // Another program holds the file: nothing can be read.
    ArchivioDati altro(prova.percorso());
    altro.esegui("BEGIN EXCLUSIVE");
    MessaggiFinti messaggi;

    // The constructor does the reading, so it meets the lock itself: it handles the failure with
    // one message and one beep, and the window is still built.
    frmSituazioneIva f(prova.archivio(), messaggi, QStringLiteral("2005"), false);
    QCOMPARE(messaggi.mostrati.size(), 1);
    QCOMPARE(messaggi.mostrati[0].testo,
             QStringLiteral("Errore nell'accesso alla tabella 'Zentovo'\r\rCodice errore = 5"));
    QCOMPARE(messaggi.mostrati[0].titolo, QStringLiteral("ZENTOVO"));
    QCOMPARE(messaggi.beep_, 1);
    QVERIFY(!messaggi.attesa);
    // No figure read in part is left on show.
    for (int i = 0; i < 12; ++i)
        QVERIFY(f.txtDebitoIva(i)->text().isEmpty() && f.txtSaldoIva(i)->text().isEmpty());
    QVERIFY(f.txtSaldoFinale()->text().isEmpty());
    // Any caller sees the failure as one of the program's, with the archive's number.
    try {
        // The lock is still held, which this second read needs in order to fail. The number taken
        // from the exception is the same 5 shown in the message above.
        CalcolaSituazioneIva(prova.archivio(), 2005, false);
        QFAIL("position read from a locked archive");
    } catch (const std::exception &e) {
        QCOMPARE(CodiceErrore(e), SQLITE_BUSY);
    }
    altro.esegui("ROLLBACK");
}

QTEST_MAIN(TestSituazioneIva)
#include "tst_situazione_iva.moc"
