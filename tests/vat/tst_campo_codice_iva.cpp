#include "support/ArchivioProva.h"
#include "support/MessaggiFinti.h"

#include "controls/FormattazioneCampi.h"
#include "store/CodiciIva.h"
#include "vat/CampoCodiceIva.h"
#include "vat/frmRicercaIva.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

// One code box in a window of its own, used as the windows that have one use it: entering it
// highlights and selects the code, the code left in it is recorded, and a second box follows
// it in the tab order. The table holds 004, 022 and the short code 5.
struct FinestraCampo {
    ArchivioProva prova;
    MessaggiFinti messaggi;
    QWidget finestra;
    QLineEdit *box = new QLineEdit(&finestra);
    QLineEdit *dopo = new QLineEdit(&finestra);
    CampoCodiceIva *campo;
    // The codes handed to the window as the box is left; empty text for no code.
    QStringList ricevuti;

    FinestraCampo()
    {
        for (const auto &[codice, descrizione] : {std::pair{"004", "Iva 4%"}, {"022", "Iva 22%"}, {"5", "Corto"}}) {
            CodiceIvaRecord r;
            r.codiceIva = QString::fromLatin1(codice);
            r.descrizioneIva = QString::fromLatin1(descrizione);
            r.aliquota = Importo();
            SalvaCodiceIva(prova.archivio(), r);
        }
        box->setObjectName(QStringLiteral("txtCodiceIva"));
        box->setMaxLength(3);
        dopo->setObjectName(QStringLiteral("txtDopo"));
        auto *colonna = new QVBoxLayout(&finestra);
        colonna->addWidget(box);
        colonna->addWidget(dopo);
        campo = new CampoCodiceIva(box, prova.archivio(), messaggi, prova.percorso(),
                                   {[this] { EvidenziaESelezionaCampo(box); },
                                    [this](const std::optional<CodiceIvaRecord> &codice) {
                                        ricevuti << (codice ? codice->codiceIva : QString());
                                    },
                                    [] { return QStringLiteral("PROVA"); }});
        // Every message is a real modal window that takes the focus and gives it back.
        messaggi.modale = true;
        finestra.show();
        finestra.activateWindow();
        if (!QTest::qWaitForWindowActive(&finestra))
            qWarning("the window did not become active");
        box->setFocus();
    }

    QString fuoco() const { return finestra.focusWidget() ? finestra.focusWidget()->objectName() : QString(); }
};

// Answers every lookup that opens while it lives, as the user would: it notes the lines
// shown, then chooses line `scelta` with Enter, or cancels when it is -1. `durante` runs while
// the first lookup is open, from the event loop, so that a lookup it opens is answered too.
struct Ricerche {
    int scelta = -1;
    std::function<void()> durante;
    int aperture = 0;
    QStringList righe;
    QTimer timer;

    Ricerche()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *ricerca = qobject_cast<frmRicercaIva *>(QApplication::activeModalWidget());
            if (!ricerca || !ricerca->isVisible())
                return;
            auto *lista = ricerca->findChild<QListWidget *>(QStringLiteral("lstRicerca"));
            if (!ricerca->property("vista").toBool()) {
                ricerca->setProperty("vista", true);
                ++aperture;
                righe.clear();
                for (int i = 0; i < lista->count(); ++i)
                    righe << lista->item(i)->text();
                if (durante && aperture == 1) {
                    QTimer::singleShot(0, durante);
                    return;
                }
            }
            if (scelta >= 0) {
                lista->setCurrentRow(scelta);
                QTest::keyClick(lista, Qt::Key_Return);
            } else {
                QTest::mouseClick(ricerca->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            }
        });
        timer.start(10);
    }
};

} // namespace

class TestCampoCodiceIva : public QObject {
    Q_OBJECT

private slots:
    void uscita_data();
    void uscita();
    void codiceSegnalato_data();
    void codiceSegnalato();
    void uscitaDuranteLaRicerca_data();
    void uscitaDuranteLaRicerca();
};

void TestCampoCodiceIva::uscita_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<int>("tasto");
    QTest::addColumn<int>("scelta");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("ricevuti");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("fuoco");

    const QString inesistente = QStringLiteral("Codice Iva inesistente!");
    const int tab = Qt::Key_Tab;
    const int f4 = Qt::Key_F4;
    const QStringList perDescrizione{"Iva 22%              - 022", "Iva 4%               - 004"};

    QTest::newRow("una cifra completata")
        << "4" << tab << -1 << QStringList{} << "004" << QStringList{"004"} << QString() << "txtDopo";
    QTest::newRow("tre cifre") << "022" << tab << -1 << QStringList{} << "022" << QStringList{"022"} << QString()
                               << "txtDopo";
    QTest::newRow("inesistente") << "9" << tab << -1 << QStringList{} << "009" << QStringList{} << inesistente
                                 << "txtCodiceIva";
    QTest::newRow("zero") << "0" << tab << -1 << QStringList{} << "000" << QStringList{} << inesistente
                          << "txtCodiceIva";
    QTest::newRow("vuoto") << "" << tab << -1 << QStringList{} << "" << QStringList{""} << QString() << "txtDopo";
    QTest::newRow("lettere, riga scelta")
        << "Iva" << tab << 0 << perDescrizione << "022" << QStringList{"022"} << QString() << "txtCodiceIva";
    QTest::newRow("lettere, ricerca annullata")
        << "Iva" << tab << -1 << perDescrizione << "" << QStringList{""} << QString() << "txtCodiceIva";
    QTest::newRow("F4 sulle cifre digitate") << "02" << f4 << 0 << QStringList{"022 - Iva 22%             "} << "022"
                                             << QStringList{"022"} << QString() << "txtCodiceIva";
    QTest::newRow("F4 annullato") << "00" << f4 << -1 << QStringList{"004 - Iva 4%              "} << ""
                                  << QStringList{""} << QString() << "txtCodiceIva";
    // Chosen from the list as "5  ", completed to three digits it is no stored code.
    QTest::newRow("F4, codice corto") << "5" << f4 << 0 << QStringList{"5   - Corto               "} << "005"
                                      << QStringList{} << inesistente << "txtCodiceIva";
}

