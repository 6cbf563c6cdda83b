/*
 * Checks amounts kept as a 64-bit count of ten-thousandths, together with the text handling around
 * them: reading, formatting, alignment, dates, whole numbers and text folded to one line. Most
 * checks are tables: a slot ending in _data fills rows, and Qt Test runs the slot of the same name
 * once per row, which takes its values with QFETCH. Column names and types must therefore agree
 * between the two slots of a pair. Amounts are built and compared through their raw counts, so no
 * rounding of the test itself can hide a difference.
 */
#include "core/Formato.h"
#include "core/Numeri.h"
#include "core/UnaRiga.h"

#include <QTest>

#include <limits>

// Lets Qt Test carry an Importo in a table column, which is stored by meta-type. It has to stay at
// global scope, outside the unnamed namespace, and ahead of the first addColumn<Importo>.
Q_DECLARE_METATYPE(Importo)

namespace {

// Builds an amount from its raw count, with no parsing or rounding on the way: imp(12345600) is
// 1234.56.
Importo imp(qint64 decimillesimi)
{
    return Importo::daDecimillesimi(decimillesimi);
}

// The ends of the range are 922337203685477.5807 and -922337203685477.5808. The negative end
// reaches one ten-thousandth further, so minimo has no positive counterpart.
constexpr qint64 massimo = std::numeric_limits<qint64>::max();
constexpr qint64 minimo = std::numeric_limits<qint64>::min();

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot ending in _data is not a test of its own but the source of rows for its namesake, so
// renaming one means renaming both.
class TestCore : public QObject {
    Q_OBJECT

private slots:
    void valoreImporto_data();
    void valoreImporto();
    void valoreImportoFuoriIntervallo();
    void aritmeticaEsatta();
    void alCentesimo_data();
    void alCentesimo();
    void pattern_data();
    void pattern();
    void riformattaTesto_data();
    void riformattaTesto();
    void allineaADestra_data();
    void allineaADestra();
    void date_data();
    void date();
    void numeroIntero_data();
    void numeroIntero();
    void testoSuUnaRiga_data();
    void testoSuUnaRiga();
};

void TestCore::valoreImporto_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<Importo>("atteso");
    QTest::newRow("vuoto") << "" << imp(0);
    QTest::newRow("blanks") << "   " << imp(0);
    QTest::newRow("raggruppato") << "1.234,56" << imp(12345600);
    // With a comma present the dots count as mere grouping, even in odd places: 1.34,00 is 134, or
    // 1340000 ten-thousandths.
    QTest::newRow("punti senza valore") << "1.34,00" << imp(1340000);
    QTest::newRow("punto finale") << "12." << imp(120000);
    QTest::newRow("blanks intorno") << "  12,5 " << imp(125000);
    QTest::newRow("solo virgola") << ",5" << imp(5000);
    QTest::newRow("negativo virgola") << "-,5" << imp(-5000);
    QTest::newRow("negativo") << "-1.234,50" << imp(-12345000);
    // The fifth decimal is rounded half away from zero: 12.34565 is 123456.5 ten-thousandths and
    // becomes 123457, and the negative mirrors it.
    QTest::newRow("cinque decimali") << "12,34565" << imp(123457);
    QTest::newRow("cinque decimali negativo") << "-12,34565" << imp(-123457);
    // Text that is not a whole amount yields the number it starts with, or zero when it starts
    // with none; it does not throw.
    QTest::newRow("numero iniziale") << "12abc" << imp(120000);
    QTest::newRow("niente da leggere") << "abc" << imp(0);
    QTest::newRow("meno da solo") << "-" << imp(0);
    QTest::newRow("virgola da sola") << "," << imp(0);
    // Here the dot is a decimal point. The same holds in the next row despite its comma: .234 is
    // read and the rest is left, giving 2340 ten-thousandths.
    QTest::newRow("punto iniziale") << ".5" << imp(5000);
    QTest::newRow("punto iniziale raggruppato") << ".234,00" << imp(2340);
    QTest::newRow("due virgole") << "1,2,3" << imp(10000);
    QTest::newRow("piu") << "+5" << imp(50000);
    // No exponent is applied: reading stops at the letter and leaves 1, that is 10000.
    QTest::newRow("esponente") << "1e5" << imp(10000);
    // Both ends must be read to the last digit. A double could not do it, as it has only 53 bits
    // of precision.
    QTest::newRow("massimo") << "922.337.203.685.477,5807" << imp(massimo);
    QTest::newRow("minimo") << "-922.337.203.685.477,5808" << imp(minimo);
    // Beyond the range by the reading rule: the leading number reads "." as the decimal point.
    QTest::newRow("oltre il massimo") << "922.337.203.685.477,5808" << imp(9223370);
}

