#include "support/ArchivioProva.h"
#include "support/MessaggiFinti.h"

#include "store/CodiciIva.h"
#include "vat/RicercaIva.h"
#include "vat/frmRicercaIva.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

CodiceIvaRecord codice(const QString &codice, const QString &descrizione, const QString &aliquota = QStringLiteral("0"))
{
    CodiceIvaRecord r;
    r.codiceIva = codice;
    r.descrizioneIva = descrizione;
    r.aliquota = Importo::daUnita(aliquota.toLongLong());
    r.flagArticolo8 = false;
    r.flagFattureEsenti = false;
    r.flagAltreEsenzioni = false;
    return r;
}

// A small table with codes that share their beginnings and descriptions that differ only in case.
void riempiCodici(ArchivioDati &archivio)
{
    SalvaCodiceIva(archivio, codice(QStringLiteral("001"), QStringLiteral("Esente art. 10")));
    SalvaCodiceIva(archivio, codice(QStringLiteral("002"), QStringLiteral("ESENTE ART. 15")));
    SalvaCodiceIva(archivio, codice(QStringLiteral("021"), QStringLiteral("Iva 21%"), QStringLiteral("21")));
    SalvaCodiceIva(archivio, codice(QStringLiteral("100"), QStringLiteral("Escluso"), QStringLiteral("0")));
    SalvaCodiceIva(archivio, codice(QStringLiteral("120"), QStringLiteral("Aliquota venti"), QStringLiteral("20")));
    SalvaCodiceIva(archivio, codice(QStringLiteral("5"), QStringLiteral("Cinque"), QStringLiteral("5")));
}

QStringList righe(const QListWidget *lista)
{
    QStringList testi;
    for (int i = 0; i < lista->count(); ++i)
        testi << lista->item(i)->text();
    return testi;
}

QStringList testi(const QList<MessaggiFinti::Messaggio> &messaggi)
{
    QStringList t;
    for (const auto &m : messaggi)
        t << m.testo;
    return t;
}

// Runs `azione` on the lookup once it is open, so that the modal wait always ends.
void mentreAperto(const std::function<void(frmRicercaIva *)> &azione)
{
    QTimer::singleShot(0, [azione] {
        auto *dialogo = qobject_cast<frmRicercaIva *>(QApplication::activeModalWidget());
        QVERIFY(dialogo);
        azione(dialogo);
        if (dialogo->isVisible())
            dialogo->reject();
    });
}

void scegliRiga(frmRicercaIva *dialogo, int riga)
{
    auto *lista = dialogo->findChild<QListWidget *>(QStringLiteral("lstRicerca"));
    lista->setCurrentRow(riga);
}

} // namespace

class TestVat : public QObject {
    Q_OBJECT

private slots:
    void ricerca_data();
    void ricerca();
    void ricercaPerDescrizioneSpuntata();
    void ricercaScelta_data();
    void ricercaScelta();
    void ricercaEscapeNonChiude();
    void ricercaArchivioVuoto();
    void ricercaArchivioMancante();
    void ricercaDaCampo();
};

void TestVat::ricerca_data()
{
    QTest::addColumn<QString>("iniziale");
    QTest::addColumn<bool>("spuntata");
    QTest::addColumn<bool>("abilitata");
    QTest::addColumn<QStringList>("attese");

    QTest::newRow("vuota") << QString() << false << true
                           << QStringList{"001 - Esente art. 10      ", "002 - ESENTE ART. 15      ",
                                          "021 - Iva 21%             ", "100 - Escluso             ",
                                          "120 - Aliquota venti      ", "5   - Cinque              "};
    QTest::newRow("cifra") << QStringLiteral("1") << false << false
                           << QStringList{"100 - Escluso             ", "120 - Aliquota venti      "};
    QTest::newRow("lettere, maiuscole comprese")
        << QStringLiteral("Es") << true << false
        << QStringList{"Escluso              - 100", "Esente art. 10       - 001"};
    QTest::newRow("cifre tra spazi") << QStringLiteral(" 02 ") << false << false
                                     << QStringList{"021 - Iva 21%             "};
    QTest::newRow("nessuna corrispondenza") << QStringLiteral("9") << false << false << QStringList{};
}

