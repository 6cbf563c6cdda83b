#include "support/ArchivioProva.h"

#include "cassa/EsportazioneRiepilogo.h"
#include "cassa/ModelloRiepilogoAnno.h"
#include "cassa/RiepilogoAnno.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QTest>

#include <limits>

class TestRiepilogoAnno : public QObject {
    Q_OBJECT

private slots:
    void oltreIlLimite();
    void riportoDaiTotaliSalvati();
    void modello();
};

// A receipt and a negative payment each near the end of the range: the month's balance and the
// running balance leave it and say "Overflow" in the table and in the CSV, as the totals area
// does; the other figures are shown. Receipts that leave the range in the running totals are a
// failure of the whole overview, as of the month view.
void TestRiepilogoAnno::oltreIlLimite()
{
    ArchivioProva prova;
    const Importo quasiMassimo = Importo::daDecimillesimi(std::numeric_limits<qint64>::max() / 10000 * 10000 - 10000);
    RegistrazioneCassa r = Registrazione(1, QStringLiteral("10/03/2004"), QStringLiteral("Grande"));
    r.entrate = quasiMassimo;
    r.uscite = -quasiMassimo;
    InserisciRegistrazione(prova.archivio(), r);
    const RiepilogoAnno riepilogo = CalcolaRiepilogoAnno(prova.archivio(), 2004);
    QCOMPARE(TestoRiepilogo(riepilogo, 2, ColonnaRiepilogo::Entrate), QStringLiteral("922.337.203.685.476,00"));
    QCOMPARE(TestoRiepilogo(riepilogo, 2, ColonnaRiepilogo::SaldoMese), QStringLiteral("Overflow"));
    QCOMPARE(TestoRiepilogo(riepilogo, 3, ColonnaRiepilogo::SaldoProgressivo), QStringLiteral("Overflow"));
    QCOMPARE(TestoRiepilogo(riepilogo, 1, ColonnaRiepilogo::SaldoProgressivo), QStringLiteral("0,00"));
    QCOMPARE(TestoRiepilogo(riepilogo, RigaTotaleAnno, ColonnaRiepilogo::Mese), QStringLiteral("Totale anno"));
    QCOMPARE(TestoRiepilogo(riepilogo, RigaTotaleAnno, ColonnaRiepilogo::SaldoMese), QStringLiteral("Overflow"));

    QBuffer csv;
    csv.open(QIODevice::WriteOnly);
    ScriviRiepilogoCsv(riepilogo, csv);
    const QList<QByteArray> righe = csv.data().split('\n');
    QCOMPARE(righe.size(), 15); // heading, 13 rows, nothing after the last CRLF
    QCOMPARE(righe[3], QByteArray("Marzo;922337203685476,00;-922337203685476,00;Overflow;Overflow\r"));
    QCOMPARE(righe[13], QByteArray("Totale anno;922337203685476,00;-922337203685476,00;Overflow;Overflow\r"));

    r.numeroProgressivo = 2;
    r.uscite.reset();
    InserisciRegistrazione(prova.archivio(), r);
    QVERIFY_THROWS_EXCEPTION(ErroreImporto, CalcolaRiepilogoAnno(prova.archivio(), 2004));
}

// January's brought-forward totals are the stored ones, as the main window sums them, also when
// a month of the year before was never opened again after its entries changed.
void TestRiepilogoAnno::riportoDaiTotaliSalvati()
{
    ArchivioProva prova;
    InserisciRegistrazione(
        prova.archivio(), Registrazione(1, QStringLiteral("05/12/2003"), QStringLiteral("A"), QStringLiteral("10,00")));
    SalvaTotaliMese(prova.archivio(), {2003, 12, Importo::daUnita(7), Importo::daDecimillesimi(12345)});
    SalvaTotaliMese(prova.archivio(), {2004, 1, Importo::daUnita(1000), Importo()});
    InserisciRegistrazione(prova.archivio(),
                           Registrazione(2, QStringLiteral("05/01/2004"), QStringLiteral("B"), QStringLiteral("2,00")));
    const RiepilogoAnno r = CalcolaRiepilogoAnno(prova.archivio(), 2004);
    QCOMPARE(r.entrateRiportate(), Importo::daUnita(7));
    QCOMPARE(r.usciteRiportate(), Importo::daDecimillesimi(12300));
    QCOMPARE(r.mesi[0].entrateMese, Importo::daUnita(2));
    QCOMPARE(r.mesi[1].entratePrecedenti, Importo::daUnita(9));
    QCOMPARE(TestoRiportato(r),
             QStringLiteral("Riportato dagli anni precedenti: entrate 7,00, uscite 1,23, saldo 5,77"));
}

// The overview's table as a view reads it: Qt's own checks of a model, and each cell the text
// the CSV and the print give it, the month's name on the left, the amounts on the right.
void TestRiepilogoAnno::modello()
{
    ArchivioProva prova;
    InserisciRegistrazione(prova.archivio(), Registrazione(1, QStringLiteral("05/03/2004"), QStringLiteral("A"),
                                                           QStringLiteral("1234,5")));
    const RiepilogoAnno riepilogo = CalcolaRiepilogoAnno(prova.archivio(), 2004);
    ModelloRiepilogoAnno m(riepilogo);
    QAbstractItemModelTester verifica(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m.rowCount(), RigheRiepilogo);
    QCOMPARE(m.columnCount(), ColonneRiepilogo);
    QCOMPARE(m.rowCount(m.index(0, 0)), 0);
    for (int riga = 0; riga < RigheRiepilogo; ++riga)
        for (int colonna = 0; colonna < ColonneRiepilogo; ++colonna)
            QCOMPARE(m.data(m.index(riga, colonna)).toString(),
                     TestoRiepilogo(riepilogo, riga, ColonnaRiepilogo(colonna)));
    QCOMPARE(m.data(m.index(2, int(ColonnaRiepilogo::Entrate))).toString(), QStringLiteral("1.234,50"));
    QCOMPARE(m.data(m.index(2, int(ColonnaRiepilogo::Mese)), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(m.data(m.index(2, int(ColonnaRiepilogo::SaldoMese)), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(m.headerData(int(ColonnaRiepilogo::Uscite), Qt::Horizontal).toString(),
             IntestazioneRiepilogo(ColonnaRiepilogo::Uscite));
}

QTEST_GUILESS_MAIN(TestRiepilogoAnno)
#include "tst_riepilogo_anno.moc"