void TestCore::valoreImporto()
{
    QFETCH(QString, testo);
    QFETCH(Importo, atteso);
    QCOMPARE(ValoreImporto(testo).decimillesimi(), atteso.decimillesimi());
}

void TestCore::valoreImportoFuoriIntervallo()
{
    // Twenty digits do not fit 64 bits even before the scaling by 10000. The second text shows
    // that a leading number followed by other characters is held to the range too:
    // -922337203685478 is already below the minimum.
    QVERIFY_THROWS_EXCEPTION(ErroreImporto, ValoreImporto(QStringLiteral("99999999999999999999")));
    QVERIFY_THROWS_EXCEPTION(ErroreImporto, ValoreImporto(QStringLiteral("-922337203685478abc")));
}

void TestCore::aritmeticaEsatta()
{
    // 1000 + 2000 is exactly 3000 in whole counts, whereas 0.1 + 0.2 in binary doubles is not
    // exactly 0.3.
    QCOMPARE((ValoreImporto("0,1") + ValoreImporto("0,2")).decimillesimi(), 3000);
    // The subtraction comes first so that no intermediate result leaves the range; one step past
    // either end throws, as the next checks require.
    QCOMPARE((imp(massimo) - imp(1) + imp(1)).decimillesimi(), massimo);
    QVERIFY_THROWS_EXCEPTION(ErroreImporto, imp(massimo) + imp(1));
    QVERIFY_THROWS_EXCEPTION(ErroreImporto, imp(minimo) - imp(1));
    // The negated minimum would be one more than the maximum, so even a change of sign can throw.
    QVERIFY_THROWS_EXCEPTION(ErroreImporto, -imp(minimo));
    QVERIFY_THROWS_EXCEPTION(ErroreImporto, Importo::daDouble(1e300));
    // The two conversions differ only on ties. Half a ten-thousandth becomes 1 with daDouble and 0
    // with daDoubleAlPari, which goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    QCOMPARE(Importo::daDouble(0.00005).decimillesimi(), 1);
    QCOMPARE(Importo::daDoubleAlPari(0.00005).decimillesimi(), 0);
    QCOMPARE(Importo::daDoubleAlPari(0.00025).decimillesimi(), 2);
    QCOMPARE(Importo::daDoubleAlPari(0.00035).decimillesimi(), 4);
}

void TestCore::alCentesimo_data()
{
    QTest::addColumn<qint64>("valore");
    QTest::addColumn<qint64>("atteso");
    // A cent is 100 units, so 50 is the tie and goes away from zero on both sides. Rounding to
    // even would give 0 here.
    QTest::newRow("mezzo centesimo") << qint64(50) << qint64(100);
    QTest::newRow("meno mezzo centesimo") << qint64(-50) << qint64(-100);
    QTest::newRow("sotto il mezzo") << qint64(49) << qint64(0);
    QTest::newRow("meno sotto il mezzo") << qint64(-49) << qint64(0);
    QTest::newRow("quattro decimali") << qint64(10049) << qint64(10000);
    QTest::newRow("un centesimo e mezzo negativo") << qint64(-150) << qint64(-200);
    QTest::newRow("gia al centesimo") << qint64(12345600) << qint64(12345600);
    // The maximum ends in 5807, and the nearest cent below ends in 5800, hence minus 7. Taking 49
    // away leaves 5758, which rounds up to the same cent without passing the limit.
    QTest::newRow("il massimo") << massimo << massimo - 7;
    QTest::newRow("quasi il massimo") << massimo - 49 << massimo - 7;
    // The minimum ends in 5808 and rounds toward zero to 5800. Adding 58 leaves 5750, a tie that
    // goes away from zero to that same 5800.
    QTest::newRow("il minimo") << minimo << minimo + 8;
    QTest::newRow("quasi il minimo") << minimo + 58 << minimo + 8;
}

// Cent rounding gives what the two-decimal display text read back gives, to the ends of the range.
void TestCore::alCentesimo()
{
    QFETCH(qint64, valore);
    QFETCH(qint64, atteso);
    QCOMPARE(imp(valore).alCentesimo().decimillesimi(), atteso);
    // The text uses dots for groups and a comma for decimals, the form ValoreImporto reads, so the
    // result can be compared directly with the rounding above.
    QCOMPARE(ValoreImporto(FormattaNumero(imp(valore), u"###,###,###,##0.00")).decimillesimi(), atteso);
}

