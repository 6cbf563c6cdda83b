/*
 * Writes Jet 4 files with ScriviFileJet4 and has them read back by mdbtools, so that writer and
 * reader do not share the same mistakes. Usually a test describes its tables with tabella(),
 * writes the file, runs mdb-export through esporta() and compares what righe() splits out of it.
 * Where the exported text is not enough, as with nulls and old dates, celle() takes the stored
 * bytes through libmdb instead. The files share one temporary folder, which initTestCase() checks
 * before the tests run, and the rows of a data-driven test write to the same file name one after
 * another.
 */
#include "support/ScrittoreJet.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <limits>
#include <stdexcept>

#include <mdbtools.h>

// Lets a ValoreJet be a column of the test tables, which keep their values in QVariant. It has to
// stay outside the unnamed namespace, because the macro specializes a Qt template.
Q_DECLARE_METATYPE(ValoreJet)

namespace {

// The files are read back by the mdbtools programs, which know nothing of this writer.
struct Esito {
    // Stays -1 when the program did not end normally, which no check for 0 can take for success.
    int codice = -1;
    QByteArray uscita;
    QByteArray errori;
};

Esito esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Numbers with a dot whatever the desktop's language, texts in UTF-8.
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // A setting of the user's own could change the encoding of the texts or where files are looked
    // for, and so the result from one machine to another.
    ambiente.remove(QStringLiteral("MDB_ICONV"));
    ambiente.remove(QStringLiteral("MDBPATH"));
    processo.setProcessEnvironment(ambiente);
    processo.start(programma, argomenti);
    // The limit of two minutes is far above Qt's default of thirty seconds, to leave time for the
    // large file of moltePagine().
    processo.waitForFinished(120000);
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1, processo.readAllStandardOutput(),
            processo.readAllStandardError()};
}

// Rows and fields are split on control characters no test text holds, so texts come back unquoted and whole.
Esito esporta(const QString &file, const QString &tabella)
{
    // -H leaves out the header and -Q the quotes; -d and -R set the field and row separators. The
    // date format includes the time, so the seconds of a value written with GiorniOraJet can be
    // compared too.
    return esegui(QStringLiteral("mdb-export"),
                  {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-d"), QStringLiteral("\x1f"),
                   QStringLiteral("-R"), QStringLiteral("\x1e"), QStringLiteral("-T"),
                   QStringLiteral("%Y-%m-%d %H:%M:%S"), file, tabella});
}

QList<QStringList> righe(const Esito &esito)
{
    QList<QStringList> risultato;
    // Each row ends with the separator, so the split leaves an empty last piece to drop. The
    // fields of a row are split without dropping anything, so a null keeps its place. A table with
    // one column would lose a row whose only field is empty, so the tests with one column use
    // numbers.
    const QStringList tutte = QString::fromUtf8(esito.uscita).split(QChar(0x1e), Qt::SkipEmptyParts);
    for (const QString &riga : tutte)
        risultato.append(riga.split(QChar(0x1f)));
    return risultato;
}

// Builds the text that mdb-export gives for a currency stored as ten-thousandths. The sign is
// written apart because the division would lose it for small amounts: -50 has a whole part of 0
// and must give "-0.0050".
QString valutaTesto(qint64 grezzo)
{
    // The sign is changed on the unsigned value because the smallest qint64 has no positive
    // counterpart: -9223372036854775808 becomes 9223372036854775808 without overflow.
    const quint64 assoluto = grezzo < 0 ? 0 - quint64(grezzo) : quint64(grezzo);
    // The decimals are filled with zeros on the left up to four digits: 123456 gives 12 and 3456,
    // while 50 gives 0 and "0050".
    return QStringLiteral("%1%2.%3")
        .arg(grezzo < 0 ? QStringLiteral("-") : QString())
        .arg(assoluto / 10000)
        .arg(assoluto % 10000, 4, 10, QChar('0'));
}

// A long text that does not repeat, so a piece of a memo out of place or missing shows.
QString testoLungo(int lunghezza, QChar lettera)
{
    // Numbers in a row, each followed by the letter: "0x1x2x3x" and so on. The letter also decides
    // the alphabet, and so whether the text fits in one byte for each character.
    QString testo;
    for (int i = 0; testo.size() < lunghezza; ++i)
        testo += QString::number(i) + lettera;
    // The last number may have gone past the length asked for; the cut makes it exact, which the
    // tests on memo sizes count on.
    testo.truncate(lunghezza);
    return testo;
}

