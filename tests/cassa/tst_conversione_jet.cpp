#include "support/CassaJet.h"
#include "support/FileProva.h"

#include "cassa/ConversioneJet.h"
#include "store/CodiciIva.h"
#include "store/ContiUtilizzati.h"
#include "store/Parametri.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// Changes the values of the entries as they are written into the Jet file.
void cambiaRegistrazioni(CassaJet &cassa, const std::function<void(qint64, std::vector<ValoreJet> &)> &cambia)
{
    TabellaJet &zentovo = cassa.tabella(QStringLiteral("Zentovo"));
    zentovo.riga = [riga = zentovo.riga, cambia](qint64 i, std::vector<ValoreJet> &valori) {
        riga(i, valori);
        cambia(i, valori);
    };
}

// Leaves a column out of a table, with its values.
void togliColonna(TabellaJet &tabella, const QString &nome)
{
    qsizetype indice = 0;
    while (tabella.colonne.at(indice).nome != nome)
        ++indice;
    tabella.colonne.removeAt(indice);
    tabella.riga = [riga = tabella.riga, indice](qint64 i, std::vector<ValoreJet> &valori) {
        riga(i, valori);
        valori.erase(valori.begin() + indice);
    };
}

void cambiaRiga(TabellaJet &tabella, qint64 quale, const std::vector<ValoreJet> &nuova)
{
    tabella.riga = [riga = tabella.riga, quale, nuova](qint64 i, std::vector<ValoreJet> &valori) {
        riga(i, valori);
        if (i == quale)
            valori = nuova;
    };
}

// A data page in the middle of the file, where the entries are, loses its rows as a damaged page
// of a real file does: its row count is cleared.
void danneggiaUnaPagina(const QString &percorso)
{
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QList<qint64> pagineDati;
    for (qint64 pagina = 3; pagina < file.size() / 4096; ++pagina) {
        file.seek(pagina * 4096);
        const QByteArray testa = file.read(8);
        if (testa.at(0) == 1 && testa.mid(4, 4) != "LVAL")
            pagineDati << pagina;
    }
    QVERIFY(pagineDati.size() > 4);
    file.seek(pagineDati.at(pagineDati.size() / 2) * 4096 + 12);
    file.write(QByteArray(2, '\0'));
}

// The first page of long texts loses its content, as a damaged page of a real file does.
void danneggiaUnaPaginaDiTesti(const QString &percorso)
{
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::ReadWrite));
    for (qint64 pagina = 3; pagina < file.size() / 4096; ++pagina) {
        file.seek(pagina * 4096);
        if (file.read(8).mid(4, 4) == "LVAL") {
            file.seek(pagina * 4096);
            file.write(QByteArray(4096, '\0'));
            return;
        }
    }
    QFAIL("nessuna pagina di testi lunghi");
}

// The bytes of a Jet 4 file written by ScriviFileJet4, changed in place as damage would change
// them, and written back when done.
class ByteJet {
public:
    static constexpr qint64 latoPagina = 4096;
    // Where ScriviFileJet4 puts them: the usage maps, the catalog's definition, then one page
    // of definition for each table, in order ("Zentovo" is the fifth).
    static constexpr qint64 paginaMappe = 1;
    static constexpr qint64 catalogo = 2;
    static constexpr qint64 zentovo = 7;

    explicit ByteJet(const QString &percorso) : m_file(percorso)
    {
        if (m_file.open(QIODevice::ReadWrite))
            m_byte = m_file.readAll();
    }
    ~ByteJet()
    {
        m_file.seek(0);
        m_file.write(m_byte);
    }

    quint32 leggi16(qint64 pos) const { return quint8(m_byte[pos]) | quint32(quint8(m_byte[pos + 1])) << 8; }
    quint32 leggi32(qint64 pos) const { return leggi16(pos) | leggi16(pos + 2) << 16; }
    void scrivi16(qint64 pos, quint32 valore)
    {
        m_byte[pos] = char(valore);
        m_byte[pos + 1] = char(valore >> 8);
    }
    void scrivi32(qint64 pos, quint32 valore)
    {
        scrivi16(pos, valore & 0xffff);
        scrivi16(pos + 2, valore >> 16);
    }

