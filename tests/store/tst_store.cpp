/*
 * Checks the storage layer against real SQLite files: creating and opening an archive, refusing
 * one that is foreign, locked or read-only, saving and reading records, copying, and holding
 * writes back until the file has been checked. The tests keep their archives and folders in local
 * objects, so no state passes from one test to the next. Small helpers turn outcomes into values
 * that can be compared: a failed opening into its error code, a month into a list of entry
 * numbers, a path into a count of open descriptors. The tests of locks and copies set a second
 * connection or a thread beside the archive's own, and rely on locals being destroyed in reverse
 * order.
 */
#include "support/ArchivioProva.h"
#include "support/FileProva.h"

#include "core/ErroreOperazione.h"
#include "core/Formato.h"
#include "core/Numeri.h"
#include "store/Azzeramento.h"
#include "store/Campi.h"
#include "store/CodiciIva.h"
#include "store/ContiUtilizzati.h"
#include "store/CopiaArchivio.h"
#include "store/Istruzione.h"
#include "store/Parametri.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <stop_token>
#include <thread>

#include <sqlite3.h>
#include <unistd.h>

namespace {

// Returns nothing because QVERIFY leaves the function with a bare return. A failure here marks the
// test as failed but does not stop the caller, which goes on to its next line.
void scriviFile(const QString &percorso, const QByteArray &contenuto)
{
    // The destructor closes the file, so the bytes are flushed by the time the helper returns and
    // the caller can take a fingerprint or open the path.
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contenuto);
}

// A SQLite file made by hand, as another program (or a damaged archive) would leave it.
void creaSqlite(const QString &percorso, const char *sql)
{
    sqlite3 *db = nullptr;
    // sqlite3_open takes the path as UTF-8 bytes and creates the file if it is not there; the
    // first statement that writes gives it its content.
    QCOMPARE(sqlite3_open(QFile::encodeName(percorso).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before returning, because descrittoriAperti() counts the descriptors of the whole
    // process and a handle left here would be counted too.
    sqlite3_close(db);
}

// The program's own descriptors open on `percorso`.
int descrittoriAperti(const QString &percorso)
{
    // The links under /proc/self/fd name the resolved path, so a temporary folder reached through
    // a symbolic link would never match unless it is resolved first.
    const QString vero = QFileInfo(percorso).canonicalFilePath();
    int aperti = 0;
    // Each entry in this folder is a symbolic link named after a descriptor number. QDir::System
    // also lets through the links that point to no ordinary file, such as pipes and sockets; they
    // do no harm, as their target differs from the path.
    for (const QFileInfo &descrittore :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (descrittore.symLinkTarget() == vero)
            ++aperti;
    return aperti;
}

// Opens for reading and writing and turns the outcome into a number: 0 if the archive opened,
// otherwise the code carried by ErroreArchivio. An exception of another type goes through to the
// test. `attesaMs` is handed to the constructor; fileBloccato() passes 50 so as not to sit out the
// default 3000.
int codiceApertura(const QString &percorso, int attesaMs = 3000)
{
    try {
        // Lives only inside the try block, so a successful opening is closed again before 0 is
        // returned.
        ArchivioDati archivio(percorso, ArchivioDati::Accesso::LetturaScrittura, attesaMs);
    } catch (const ErroreArchivio &errore) {
        return errore.codice();
    }
    return 0;
}

// Keeps the numbers in the order in which PercorriMese hands out the rows, so a comparison with a
// list checks the order as well as the content.
QList<qint32> numeriDelMese(ArchivioDati &archivio, QDate primoGiorno)
{
    QList<qint32> numeri;
    PercorriMese(archivio, primoGiorno, [&](const RigaRegistrazione &r) { numeri.append(r.numeroProgressivo()); });
    return numeri;
}

// The rate is given as typed text and converted by ValoreImporto; the three flags stay false,
// since no test here depends on them.
CodiceIvaRecord codice(const QString &codice, const QString &descrizione, const QString &aliquota)
{
    return {codice, descrizione, ValoreImporto(aliquota), false, false, false};
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. A slot ending in _data is not a test: it fills the table for the slot of the same name
// without the suffix, which then runs once for each row. A new test needs its declaration in this
// section, or it is never called.
class TestStore : public QObject {
    Q_OBJECT

private slots:
    void archivioNuovo();
    void fileNonArchivio_data();
    void fileNonArchivio();
    void fileBloccato();
    void fileSolaLettura();
    void codiceErrore();
    void formattaCampo();
    void dataArchivio_data();
    void dataArchivio();
    void letturaDelMese();
    void registrazioni();
    void testoDigitatoComeDato();
    void totaliMese();
    void contiUtilizzati();
    void codiciIva();
    void parametri();
    void azzeramento();
    void copiaSuFileEsistente();
    void copiaCheNonPrendeIlNome();
    void copiaMentreSiScrive();
    void copiaAnnullataDuranteLaVerifica();
    void scrittureSubordinate_data();
    void scrittureSubordinate();
    void soloLettureSenzaControllo_data();
    void soloLettureSenzaControllo();
    void istruzioniRiprese();
    void testiLegati();
};

void TestStore::archivioNuovo()
{
    ArchivioProva prova;
    InserisciRegistrazione(prova.archivio(), Registrazione(1, "05/03/2004", "Incasso", "10"));
    prova.riapri();
    QVERIFY(CercaRegistrazione(prova.archivio(), 1));

    // The filter drops SQLite's own objects, such as the indexes it makes by itself for unique
    // keys. Sorting by name alone mixes tables and indexes, which is why the "index Key ..." lines
    // fall between two tables in the expected list.
    Istruzione q(prova.archivio(), "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name");
    QStringList oggetti;
    while (q.passo())
        oggetti << q.testo(0).value() + ' ' + q.testo(1).value();
    QCOMPARE(oggetti, QStringList({"table Codici Iva", "table Conti Utilizzati", "index Key Data Documento",
                                   "index Key Data Registrazione", "index Key Descrizione Iva", "table Parametri",
                                   "table Totali di Cassa", "table Zentovo"}));
    // Nothing but the archive is left in the folder by its creation.
    QCOMPARE(QDir(prova.cartella()).entryList(QDir::Files), QStringList{"ZENTOVO.MDB"});
}

void TestStore::fileNonArchivio_data()
{
    // A row fills either `contenuto`, the raw bytes of the file, or `sql`, the statements that
    // build it; an empty `sql` makes the test write the raw bytes. `codice` is the error the
    // opening must give.
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<int>("codice");
    QTest::newRow("testo") << QByteArray("Questo non è un archivio.\n").repeated(100) << QByteArray() << SQLITE_NOTADB;
    // The length 20 is spelled out because the literal starts with a zero byte: 4 bytes, the 15 of
    // "Standard Jet DB" and a final zero. Without it the array would end at the first zero and be
    // empty. Padding to 4096 makes the file longer than the 100-byte header SQLite reads.
    QTest::newRow("vecchio formato Jet") << QByteArray("\0\1\0\0Standard Jet DB\0", 20).leftJustified(4096, '\0')
                                         << QByteArray() << SQLITE_NOTADB;
    // A sound SQLite file, so SQLite itself has no complaint; the refusal has to come from the
    // archive's own check, hence a code of ErroreArchivio and not SQLITE_NOTADB.
    QTest::newRow("sqlite di un altro programma")
        << QByteArray() << QByteArray("CREATE TABLE clienti (nome TEXT); INSERT INTO clienti VALUES ('Rossi');")
        << ErroreArchivio::ArchivioNonRiconosciuto;
    QTest::newRow("archivio senza una tabella")
        << QByteArray()
        << QByteArray("CREATE TABLE \"Zentovo\" (x); PRAGMA application_id = 1514491476; PRAGMA user_version = 1;")
        << ErroreArchivio::ArchivioNonRiconosciuto;
    QTest::newRow("archivio di una versione futura")
        << QByteArray() << QByteArray("PRAGMA application_id = 1514491476; PRAGMA user_version = 99;")
        << ErroreArchivio::ArchivioNonRiconosciuto;
}

void TestStore::fileNonArchivio()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QByteArray, sql);
    QFETCH(int, codice);
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath("ZENTOVO.MDB");
    if (sql.isEmpty())
        scriviFile(percorso, contenuto);
    else
        creaSqlite(percorso, sql.constData());
    // Taken after the file is complete and before the opening is tried: a refused file must keep
    // its bytes, and no journal or other file may appear beside it.
    const QByteArray prima = ImprontaFile(percorso);

    QCOMPARE(codiceApertura(percorso), codice);
    QCOMPARE(ImprontaFile(percorso), prima);
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files), QStringList{"ZENTOVO.MDB"});
    // A file refused is let go of.
    QCOMPARE(descrittoriAperti(percorso), 0);
}