// Makes a table out of rows listed in full. The function keeps its own copy of the list, so the
// table stays good after the caller's temporary is gone, and the row count is taken from the list
// so that the two agree.
TabellaJet tabella(const QString &nome, const QList<ColonnaJet> &colonne, const QList<std::vector<ValoreJet>> &valori)
{
    return {nome, colonne, valori.size(), [valori](qint64 i, std::vector<ValoreJet> &v) { v = valori[i]; }};
}

// An empty text and a null both have no bytes; only the flag tells them apart.
struct Cella {
    bool nulla = true;
    QByteArray byte;
};

// mdb-export prints a null and an empty text alike, and no date before 30/12/1899: libmdb's own row reader tells
// the null mask and gives the stored bytes of each field.
QList<QList<Cella>> celle(const QString &file, const char *nomeTabella)
{
    QList<QList<Cella>> risultato;
    // libmdb asks for a name it could write to, so it gets a copy of its own rather than the
    // constant text.
    QByteArray nome(nomeTabella);
    MdbHandle *mdb = mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS);
    // A file that does not open gives no rows, which the caller sees as a wrong count.
    if (!mdb)
        return risultato;
    MdbTableDef *t = mdb_read_table_by_name(mdb, nome.data(), MDB_TABLE);
    // The columns have to be read before the rows: libmdb needs their types and positions to take
    // a row apart.
    if (t && mdb_read_columns(t)) {
        mdb_rewind_table(t);
        while (mdb_fetch_row(t)) {
            int inizio = 0;
            size_t lunghezza = 0;
            // Room for the 255 fields that Access allows in a table.
            MdbField campi[256];
            // Fetching has already moved cur_row on, so the row just read is the one before it.
            // The upper bits of a row's offset are flags, and the mask leaves only the position in
            // the page. A row that cannot be taken apart ends the loop, and the missing rows show
            // in the count.
            if (mdb_find_row(mdb, int(t->cur_row) - 1, &inizio, &lunghezza) != 0 ||
                mdb_crack_row(t, inizio & 0x1fff, lunghezza, campi) < 0)
                break;
            QList<Cella> riga;
            // The bytes are copied because the field points into libmdb's page buffer, which
            // changes as the reading goes on.
            for (unsigned int i = 0; i < t->num_cols; ++i)
                riga.append({campi[i].is_null != 0,
                             campi[i].is_null ? QByteArray()
                                              : QByteArray(static_cast<const char *>(campi[i].value), campi[i].siz)});
            risultato.append(riga);
        }
    }
    // The table goes before the handle it was read from.
    mdb_free_tabledef(t);
    mdb_close(mdb);
    return risultato;
}

// The eight bytes as they stand in the file, so dates are compared bit by bit and not through a
// printed form.
QByteArray byteDouble(double d)
{
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &d, 8); // Jet and the test machine are both little-endian
    return b;
}

} // namespace

// Qt runs initTestCase() first, then the other slots in the order they are declared. The functions
// ending in _data fill the table for the one with the same name, which then runs once for each
// row.
class TestScrittoreJet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void catalogo();
    void schema();
    void valori_data();
    void valori();
    void nulliEDateAntiche();
    void memo_data();
    void memo();
    void moltePagine();
    void rifiuti_data();
    void rifiuti();

private:
    QString file(const QString &nome) const { return m_cartella.filePath(nome); }

    // The folder and what is in it are removed when this object is destroyed, so no test has to
    // delete its files.
    QTemporaryDir m_cartella;
};

// A skip here skips the whole class, so without mdbtools the tests are reported as skipped and not
// as failed.
void TestScrittoreJet::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())
        QSKIP("mdb-export non trovato: installare mdbtools per verificare i file Jet scritti");
    QVERIFY(m_cartella.isValid());
}

