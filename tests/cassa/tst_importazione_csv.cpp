/*
 * Exercises the CSV import end to end: bytes are split into rows, the rows are checked against a
 * form, and the entries are written into a trial archive. The helper importa runs that chain,
 * registrazioni and righeTabella read back what the archive holds, and esporta produces the
 * program's own CSV for the round trip. Refused files must raise ErroreImportazione and leave the
 * archive unchanged; accepted ones must leave entries, learned descriptions and month totals in
 * agreement. Tests that touch an archive create their own, so none depends on what another wrote.
 */
#include "support/ArchivioProva.h"
#include "support/FileProva.h"

#include "cassa/EsportazioneCsv.h"
#include "cassa/ImportazioneCsv.h"
#include "cassa/LetturaCsv.h"
#include "store/ContiUtilizzati.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QBuffer>
#include <QTest>

namespace {

const QByteArray intestazione =
    "\xEF\xBB\xBFNumero;Data registrazione;Operazione;Entrate;Uscite;Codice Iva;Importo Iva "
    "compresa;Data competenza Iva\r\n";

// Exports into memory over a span wider than the dates the tests use for exported entries, all in
// 2004, so that no entry is left out for its date.
QByteArray esporta(ArchivioDati &archivio)
{
    QByteArray csv;
    QBuffer uscita(&csv);
    uscita.open(QIODevice::WriteOnly);
    ScriviCsv(archivio, QDate(1996, 1, 1), QDate(2009, 1, 1), uscita);
    return csv;
}

// Lists the numbers first and then loads each entry through CercaRegistrazione. The result is
// dereferenced unchecked, which holds because each number has just come from the same table.
// Ordering by number makes two archives comparable whatever order their entries were inserted in.
std::vector<RegistrazioneCassa> registrazioni(ArchivioDati &archivio)
{
    std::vector<RegistrazioneCassa> tutte;
    Istruzione q(archivio, "SELECT \"Numero Progressivo\" FROM \"Zentovo\" ORDER BY 1");
    while (q.passo())
        tutte.push_back(*CercaRegistrazione(archivio, qint32(q.intero(0))));
    return tutte;
}

// A table name cannot be a bound parameter in SQL, so it is joined into the statement, within
// double quotes because some names contain spaces. Callers pass literals. A count always yields
// one row, hence the single step.
qint64 righeTabella(ArchivioDati &archivio, const char *tabella)
{
    Istruzione q(archivio, (QByteArray("SELECT count(*) FROM \"") + tabella + "\"").constData());
    q.passo();
    return q.intero(0);
}

// The reading is an argument of the write, so it finishes before ScriviImportazioneCsv starts: a
// fault found while reading throws before the archive has been handed to anything. Leaving forma
// empty asks for the program's own columns; a value describes some other file.
RapportoImportazione importa(ArchivioDati &archivio, const QByteArray &byte, const std::optional<FormaCsv> &forma = {})
{
    return ScriviImportazioneCsv(archivio, LeggiImportazioneCsv(LeggiFileCsv(byte), forma, AnniGestiti{}));
}

// Takes a decimal point, not a comma. The conversion to qint64 cuts toward zero, so half a unit is
// added in the direction of the sign first: "1234.5" gives 12345000.5 and then 12345000
// ten-thousandths.
Importo euro(const char *testo)
{
    return Importo::daDecimillesimi(qint64(QByteArray(testo).toDouble() * 10000 + (testo[0] == '-' ? -0.5 : 0.5)));
}

} // namespace

// Qt Test runs the private slots in order of declaration and pairs a test with the function of the
// same name ending in _data, running the test once per row. Renaming one of a pair means renaming
// the other.
class TestImportazioneCsv : public QObject {
    Q_OBJECT

private slots:
    void ritornoDiUnAnnoEsportato();
    void fileSbagliati_data();
    void fileSbagliati();
    void virgoletteNonChiuseComeErrore();
    void archivioConRegistrazioni();
    void windows1252();
    void formaDiUnFoglio_data();
    void formaDiUnFoglio();
    void formaRicordataComeTesto();
    void totaliDiMesiVuotiRimessiInPasso();
};