void TestStore::fileBloccato()
{
    ArchivioProva prova;
    InserisciRegistrazione(prova.archivio(), Registrazione(1, "05/03/2004", "Incasso", "10"));
    sqlite3 *altro = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(prova.percorso()).constData(), &altro), SQLITE_OK);
    // An exclusive transaction takes the lock at once, without waiting for a first write, so the
    // opening and the transaction tried below both find the file held.
    QCOMPARE(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QByteArray prima = ImprontaFile(prova.percorso());

    QCOMPARE(codiceApertura(prova.percorso(), 50), SQLITE_BUSY);
    // A write on the open connection fails with its code too, and nothing is half-written.
    QVERIFY_THROWS_EXCEPTION(ErroreArchivio, Transazione{prova.archivio()});
    // Nothing was written inside the exclusive transaction, so ending it leaves the bytes as they
    // were and the last fingerprint must equal the first.
    sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(altro);
    QCOMPARE(ImprontaFile(prova.percorso()), prima);
}

void TestStore::fileSolaLettura()
{
    ArchivioProva prova;
    QFile::setPermissions(prova.percorso(), QFileDevice::ReadOwner);
    // Root can write whatever the permission bits say, and the opening would then succeed; the
    // test is skipped there because it could not show anything.
    if (access(QFile::encodeName(prova.percorso()).constData(), W_OK) == 0)
        QSKIP("the file stays writable for this user (root)");
    QCOMPARE(codiceApertura(prova.percorso()), SQLITE_READONLY);
    // The same file must still open when only reading is asked for. The query shows that the
    // connection works: a new archive has no VAT code, so the answer is empty and not an error.
    ArchivioDati lettura(prova.percorso(), ArchivioDati::Accesso::SolaLettura);
    QVERIFY(!PrimoCodiceIva(lettura));
}