void TestScrittoreJet::catalogo()
{
    const QString f = file(QStringLiteral("catalogo.mdb"));
    const QList<ColonnaJet> colonne{{QStringLiteral("N"), TipoJet::Lungo}};
    // The names cover a space, an accented letter, an alphabet outside Latin-1 and a table with no
    // rows, which must be listed like the others.
    ScriviFileJet4(f, {tabella(QStringLiteral("Totali di Cassa"), colonne, {{qint64(1)}}),
                       tabella(QStringLiteral("Umsätze"), colonne, {{qint64(2)}, {qint64(3)}}),
                       tabella(QStringLiteral("Ελληνικά"), colonne, {{qint64(4)}}),
                       tabella(QStringLiteral("Vuota"), colonne, {})});

    const Esito versione = esegui(QStringLiteral("mdb-ver"), {f});
    QCOMPARE(versione.uscita, QByteArray("JET4\n"));
    QCOMPARE(versione.errori, QByteArray());

    const Esito utente = esegui(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), f});
    QCOMPARE(utente.errori, QByteArray());
    // The tables must come out in the order they were written, and with no system table among
    // them.
    QCOMPARE(QString::fromUtf8(utente.uscita).split('\n', Qt::SkipEmptyParts),
             QStringList({QStringLiteral("Totali di Cassa"), QStringLiteral("Umsätze"), QStringLiteral("Ελληνικά"),
                          QStringLiteral("Vuota")}));
    // -S asks for the system tables too: MSysObjects must be there, but was not in the list above.
    const Esito sistema = esegui(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), QStringLiteral("-S"), f});
    QVERIFY(QString::fromUtf8(sistema.uscita).split('\n').contains(QStringLiteral("MSysObjects")));

    // Each table gives back its own rows only.
    const QList<QPair<QString, QList<QStringList>>> attese{
        {QStringLiteral("Totali di Cassa"), {{QStringLiteral("1")}}},
        {QStringLiteral("Umsätze"), {{QStringLiteral("2")}, {QStringLiteral("3")}}},
        {QStringLiteral("Ελληνικά"), {{QStringLiteral("4")}}},
        {QStringLiteral("Vuota"), {}}};
    for (const auto &[nome, attesa] : attese) {
        const Esito esito = esporta(f, nome);
        // For the empty table no rows is the right answer, so the exit code is what tells it from
        // a run that failed.
        QCOMPARE(esito.codice, 0);
        QCOMPARE(esito.errori, QByteArray());
        QCOMPARE(righe(esito), attesa);
    }
}

void TestScrittoreJet::schema()
{
    const QString f = file(QStringLiteral("schema.mdb"));
    // One column for each type, and no rows, because only the definitions are read here. The
    // number after a text type is its length in characters.
    ScriviFileJet4(f, {{QStringLiteral("Tipi"),
                        {{QStringLiteral("Pagato"), TipoJet::Flag},
                         {QStringLiteral("Piccolo"), TipoJet::Byte},
                         {QStringLiteral("Intero"), TipoJet::Intero},
                         {QStringLiteral("Numero progressivo"), TipoJet::Lungo},
                         {QStringLiteral("Importo"), TipoJet::Valuta},
                         {QStringLiteral("Quota"), TipoJet::Singolo},
                         {QStringLiteral("Aliquota"), TipoJet::Doppio},
                         {QStringLiteral("Data"), TipoJet::DataOra},
                         {QStringLiteral("Città"), TipoJet::Testo, 50},
                         {QStringLiteral("Causale"), TipoJet::Testo, 255},
                         {QStringLiteral("Note"), TipoJet::Memo}},
                        0,
                        {}}});

    // The option leaves out the NOT NULL notes, so that just the type is left after the name.
    const Esito esito = esegui(QStringLiteral("mdb-schema"), {QStringLiteral("--no-not-null"), f});
    QCOMPARE(esito.codice, 0);
    QCOMPARE(esito.errori, QByteArray());
    QStringList colonne;
    // Takes the lines that begin with a name in square brackets and leaves the rest of the script.
    // The type is matched as short as possible so that the closing comma stays out: "[Importo]
    // Currency," gives "Importo: Currency".
    static const QRegularExpression riga(QStringLiteral("^\\s*\\[(.+)\\]\\s+(.+?),?\\s*$"));
    for (const QString &linea : QString::fromUtf8(esito.uscita).split('\n')) {
        const QRegularExpressionMatch m = riga.match(linea);
        if (m.hasMatch())
            colonne.append(m.captured(1) + QStringLiteral(": ") + m.captured(2));
    }
    QCOMPARE(colonne,
             QStringList({QStringLiteral("Pagato: Boolean"), QStringLiteral("Piccolo: Byte"),
                          QStringLiteral("Intero: Integer"), QStringLiteral("Numero progressivo: Long Integer"),
                          QStringLiteral("Importo: Currency"), QStringLiteral("Quota: Single"),
                          QStringLiteral("Aliquota: Double"), QStringLiteral("Data: DateTime"),
                          QStringLiteral("Città: Text (50)"), QStringLiteral("Causale: Text (255)"),
                          // mdb-schema gives every memo a length of 255
                          QStringLiteral("Note: Memo/Hyperlink (255)")}));
}

