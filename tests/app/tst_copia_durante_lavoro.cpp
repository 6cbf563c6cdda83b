// The day's copy of a large archive written on a slow disk (the preloaded disco_lento slows every
// write into Copie/), while the user types entries as soon as the window shows: each entry is in
// the archive when its insert returns, nothing is said, and the copy completes, sound, holding the
// books as they stood at one moment. With a search and the year overview reading meanwhile too.
#include "cassa/CopieArchivio.h"
#include "cassa/RicercaRegistrazioni.h"
#include "cassa/RiepilogoAnno.h"
#include "cassa/ScritturaCassa.h"
#include "controls/CampoData.h"
#include "store/ControlloIntegrita.h"
#include "store/Istruzione.h"
#include "store/Registrazioni.h"
#include "store/TotaliCassa.h"
#include "support/ArchivioProva.h"
#include "support/AvvioConFinestra.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Entries enough that the copy, a few milliseconds a page, lasts seconds: all of 2003, with
// their month totals, as a cash book kept for a year.
constexpr int vociArchivio = 40000;
constexpr const char *microsecondiPerPagina = "5000";

void riempi(const QString &percorso)
{
    ArchivioDati a(percorso);
    {
        Transazione transazione(a);
        for (int n = 1; n <= vociArchivio; ++n) {
            const QDate giorno = QDate(2003, 1, 1).addDays(n * 365 / (vociArchivio + 1));
            InserisciRegistrazione(a, Registrazione(n, giorno.toString(u"dd/MM/yyyy"),
                                                    QStringLiteral("Incasso del banco numero %1").arg(n), "12,5"));
        }
        transazione.conferma();
    }
    QList<QDate> mesi;
    for (int mese = 1; mese <= 12; ++mese)
        mesi << QDate(2003, mese, 1);
    RiallineaTotaliMesi(a, mesi);
}

QList<qint64> numeri(const QString &percorso)
{
    ArchivioDati a(percorso, ArchivioDati::Accesso::SolaLettura);
    Istruzione q(a, "SELECT \"Numero Progressivo\" FROM \"Zentovo\" ORDER BY 1");
    QList<qint64> trovati;
    while (q.passo())
        trovati << q.intero(0);
    return trovati;
}

// Reads that go on beside the window until they are stopped: a search with one match, which
// walks the whole cash book, started again each time it ends, and the year overview's figures.
struct LettureInCorso {
    explicit LettureInCorso(const QString &percorso) : ricerca(percorso), riepilogo(percorso)
    {
        CriteriRicerca criteri;
        criteri.testo = QStringLiteral("banco numero 20000");
        QObject::connect(&ricerca, &RicercaRegistrazioni::finita, &ricerca, [this, criteri] {
            ++ricerche;
            ricerca.avvia(criteri);
        });
        ricerca.avvia(criteri);
        calcola();
    }
    void calcola()
    {
        riepilogo.avvia([](LavoroInDisparte::Lavoro &lavoro) { return CalcolaRiepilogoAnno(lavoro.archivio(), 2003); },
                        [this](EsitoLavoro<RiepilogoAnno> &esito) {
                            esito.prendi();
                            ++riepiloghi;
                            calcola();
                        });
    }
    RicercaRegistrazioni ricerca;
    LavoroInDisparte riepilogo;
    int ricerche = 0;
    int riepiloghi = 0;
};

} // namespace

class TestCopiaDuranteLavoro : public QObject {
    Q_OBJECT

private slots:
    void registrazioniDuranteLaCopia_data();
    void registrazioniDuranteLaCopia();
};

void TestCopiaDuranteLavoro::registrazioniDuranteLaCopia_data()
{
    QTest::addColumn<bool>("conLetture");
    QTest::newRow("la copia sola") << false;
    QTest::newRow("con una ricerca e il riepilogo dell'anno") << true;
}