// A year exported by the program comes back as it was: VAT data, texts a spreadsheet would run
// or split, amounts with four decimals (which the export writes rounded, as the grid shows them).
void TestImportazioneCsv::ritornoDiUnAnnoEsportato()
{
    ArchivioProva origine;
    // Besides formula-like starts, the list has a text with quotes, one with the separator, one
    // with a line break, and one that already begins with an apostrophe, which must not be lost
    // when the export's own apostrophe is taken off.
    const QStringList testi = {QStringLiteral("=SOMMA(1;2)"),     QStringLiteral("+39 055 1234"),
                               QStringLiteral("-sconto"),         QStringLiteral("@casa"),
                               QStringLiteral("\"Virgolette\""),  QStringLiteral("uno;due"),
                               QStringLiteral("riga\r\nseconda"), QStringLiteral("Città «€» 😀"),
                               QStringLiteral("'=già apostrofo"), QStringLiteral("Affitto")};
    // Numbers start at 100 and go up by 7, ending at 933 for the 120th entry. The gaps show that
    // the import keeps the file's numbers rather than counting its own.
    qint32 numero = 100;
    for (int mese = 1; mese <= 12; ++mese)
        for (int i = 0; i < testi.size(); ++i) {
            RegistrazioneCassa r;
            r.numeroProgressivo = numero;
            numero += 7;
            // The ten entries of a month fall on the odd days from 1 to 19, which is why the
            // report checked further down ends at 19/12/2004.
            r.dataRegistrazione = QDate(2004, mese, 1 + i * 2);
            r.operazione = testi[i];
            // Receipts and payments alternate. The payments are negative and fall exactly halfway
            // between two cents: for i = 1, -100 * 10000 + 50 is -999950, or -99.9950. The round
            // trip therefore covers rounding of a tie below zero as well.
            if (i % 2 == 0)
                r.entrate = Importo::daDecimillesimi(1234567 + i * 10 + mese * 5 + 45); // rounds at the cent
            else
                r.uscite = Importo::daDecimillesimi(-(99 + i) * 10000 + 50);
            // Four entries a month (i = 0, 3, 6, 9) carry VAT data, the rest none, so both filled
            // and empty VAT fields make the trip. The code "=4" would itself be read as a formula
            // by a spreadsheet.
            if (i % 3 == 0) {
                r.codiceIva = i == 0 ? QStringLiteral("20") : QStringLiteral("=4");
                r.imponibileIva = Importo::daDecimillesimi(98765 + mese);
                // The VAT date differs from the entry's own: in January with i = 0 it is 3 January
                // against 1 January. Swapping the two date columns would therefore show up in the
                // comparison.
                r.dataDocumento = QDate(2003, 12, 31).addDays(mese * 3 + i);
            }
            InserisciRegistrazione(origine.archivio(), r);
        }
    const QByteArray csv = esporta(origine.archivio());
    // The formula text gains a leading apostrophe, and the field is quoted because the text
    // contains the separator. The comparison of entries below shows that the import takes both off
    // again.
    QVERIFY(csv.contains("\"'=SOMMA(1;2)\""));

    ArchivioProva destinazione;
    const RapportoImportazione rapporto = importa(destinazione.archivio(), csv);
    QCOMPARE(rapporto.registrazioni, 120);
    QVERIFY(rapporto.formaProgramma);
    QCOMPARE(rapporto.mesi.size(), size_t(12));
    QCOMPARE(rapporto.primaData, QDate(2004, 1, 1));

    // Field by field: what the export wrote, amounts at the cent.
    std::vector<RegistrazioneCassa> attese = registrazioni(origine.archivio());
    // The loop works on references, and the inner one on pointers to the three optional amounts,
    // so the expected entries are changed in place. Amounts that are absent stay absent. Trimming
    // is done on the expected side alone, so an imported description with outer blanks would fail
    // the comparison.
    for (RegistrazioneCassa &r : attese) {
        for (auto *importo : {&r.entrate, &r.uscite, &r.imponibileIva})
            if (*importo)
                *importo = importo->value().alCentesimo();
        r.operazione = r.operazione->trimmed();
    }
    QCOMPARE(registrazioni(destinazione.archivio()), attese);
    // Exporting the imported entries must give the same bytes: amounts already at the cent do not
    // change when rounded a second time.
    QCOMPARE(esporta(destinazione.archivio()), csv);

    // The descriptions learned, and month totals the start's check finds in step.
    QStringList conti = LeggiContiUtilizzati(destinazione.archivio());
    // Ten descriptions are used twelve times each, and each is learned once.
    QCOMPARE(conti.size(), testi.size());
    QVERIFY(conti.contains(QStringLiteral("=SOMMA(1;2)")));
    QVERIFY(MesiFuoriPasso(destinazione.archivio()).isEmpty());
    QCOMPARE(righeTabella(destinazione.archivio(), "Totali di Cassa"), 12);
    const std::optional<TotaliMese> marzo = LeggiTotaliMese(destinazione.archivio(), 2004, 3);
    QVERIFY(marzo);
    // The March total is added up from amounts already rounded. The five receipts are 123.46 twice
    // and 123.47 three times, 617.33 in all.
    Importo entrateMarzo;
    for (const RegistrazioneCassa &r : attese)
        if (r.dataRegistrazione.month() == 3)
            entrateMarzo += r.entrate.value_or(Importo());
    QCOMPARE(marzo->totaleEntrate, entrateMarzo);

    const QString testo = TestoRapportoImportazione(rapporto);
    QVERIFY2(testo.contains(QStringLiteral("Registrazioni: 120, dal 01/01/2004 al 19/12/2004, in 12 mesi")),
             qPrintable(testo));
    // The report also has a line for each month, with the number of entries after the month; ten
    // entries were made for March.
    QVERIFY2(testo.contains(QStringLiteral("\n03/2004;10;")), qPrintable(testo));
}