void TestScrittoreJet::valori_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("caratteri");
    QTest::addColumn<ValoreJet>("valore");
    QTest::addColumn<QString>("atteso");

    // The type goes as an int and is turned back in valori(). The length counts only for texts, so
    // the other types leave it at 0.
    const auto riga = [](const char *nome, TipoJet tipo, ValoreJet valore, const QString &atteso, int caratteri = 0) {
        QTest::newRow(nome) << int(tipo) << caratteri << valore << atteso;
    };
    riga("flag vero", TipoJet::Flag, true, QStringLiteral("1"));
    riga("flag falso", TipoJet::Flag, false, QStringLiteral("0"));
    riga("byte", TipoJet::Byte, qint64(255), QStringLiteral("255"));
    // The lowest value of a signed 16 bit integer; a range check that forgot negative numbers
    // would refuse it.
    riga("intero", TipoJet::Intero, qint64(-32768), QStringLiteral("-32768"));
    riga("lungo minimo", TipoJet::Lungo, qint64(std::numeric_limits<qint32>::min()), QStringLiteral("-2147483648"));
    riga("lungo massimo", TipoJet::Lungo, qint64(std::numeric_limits<qint32>::max()), QStringLiteral("2147483647"));
    riga("valuta negativa", TipoJet::Valuta, qint64(-123456), QStringLiteral("-12.3456"));
    riga("valuta mezzo centesimo", TipoJet::Valuta, qint64(50), QStringLiteral("0.0050"));
    // The two ends of a 64 bit integer, in ten-thousandths. Going through a double would round the
    // last digits, and the comparison would show it.
    riga("valuta massima", TipoJet::Valuta, std::numeric_limits<qint64>::max(), QStringLiteral("922337203685477.5807"));
    riga("valuta minima", TipoJet::Valuta, std::numeric_limits<qint64>::min(), QStringLiteral("-922337203685477.5808"));
    riga("singolo", TipoJet::Singolo, -1.25, QStringLiteral("-1.25"));
    // The largest single precision number: it must be narrowed to four bytes without becoming
    // infinite.
    riga("singolo grande", TipoJet::Singolo, 3.4028235e38, QStringLiteral("3.4028235e+38"));
    riga("doppio", TipoJet::Doppio, 1234.5678, QStringLiteral("1234.5678"));
    riga("doppio piccolo", TipoJet::Doppio, -1e-300, QStringLiteral("-1e-300"));
    // Day zero of Jet's calendar, stored as 0.0: it must be written as a date and not be taken for
    // a missing value.
    riga("data origine", TipoJet::DataOra, GiorniJet(QDate(1899, 12, 30)), QStringLiteral("1899-12-30 00:00:00"));
    riga("data 1996", TipoJet::DataOra, GiorniJet(QDate(1996, 1, 1)), QStringLiteral("1996-01-01 00:00:00"));
    riga("data 2008", TipoJet::DataOra, GiorniJet(QDate(2008, 12, 31)), QStringLiteral("2008-12-31 00:00:00"));
    // The time is a fraction of the day, here 86399/86400; a loss of precision would move the last
    // second.
    riga("data e ora", TipoJet::DataOra, GiorniOraJet(QDateTime(QDate(2008, 12, 31), QTime(23, 59, 59))),
         QStringLiteral("2008-12-31 23:59:59"));
    // These letters all fit in Latin-1, so the text can be stored with one byte for each
    // character.
    riga("testo compresso", TipoJet::Testo, QStringLiteral("àèìòù ÇÀ ß"), QStringLiteral("àèìòù ÇÀ ß"), 20);
    riga("testo greco", TipoJet::Testo, QStringLiteral("Ωμέγα άλφα"), QStringLiteral("Ωμέγα άλφα"), 20);
    // The euro sign is not in Latin-1, so a single character keeps the whole text from being
    // stored as one byte each.
    riga("testo con euro", TipoJet::Testo, QStringLiteral("caffè €1,20"), QStringLiteral("caffè €1,20"), 20);
    riga("virgolette", TipoJet::Testo, QStringLiteral("un \"testo\"; con 'apici', virgole"),
         QStringLiteral("un \"testo\"; con 'apici', virgole"), 40);
    // 255 characters is the longest that a Text column may be, and here the value fills it.
    riga("testo pieno", TipoJet::Testo, QString(255, QChar('z')), QString(255, QChar('z')), 255);
    riga("memo", TipoJet::Memo, QStringLiteral("nota breve; è così"), QStringLiteral("nota breve; è così"));
}