void TestCampoCodiceIva::uscita()
{
    QFETCH(QString, digitato);
    QFETCH(int, tasto);
    QFETCH(int, scelta);
    QFETCH(QStringList, righe);
    QFETCH(QString, testo);
    QFETCH(QStringList, ricevuti);
    QFETCH(QString, messaggio);
    QFETCH(QString, fuoco);

    FinestraCampo f;
    QTRY_VERIFY(f.box->hasFocus());
    Ricerche ricerche;
    ricerche.scelta = scelta;
    QTest::keyClicks(f.box, digitato);
    QTest::keyClick(f.box, Qt::Key(tasto));
    // The window gets the focus back from the lookup, as a window manager gives it.
    f.finestra.activateWindow();

    QCOMPARE(ricerche.aperture, righe.isEmpty() ? 0 : 1);
    QCOMPARE(ricerche.righe, righe);
    QCOMPARE(f.box->text(), testo);
    QCOMPARE(f.ricevuti, ricevuti);
    QCOMPARE(f.fuoco(), fuoco);
    if (messaggio.isEmpty()) {
        QVERIFY(f.messaggi.mostrati.isEmpty());
    } else {
        QCOMPARE(f.messaggi.mostrati.size(), 1);
        QCOMPARE(f.messaggi.mostrati[0].testo, messaggio);
        QCOMPARE(f.messaggi.mostrati[0].titolo, QStringLiteral("PROVA"));
        QCOMPARE(f.messaggi.mostrati[0].icona, Messaggi::Icona::Esclamazione);
        QCOMPARE(f.messaggi.beep_, 1);
    }
    QVERIFY(!f.messaggi.attesa);
    if (fuoco == QLatin1String("txtDopo")) {
        QTRY_VERIFY(f.dopo->hasFocus());
        QCOMPARE(Sfondo(f.box), ColoreNormale());
    } else {
        // Back in the box with the code selected, so that typing replaces it.
        QTRY_VERIFY(f.box->hasFocus());
        QTRY_COMPARE(f.box->selectedText(), testo);
    }
}

void TestCampoCodiceIva::codiceSegnalato_data()
{
    QTest::addColumn<bool>("accetta");
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<int>("messaggi");

    QTest::newRow("detto ogni volta") << false << "txtCodiceIva" << 2;
    QTest::newRow("accettato la seconda volta") << true << "txtDopo" << 1;
}

void TestCampoCodiceIva::codiceSegnalato()
{
    QFETCH(bool, accetta);
    QFETCH(QString, fuoco);
    QFETCH(int, messaggi);

    FinestraCampo f;
    if (accetta)
        f.campo->accettaCodiceSegnalato();
    QTRY_VERIFY(f.box->hasFocus());
    QTest::keyClicks(f.box, QStringLiteral("9"));
    QTest::keyClick(f.box, Qt::Key_Tab);
    QTRY_VERIFY(f.box->hasFocus());
    QTest::keyClick(f.box, Qt::Key_Tab);

    QCOMPARE(f.messaggi.mostrati.size(), messaggi);
    QTRY_COMPARE(f.fuoco(), fuoco);
    QCOMPARE(f.box->text(), QStringLiteral("009"));
    // A code accepted as missing has no row to hand over.
    QVERIFY(f.ricevuti.isEmpty());
}

void TestCampoCodiceIva::uscitaDuranteLaRicerca_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<int>("tasto");

    // Left with the half-typed text a second lookup would open, or the digits be told missing.
    QTest::newRow("lettere") << "Iva" << int(Qt::Key_Tab);
    QTest::newRow("F4") << "02" << int(Qt::Key_F4);
}

void TestCampoCodiceIva::uscitaDuranteLaRicerca()
{
    QFETCH(QString, digitato);
    QFETCH(int, tasto);

    FinestraCampo f;
    QTRY_VERIFY(f.box->hasFocus());
    Ricerche ricerche;
    ricerche.scelta = 0;
    // Some window managers take the focus from the box itself while the list is open.
    ricerche.durante = [&f] {
        QFocusEvent uscita(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(f.box, &uscita);
    };
    QTest::keyClicks(f.box, digitato);
    QTest::keyClick(f.box, Qt::Key(tasto));

    QCOMPARE(ricerche.aperture, 1);
    QVERIFY(f.messaggi.mostrati.isEmpty());
    QCOMPARE(f.box->text(), QStringLiteral("022"));
    QCOMPARE(f.ricevuti, QStringList{"022"});
}

QTEST_MAIN(TestCampoCodiceIva)
#include "tst_campo_codice_iva.moc"