void TestCore::pattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<Importo>("valore");
    QTest::addColumn<QString>("atteso");
    // Plain literals and raw counts keep the table below compact; they become QString and Importo
    // only when the rows are added.
    struct Caso {
        const char *pattern;
        qint64 valore;
        const char *atteso;
    };
    // Patterns use a comma for groups and a point for decimals, while the output has them the
    // other way round. A 0 forces a digit and a # does not: 5000 gives ",50" with "#.00" endings
    // but "0,50" with "0.00". Digits beyond the pattern's length are still printed. Ties go away
    // from zero, so 1234.5 without decimals is "1.235", and a negative amount that rounds to zero
    // loses its sign.
    const Caso casi[] = {
        {"###,###,###.00", 0, ",00"},
        {"###,###,###.00", 5000, ",50"},
        {"###,###,###.00", 70000, "7,00"},
        {"###,###,###.00", 12345000, "1.234,50"},
        {"###,###,###.00", -12345000, "-1.234,50"},
        {"###,###,###.00", 125090, "12,51"},
        {"0.00", 0, "0,00"},
        {"0.00", 5000, "0,50"},
        {"0.00", -12345000, "-1234,50"},
        {"#0.00", 12345000, "1234,50"},
        {"###,###,###,###,###.00", 5000, ",50"},
        {"###,###,###,###,##0.00", 5000, "0,50"},
        {"###,###,###,###,##0.00", -12345000, "-1.234,50"},
        {"###,###,###,##0.00", 0, "0,00"},
        {"###,###,###,##0.00", 12345678901250, "1.234.567.890,13"},
        {"###,###,###,##0.00", 50, "0,01"},
        {"###,###,###,##0.00", -50, "-0,01"},
        {"###,###,###,##0.00", -49, "0,00"},
        {"##,###,###,##0.00", 200000, "20,00"},
        {"###,###,##0.00", 12345678901230000, "1.234.567.890.123,00"},
        {"###,###,###,##0", 12340000, "1.234"},
        {"###,###,###,##0", 12345000, "1.235"},
        {"###,###,###,##0", -12345000, "-1.235"},
        {"##,###,###,##0", 0, "0"},
        {"000", 50000, "005"},
        {"000", 120000, "012"},
        {"000", 12340000, "1234"},
        {"000", 0, "000"},
        {"###,###,###,###,##0.0", 70000, "7,0"},
        {"###,###,###,##0.00", massimo, "922.337.203.685.477,58"},
        {"###,###,###,##0.00", minimo, "-922.337.203.685.477,58"},
    };
    // The row name joins pattern and amount because each of them recurs in the table.
    for (const Caso &c : casi)
        QTest::addRow("%s %lld", c.pattern, c.valore) << c.pattern << imp(c.valore) << c.atteso;
    // More required digits than any amount has.
    QTest::newRow("novanta zeri") << QString(90, u'0') << imp(50000) << QString(89, u'0') + u'5';
    // Ninety digits make thirty groups: 29 of "000." and a last "005". The comma in the pattern
    // turns grouping on for the forced zeros as well.
    QTest::newRow("novanta zeri raggruppati")
        << "#," + QString(90, u'0') + ".00" << imp(-50000) << "-" + QStringLiteral("000.").repeated(29) + "005,00";
}

void TestCore::pattern()
{
    QFETCH(QString, pattern);
    QFETCH(Importo, valore);
    QFETCH(QString, atteso);
    QCOMPARE(FormattaNumero(valore, pattern), atteso);
}

void TestCore::riformattaTesto_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("punti rifatti") << "1.34,00"
                                   << "###,###,###.00"
                                   << "134,00";
    // The text comes back untouched, although ValoreImporto reads a value from it. The same goes
    // for a lone minus and for "abc" below, so formatting the parsed value alone would not pass:
    // it would turn them into zeros.
    QTest::newRow("punto iniziale resta") << ".234,00"
                                          << "###,###,###.00"
                                          << ".234,00";
    QTest::newRow("meno resta") << "-"
                                << "###,###,###.00"
                                << "-";
    QTest::newRow("un decimale in piu") << "12,509"
                                        << "###,###,###.00"
                                        << "12,51";
    // Rounded once, straight to two decimals: no double rounding through four decimals.
    QTest::newRow("arrotondamento unico") << "12,50449"
                                          << "0.00"
                                          << "12,50";
    // The tie carries through all the nines, and the longer whole part needs a group dot that the
    // input did not have.
    QTest::newRow("riporto") << "999,995"
                             << "###,###,###.00"
                             << "1.000,00";
    QTest::newRow("non numero") << "abc"
                                << "0.00"
                                << "abc";
}

void TestCore::riformattaTesto()
{
    QFETCH(QString, testo);
    QFETCH(QString, pattern);
    QFETCH(QString, atteso);
    QCOMPARE(RiformattaTesto(testo, pattern), atteso);
}