// The value sits between a fixed and a variable column, so a misplaced offset spoils its neighbours; the second row
// holds a null, which reads as empty (as false for a flag).
void TestScrittoreJet::valori()
{
    QFETCH(int, tipo);
    QFETCH(int, caratteri);
    QFETCH(ValoreJet, valore);
    QFETCH(QString, atteso);

    const QString f = file(QStringLiteral("valori.mdb"));
    ScriviFileJet4(f, {tabella(QStringLiteral("Valori"),
                               {{QStringLiteral("Prima"), TipoJet::Lungo},
                                {QStringLiteral("Valore"), TipoJet(tipo), caratteri},
                                {QStringLiteral("Dopo"), TipoJet::Testo, 10}},
                               {{qint64(7), valore, QStringLiteral("fine")},
                                {qint64(-8), std::monostate{}, QStringLiteral("fine")}})});
    const Esito esito = esporta(f, QStringLiteral("Valori"));
    QCOMPARE(esito.errori, QByteArray());
    // A flag has no null of its own: with no value it is read as false, while the other types give
    // an empty field.
    const QString nullo = TipoJet(tipo) == TipoJet::Flag ? QStringLiteral("0") : QString();
    QCOMPARE(righe(esito), QList<QStringList>({{QStringLiteral("7"), atteso, QStringLiteral("fine")},
                                               {QStringLiteral("-8"), nullo, QStringLiteral("fine")}}));
}

void TestScrittoreJet::nulliEDateAntiche()
{
    const QString f = file(QStringLiteral("nulli.mdb"));
    const double antica = GiorniJet(QDate(1850, 6, 15));
    const double vigilia = GiorniOraJet(QDateTime(QDate(1899, 12, 29), QTime(12, 0)));
    // 29/12 is day -1 and noon adds half a day away from zero, so the number is -1.5. Plain
    // addition would give -0.5, which is noon of the day after.
    QCOMPARE(vigilia, -1.5);
    // The first row is all nulls and the second has empty texts, so the two cases stand side by
    // side in the same columns.
    ScriviFileJet4(f, {tabella(QStringLiteral("Nulli"),
                               {{QStringLiteral("Testo"), TipoJet::Testo, 10},
                                {QStringLiteral("Memo"), TipoJet::Memo},
                                {QStringLiteral("Data"), TipoJet::DataOra}},
                               {{std::monostate{}, std::monostate{}, std::monostate{}},
                                {QString(), QString(), antica},
                                {QStringLiteral("x"), QStringLiteral("y"), vigilia}})});

    const QList<QList<Cella>> lette = celle(f, "Nulli");
    QCOMPARE(lette.size(), 3);
    // Null in each type, taken from the null mask and not guessed from an empty value.
    for (const Cella &c : lette[0])
        QVERIFY(c.nulla);
    // An empty text is there, with no bytes; a memo keeps its 12 byte header even when empty.
    QVERIFY(!lette[1][0].nulla);
    QCOMPARE(lette[1][0].byte.size(), 0);
    QVERIFY(!lette[1][1].nulla);
    QCOMPARE(lette[1][1].byte.size(), 12);
    QCOMPARE(lette[1][2].byte, byteDouble(antica));
    // The bytes FF FE mark a compressed text, and after them the letter takes a single byte. The
    // length is given because the array is meant to hold exactly these three.
    QCOMPARE(lette[2][0].byte, QByteArray("\xFF\xFEx", 3));
    QCOMPARE(lette[2][2].byte, byteDouble(vigilia));
}