    // The first page of the rows of the table defined at `definizione`.
    qint64 primaPaginaDati(qint64 definizione) const
    {
        for (qint64 pagina = 3; pagina < m_byte.size() / latoPagina; ++pagina)
            if (m_byte[pagina * latoPagina] == 1 && leggi32(pagina * latoPagina + 4) == definizione)
                return pagina;
        return -1;
    }
    // Where in the file the offset of a row of a page is kept, and where the row begins and ends.
    static qint64 posizioneScostamento(qint64 pagina, int riga) { return pagina * latoPagina + 14 + 2 * riga; }
    qint64 inizioRiga(qint64 pagina, int riga) const
    {
        return pagina * latoPagina + (leggi16(posizioneScostamento(pagina, riga)) & 0x1fff);
    }
    qint64 fineRiga(qint64 pagina, int riga) const
    {
        return riga == 0 ? (pagina + 1) * latoPagina : inizioRiga(pagina, riga - 1);
    }
    // Where a row of "Zentovo" keeps the offset of its value of a field of variable length
    // (0 Operazione, 1 Codice Iva): from the row's end, past the null mask of its 8 fields and
    // the count of those fields.
    qint64 scostamentoVariabile(qint64 pagina, int riga, int campo) const
    {
        return fineRiga(pagina, riga) - 1 - 2 - 2 * (campo + 1);
    }
    // Where the memo of Operazione of a row begins: its length and flags, then its first page.
    qint64 memoOperazione(qint64 pagina, int riga) const
    {
        return inizioRiga(pagina, riga) + leggi16(scostamentoVariabile(pagina, riga, 0));
    }

private:
    QFile m_file;
    QByteArray m_byte;
};

enum class Guasto {
    TabellaMancante,
    CampoMancante,
    CampoDiAltroTipo,
    NumeroRipetuto,
    NumeroMancante,
    DataMancante,
    DateAnteriori,
    DataPosteriore,
    SommaFuoriIntervallo,
    CodiceTroppoLungo,
    DescrizioneIvaTroppoLunga,
    CodiceIvaRipetuto,
    DueRigheDiParametri,
    PaginaDanneggiata,
    PaginaDiTestiDanneggiata,
    MezzoCarattere,
    // From here on, damage done to the file written (danneggia).
    RigaOltreLaPagina,
    TestoFuoriDallaRiga,
    ValoreCorto,
    MemoPiuLungoDelFile,
    CatenaCircolare,
    CatenaFuoriDalFile,
    MappaDelCatalogoVuota,
    MappaVuota,
    MappaFuoriDalFile,
    DefinizioneTroncata,
    DefinizioneFuoriDalFile,
    DefinizioneSullaTestata,
};