// Every message that shows a failure's number gets the same one for the same failure.
void TestStore::codiceErrore()
{
    // An archive error keeps its own SQLite code, an amount error gives 6, exhausted memory 7, and
    // an exception with no number of its own gives 0.
    QCOMPARE(CodiceErrore(ErroreArchivio(SQLITE_BUSY, "bloccato")), SQLITE_BUSY);
    QCOMPARE(CodiceErrore(ErroreImporto()), 6);
    QCOMPARE(CodiceErrore(std::bad_alloc()), 7);
    QCOMPARE(CodiceErrore(std::runtime_error("altro")), 0);
    QCOMPARE(CodiceErrore(ErroreOperazione(QStringLiteral("danneggiato"), SQLITE_CORRUPT)), SQLITE_CORRUPT);
    // The second argument is a bool here, not a code: a cancelled operation must give 0, and a
    // conversion of true to the number 1 would show up in this comparison.
    QCOMPARE(CodiceErrore(ErroreOperazione(QStringLiteral("annullata"), true)), 0);
}

void TestStore::formattaCampo()
{
    // The second argument stands in only for an absent value. An amount of zero is present and
    // prints as "0,00", while a missing one gives the empty text; mixing the two up would hide
    // zeros or invent them.
    QCOMPARE(FormattaCampo(std::optional<Importo>(), ""), "");
    QCOMPARE(FormattaCampo(std::optional<Importo>(Importo()), ""), "0,00");
    QCOMPARE(FormattaCampo(std::optional<Importo>(ValoreImporto("1234,5")), ""), "1.234,50");
    QCOMPARE(FormattaCampo(std::optional<QDate>(QDate(2004, 3, 5)), "__/__/____"), "05/03/2004");
    QCOMPARE(FormattaCampo(std::optional<QDate>(), "__/__/____"), "__/__/____");
    QCOMPARE(FormattaCampo(std::optional<qint32>(1234), ""), "1.234");
    // Text comes back as stored, spaces at both ends included.
    QCOMPARE(FormattaCampo(std::optional<QString>(" testo  "), "x"), " testo  ");
    QCOMPARE(FormattaCampo(std::optional<QString>(), "x"), "x");
    // LeggiCampo hands back the second argument when the optional is empty, with no formatting.
    QCOMPARE(LeggiCampo(std::optional<QString>(), QString()), QString());
    QCOMPARE(LeggiCampo(std::optional<bool>(), false), false);
}

void TestStore::dataArchivio_data()
{
    QTest::addColumn<QByteArray>("testo");
    // A default QDate is invalid, so one column serves both for the day expected and for "must be
    // refused".
    QTest::addColumn<QDate>("attesa"); // invalid: not a date
    QTest::newRow("anno gestito") << QByteArray("2004-03-15") << QDate(2004, 3, 15);
    QTest::newRow("primo giorno") << QByteArray("0001-01-01") << QDate(1, 1, 1);
    QTest::newRow("ultimo giorno") << QByteArray("9999-12-31") << QDate(9999, 12, 31);
    QTest::newRow("29 febbraio bisestile") << QByteArray("2004-02-29") << QDate(2004, 2, 29);
    // A century year is a leap year only if 400 divides it: 2000 has a 29 February, while 1900,
    // divisible by 100 but not by 400, has none.
    QTest::newRow("29 febbraio 2000") << QByteArray("2000-02-29") << QDate(2000, 2, 29);
    QTest::newRow("29 febbraio 1900") << QByteArray("1900-02-29") << QDate();
    QTest::newRow("29 febbraio non bisestile") << QByteArray("2005-02-29") << QDate();
    QTest::newRow("31 aprile") << QByteArray("2005-04-31") << QDate();
    QTest::newRow("31 dicembre") << QByteArray("2005-12-31") << QDate(2005, 12, 31);
    QTest::newRow("mese 13") << QByteArray("2005-13-01") << QDate();
    QTest::newRow("mese 0") << QByteArray("2005-00-10") << QDate();
    QTest::newRow("giorno 0") << QByteArray("2005-01-00") << QDate();
    QTest::newRow("anno 0") << QByteArray("0000-01-01") << QDate();
    // From here on the shape is wrong, not the day: text after the date, a month with one digit, a
    // letter among the digits, nothing at all. A reader that took the first numbers it found would
    // let some of these through.
    QTest::newRow("ora in coda") << QByteArray("2005-01-01 00:00") << QDate();
    QTest::newRow("cifra mancante") << QByteArray("2005-1-01") << QDate();
    QTest::newRow("lettera") << QByteArray("2005-0a-01") << QDate();
    QTest::newRow("vuoto") << QByteArray("") << QDate();
}

// A stored date is read only when it is a real day of the calendar, and then as that day.
void TestStore::dataArchivio()
{
    QFETCH(QByteArray, testo);
    QFETCH(QDate, attesa);
    const std::optional<QDate> letta = LeggiDataArchivio(testo);
    // Compared both ways: a real day that is refused fails here just like an impossible one that
    // is accepted.
    QCOMPARE(letta.has_value(), attesa.isValid());
    if (letta)
        QCOMPARE(*letta, attesa);
}