void TestScrittoreJet::memo_data()
{
    QTest::addColumn<QString>("testo");

    // Up to 1024 characters a memo may be compressed; short ones stay in the row, longer ones go to a page of long
    // values of their own, past a page to a chain of them.
    QTest::newRow("nella riga") << testoLungo(1000, QChar('x'));
    QTest::newRow("vuoto") << QString();
    // Past 1024 characters the text is not compressed, so 1500 take 3000 bytes and still fit in
    // one page of 4096.
    QTest::newRow("una pagina") << testoLungo(1500, QChar('x'));
    QTest::newRow("una pagina greca") << testoLungo(2000, QChar(0x3C9));
    // 3000 characters at two bytes each are 6000 bytes: too many for one page, so the value goes
    // on in a second.
    QTest::newRow("due pagine") << testoLungo(3000, QChar(0x3C9));
    // 40000 bytes need at least ten pages, so each piece has to lead to the right next one.
    QTest::newRow("catena") << testoLungo(20000, QChar('y'));
    QTest::newRow("catena greca") << testoLungo(20000, QChar(0x3B1));
}

void TestScrittoreJet::memo()
{
    QFETCH(QString, testo);

    const QString f = file(QStringLiteral("memo.mdb"));
    // The same long text is in the first and third rows with a short one between them, so a row
    // that points to another's long value shows. The column after the memo shows whether the row's
    // own offsets are right.
    ScriviFileJet4(f, {tabella(QStringLiteral("Memo"),
                               {{QStringLiteral("N"), TipoJet::Lungo},
                                {QStringLiteral("Nota"), TipoJet::Memo},
                                {QStringLiteral("Dopo"), TipoJet::Testo, 10}},
                               {{qint64(1), testo, QStringLiteral("fine")},
                                {qint64(2), QStringLiteral("seconda"), QStringLiteral("fine")},
                                {qint64(3), testo, QStringLiteral("fine")}})});
    const Esito esito = esporta(f, QStringLiteral("Memo"));
    QCOMPARE(esito.errori, QByteArray());
    const QList<QStringList> lette = righe(esito);
    QCOMPARE(lette.size(), 3);
    // The length is compared first, so that a lost piece is reported as a number and not as
    // thousands of characters.
    QCOMPARE(lette[0][1].size(), testo.size());
    QCOMPARE(lette[0], QStringList({QStringLiteral("1"), testo, QStringLiteral("fine")}));
    QCOMPARE(lette[1], QStringList({QStringLiteral("2"), QStringLiteral("seconda"), QStringLiteral("fine")}));
    QCOMPARE(lette[2], QStringList({QStringLiteral("3"), testo, QStringLiteral("fine")}));
}