void TestCopiaDuranteLavoro::registrazioniDuranteLaCopia()
{
    QFETCH(bool, conLetture);
    QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("disco_lento")),
             "the test runs with the slow disk preloaded");
    QTemporaryDir cartella;
    const QString percorso = QDir(cartella.path()).filePath("ZENTOVO.MDB");
    riempi(percorso);
    const QList<qint64> prima = numeri(percorso);
    qputenv("ZENTOVO_DISCO_LENTO", QFile::encodeName(QDir(QDir(cartella.path()).canonicalPath()).filePath("Copie")));
    qputenv("ZENTOVO_DISCO_LENTO_US", microsecondiPerPagina);

    AvvioConFinestra avvioConFinestra(percorso, QDate(2004, 3, 15));
    QVERIFY(avvioConFinestra.finestra);
    frmZentovo &finestra = *avvioConFinestra.finestra;
    const Avvio &avvio = avvioConFinestra.avvio;
    const MessaggiFinti &messaggi = avvioConFinestra.messaggi;
    finestra.show();
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    std::unique_ptr<LettureInCorso> letture;
    if (conLetture)
        letture = std::make_unique<LettureInCorso>(percorso);

    const ControlliRegistrazione &r = finestra.controlli().registrazione;
    const auto registra = [&](const QString &giorno, const QString &descrizione) {
        r.txtDataRegistrazione->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(r.txtDataRegistrazione->hasFocus());
        r.txtDataRegistrazione->selectAll();
        QTest::keyClicks(r.txtDataRegistrazione, giorno);
        QTest::keyClick(r.txtDataRegistrazione, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), descrizione);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QTest::mouseClick(r.cmdIns, Qt::LeftButton);
    };
    // The first entry comes before the check has passed: it waits for the check, never for the
    // copy, which starts only once the file is known to be sound.
    registra(QStringLiteral("01032004"), QStringLiteral("Prima del giorno"));
    QCOMPARE(numeri(percorso).size(), prima.size() + 1);
    QTRY_VERIFY_WITH_TIMEOUT(avvio.copia(), 20000);
    QVERIFY(!avvio.copia()->conclusa());
    registra(QStringLiteral("02032004"), QStringLiteral("Seconda"));
    QCOMPARE(numeri(percorso).size(), prima.size() + 2);
    registra(QStringLiteral("03032004"), QStringLiteral("Terza"));
    const QList<qint64> dopo = numeri(percorso);
    QCOMPARE(dopo.size(), prima.size() + 3);
    // Each typed entry stored and shown, the entry row cleared for the next one, nothing said.
    QCOMPARE(messaggi.mostrati.size(), 0);
    QVERIFY(r.cmbOperazione->currentText().isEmpty());
    QVERIFY2(!avvio.copia()->conclusa(), "the entries were typed while the copy was being written");

    QTRY_VERIFY_WITH_TIMEOUT(avvio.copia()->conclusa(), 120000);
    QCOMPARE(messaggi.mostrati.size(), 0);
    if (letture)
        QVERIFY(letture->ricerche + letture->riepiloghi > 0);
    letture.reset();

    // The copy is whole and holds the books of one moment: the entries of the start and some
    // of those typed since, in the order they were typed, each month's totals those of its
    // entries.
    const QStringList copie = CopieArchivio(percorso).copie();
    QCOMPARE(copie.size(), 1);
    const QString copia = QDir(CopieArchivio(percorso).cartella()).filePath(copie.first());
    {
        ArchivioDati letta(copia, ArchivioDati::Accesso::SolaLettura);
        QVERIFY(ArchivioIntegro(letta));
        QVERIFY(MesiFuoriPasso(letta).isEmpty());
    }
    const QList<qint64> copiati = numeri(copia);
    QVERIFY(copiati.size() >= prima.size() + 1 && copiati.size() <= dopo.size());
    QCOMPARE(copiati, dopo.first(copiati.size()));
}

QTEST_MAIN(TestCopiaDuranteLavoro)
#include "tst_copia_durante_lavoro.moc"