void TestStore::letturaDelMese()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    // Inserted out of order: the month comes back by date, entries of one day by number.
    for (const auto &r : {Registrazione(5, "31/03/2004", "fine"), Registrazione(1, "29/02/2004", "febbraio"),
                          Registrazione(2, "01/03/2004", "inizio"), Registrazione(6, "01/04/2004", "aprile"),
                          Registrazione(3, "15/03/2004", "metà"), Registrazione(4, "01/03/2004", "inizio bis"),
                          Registrazione(7, "01/03/2005", "anno dopo")})
        InserisciRegistrazione(a, r);
    // Entries 2 and 4 share 1 March and come by number, then 3 on the 15th and 5 on the 31st.
    // Entry 1 on 29 February and entry 6 on 1 April lie one day outside either end, and entry 7 is
    // in March of another year.
    QCOMPARE(numeriDelMese(a, QDate(2004, 3, 1)), QList<qint32>({2, 4, 3, 5}));
    QCOMPARE(numeriDelMese(a, QDate(2004, 2, 1)), QList<qint32>({1}));
    QCOMPARE(numeriDelMese(a, QDate(2004, 5, 1)), QList<qint32>());
    QCOMPARE(numeriDelMese(a, QDate(2005, 3, 1)), QList<qint32>({7}));

    QList<qint32> iva;
    // The visitor returns true to ask for the next row; it would collect any entry found, so an
    // empty list means that it was never called.
    PercorriDatiIva(a, QDate(2004, 1, 1), [&](const RegistrazioneCassa &r) {
        iva.append(r.numeroProgressivo);
        return true;
    });
    QVERIFY(iva.isEmpty()); // no competence dates stored
}

void TestStore::registrazioni()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    QVERIFY(!UltimoNumeroProgressivo(a));

    RegistrazioneCassa r = Registrazione(1234, "05/03/2004", "Vendita", "1.234,50");
    // `r` is a local copy of the record: later changes to it reach the archive only through
    // InserisciRegistrazione or ModificaRegistrazione.
    r.codiceIva = "022";
    r.imponibileIva = ValoreImporto("122");
    r.dataDocumento = QDate(2004, 2, 28);
    InserisciRegistrazione(a, r);
    InserisciRegistrazione(a, Registrazione(7, "06/03/2004", "Spesa", {}, "3"));
    // The answer is the highest number, not the latest insertion: 7 went in after 1234 and has a
    // later date, yet 1234 is returned.
    QCOMPARE(UltimoNumeroProgressivo(a), 1234);

    const auto letta = CercaRegistrazione(a, 1234);
    QVERIFY(letta);
    QCOMPARE(letta->operazione, "Vendita");
    // "1.234,50" and "1234,5" are the same amount: the thousands point and the trailing zero do
    // not survive conversion.
    QCOMPARE(letta->entrate, ValoreImporto("1234,5"));
    QCOMPARE(letta->codiceIva, "022");
    QCOMPARE(letta->dataDocumento, QDate(2004, 2, 28));
    QVERIFY(!CercaRegistrazione(a, 999));

    // A number already in use is refused with an exception, not overwritten; changing an entry is
    // the job of ModificaRegistrazione.
    QVERIFY_THROWS_EXCEPTION(ErroreArchivio, InserisciRegistrazione(a, Registrazione(7, "07/03/2004", "doppio")));

    r.dataRegistrazione = QDate(2004, 4, 1);
    // An optional emptied in the record must empty the stored field as well. If the change skipped
    // absent values, 28 February 2004 would still be found below.
    r.dataDocumento.reset();
    QVERIFY(ModificaRegistrazione(a, r));
    QCOMPARE(CercaRegistrazione(a, 1234)->dataRegistrazione, QDate(2004, 4, 1));
    QCOMPARE(CercaRegistrazione(a, 1234)->dataDocumento, std::nullopt);
    // The row to change is found by its number. With 99 there is none, so the call returns false
    // and must not insert one; the last check of this test would otherwise find 99 instead of 7.
    r.numeroProgressivo = 99;
    QVERIFY(!ModificaRegistrazione(a, r));

    QVERIFY(EliminaRegistrazione(a, 1234));
    // Deleting what is already gone is not an error: the call returns false and throws nothing.
    QVERIFY(!EliminaRegistrazione(a, 1234));
    QCOMPARE(UltimoNumeroProgressivo(a), 7);
}

void TestStore::testoDigitatoComeDato()
{
    ArchivioProva prova;
    // Pasted into the text of a statement, the first quote would close the literal and the rest
    // would run as SQL. Bound as a value it is only a string, and must come back character for
    // character from both tables.
    const QString malevolo = QStringLiteral("x'); DROP TABLE \"Zentovo\";--");
    InserisciRegistrazione(prova.archivio(), Registrazione(1, "05/03/2004", malevolo));
    AggiungiContoUtilizzato(prova.archivio(), malevolo);
    prova.riapri();
    QCOMPARE(CercaRegistrazione(prova.archivio(), 1)->operazione, malevolo);
    QCOMPARE(LeggiContiUtilizzati(prova.archivio()), QStringList{malevolo});
}

void TestStore::totaliMese()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    SalvaTotaliMese(a, {2004, 3, ValoreImporto("10"), ValoreImporto("4")});
    SalvaTotaliMese(a, {2003, 12, ValoreImporto("1"), Importo()});
    // Saving March 2004 a second time replaces the row: two months remain, not three, with 20 and
    // 5 in place of 10 and 4.
    SalvaTotaliMese(a, {2004, 3, ValoreImporto("20"), ValoreImporto("5")});
    const auto mesi = LeggiTotaliMesi(a);
    // QCOMPARE returns from the test on a mismatch, so the indexes 0 and 1 below are used only
    // when both rows exist. December 2003 comes first although it was saved second.
    QCOMPARE(mesi.size(), 2u);
    QCOMPARE(mesi[0].anno, 2003);
    QCOMPARE(mesi[1].mese, 3);
    QCOMPARE(mesi[1].totaleEntrate, ValoreImporto("20"));
    QCOMPARE(mesi[1].totaleUscite, ValoreImporto("5"));
}