// Enough rows that the table's pages spread past what a map inside its row covers, with long values in between
// that are not the table's; then a second table after it.
void TestScrittoreJet::moltePagine()
{
    const qint64 quante = 40000;
    // Depends on the row number alone, so the check below can build each row again instead of
    // keeping 40000 of them. It gives the last column a value in some rows only, and so counts on
    // finding it null.
    const auto riga = [](qint64 i, std::vector<ValoreJet> &v) {
        v[0] = i + 1;
        v[1] = GiorniJet(QDate(1996, 1, 1).addDays(i % 5000));
        // Rows ending in accented Latin letters can be compressed and those ending in a Greek one
        // cannot, so both forms are mixed in the same pages.
        v[2] = QStringLiteral("Movimento %1%2").arg(i).arg(i % 3 == 0 ? QStringLiteral(" àé") : QStringLiteral(" ω"));
        // Odd rows are negative: row 1 holds -12345, which is -1.2345.
        v[3] = (i % 2 ? -1 : 1) * i * 12345;
        v[4] = i % 5 == 0;
        // Tested before the sevens, so a multiple of both, such as 6979, gets the long text. The
        // lengths go from 5000 to 5012 and need more than one page each.
        if (i % 997 == 0)
            v[5] = testoLungo(5000 + int(i % 13), QChar('m'));
        else if (i % 7 == 0)
            v[5] = QStringLiteral("nota %1").arg(i);
    };
    const QList<ColonnaJet> colonne{
        {QStringLiteral("Numero"), TipoJet::Lungo},          {QStringLiteral("Data"), TipoJet::DataOra},
        {QStringLiteral("Descrizione"), TipoJet::Testo, 60}, {QStringLiteral("Importo"), TipoJet::Valuta},
        {QStringLiteral("Pagato"), TipoJet::Flag},           {QStringLiteral("Note"), TipoJet::Memo}};
    const QString f = file(QStringLiteral("molte.mdb"));
    ScriviFileJet4(f, {{QStringLiteral("Movimenti"), colonne, quante, riga},
                       tabella(QStringLiteral("Seconda"), {{QStringLiteral("N"), TipoJet::Lungo}},
                               {{qint64(10)}, {qint64(20)}, {qint64(30)}})});
    QVERIFY(QFileInfo(f).size() / 4096 > 600); // past the 472 pages a map inside its row covers

    const Esito esito = esporta(f, QStringLiteral("Movimenti"));
    QCOMPARE(esito.errori, QByteArray()); // no "defaulting to brute force read"
    const QList<QStringList> lette = righe(esito);
    QCOMPARE(lette.size(), quante);
    // The row function assigns by position, so the vector must already have a place for each
    // column.
    std::vector<ValoreJet> v(colonne.size());
    for (qint64 i = 0; i < quante; ++i) {
        // Sets every value back to null, or a note from an earlier row would stay in the rows that
        // have none.
        std::fill(v.begin(), v.end(), ValoreJet());
        riga(i, v);
        const QString note = std::holds_alternative<QString>(v[5]) ? std::get<QString>(v[5]) : QString();
        const QStringList attesa{QString::number(i + 1),
                                 QDate(1996, 1, 1).addDays(i % 5000).toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
                                 std::get<QString>(v[2]),
                                 valutaTesto(std::get<qint64>(v[3])),
                                 std::get<bool>(v[4]) ? QStringLiteral("1") : QStringLiteral("0"),
                                 note};
        // The test comes first so that QCOMPARE, slow over 40000 rows, is reached only to report a
        // difference.
        if (lette[i] != attesa)
            QCOMPARE(lette[i], attesa);
    }

    // The second table was written after all those pages, so its rows show that its own place in
    // the file was kept right.
    const Esito seconda = esporta(f, QStringLiteral("Seconda"));
    QCOMPARE(seconda.errori, QByteArray());
    QCOMPARE(righe(seconda),
             QList<QStringList>({{QStringLiteral("10")}, {QStringLiteral("20")}, {QStringLiteral("30")}}));
}

// One refusal for each rule: a text past its column's length or in a column with no length, a
// value of the wrong kind, a number out of range. 256 is the first too large for a byte, and 40000
// is past the 32767 of a 16 bit integer.
void TestScrittoreJet::rifiuti_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("caratteri");
    QTest::addColumn<ValoreJet>("valore");

    QTest::newRow("testo troppo lungo") << int(TipoJet::Testo) << 3 << ValoreJet(QStringLiteral("quattro"));
    QTest::newRow("testo senza lunghezza") << int(TipoJet::Testo) << 0 << ValoreJet(QStringLiteral("x"));
    QTest::newRow("testo in un numero") << int(TipoJet::Lungo) << 0 << ValoreJet(QStringLiteral("12"));
    QTest::newRow("byte fuori gamma") << int(TipoJet::Byte) << 0 << ValoreJet(qint64(256));
    QTest::newRow("intero fuori gamma") << int(TipoJet::Intero) << 0 << ValoreJet(qint64(40000));
    QTest::newRow("numero in una data") << int(TipoJet::DataOra) << 0 << ValoreJet(QStringLiteral("2008-12-31"));
}

// A value the file cannot hold stops the writing, and no half-written file is left behind.
void TestScrittoreJet::rifiuti()
{
    QFETCH(int, tipo);
    QFETCH(int, caratteri);
    QFETCH(ValoreJet, valore);

    const QString f = file(QStringLiteral("rifiutato.mdb"));
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error,
        ScriviFileJet4(f,
                       {tabella(QStringLiteral("T"), {{QStringLiteral("V"), TipoJet(tipo), caratteri}}, {{valore}})}));
    // All the rows use the same file name, so a file left behind by one of them would be found by
    // the next as well.
    QVERIFY(!QFileInfo::exists(f));
}

QTEST_GUILESS_MAIN(TestScrittoreJet)
#include "tst_scrittore_jet.moc"