// Each fault names its line and field, and the archive is left byte for byte as it was.
void TestImportazioneCsv::fileSbagliati_data()
{
    // Each row holds the lines that follow the header and the start of the expected message. The
    // single "#" is a marker that fileSbagliati replaces with a whole file of its own.
    QTest::addColumn<QByteArray>("righe");
    QTest::addColumn<QString>("errore");
    const QByteArray buona = "1;02/03/2004;Affitto;;500,00;;;\r\n";
    QTest::newRow("data impossibile") << buona + "2;31/02/2004;Cassa;10,00;;;;\r\n"
                                      << QStringLiteral(
                                             "Riga 3, campo 'Data registrazione': «31/02/2004» non è una data");
    // A real date, but in the program's own form dates are written day first. ISO dates are
    // accepted where the chosen form asks for them.
    QTest::newRow("data ISO nel CSV del programma") << buona + "2;2004-03-02;Cassa;10,00;;;;\r\n"
                                                    << QStringLiteral("Riga 3, campo 'Data registrazione'");
    QTest::newRow("data mancante") << buona + "2;;Cassa;10,00;;;;\r\n"
                                   << QStringLiteral("Riga 3, campo 'Data registrazione': manca la data.");
    QTest::newRow("anno prima del 1996") << buona + "2;31/12/1995;Cassa;10,00;;;;\r\n"
                                         << QStringLiteral("Riga 3, campo 'Data registrazione': la data 31/12/1995 è "
                                                           "fuori dagli anni gestiti (dal 1996 al 2008).");
    QTest::newRow("anno dopo l'ultimo gestito")
        << QByteArray("1;01/01/2009;Cassa;10,00;;;;\r\n")
        << QStringLiteral("Riga 2, campo 'Data registrazione': la data 01/01/2009");
    QTest::newRow("importo con lettere") << buona + "2;02/03/2004;Cassa;10,0a;;;;\r\n"
                                         << QStringLiteral("Riga 3, campo 'Entrate': «10,0a» non è un importo.");
    // The program's export writes no thousands separator, so a point is refused here, while the
    // same notation is accepted in a spreadsheet's file under a form with a decimal comma.
    QTest::newRow("importo col punto") << buona + "2;02/03/2004;Cassa;;1.000,00;;;\r\n"
                                       << QStringLiteral("Riga 3, campo 'Uscite': «1.000,00» non è un importo.");
    // Amounts are kept in ten-thousandths, so a fifth decimal has no place. The value is refused
    // rather than rounded silently.
    QTest::newRow("cinque decimali") << buona + "2;02/03/2004;Cassa;1,00001;;;;\r\n"
                                     << QStringLiteral(
                                            "Riga 3, campo 'Entrate': «1,00001» ha più di quattro decimali.");
    QTest::newRow("importo enorme") << buona + "2;02/03/2004;Cassa;99999999999999999999,00;;;;\r\n"
                                    << QStringLiteral("Riga 3, campo 'Entrate': «99999999999999999999,00» esce");
    // Each amount fits by itself, but the sum does not: in ten-thousandths a signed 64-bit integer
    // reaches 922337203685477.5807, and the two together make 1800000000000000. The message names
    // the line that takes the month over the limit.
    QTest::newRow("somme del mese fuori intervallo")
        << QByteArray("1;02/03/2004;A;900000000000000,00;;;;\r\n2;03/03/2004;B;900000000000000,00;;;;\r\n")
        << QStringLiteral("Riga 3, campo 'Entrate': le somme del mese 03/2004 escono");
    QTest::newRow("codice Iva lungo") << buona + "2;02/03/2004;Cassa;10,00;;ABCD;5,00;02/03/2004\r\n"
                                      << QStringLiteral("Riga 3, campo 'Codice Iva': il testo «ABCD» supera i 3 "
                                                        "caratteri del campo.");
    QTest::newRow("data Iva sbagliata") << buona + "2;02/03/2004;Cassa;10,00;;20;5,00;32/01/2004\r\n"
                                        << QStringLiteral("Riga 3, campo 'Data competenza Iva'");
    QTest::newRow("numero mancante") << buona + ";02/03/2004;Cassa;10,00;;;;\r\n"
                                     << QStringLiteral("Riga 3, campo 'Numero': manca il numero.");
    QTest::newRow("numero ripetuto") << buona + "1;02/03/2004;Cassa;10,00;;;;\r\n"
                                     << QStringLiteral("Riga 3, campo 'Numero': il numero 1 è già alla riga 2.");
    QTest::newRow("numero non intero") << buona + "2,5;02/03/2004;Cassa;10,00;;;;\r\n"
                                       << QStringLiteral("Riga 3, campo 'Numero'");
    QTest::newRow("campi mancanti") << buona + "2;02/03/2004;Cassa;10,00;;\r\n"
                                    << QStringLiteral("Riga 3: 6 campi invece di 8.");
    // A quoted line break moves the lines that follow.
    QTest::newRow("riga dopo un testo su due righe")
        << QByteArray("1;02/03/2004;\"a\r\nb\";;5,00;;;\r\n2;02/03/2004;Cassa;x;;;;\r\n")
        << QStringLiteral("Riga 4, campo 'Entrate'");
    // The open quote swallows everything up to the end of the file, so the message names the line
    // where the quote starts, not the one where the reading stopped.
    QTest::newRow("virgolette non chiuse") << buona + "2;02/03/2004;\"Cassa;10,00;;;;\r\n"
                                           << QStringLiteral("Riga 3: le virgolette aperte qui non sono chiuse");
    // No lines at all after the header: a file with the right columns but no entries is an error,
    // not an import of zero entries.
    QTest::newRow("nessuna registrazione") << QByteArray() << QStringLiteral("Il file non contiene registrazioni.");
    QTest::newRow("altra forma senza colonne scelte")
        << QByteArray("#") << QStringLiteral("Il file non ha le colonne dell'esportazione");
}