void TestStore::contiUtilizzati()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    // Five calls leave three accounts: the empty name is not stored and the second "Vendite" adds
    // nothing. "affitto" and "Affitto" count as different names, and capitals sort before small
    // letters, so "affitto" comes last.
    for (const char *conto : {"Vendite", "Affitto", "", "Vendite", "affitto"})
        AggiungiContoUtilizzato(a, conto);
    QCOMPARE(LeggiContiUtilizzati(a), QStringList({"Affitto", "Vendite", "affitto"}));
}

void TestStore::codiciIva()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    QVERIFY(!PrimoCodiceIva(a));
    SalvaCodiceIva(a, codice("022", "Ordinaria", "22"));
    SalvaCodiceIva(a, codice("004", "Esente art. 10", "0"));
    SalvaCodiceIva(a, codice("010", "Ridotta", "10"));
    // The code is the key: saving "010" again replaces its description and adds no second row.
    SalvaCodiceIva(a, codice("010", "Ridotta 10", "10"));

    QCOMPARE(CercaCodiceIva(a, "010")->descrizioneIva, "Ridotta 10");
    // Codes are text, not numbers: "10" does not find "010".
    QVERIFY(!CercaCodiceIva(a, "10"));
    QCOMPARE(PrimoCodiceIva(a)->codiceIva, "004");
    QCOMPARE(UltimoCodiceIva(a)->codiceIva, "022");
    // Next and previous follow the order of the codes, 004, 010, 022, and not that of saving. Past
    // either end the answer is empty; it does not wrap around.
    QCOMPARE(CodiceIvaSuccessivo(a, "004")->codiceIva, "010");
    QCOMPARE(CodiceIvaPrecedente(a, "010")->codiceIva, "004");
    QVERIFY(!CodiceIvaPrecedente(a, "004"));
    QVERIFY(!CodiceIvaSuccessivo(a, "022"));

    QStringList perDescrizione;
    // The text "O" is the starting point in the chosen order, not a filter on the first letter:
    // "Ordinaria" and "Ridotta 10" follow it, while "Esente art. 10" comes before and is left out.
    PercorriCodiciIva(a, OrdineCodiciIva::PerDescrizione, "O", [&](const CodiceIvaRecord &c) {
        perDescrizione << c.codiceIva;
        return true;
    });
    QCOMPARE(perDescrizione, QStringList({"022", "010"}));
    QStringList perCodice;
    PercorriCodiciIva(a, OrdineCodiciIva::PerCodice, "", [&](const CodiceIvaRecord &c) {
        perCodice << c.codiceIva;
        // Returning false stops the visit: after "004" the size is 1 and it goes on, after "010"
        // it is 2 and it ends, so "022" is never handed over.
        return perCodice.size() < 2;
    });
    QCOMPARE(perCodice, QStringList({"004", "010"}));

    // A description longer than the field is refused, the stored row stays.
    QVERIFY_THROWS_EXCEPTION(ErroreArchivio, SalvaCodiceIva(a, codice("022", QString(21, 'x'), "22")));
    QCOMPARE(CercaCodiceIva(a, "022")->descrizioneIva, "Ordinaria");

    QVERIFY(EliminaCodiceIva(a, "010"));
    QVERIFY(!CercaCodiceIva(a, "010"));
}

void TestStore::parametri()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    QVERIFY(!LeggiParametri(a));
    ScriviParametri(a, {true, QString("022"), false});
    // The second write must replace the first, as the archive holds a single row of parameters;
    // the count below would be 2 if it were added. The null string given for the code reads back
    // as an empty one.
    ScriviParametri(a, {true, QString(), true});
    const auto letti = LeggiParametri(a);
    QCOMPARE(letti->gestioneIva, true);
    QCOMPARE(letti->codiceIvaStandard, QString(""));
    QCOMPARE(letti->ivaTrimestrale, true);
    Istruzione righe(a, "SELECT count(*) FROM \"Parametri\"");
    righe.passo();
    QCOMPARE(righe.intero(0), 1);
}

void TestStore::azzeramento()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    InserisciRegistrazione(a, Registrazione(1, "05/03/2004", "Incasso", "10"));
    InserisciRegistrazione(a, Registrazione(2, "06/03/2004", "Incasso", "10"));
    SalvaTotaliMese(a, {2004, 3, ValoreImporto("20"), Importo()});
    AggiungiContoUtilizzato(a, "Incasso");
    SalvaCodiceIva(a, codice("022", "Ordinaria", "22"));
    ScriviParametri(a, {true, QString("022"), false});

    AzzeraArchivio(a);

    // The reset clears the entries, the monthly totals and the list of accounts, but keeps the VAT
    // codes and the parameters, which are settings and not bookkeeping.
    QVERIFY(!UltimoNumeroProgressivo(a)); // the next entry gets number 1
    QVERIFY(LeggiTotaliMesi(a).empty());
    QVERIFY(LeggiContiUtilizzati(a).isEmpty());
    QVERIFY(CercaCodiceIva(a, "022"));
    QCOMPARE(LeggiParametri(a)->codiceIvaStandard, "022");
}