void TestVat::ricerca()
{
    QFETCH(QString, iniziale);
    QFETCH(bool, spuntata);
    QFETCH(bool, abilitata);
    QFETCH(QStringList, attese);

    ArchivioProva prova;
    riempiCodici(prova.archivio());
    MessaggiFinti messaggi;
    frmRicercaIva dialogo(messaggi);
    dialogo.setStringaIniziale(iniziale);
    dialogo.setNomeDB(prova.percorso());
    dialogo.show();

    auto *lista = dialogo.findChild<QListWidget *>(QStringLiteral("lstRicerca"));
    auto *casella = dialogo.findChild<QCheckBox *>(QStringLiteral("chkOrdinaPerDescrizione"));
    QCOMPARE(righe(lista), attese);
    QCOMPARE(casella->isChecked(), spuntata);
    QCOMPARE(casella->isEnabled(), abilitata);
    QCOMPARE(lista->selectedItems().size(), 0);
    QVERIFY(messaggi.mostrati.isEmpty());
    QCOMPARE(messaggi.attese, 0);
}

void TestVat::ricercaPerDescrizioneSpuntata()
{
    ArchivioProva prova;
    riempiCodici(prova.archivio());
    MessaggiFinti messaggi;
    frmRicercaIva dialogo(messaggi);
    dialogo.setStringaIniziale(QString());
    dialogo.setNomeDB(prova.percorso());
    dialogo.show();

    auto *lista = dialogo.findChild<QListWidget *>(QStringLiteral("lstRicerca"));
    auto *casella = dialogo.findChild<QCheckBox *>(QStringLiteral("chkOrdinaPerDescrizione"));
    QTest::mouseClick(casella, Qt::LeftButton);
    QVERIFY(casella->isChecked());
    QCOMPARE(righe(lista), (QStringList{"Aliquota venti       - 120", "Cinque               - 5  ",
                                        "ESENTE ART. 15       - 002", "Escluso              - 100",
                                        "Esente art. 10       - 001", "Iva 21%              - 021"}));
    QVERIFY(lista->hasFocus() || !dialogo.isActiveWindow());

    lista->setCurrentRow(3);
    dialogo.cmdOk_Click();
    QCOMPARE(dialogo.StringaFinale(), QStringLiteral("100"));
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));

    // Back to code order: the code is read from the start of the line again.
    frmRicercaIva secondo(messaggi);
    secondo.setNomeDB(prova.percorso());
    secondo.show();
    auto *casella2 = secondo.findChild<QCheckBox *>(QStringLiteral("chkOrdinaPerDescrizione"));
    QTest::mouseClick(casella2, Qt::LeftButton);
    QTest::mouseClick(casella2, Qt::LeftButton);
    secondo.findChild<QListWidget *>(QStringLiteral("lstRicerca"))->setCurrentRow(3);
    secondo.cmdOk_Click();
    QCOMPARE(secondo.StringaFinale(), QStringLiteral("100"));
    QVERIFY(messaggi.mostrati.isEmpty());
}

void TestVat::ricercaScelta_data()
{
    QTest::addColumn<QString>("iniziale");
    QTest::addColumn<int>("riga");
    QTest::addColumn<QString>("come");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("ok") << QString() << 2 << "ok" << QStringLiteral("021");
    QTest::newRow("codice di un carattere") << QString() << 5 << "ok" << QStringLiteral("5  ");
    QTest::newRow("per descrizione") << QStringLiteral("Es") << 1 << "ok" << QStringLiteral("001");
    QTest::newRow("doppio clic") << QStringLiteral("1") << 1 << "doppio clic" << QStringLiteral("120");
    QTest::newRow("invio") << QString() << 0 << "invio" << QStringLiteral("001");
    QTest::newRow("ok senza riga") << QString() << -1 << "ok" << QString();
    QTest::newRow("annulla") << QString() << 2 << "annulla" << QString();
    QTest::newRow("chiusura") << QString() << 2 << "chiusura" << QString();
}

void TestVat::ricercaScelta()
{
    QFETCH(QString, iniziale);
    QFETCH(int, riga);
    QFETCH(QString, come);
    QFETCH(QString, atteso);

    ArchivioProva prova;
    riempiCodici(prova.archivio());
    MessaggiFinti messaggi;
    mentreAperto([&](frmRicercaIva *dialogo) {
        auto *lista = dialogo->findChild<QListWidget *>(QStringLiteral("lstRicerca"));
        if (riga >= 0)
            lista->setCurrentRow(riga);
        if (come == QLatin1String("ok")) {
            QTest::mouseClick(dialogo->findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
        } else if (come == QLatin1String("doppio clic")) {
            const QRect posto = lista->visualItemRect(lista->item(riga));
            // The view only takes a double click on the line the first click pressed.
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, posto.center());
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, posto.center());
        } else if (come == QLatin1String("invio")) {
            QTest::keyClick(lista, Qt::Key_Return);
        } else if (come == QLatin1String("annulla")) {
            QTest::mouseClick(dialogo->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        } else {
            dialogo->close();
        }
        QVERIFY(!dialogo->isVisible());
    });
    QCOMPARE(clsRicerca::F4CodIva(messaggi, iniziale, prova.percorso(), QString()), atteso);
    QVERIFY(messaggi.mostrati.isEmpty());
}