void TestImportazioneCsv::fileSbagliati()
{
    QFETCH(QByteArray, righe);
    QFETCH(QString, errore);
    ArchivioProva prova;
    // One description is learned beforehand, so the table is not empty when the import fails. The
    // final count of 1 shows both that it survived and that "Affitto", from the valid line, was
    // not added.
    AggiungiContoUtilizzato(prova.archivio(), QStringLiteral("Già imparata"));
    // Taken after the setup has written to the archive and before the import, so any difference
    // later comes from the import.
    const QByteArray prima = ImprontaFile(prova.percorso());
    const QByteArray csv =
        righe == "#" ? QByteArray("Data;Descrizione;Importo\r\n01/01/2004;x;1\r\n") : intestazione + righe;
    try {
        importa(prova.archivio(), csv);
        // QFAIL records the failure and returns from the test; it does not throw, so the catch
        // below never sees it.
        QFAIL("importato");
    } catch (const ErroreImportazione &e) {
        // The expected text is compared as a start, since many rows give only the line, the field
        // and the first words.
        QVERIFY2(e.testo().startsWith(errore), qPrintable(e.testo()));
    }
    QCOMPARE(ImprontaFile(prova.percorso()), prima);
    // The counts go through the connection the import used, which would also see rows it had
    // written but not committed. The fingerprint covers the file, these cover the connection.
    QCOMPARE(righeTabella(prova.archivio(), "Zentovo"), 0);
    QCOMPARE(righeTabella(prova.archivio(), "Totali di Cassa"), 0);
    QCOMPARE(righeTabella(prova.archivio(), "Conti Utilizzati"), 1);
}