// A copy over a file already there replaces it in one step, and leaves nothing else behind.
void TestStore::copiaSuFileEsistente()
{
    ArchivioProva prova;
    InserisciRegistrazione(prova.archivio(), Registrazione(1, "05/03/2004", "uno", "10,00"));
    QTemporaryDir cartella;
    const QString copia = cartella.filePath(QStringLiteral("copia.mdb"));
    // The old content is not a database, so finding entry 1 through this path shows that the file
    // was replaced as a whole.
    scriviFile(copia, "la copia di ieri");
    CopiaArchivio(prova.percorso(), copia);
    ArchivioDati letta(copia, ArchivioDati::Accesso::SolaLettura);
    QCOMPARE(CercaRegistrazione(letta, 1)->operazione, QStringLiteral("uno"));
    // Hidden files are listed too, so that a temporary with a name starting with a dot would be
    // noticed.
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("copia.mdb")));
}

// A copy made while another connection saves an entry every few milliseconds ends all the same, and holds
// the books of one moment: an entry and its month's totals, written together, are both in the
// copy or neither. With nothing written meanwhile, the copy is the archive byte for byte.
void TestStore::copiaMentreSiScrive()
{
    ArchivioProva prova;
    RiempiArchivio(prova.percorso(), 20000);
    // The total has to agree with the entries just put in, because MesiFuoriPasso() is later
    // expected to find no month out of step. The writer thread carries on from this same 250000.
    SalvaTotaliMese(prova.archivio(), {2004, 3, ValoreImporto("250000"), Importo()});
    QTemporaryDir cartella;
    const QString ferma = cartella.filePath(QStringLiteral("ferma.mdb"));
    CopiaArchivio(prova.percorso(), ferma);
    QCOMPARE(ImprontaFile(ferma), ImprontaFile(prova.percorso()));

    std::atomic<int> scritte = 0;
    // Stopped and waited for however the test ends.
    std::jthread scrittore([&](std::stop_token basta) {
        // The thread opens a connection of its own, so its saves reach the copy as those of
        // another user of the file would.
        ArchivioDati a(prova.percorso());
        for (int n = 20001; !basta.stop_requested(); ++n) {
            Transazione t(a);
            InserisciRegistrazione(a, Registrazione(n, "05/03/2004", QStringLiteral("voce %1").arg(n), "1"));
            // Each turn adds an entry of 1 and raises the total by 1. For n = 20001 the total is
            // 250000 + 1, multiplied by 10000 because the amount is built from ten-thousandths.
            SalvaTotaliMese(a, {2004, 3, Importo::daDecimillesimi((250000 + qint64(n - 20000)) * 10000), Importo()});
            t.conferma();
            // Counted only after the commit, so for a moment the file can hold one entry more than
            // the counter says.
            ++scritte;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const QString copia = cartella.filePath(QStringLiteral("copia.mdb"));
    // Waits until the writer is really at work; otherwise the first copies could end before it had
    // opened the archive.
    while (scritte < 3)
        std::this_thread::yield();
    // Copied again until saves have come in the middle of a copy.
    int primaDellaCopia = 0, dopoLaCopia = 0;
    // Whether a save falls within a copy is a matter of timing, so the copy is repeated until the
    // counter has moved during one, at most 50 times.
    for (int volta = 0; volta < 50 && dopoLaCopia == primaDellaCopia; ++volta) {
        primaDellaCopia = scritte;
        CopiaArchivio(prova.percorso(), copia);
        dopoLaCopia = scritte;
        // Belongs to a single turn of the loop, so the copy is closed again before the next turn
        // replaces it.
        ArchivioDati letta(copia, ArchivioDati::Accesso::SolaLettura);
        QVERIFY(MesiFuoriPasso(letta).isEmpty());
        Istruzione voci(letta, "SELECT count(*) FROM \"Zentovo\"");
        voci.passo();
        // What was counted before the copy began must be in it, and nothing later than its end may
        // be. With 3 before and 5 after, the copy holds from 20003 to 20006 entries; the extra 1
        // is a save committed but not yet counted.
        QVERIFY(voci.intero(0) >= 20000 + primaDellaCopia && voci.intero(0) <= 20000 + dopoLaCopia + 1);
    }
    QVERIFY2(dopoLaCopia > primaDellaCopia, "saves came while a copy was made");
}

// Stopped once every page is written, while the copy is being checked, the copy stops there: it
// never takes its name, and its temporary is gone.
void TestStore::copiaAnnullataDuranteLaVerifica()
{
    ArchivioProva prova;
    // The more entries, the longer the check of the copy lasts, and the watcher has to notice the
    // full-size file and raise the flag before that check ends.
    RiempiArchivio(prova.percorso(), 100000);
    const qint64 lato = QFileInfo(prova.percorso()).size();
    QTemporaryDir cartella;
    const QString copia = cartella.filePath(QStringLiteral("copia.mdb"));
    std::atomic<bool> interrompi = false;
    // The copy's temporary at its whole size: its pages are written, its check begins.
    std::jthread osservatore([&](std::stop_token fine) {
        while (!fine.stop_requested() && !interrompi) {
            for (const QFileInfo &file : QDir(cartella.path()).entryInfoList(QDir::Files | QDir::Hidden))
                if (file.size() == lato)
                    interrompi = true;
        }
    });
    try {
        CopiaArchivio(prova.percorso(), copia, &interrompi);
        // QFAIL records the failure and returns; it throws nothing, so the catch below sees only
        // what the copy itself raises.
        QFAIL("the copy went on once stopped");
    } catch (const ErroreArchivio &errore) {
        QCOMPARE(errore.codice(), SQLITE_INTERRUPT);
    }
    // Shows that the interruption came from the watcher, and so at the full size of the file, not
    // from some earlier stop.
    QVERIFY(interrompi);
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A copy that cannot take its name (a folder with files holds it) fails and leaves what was
// there, and no half copy beside it.
void TestStore::copiaCheNonPrendeIlNome()
{
    ArchivioProva prova;
    QTemporaryDir cartella;
    const QString occupato = cartella.filePath(QStringLiteral("copia.mdb"));
    QVERIFY(QDir(cartella.path()).mkdir(QStringLiteral("copia.mdb")));
    // The file inside keeps the folder from being removed by a plain delete, and shows at the end
    // whether its content was touched.
    scriviFile(QDir(occupato).filePath(QStringLiteral("dentro.txt")), "resta");
    QVERIFY_THROWS_EXCEPTION(ErroreArchivio, CopiaArchivio(prova.percorso(), occupato));
    QCOMPARE(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList(QStringLiteral("copia.mdb")));
    QCOMPARE(QDir(occupato).entryList(QDir::Files), QStringList(QStringLiteral("dentro.txt")));
}

void TestStore::soloLettureSenzaControllo_data()
{
    QTest::addColumn<QString>("sql");
    // True if the statement must pass while writes are held back, false if it must be refused.
    QTest::addColumn<bool>("lettura");
    QTest::newRow("lettura") << "SELECT count(*) FROM \"Zentovo\"" << true;
    QTest::newRow("transazione") << "BEGIN; COMMIT" << true;
    QTest::newRow("pragma letto") << "PRAGMA data_version" << true;
    QTest::newRow("pragma scritto") << "PRAGMA user_version = 99" << false;
    QTest::newRow("nuova tabella") << "CREATE TABLE nuova (a)" << false;
    QTest::newRow("nuovo indice") << "CREATE INDEX nuovo ON \"Zentovo\" (\"Entrate\")" << false;
    QTest::newRow("tabella cambiata") << "ALTER TABLE \"Zentovo\" ADD COLUMN nuova" << false;
    // ANALYZE looks like a reading of the tables but stores its results in a table of its own, so
    // it has to be refused as a write.
    QTest::newRow("statistiche") << "ANALYZE" << false;
}

// While the file is not known to be sound, only reads pass: a change of the schema is a write
// as much as an insert is.
void TestStore::soloLettureSenzaControllo()
{
    QFETCH(QString, sql);
    QFETCH(bool, lettura);
    ArchivioProva prova;
    // The lambda ends the life of the statement before the gate is set and leaves only the text of
    // the schema, to be compared at the end.
    const QByteArray prima = [&] {
        Istruzione q(prova.archivio(), "SELECT group_concat(sql) FROM sqlite_master");
        q.passo();
        return q.testo(0).value_or(QString()).toUtf8();
    }();
    // Both functions answer no, so for the rest of the test the file is never declared sound.
    prova.archivio().subordinaScritture([] { return false; }, [] { return false; });
    try {
        prova.archivio().esegui(sql.toUtf8().constData());
        // Reached only if the statement ran: right for a read, a failure for a write. The catch
        // below checks the opposite case and the code that comes with it.
        QVERIFY(lettura);
    } catch (const ErroreArchivio &errore) {
        QVERIFY2(!lettura, qPrintable(errore.descrizione()));
        QCOMPARE(errore.codice(), SQLITE_AUTH);
    }
    // Reading the schema must still pass with the gate set, and its text must be the same for
    // refused and accepted statements alike.
    Istruzione dopo(prova.archivio(), "SELECT group_concat(sql) FROM sqlite_master");
    dopo.passo();
    QCOMPARE(dopo.testo(0).value_or(QString()).toUtf8(), prima);
}

// Provides a main() with a QCoreApplication, so no display is needed. It requires only the class
// declaration above; the tests defined after it run like the others.
QTEST_GUILESS_MAIN(TestStore)
void TestStore::scrittureSubordinate_data()
{
    QTest::addColumn<int>("risposta"); // 0 no, 1 yes, 2 the check throws
    QTest::addColumn<bool>("scritta");
    QTest::newRow("archivio integro") << 1 << true;
    QTest::newRow("archivio danneggiato") << 0 << false;
    QTest::newRow("controllo che si interrompe") << 2 << false;
}

// A write waits for the check of the file and is refused unless it says the file is sound; a
// check that fails with an exception refuses it too, and the connection goes on working.
void TestStore::scrittureSubordinate()
{
    QFETCH(int, risposta);
    QFETCH(bool, scritta);
    ArchivioProva prova;
    // The same write, prepared before the gate was set, must not slip past it afterwards.
    AggiungiContoUtilizzato(prova.archivio(), QStringLiteral("Prima"));
    // The first function is the check itself and gives the verdict; scrittureInSospeso() is
    // expected to be true while the second one answers false, and false once it answers true.
    prova.archivio().subordinaScritture(
        [risposta]() -> bool {
            if (risposta == 2)
                throw std::runtime_error("controllo interrotto");
            return risposta == 1;
        },
        [] { return false; });
    QVERIFY(prova.archivio().scrittureInSospeso());
    try {
        AggiungiContoUtilizzato(prova.archivio(), QStringLiteral("Incasso"));
        QVERIFY(scritta);
    } catch (const ErroreArchivio &errore) {
        QVERIFY(!scritta);
        // The exception thrown by the check does not reach whoever writes: "no" and an interrupted
        // check both arrive as the same SQLITE_AUTH.
        QCOMPARE(errore.codice(), SQLITE_AUTH);
    }
    // "Prima" is there in all three cases, "Incasso" only if the write was let through, hence 2 or
    // 1.
    QCOMPARE(LeggiContiUtilizzati(prova.archivio()).size(), scritta ? 2 : 1);
    // Setting new functions replaces the old ones. After a refusal the same connection must be
    // able to write again, so "Spesa" brings the count to 3 or 2.
    prova.archivio().subordinaScritture([] { return true; }, [] { return true; });
    QVERIFY(!prova.archivio().scrittureInSospeso());
    AggiungiContoUtilizzato(prova.archivio(), QStringLiteral("Spesa"));
    QCOMPARE(LeggiContiUtilizzati(prova.archivio()).size(), scritta ? 3 : 2);
}

// Texts and dates bound one after the other to the same statement, longer and shorter, are
// stored as their own UTF-8 (a lone surrogate as toUtf8() writes it), an empty text as empty,
// never null, and none keeps a piece of the one bound before it.
void TestStore::testiLegati()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    // A temporary table belongs to this connection and stays out of the archive's file. Its
    // columns have no type, so SQLite converts nothing and typeof() below reports what was really
    // bound.
    a.esegui("CREATE TEMP TABLE legati (testo, data)");
    // A long text is followed by shorter ones, a null and an empty string: if a buffer were reused
    // without its new length, the tail of "Incasso del mese di marzo" would show up after
    // "Affitto".
    const QList<QString> testi = {QStringLiteral("Incasso del mese di marzo"), QStringLiteral("Affitto"), QString(),
                                  QStringLiteral("Città «€» 😀"), QStringLiteral("x"),
                                  QString::fromUtf16(u"aØ00"), QStringLiteral("")};
    // Four dates serve seven texts through the remainder, so the fifth text takes the first date
    // again. Year 999 needs a leading zero to fill yyyy, and 12345 does not fit in four digits.
    const QList<QDate> date = {QDate(2004, 3, 1), QDate(1996, 12, 31), QDate(999, 1, 2), QDate(12345, 6, 7)};
    {
        Istruzione q(a, "INSERT INTO legati VALUES (?1, ?2)");
        for (qsizetype i = 0; i < testi.size(); ++i) {
            q.lega(1, testi[i]).lega(2, date[i % date.size()]);
            q.esegui();
            // SQLite accepts no new values on a statement that has run until it is reset, so this
            // has to come before the next turn binds again.
            q.riparti();
        }
    }
    Istruzione letti(a, "SELECT typeof(testo), testo, data FROM legati ORDER BY rowid");
    for (qsizetype i = 0; i < testi.size(); ++i) {
        QVERIFY(letti.passo());
        // Holds for the null QString as well: it must be stored as an empty text, not as NULL.
        QCOMPARE(letti.testo(0), QStringLiteral("text"));
        QCOMPARE(letti.testoUtf8(1).toByteArray(), testi[i].toUtf8());
        QCOMPARE(letti.testoUtf8(2).toByteArray(),
                 date[i % date.size()].toString(u"yyyy-MM-dd").toUtf8());
    }
    QVERIFY(!letti.passo());
}

// A read kept prepared for its next use starts that use as a new one: nothing bound, no row
// pending, no lock held on the file meanwhile; two uses of one text at once stay apart.
void TestStore::istruzioniRiprese()
{
    ArchivioProva prova;
    ArchivioDati &a = prova.archivio();
    {
        // These blocks repeat the same SQL text on purpose, so that a statement kept from one use
        // can serve the next. This one is left with 5 bound and its row still pending.
        Istruzione q(a, "SELECT ?1");
        q.lega(1, qint64(5));
        QVERIFY(q.passo());
    }
    {
        Istruzione q(a, "SELECT ?1");
        QVERIFY(q.passo());
        // A parameter with nothing bound reads as NULL in SQLite; a 5 left over from the block
        // above would make this fail.
        QVERIFY(q.nullo(0));
    }
    {
        Istruzione prima(a, "SELECT ?1");
        Istruzione seconda(a, "SELECT ?1");
        prima.lega(1, qint64(1));
        seconda.lega(1, qint64(2));
        // Both are stepped before either is read, so if they shared one prepared statement the
        // value 2 would show up in the first as well.
        QVERIFY(prima.passo() && seconda.passo());
        QCOMPARE(prima.intero(0), 1);
        QCOMPARE(seconda.intero(0), 2);
    }
    for (const char *conto : {"Incasso", "Spesa", "Vendita"})
        AggiungiContoUtilizzato(a, QString::fromLatin1(conto));
    {
        Istruzione q(a, "SELECT \"Descrizione conto\" FROM \"Conti Utilizzati\"");
        // Reads one row of three and drops the statement halfway. If it were kept without a reset,
        // its read lock would stay on the file.
        QVERIFY(q.passo());
    }
    // Another program writing the file finds no read left open.
    ArchivioDati altra(prova.percorso(), ArchivioDati::Accesso::LetturaScrittura, 200);
    AggiungiContoUtilizzato(altra, QStringLiteral("Affitto"));
    // The same text as the read abandoned above: it must start again from the first row and
    // include the account added by the other connection, 3 + 1 = 4.
    Istruzione q(a, "SELECT \"Descrizione conto\" FROM \"Conti Utilizzati\"");
    int conti = 0;
    while (q.passo())
        ++conti;
    QCOMPARE(conti, 4);
}

#include "tst_store.moc"