void TestVat::ricercaEscapeNonChiude()
{
    ArchivioProva prova;
    riempiCodici(prova.archivio());
    MessaggiFinti messaggi;
    bool apertoDopoEscape = false;
    mentreAperto([&](frmRicercaIva *dialogo) {
        QTest::keyClick(dialogo->findChild<QListWidget *>(QStringLiteral("lstRicerca")), Qt::Key_Escape);
        QTest::keyClick(dialogo, Qt::Key_Escape);
        apertoDopoEscape = dialogo->isVisible();
    });
    QCOMPARE(clsRicerca::F4CodIva(messaggi, QString(), prova.percorso()), QString());
    QVERIFY(apertoDopoEscape);
}

void TestVat::ricercaArchivioVuoto()
{
    ArchivioProva prova;
    MessaggiFinti messaggi;
    frmRicercaIva dialogo(messaggi);
    dialogo.setNomeDB(prova.percorso());
    dialogo.show();

    QCOMPARE(dialogo.findChild<QListWidget *>(QStringLiteral("lstRicerca"))->count(), 0);
    QCOMPARE(testi(messaggi.mostrati),
             (QStringList{"Archivio vuoto!", "Errore durante il caricamento dei dati!"}));
    for (const auto &m : messaggi.mostrati) {
        QCOMPARE(m.titolo, QStringLiteral("RICERCA CODICI IVA"));
        QCOMPARE(m.icona, Messaggi::Icona::Esclamazione);
    }
    QCOMPARE(messaggi.beep_, 2);
    QCOMPARE(messaggi.attese, 0);
    dialogo.cmdOk_Click();
    QCOMPARE(dialogo.StringaFinale(), QString());
}

void TestVat::ricercaArchivioMancante()
{
    ArchivioProva prova;
    MessaggiFinti messaggi;
    frmRicercaIva dialogo(messaggi);
    dialogo.setNomeDB(prova.cartella() + QStringLiteral("/MANCANTE.MDB"));
    dialogo.show();

    QCOMPARE(testi(messaggi.mostrati), QStringList{"Errore durante l'apertura degli archivi"});
    QCOMPARE(messaggi.mostrati.first().titolo, QStringLiteral("RICERCA CODICI IVA"));
    QCOMPARE(messaggi.attese, 0);
    // The read-only connection never creates the file it did not find.
    QVERIFY(!QFile::exists(prova.cartella() + QStringLiteral("/MANCANTE.MDB")));

    // Reordering without a connection only tells that nothing could be loaded.
    QTest::mouseClick(dialogo.findChild<QCheckBox *>(QStringLiteral("chkOrdinaPerDescrizione")), Qt::LeftButton);
    QCOMPARE(messaggi.mostrati.last().testo, QStringLiteral("Errore durante il caricamento dei dati!"));
}

void TestVat::ricercaDaCampo()
{
    ArchivioProva prova;
    riempiCodici(prova.archivio());
    MessaggiFinti messaggi;
    QLineEdit campo;
    campo.setText(QStringLiteral("12"));
    bool inCorso = false;
    mentreAperto([&](frmRicercaIva *dialogo) {
        inCorso = RicercaInCorso;
        scegliRiga(dialogo, 0);
        dialogo->cmdOk_Click();
    });
    RicercaCodiceIvaDaCampo(&campo, messaggi, prova.percorso());
    QVERIFY(inCorso);
    QVERIFY(!RicercaInCorso);
    QCOMPARE(campo.text(), QStringLiteral("120"));

    // Nothing chosen empties the field.
    mentreAperto([](frmRicercaIva *dialogo) { dialogo->cmdCancel_Click(); });
    RicercaCodiceIvaDaCampo(&campo, messaggi, prova.percorso());
    QCOMPARE(campo.text(), QString());
    QVERIFY(!RicercaInCorso);
}

QTEST_MAIN(TestVat)
#include "tst_vat.moc"