// One entry is enough for the import to be refused, even though its number, 7, and its date do not
// clash with the file's. The file is valid, so the refusal can come from nothing but the state of
// the archive.
void TestImportazioneCsv::archivioConRegistrazioni()
{
    ArchivioProva prova;
    InserisciRegistrazione(prova.archivio(), Registrazione(7, QStringLiteral("01/03/2004"), QStringLiteral("X"), "1"));
    const QByteArray prima = ImprontaFile(prova.percorso());
    try {
        importa(prova.archivio(), intestazione + "1;02/03/2004;Affitto;;500,00;;;\r\n");
        QFAIL("importato");
    } catch (const ErroreImportazione &e) {
        QCOMPARE(e.testo(), TestoArchivioConRegistrazioni());
    }
    QCOMPARE(ImprontaFile(prova.percorso()), prima);
    QCOMPARE(righeTabella(prova.archivio(), "Zentovo"), 1);
}

// The reading's own failure is one of the program's: a caller that knows only std::exception
// still gets the line to name.
void TestImportazioneCsv::virgoletteNonChiuseComeErrore()
{
    // The first row is sound and the quote opens on the second, so the loop must read one row
    // before the exception comes out of prossima. The catch deliberately names the base class.
    LetturaCsv csv(QStringLiteral("a;b\r\nc;\"d\r\n"), u';');
    RigaCsv riga;
    try {
        while (csv.prossima(riga)) {
        }
        QFAIL("a quote never closed was read");
    } catch (const std::exception &e) {
        QCOMPARE(QString::fromStdString(e.what()),
                 QStringLiteral("Riga 2: le virgolette aperte qui non sono chiuse fino alla fine del file."));
    }
}

// Excel on an Italian system writes its CSV in Windows-1252.
void TestImportazioneCsv::windows1252()
{
    // The literal is broken after \xF2 because a hexadecimal escape takes in every hexadecimal
    // digit that follows, and the "cc" of the word would become part of it.
    const QByteArray byte = "Data;Descrizione;Entrate;Uscite\r\n"
                            "01/03/2004;Caff\xE8 e br\xF2"
                            "ccoli \x80 \x93tra\x94;1.234,50;\r\n";
    // In UTF-8 the byte E8 opens a three-byte sequence, but here a space follows it, so the text
    // cannot be UTF-8. This is what leads the import to the other encoding.
    QVERIFY(!Utf8Valido(byte));
    ArchivioProva prova;
    // The form is passed explicitly: with none, the import would look for the program's own
    // columns, which this file does not have.
    const RapportoImportazione r = importa(prova.archivio(), byte, FormaCsv{});
    QVERIFY(!r.utf8);
    // The euro sign and the curly quotes tell Windows-1252 from Latin-1, where the bytes 80, 93
    // and 94 are control characters.
    QCOMPARE(registrazioni(prova.archivio()).at(0).operazione, QStringLiteral("Caffè e bròccoli € “tra”"));
    QCOMPARE(registrazioni(prova.archivio()).at(0).entrate, euro("1234.5"));
    QVERIFY(TestoRapportoImportazione(r).contains(QStringLiteral("Windows-1252")));
    // The same text in UTF-8 is read as UTF-8.
    QVERIFY(Utf8Valido(QStringLiteral("Caffè €").toUtf8()));
    // The byte order mark is dropped in decoding; left in, it would become part of the first
    // column's name.
    QCOMPARE(DecodificaCsv("\xEF\xBB\xBF" + QStringLiteral("Caffè €").toUtf8()), QStringLiteral("Caffè €"));
}