// The damage that comes after the file is written, as it comes to a file on disk. The entries
// named are in the first page of "Zentovo", the third (index 2) with its memo on a chain of
// LVAL pages.
void danneggia(const QString &percorso, Guasto guasto)
{
    ByteJet f(percorso);
    const qint64 dati = f.primaPaginaDati(ByteJet::zentovo);
    QVERIFY(dati > 0);
    const qint64 memo = f.memoOperazione(dati, 2);
    const quint32 pezzo = f.leggi32(memo + 4);
    const qint64 primoPezzo = f.inizioRiga(pezzo >> 8, int(pezzo & 0xff));
    switch (guasto) {
    case Guasto::RigaOltreLaPagina: f.scrivi16(ByteJet::posizioneScostamento(dati, 4), 0x1ff0); break;
    case Guasto::TestoFuoriDallaRiga: f.scrivi16(f.scostamentoVariabile(dati, 5, 0), 0x0f00); break;
    case Guasto::ValoreCorto:
        // The length the definition gives Entrate, the fourth field: half of a currency's.
        f.scrivi16(ByteJet::zentovo * ByteJet::latoPagina + 63 + 3 * 25 + 23, 4);
        break;
    case Guasto::MemoPiuLungoDelFile: f.scrivi32(memo, 0x3fffffff); break;
    case Guasto::CatenaCircolare: f.scrivi32(primoPezzo, pezzo); break;
    case Guasto::CatenaFuoriDalFile: f.scrivi32(primoPezzo, 0xfffff0 << 8); break;
    case Guasto::MappaDelCatalogoVuota:
    case Guasto::MappaVuota: {
        // The row of the table's map of free pages, just after its usage map's, made empty, and
        // the usage map pointed at it.
        const qint64 definizione = guasto == Guasto::MappaVuota ? ByteJet::zentovo : ByteJet::catalogo;
        const int libera = int(f.leggi32(definizione * ByteJet::latoPagina + 55) & 0xff) + 1;
        f.scrivi16(ByteJet::posizioneScostamento(ByteJet::paginaMappe, libera),
                   f.leggi16(ByteJet::posizioneScostamento(ByteJet::paginaMappe, libera - 1)));
        f.scrivi32(definizione * ByteJet::latoPagina + 55, quint32(ByteJet::paginaMappe << 8 | libera));
        break;
    }
    case Guasto::MappaFuoriDalFile: {
        // Zentovo's map is kept in its row: type, first page, bits.
        const quint32 mappa = f.leggi32(ByteJet::zentovo * ByteJet::latoPagina + 55);
        f.scrivi32(f.inizioRiga(mappa >> 8, int(mappa & 0xff)) + 1, 0xffff00);
        break;
    }
    case Guasto::DefinizioneTroncata: f.scrivi16(ByteJet::zentovo * ByteJet::latoPagina + 45, 200); break;
    // The catalog's row of "Zentovo", the sixth after its own, begins with the count of its
    // fields, then its Id: where the table's definition is.
    case Guasto::DefinizioneFuoriDalFile:
        f.scrivi32(f.inizioRiga(f.primaPaginaDati(ByteJet::catalogo), 5) + 2, 0xfffff0);
        break;
    case Guasto::DefinizioneSullaTestata:
        f.scrivi32(f.inizioRiga(f.primaPaginaDati(ByteJet::catalogo), 5) + 2, 0);
        break;
    default: break;
    }
}

constexpr qint64 righePiccole = 400;

void guasta(CassaJet &cassa, Guasto guasto)
{
    TabellaJet &zentovo = cassa.tabella(QStringLiteral("Zentovo"));
    switch (guasto) {
    case Guasto::TabellaMancante: cassa.tabelle.removeAt(1); break;
    case Guasto::CampoMancante: togliColonna(zentovo, QStringLiteral("Uscite")); break;
    case Guasto::CampoDiAltroTipo: zentovo.colonne[3].tipo = TipoJet::Doppio; break;
    case Guasto::NumeroRipetuto:
        cambiaRegistrazioni(cassa, [](qint64 i, std::vector<ValoreJet> &v) {
            if (i == 10)
                v[0] = qint64(RegistrazioneDiProva(9, righePiccole).numeroProgressivo);
        });
        break;
    case Guasto::NumeroMancante:
        cambiaRegistrazioni(cassa, [](qint64 i, std::vector<ValoreJet> &v) {
            if (i == 10)
                v[0] = ValoreJet();
        });
        break;
    case Guasto::DataMancante:
        cambiaRegistrazioni(cassa, [](qint64 i, std::vector<ValoreJet> &v) {
            if (i == 10)
                v[1] = ValoreJet();
        });
        break;
    case Guasto::DateAnteriori:
        cambiaRegistrazioni(cassa, [](qint64 i, std::vector<ValoreJet> &v) {
            if (i == 3 || i == 4)
                v[1] = DataJet(QDate(1995, 12, 31 - int(i)));
        });
        break;
    case Guasto::DataPosteriore:
        cambiaRegistrazioni(cassa, [](qint64 i, std::vector<ValoreJet> &v) {
            if (i == 7)
                v[1] = DataJet(QDate(9999, 12, 31));
        });
        break;
    case Guasto::MezzoCarattere:
        cambiaRegistrazioni(cassa, [](qint64 i, std::vector<ValoreJet> &v) {
            if (i == 5)
                v[2] = QStringLiteral("Cornetto ") + QChar(0xd83e);
        });
        break;
    case Guasto::SommaFuoriIntervallo:
        cambiaRegistrazioni(cassa, [](qint64 i, std::vector<ValoreJet> &v) {
            if (i == 1 || i == 2)
                v[3] = std::numeric_limits<qint64>::max();
        });
        break;
    case Guasto::CodiceTroppoLungo:
        zentovo.colonne[5].caratteri = 10;
        cambiaRegistrazioni(cassa, [](qint64 i, std::vector<ValoreJet> &v) {
            if (i == 20)
                v[5] = QStringLiteral("1234");
        });
        break;
    case Guasto::DescrizioneIvaTroppoLunga: {
        TabellaJet &codici = cassa.tabella(QStringLiteral("Codici Iva"));
        codici.colonne[1].caratteri = 50;
        cambiaRiga(
            codici, 1,
            {QStringLiteral("002"), QStringLiteral("Aliquota ridotta del dieci"), qint64(100000), false, false, false});
        break;
    }
    case Guasto::CodiceIvaRipetuto:
        cambiaRiga(cassa.tabella(QStringLiteral("Codici Iva")), 1,
                   {QStringLiteral("001"), QStringLiteral("Doppione"), qint64(0), false, false, false});
        break;
    case Guasto::DueRigheDiParametri: {
        TabellaJet &parametri = cassa.tabella(QStringLiteral("Parametri"));
        parametri.righe = 2;
        parametri.riga = [](qint64, std::vector<ValoreJet> &v) { v = {false, ValoreJet(), false}; };
        break;
    }
    default: break; // damage done to the file written
    }
}

} // namespace