void TestCore::allineaADestra_data()
{
    QTest::addColumn<QString>("valore");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("importo") << "1.234,50" << 14 << "      1.234,50";
    // Outer blanks are removed before padding, so three letters in a width of 5 get two blanks on
    // the left.
    QTest::newRow("blanks tolti") << "  abc  " << 5 << "  abc";
    // Text over the width keeps its first characters and loses the last ones; the result has
    // exactly the requested width.
    QTest::newRow("troppo lungo") << "123456" << 4 << "1234";
    QTest::newRow("esatto") << "1234" << 4 << "1234";
    QTest::newRow("vuoto") << "" << 3 << "   ";
}

void TestCore::allineaADestra()
{
    QFETCH(QString, valore);
    QFETCH(int, larghezza);
    QFETCH(QString, atteso);
    QCOMPARE(AllineaADestra(valore, larghezza), atteso);
}

void TestCore::date_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("attesa");
    QTest::newRow("valida") << "05/03/2004" << QDate(2004, 3, 5);
    QTest::newRow("bisestile") << "29/02/2004" << QDate(2004, 2, 29);
    // A day outside the month is refused, not carried over into March.
    QTest::newRow("giorno inesistente") << "31/02/2004" << QDate();
    QTest::newRow("cifre mancanti") << "5/3/2004" << QDate();
    QTest::newRow("maschera vuota") << "__/__/____" << QDate();
    // The length is right, but a sign cannot stand in for a digit.
    QTest::newRow("segno") << "+5/03/2004" << QDate();
}

void TestCore::date()
{
    QFETCH(QString, testo);
    QFETCH(QDate, attesa);
    // An invalid QDate in the table means that no date is expected; value_or turns an empty result
    // into the same value.
    QCOMPARE(LeggiData(testo).value_or(QDate()), attesa);
    // Only accepted text has to survive the round trip, since a refused one has no date to format.
    if (attesa.isValid())
        QCOMPARE(FormattaData(attesa), testo);
}

void TestCore::numeroIntero_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("atteso");
    QTest::addColumn<bool>("letto");
    QTest::newRow("griglia") << "1.234" << 1234 << true;
    QTest::newRow("blanks") << "  12 " << 12 << true;
    // Any decimals make the reading fail; the value is not rounded or cut to 1234.
    QTest::newRow("decimali") << "1.234,5" << 0 << false;
    // This is 2^31, one more than the largest 32-bit int.
    QTest::newRow("fuori dai 32 bit") << "2.147.483.648" << 0 << false;
    QTest::newRow("vuoto") << "" << 0 << false;
}

void TestCore::numeroIntero()
{
    QFETCH(QString, testo);
    QFETCH(int, atteso);
    QFETCH(bool, letto);
    const auto numero = LeggiNumeroIntero(testo);
    // QCOMPARE leaves the function on a mismatch, so the value below is read only when there is
    // one.
    QCOMPARE(numero.has_value(), letto);
    if (letto)
        QCOMPARE(*numero, atteso);
}

void TestCore::testoSuUnaRiga_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("una riga") << "Incasso del giorno"
                              << "Incasso del giorno";
    QTest::newRow("a capo") << "riga uno\nriga due"
                            << "riga uno riga due";
    // CR LF counts as one break and gives one space. The break at the end also leaves its space:
    // nothing is trimmed.
    QTest::newRow("a capo di Windows") << "riga uno\r\nriga due\r\n"
                                       << "riga uno riga due ";
    QTest::newRow("due a capo") << "a\n\nb\r\rc"
                                << "a  b  c";
    // In this order the two characters are separate breaks, so two spaces result.
    QTest::newRow("LF CR") << "a\n\rb"
                           << "a  b";
    QTest::newRow("tab") << "a\tb"
                         << "a b";
    // Vertical tab, form feed, next line, line separator and paragraph separator are breaks too,
    // one space each.
    QTest::newRow("altri a capo") << QStringLiteral("a\vb\fc\u0085d\u2028e\u2029f") << "a b c d e f";
    // Other control characters vanish without leaving a space. The literal holds a NUL, which
    // QStringLiteral keeps because it takes the length from the array, not from a terminator.
    QTest::newRow("controlli tolti") << QStringLiteral("a\u0000b\u0001c\u001bd\u007fe\u009ff") << "abcdef";
    // The zero-width space and the no-break space are not control characters, so they pass
    // unchanged.
    QTest::newRow("non controlli restano")
        << QStringLiteral("caff\u00e8 \u200b\u00a0\u20ac") << QStringLiteral("caff\u00e8 \u200b\u00a0\u20ac");
    QTest::newRow("vuoto") << ""
                           << "";
}

void TestCore::testoSuUnaRiga()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(TestoSuUnaRiga(testo), atteso);
}

// A core application is enough, as nothing here draws or opens a window. The moc output is
// included below because the Q_OBJECT class lives in a source file.
QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