void TestImportazioneCsv::formaDiUnFoglio_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("forma");  // FormaCsv's text
    QTest::addColumn<QString>("errore"); // empty: imported as below
    QTest::addColumn<QString>("uscite"); // the payments of entry 2
    // The parts are separator, decimal mark, date order, header or not, then the columns of date,
    // description, receipts, payments and signed amount. Columns count from 0 here and -1 means
    // not used, while the error messages count from 1: column 1 here is "colonna 2" there.
    const QString dueColonne = QStringLiteral("puntoevirgola|virgola|ggmmaaaa|intestazione|0|1|2|3|-1");
    // Also covers a day and month of one digit, a thousands point, an amount with one decimal and
    // an empty last line, which must not count as an entry.
    QTest::newRow("due colonne") << QByteArray("Data;Causale;Entrate;Uscite\n1/3/2004;Incasso;1.200,00;\n"
                                               "02/03/2004;Affitto;;500,5\n\n")
                                 << dueColonne << QString() << QStringLiteral("500.5");
    // One signed column takes the place of two: -500.50 becomes a payment of 500.5, without the
    // sign. The first amount is quoted because its thousands mark is also the separator, and the
    // last column belongs to no field and is ignored.
    QTest::newRow("importo con segno, virgola, ISO, senza intestazione")
        << QByteArray("2004-03-01,Incasso,\"1,200.00\",x\r\n2004-03-02,\"Affitto, marzo\",-500.50,y\r\n")
        << QStringLiteral("virgola|punto|iso|senzaintestazione|0|1|-1|-1|2") << QString() << QStringLiteral("500.5");
    QTest::newRow("colonne in altro ordine")
        << QByteArray("Uscite;Note;Data;Entrate;Descrizione\n;n;01/03/2004;10;Incasso\n7,25;;02/03/2004;;Luce\n")
        << QStringLiteral("puntoevirgola|virgola|ggmmaaaa|intestazione|2|4|3|0|-1") << QString()
        << QStringLiteral("7.25");
    QTest::newRow("descrizione vuota") << QByteArray("Data;Causale;Entrate;Uscite\n01/03/2004;;1,00;\n") << dueColonne
                                       << QStringLiteral(
                                              "Riga 2, campo 'Descrizione (colonna 2)': manca la descrizione.")
                                       << QString();
    QTest::newRow("nessun importo") << QByteArray("Data;Causale;Entrate;Uscite\n01/03/2004;x;1,00;\n01/03/2004;y;;\n")
                                    << dueColonne
                                    << QStringLiteral("Riga 3, campo 'Entrate (colonna 3)': mancano sia le entrate")
                                    << QString();
    QTest::newRow("data ISO attesa") << QByteArray("Data;Causale;Entrate;Uscite\n01/03/2004;x;1,00;\n")
                                     << QStringLiteral("puntoevirgola|virgola|iso|intestazione|0|1|2|3|-1")
                                     << QStringLiteral("Riga 2, campo 'Data (colonna 1)': «01/03/2004» non è una data "
                                                       "aaaa-mm-gg.")
                                     << QString();
    // A thousands point must be followed by three digits: "1.200,00" is read in the first row of
    // this table, "1.20,00" is not.
    QTest::newRow("gruppi sbagliati") << QByteArray("Data;Causale;Entrate;Uscite\n01/03/2004;x;1.20,00;\n")
                                      << dueColonne
                                      << QStringLiteral(
                                             "Riga 2, campo 'Entrate (colonna 3)': «1.20,00» non è un importo.")
                                      << QString();
    // The line stops at three fields while the form takes payments from index 3. A short line is
    // refused even though its receipts are present.
    QTest::newRow("colonna che manca nella riga")
        << QByteArray("Data;Causale;Entrate;Uscite\n01/03/2004;x;1,00\n") << dueColonne
        << QStringLiteral("Riga 2: 3 campi, ma la colonna 4 è tra quelle scelte.") << QString();
}