class TestConversioneJet : public QObject {
    Q_OBJECT

private slots:
    // A cash book of 20.000 entries over 1996-2008 comes over with every field as it was, and the
    // report's figures are those of the entries.
    void conversione()
    {
        constexpr qint64 righe = 20000;
        QTemporaryDir cartella;
        const QString jet = cartella.filePath(QStringLiteral("CASSA.MDB"));
        const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
        ScriviFileJet4(jet, CassaJetDiProva(righe).tabelle);
        const QByteArray primaDellaConversione = ImprontaFile(jet);

        const RapportoConversione rapporto = ConvertiArchivioJet(jet, archivio);

        QCOMPARE(ImprontaFile(jet), primaDellaConversione);
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files),
                 QStringList({QStringLiteral("CASSA.MDB"), QStringLiteral("ZENTOVO.MDB")}));
        QCOMPARE(rapporto.formato, FormatoJet::Jet4);

        ArchivioDati a(archivio, ArchivioDati::Accesso::SolaLettura);
        std::map<QDate, SommeMese> mesi;
        qint64 ore = 0;
        for (qint64 i = 0; i < righe; ++i) {
            const RegistrazioneCassa attesa = RegistrazioneDiProva(i, righe);
            const std::optional<RegistrazioneCassa> letta = CercaRegistrazione(a, attesa.numeroProgressivo);
            QVERIFY2(letta == attesa, qPrintable(QStringLiteral("registrazione %1").arg(attesa.numeroProgressivo)));
            SommeMese &mese = mesi[QDate(attesa.dataRegistrazione.year(), attesa.dataRegistrazione.month(), 1)];
            ++mese.registrazioni;
            mese.entrate += attesa.entrate.value_or(Importo());
            mese.uscite += attesa.uscite.value_or(Importo());
            mese.imponibileIva += attesa.imponibileIva.value_or(Importo());
            mese.entrateAlCentesimo += attesa.entrate.value_or(Importo()).alCentesimo();
            mese.usciteAlCentesimo += attesa.uscite.value_or(Importo()).alCentesimo();
            ore += ConOraDiProva(i);
        }
        const RiepilogoArchivio &cifre = rapporto.riepilogo;
        QCOMPARE(cifre.righeZentovo, righe);
        QVERIFY(cifre.mesi == mesi);
        QCOMPARE(cifre.primaData, QDate(1996, 1, 1));
        QCOMPARE(cifre.ultimaData, QDate(2008, 12, 31));
        QCOMPARE(rapporto.oreTolte, ore);
        QCOMPARE(rapporto.ultimoAnnoRegistrazioni, 2008);

        // The totals of the two months out of step are summed again and named.
        QCOMPARE(rapporto.mesiRicalcolati, QList<QDate>({MeseSenzaTotali, MeseTotaliErrati}));
        QVERIFY(MesiFuoriPasso(a).isEmpty());
        QCOMPARE(qsizetype(LeggiTotaliMesi(a).size()), qsizetype(mesi.size()));
        QVERIFY(TestoRapportoConversione(rapporto, false)
                    .contains(QStringLiteral("Totali di cassa ricalcolati perché diversi dalle registrazioni: "
                                             "07/1999, 03/2004.")));

        // The small tables, nulls and texts as they were.
        QCOMPARE(cifre.righeCodiciIva, 5);
        QCOMPARE(CercaCodiceIva(a, QStringLiteral("001"))->aliquota, Importo::daDecimillesimi(220000));
        QCOMPARE(CercaCodiceIva(a, QStringLiteral("003"))->descrizioneIva, QStringLiteral("Esente art. 10 §"));
        QCOMPARE(CercaCodiceIva(a, QStringLiteral("004"))->flagArticolo8, true);
        QCOMPARE(CercaCodiceIva(a, QStringLiteral("005"))->descrizioneIva, std::nullopt);
        QCOMPARE(CercaCodiceIva(a, QStringLiteral("005"))->aliquota, std::nullopt);
        QCOMPARE(cifre.righeConti, 7);
        QVERIFY(LeggiContiUtilizzati(a).contains(QStringLiteral("Ελληνικά: λογαριασμός €")));
        QVERIFY(LeggiParametri(a) == ParametriRecord({true, QStringLiteral("001"), false}));
    }

    void fileErrati_data()
    {
        QTest::addColumn<Guasto>("guasto");
        QTest::addColumn<QString>("messaggio");
        const auto numero = [](qint64 i) { return RegistrazioneDiProva(i, righePiccole).numeroProgressivo; };
        QTest::newRow("tabella mancante") << Guasto::TabellaMancante << "Nel file manca la tabella 'Codici Iva'.";
        QTest::newRow("campo mancante") << Guasto::CampoMancante << "Nella tabella 'Zentovo' manca il campo 'Uscite'.";
        QTest::newRow("campo di altro tipo")
            << Guasto::CampoDiAltroTipo
            << "Nella tabella 'Zentovo' il campo 'Entrate' è di tipo Precisione doppia, non Valuta.";
        QTest::newRow("numero ripetuto") << Guasto::NumeroRipetuto
                                         << QStringLiteral("Tabella 'Zentovo', campo 'Numero Progressivo', "
                                                           "registrazione n. %1: il numero è ripetuto.")
                                                .arg(numero(9));
        QTest::newRow("numero mancante") << Guasto::NumeroMancante
                                         << "Tabella 'Zentovo', campo 'Numero Progressivo', riga 11: manca il numero "
                                            "della registrazione.";
        QTest::newRow("data mancante") << Guasto::DataMancante
                                       << QStringLiteral("Tabella 'Zentovo', campo 'Data Registrazione', "
                                                         "registrazione n. %1: manca la data.")
                                              .arg(numero(10));
        QTest::newRow("date anteriori al 1996")
            << Guasto::DateAnteriori
            << QStringLiteral("2 registrazioni hanno una data anteriore al 1996, il primo anno gestito: n. %1 del "
                              "28/12/1995, n. %2 del 27/12/1995. Nessun archivio è stato scritto")
                   .arg(numero(3))
                   .arg(numero(4));
        QTest::newRow("data dopo l'anno in corso")
            << Guasto::DataPosteriore
            << QStringLiteral("1 registrazione ha una data successiva al %1, l'anno in corso: n. %2 del 31/12/9999. "
                              "Nessun archivio è stato scritto")
                   .arg(QDate::currentDate().year())
                   .arg(numero(7));
        QTest::newRow("somma fuori intervallo")
            << Guasto::SommaFuoriIntervallo
            << QStringLiteral("Tabella 'Zentovo', campo 'Entrate', registrazione n. %1: la somma del mese 01/1996 "
                              "esce dall'intervallo degli importi.")
                   .arg(numero(2));
        QTest::newRow("codice Iva troppo lungo")
            << Guasto::CodiceTroppoLungo
            << QStringLiteral("Tabella 'Zentovo', campo 'Codice Iva', registrazione n. %1: il testo «1234» supera i "
                              "3 caratteri del campo.")
                   .arg(numero(20));
        QTest::newRow("descrizione Iva troppo lunga")
            << Guasto::DescrizioneIvaTroppoLunga
            << "Tabella 'Codici Iva', campo 'Descrizione Iva', codice 002: il testo «Aliquota ridotta del dieci» "
               "supera i 20 caratteri del campo.";
        QTest::newRow("codice Iva ripetuto")
            << Guasto::CodiceIvaRipetuto
            << "Tabella 'Codici Iva', campo 'Codice Iva', riga 2: il codice 001 è ripetuto.";
        QTest::newRow("due righe di parametri")
            << Guasto::DueRigheDiParametri << "La tabella 'Parametri' ha 2 righe: il programma ne tiene una sola.";
        QTest::newRow("pagina danneggiata")
            << Guasto::PaginaDanneggiata << "La tabella 'Zentovo' è danneggiata alla riga";
        QTest::newRow("pagina di testi danneggiata")
            << Guasto::PaginaDiTestiDanneggiata
            << QStringLiteral("Tabella 'Zentovo', campo 'Operazione', registrazione n. %1: il testo è in una pagina "
                              "danneggiata del file e non può essere letto per intero.")
                   .arg(numero(2));
        QTest::newRow("metà di un carattere")
            << Guasto::MezzoCarattere
            << QStringLiteral("Tabella 'Zentovo', campo 'Operazione', registrazione n. %1: il testo contiene un "
                              "carattere non valido")
                   .arg(numero(5));
        const QString illeggibile = QStringLiteral("Tabella 'Zentovo', campo 'Operazione', registrazione n. %1: il "
                                                   "testo è in una pagina danneggiata del file e non può essere letto "
                                                   "per intero.")
                                        .arg(numero(2));
        QTest::newRow("riga oltre la pagina") << Guasto::RigaOltreLaPagina << "La tabella 'Zentovo' è danneggiata";
        QTest::newRow("testo fuori dalla riga")
            << Guasto::TestoFuoriDallaRiga << "La tabella 'Zentovo' è danneggiata alla riga 6.";
        QTest::newRow("valore più corto del suo tipo")
            << Guasto::ValoreCorto
            << "Tabella 'Zentovo', campo 'Entrate', riga 2: il valore non ha la lunghezza del suo tipo: il file è "
               "danneggiato.";
        QTest::newRow("memo più lungo del file") << Guasto::MemoPiuLungoDelFile << illeggibile;
        QTest::newRow("catena circolare") << Guasto::CatenaCircolare << illeggibile;
        QTest::newRow("catena fuori dal file") << Guasto::CatenaFuoriDalFile << illeggibile;
        QTest::newRow("mappa del catalogo vuota")
            << Guasto::MappaDelCatalogoVuota
            << "Il file CASSA.MDB è danneggiato: l'elenco delle sue tabelle non può essere letto: la tabella "
               "'MSysObjects' è danneggiata: la mappa delle sue pagine è vuota.";
        QTest::newRow("mappa vuota") << Guasto::MappaVuota
                                     << "La tabella 'Zentovo' è danneggiata: la mappa delle sue pagine è vuota.";
        QTest::newRow("mappa fuori dal file")
            << Guasto::MappaFuoriDalFile
            << "La tabella 'Zentovo' è danneggiata: la mappa delle sue pagine indica la pagina";
        QTest::newRow("definizione troncata")
            << Guasto::DefinizioneTroncata
            << "La tabella 'Zentovo' è danneggiata: la sua definizione è interrotta prima della fine dei suoi campi.";
        QTest::newRow("definizione fuori dal file")
            << Guasto::DefinizioneFuoriDalFile
            << "La tabella 'Zentovo' è danneggiata: la sua definizione è nella pagina 16777200, che non è nel file.";
        QTest::newRow("definizione sulla testata del file")
            << Guasto::DefinizioneSullaTestata
            << "La tabella 'Zentovo' è danneggiata: la pagina 0 della sua definizione è di altro tipo.";
    }
    // Bad data never gives a half archive: one message naming what is wrong, no archive and no
    // file left beside it, the Jet file as it was.
    void fileErrati()
    {
        QFETCH(Guasto, guasto);
        QFETCH(QString, messaggio);
        QTemporaryDir cartella;
        const QString jet = cartella.filePath(QStringLiteral("CASSA.MDB"));
        const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
        CassaJet cassa = CassaJetDiProva(righePiccole);
        guasta(cassa, guasto);
        ScriviFileJet4(jet, cassa.tabelle);
        if (guasto == Guasto::PaginaDanneggiata)
            danneggiaUnaPagina(jet);
        if (guasto == Guasto::PaginaDiTestiDanneggiata)
            danneggiaUnaPaginaDiTesti(jet);
        if (guasto >= Guasto::RigaOltreLaPagina)
            danneggia(jet, guasto);
        const QByteArray primaDellaConversione = ImprontaFile(jet);
        try {
            ConvertiArchivioJet(jet, archivio);
            QFAIL("la conversione è riuscita");
        } catch (const ErroreConversione &errore) {
            QVERIFY2(errore.testo().startsWith(messaggio), qPrintable(errore.testo()));
            QVERIFY(!errore.interrotta());
        }
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("CASSA.MDB")));
        QCOMPARE(ImprontaFile(jet), primaDellaConversione);
    }

    void testiInteri_data()
    {
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<QString>("conto");
        QTest::newRow("caratteri oltre U+FFFF")
            << QStringLiteral("Caffè ☕ e cornetto 🥐") << QStringLiteral("Bar 🥐");
        QTest::newRow("testo di 600.000 lettere accentate") << QString(600000, u'è') << QStringLiteral("è");
    }
    // Every character comes through as Access kept it: the pairs of UTF-16 that make one
    // character, and a text far longer than any buffer.
    void testiInteri()
    {
        QFETCH(QString, operazione);
        QFETCH(QString, conto);
        QTemporaryDir cartella;
        const QString jet = cartella.filePath(QStringLiteral("CASSA.MDB"));
        const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
        CassaJet cassa = CassaJetDiProva(righePiccole);
        cambiaRegistrazioni(cassa, [operazione](qint64 i, std::vector<ValoreJet> &v) {
            if (i == 3)
                v[2] = operazione;
        });
        cambiaRiga(cassa.tabella(QStringLiteral("Conti Utilizzati")), 0, {conto});
        ScriviFileJet4(jet, cassa.tabelle);

        ConvertiArchivioJet(jet, archivio);
        ArchivioDati a(archivio, ArchivioDati::Accesso::SolaLettura);
        QCOMPARE(CercaRegistrazione(a, RegistrazioneDiProva(3, righePiccole).numeroProgressivo)->operazione,
                 operazione);
        QVERIFY(LeggiContiUtilizzati(a).contains(conto));
    }

    // The tables' properties are never read: a damaged block of them, whose values' first record
    // says it has no length (libmdb's own walk of the catalog goes round it taking memory without
    // end), stops nothing.
    void proprietaNonLette()
    {
        QTemporaryDir cartella;
        const QString jet = cartella.filePath(QStringLiteral("CASSA.MDB"));
        CassaJet cassa = CassaJetDiProva(righePiccole);
        // "KKD"; the block of the properties' names: its length, its kind, one name ("A"); the
        // block of their values: its length, its kind, then its own length, its name's (none)
        // and a first value of no length, of type Testo, for the name "A", of no bytes.
        const QByteArray proprieta = QByteArray::fromHex("4b4b4400"
                                                         "0a000000 8000 0200 4100"
                                                         "14000000 0000 00000000 0000 0000 000a 0000 0000");
        ScriviFileJet4(jet, cassa.tabelle, {{QStringLiteral("Zentovo"), proprieta}});

        const RapportoConversione rapporto = ConvertiArchivioJet(jet, cartella.filePath(QStringLiteral("ZENTOVO.MDB")));
        QCOMPARE(rapporto.riepilogo.righeZentovo, righePiccole);
    }

    // Stopped on request: nothing written, and it says so.
    void interruzione()
    {
        QTemporaryDir cartella;
        const QString jet = cartella.filePath(QStringLiteral("CASSA.MDB"));
        ScriviFileJet4(jet, CassaJetDiProva(righePiccole).tabelle);
        const std::atomic<bool> interrompi = true;
        try {
            ConvertiArchivioJet(jet, cartella.filePath(QStringLiteral("ZENTOVO.MDB")), &interrompi);
            QFAIL("la conversione è riuscita");
        } catch (const ErroreConversione &errore) {
            QVERIFY(errore.interrotta());
        }
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("CASSA.MDB")));
    }
};

QTEST_GUILESS_MAIN(TestConversioneJet)
#include "tst_conversione_jet.moc"