// A spreadsheet's file in the columns the user named; entries numbered in the file's order.
void TestImportazioneCsv::formaDiUnFoglio()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, forma);
    QFETCH(QString, errore);
    QFETCH(QString, uscite);
    const std::optional<FormaCsv> f = FormaCsv::daTesto(forma);
    // Stops here if the form's text is wrong, since an empty form would make importa look for the
    // program's own columns and fail for another reason.
    QVERIFY(f);
    ArchivioProva prova;
    try {
        importa(prova.archivio(), file, f);
        // Reached when the import went through, which is right just for rows that expect no error.
        // The catch checks the opposite case, and returns because a refused file has no entries to
        // look at.
        QVERIFY2(errore.isEmpty(), "importato");
    } catch (const ErroreImportazione &e) {
        QVERIFY2(!errore.isEmpty() && e.testo().startsWith(errore), qPrintable(e.testo()));
        QCOMPARE(righeTabella(prova.archivio(), "Zentovo"), 0);
        return;
    }
    const std::vector<RegistrazioneCassa> scritte = registrazioni(prova.archivio());
    QCOMPARE(scritte.size(), size_t(2));
    QCOMPARE(scritte[0].numeroProgressivo, 1);
    QCOMPARE(scritte[0].dataRegistrazione, QDate(2004, 3, 1));
    // The side without an amount must be absent, not zero.
    QCOMPARE(scritte[0].uscite, std::nullopt);
    QCOMPARE(scritte[1].numeroProgressivo, 2);
    QCOMPARE(scritte[1].dataRegistrazione, QDate(2004, 3, 2));
    QCOMPARE(scritte[1].entrate, std::nullopt);
    QCOMPARE(scritte[1].uscite, euro(uscite.toLatin1().constData()));
    QVERIFY(MesiFuoriPasso(prova.archivio()).isEmpty());
    QCOMPARE(LeggiContiUtilizzati(prova.archivio()).size(), 2);
}

void TestImportazioneCsv::formaRicordataComeTesto()
{
    // A form with a single signed amount: receipts and payments are both -1 and column 5 holds the
    // amount. The text must give back an equal form, so a new field has to be added to both
    // conversions.
    FormaCsv f;
    f.separatore = u',';
    f.virgolaDecimale = false;
    f.dateIso = true;
    f.intestazione = false;
    f.colonnaData = 3;
    f.colonnaDescrizione = 0;
    f.colonnaEntrate = -1;
    f.colonnaUscite = -1;
    f.colonnaImporto = 5;
    QCOMPARE(FormaCsv::daTesto(f.comeTesto()), std::optional<FormaCsv>(f));
    QCOMPARE(FormaCsv::daTesto(QStringLiteral("virgola|punto")), std::nullopt);
    // A column named twice is no form.
    QCOMPARE(FormaCsv::daTesto(QStringLiteral("virgola|punto|iso|intestazione|0|0|2|3|-1")), std::nullopt);
    // The first line has two commas against one semicolon, and the comma wins. Over both lines the
    // two would tie at two each.
    QCOMPARE(FormaProposta(QStringLiteral("a,b,c;d\n1;2")).separatore, u',');
    QCOMPARE(FormaProposta(QStringLiteral("a;b;c\n")).separatore, u';');
}

// An archive without entries may keep totals of months opened once: they are put right with the
// import, so the start's check finds nothing out of step.
void TestImportazioneCsv::totaliDiMesiVuotiRimessiInPasso()
{
    ArchivioProva prova;
    // May 2003 has a total of 3 but no entries, and the imported file is about March 2004. The
    // correction must therefore reach months the file never mentions.
    SalvaTotaliMese(prova.archivio(), TotaliMese{2003, 5, Importo::daUnita(3), Importo()});
    importa(prova.archivio(), intestazione + "1;02/03/2004;Affitto;;500,00;;;\r\n");
    QVERIFY(MesiFuoriPasso(prova.archivio()).isEmpty());
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestImportazioneCsv)
#include "tst_importazione_csv.moc"
