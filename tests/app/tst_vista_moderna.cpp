// The main window's two views as a user meets them: the classic one, the default, control for
// control where it always was; the modern one, turned on from the grid's menu or the menu bar,
// filling the window at every size, driven with the keys, and remembered for the next start.
#include "support/DialogoModale.h"
#include "support/FileProva.h"
#include "support/FinestraZentovo.h"

#include "app/AzioniZentovo.h"
#include "app/PreferenzeUtente.h"
#include "app/frmZentovo.h"
#include "controls/CampiUnaRiga.h"
#include "controls/CampoData.h"
#include "controls/IngrandimentoSchermo.h"
#include "controls/ValutaBox.h"
#include "print/SceltaStampante.h"
#include "register/GrigliaMese.h"
#include "splash/FRMINFO.h"
#include "store/Parametri.h"
#include "store/Registrazioni.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Every control shown, by its place among the window's children, with its rectangle in the
// window: "QFrame#Frame2/QLineEdit:3 120,8 60,21".
QStringList Geometria(QWidget *finestra)
{
    QStringList righe;
    const std::function<void(QWidget *, const QString &)> percorri = [&](QWidget *padre, const QString &percorso) {
        int indice = 0;
        for (QObject *figlio : padre->children()) {
            auto *w = qobject_cast<QWidget *>(figlio);
            if (!w || w->isWindow())
                continue;
            const QString nome =
                percorso + u'/' + QString::fromLatin1(w->metaObject()->className()) +
                (w->objectName().isEmpty() ? QStringLiteral(":%1").arg(indice) : u'#' + w->objectName());
            ++indice;
            if (!w->isVisibleTo(finestra))
                continue;
            const QRect r(w->mapTo(finestra, QPoint(0, 0)), w->size());
            righe << QStringLiteral("%1 %2,%3 %4,%5").arg(nome).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            percorri(w, nome);
        }
    };
    percorri(finestra, QString());
    return righe;
}

QStringList TabellaClassica(const QString &nome)
{
    QFile file(QStringLiteral(ZENTOVO_GEOMETRIE) + u'/' + nome);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The main window with the VAT row, shown and active; a month of entries, or the empty archive
// the classic window's tables were written from.
struct Finestra : FinestraZentovo {
    explicit Finestra(int voci = 60)
        : FinestraZentovo([voci](ArchivioDati &a) {
              ScriviParametri(a, {true, QString(), false});
              for (int n = 1; n <= voci; ++n)
                  InserisciRegistrazione(
                      a, Registrazione(n, QStringLiteral("%1/03/2004").arg(n % 28 + 1, 2, 10, QLatin1Char('0')),
                                       QStringLiteral("Voce %1").arg(n), "123456,78"));
          })
    {
        finestra->show();
        if (!QTest::qWaitForWindowActive(finestra.get()))
            qFatal("the main window never became active");
    }

    // The item of the popup menu open now whose text is `testo`, chosen with the arrows and Enter.
    static void scegliNelMenu(const QString &testo)
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (int passi = 0;
             passi < menu->actions().size() && (!menu->activeAction() || menu->activeAction()->text() != testo);
             ++passi)
            QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction()->text(), testo);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    // "Vista moderna" chosen in the grid's menu, opened with Maiusc+F10.
    void vistaModernaDalMenuGriglia()
    {
        GrigliaMese *g = griglia();
        g->setFocus(Qt::MouseFocusReason);
        QTimer::singleShot(0, [] { scegliNelMenu(QStringLiteral("Vista moderna")); });
        QTest::keyClick(g, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
        finestra->activateWindow(); // as the window manager does when the menu closes
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == finestra.get(); }));
    }

    // The controls a user sees in the work area and the command bar, each one rectangle in the
    // window.
    QList<QWidget *> controlliVisti() const
    {
        QList<QWidget *> visti;
        for (QWidget *contenitore : {static_cast<QWidget *>(c().Frame2), static_cast<QWidget *>(c().pnlControlli)})
            for (QObject *figlio : contenitore->children())
                if (auto *w = qobject_cast<QWidget *>(figlio); w && w->isVisibleTo(finestra.get()))
                    visti << w;
        return visti;
    }
    QRect nellaFinestra(const QWidget *w) const { return QRect(w->mapTo(finestra.get(), QPoint(0, 0)), w->size()); }
};

} // namespace

class TestVistaModerna : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { CampiSuUnaRiga(*qApp); }
    void vistaClassicaInvariata_data();
    void vistaClassicaInvariata();
    void riempieLaFinestra_data();
    void riempieLaFinestra();
    void soloTastiera();
    void barraDeiMenu();
    void sceltaRicordata();
    void ingrandimento_data();
    void ingrandimento();
    void stampaNonIngrandita();
};

void TestVistaModerna::vistaClassicaInvariata_data()
{
    QTest::addColumn<QSize>("lato");
    QTest::addColumn<bool>("gestioneIva");
    QTest::addColumn<QString>("tabella");
    QTest::newRow("come progettata") << QSize() << false << QStringLiteral("classica.txt");
    QTest::newRow("con la gestione Iva") << QSize() << true << QStringLiteral("classica-iva.txt");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << true << QStringLiteral("classica-1920x1080.txt");
}

// The classic window, while the modern view is off, has every control where it was before the
// modern view existed: the tables were written from that window.
void TestVistaModerna::vistaClassicaInvariata()
{
    QFETCH(QSize, lato);
    QFETCH(bool, gestioneIva);
    QFETCH(QString, tabella);
    FinestraZentovo f([&](ArchivioDati &a) { ScriviParametri(a, {gestioneIva, QString(), false}); });
    if (lato.isValid())
        f.finestra->resize(lato);
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.finestra.get()));
    const QStringList ora = Geometria(f.finestra.get());
    const QStringList attesa = TabellaClassica(tabella);
    QVERIFY(!attesa.isEmpty());
    for (qsizetype i = 0; i < qMax(ora.size(), attesa.size()); ++i)
        QCOMPARE(ora.value(i), attesa.value(i));
}

void TestVistaModerna::riempieLaFinestra_data()
{
    QTest::addColumn<QSize>("lato");
    QTest::addColumn<int>("righeAlmeno");
    QTest::newRow("1024x768") << QSize(1024, 768) << 20;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 40;
    QTest::newRow("3840x2160") << QSize(3840, 2160) << 100;
}

// Turned on from the grid's menu, the work area fills the window at each size: every control
// inside it and none over another, the grid as tall as the rows under it leave, the entry boxes
// and the totals under their columns, the month tabs across the width, the command bar at the
// foot. Resizing lays it out again without reading the month again.
void TestVistaModerna::riempieLaFinestra()
{
    QFETCH(QSize, lato);
    QFETCH(int, righeAlmeno);
    Finestra f;
    f.vistaModernaDalMenuGriglia();
    QVERIFY(f.finestra->vistaModerna());
    QVERIFY(f.finestra->menuWidget());
    const int righePrima = f.griglia()->model()->rowCount();
    f.finestra->resize(lato);
    QTRY_COMPARE(f.finestra->size(), lato);
    QApplication::processEvents();

    const QRect finestra = f.finestra->rect();
    const QList<QWidget *> visti = f.controlliVisti();
    for (int i = 0; i < visti.size(); ++i) {
        const QRect a = f.nellaFinestra(visti[i]);
        QVERIFY2(finestra.contains(a), qPrintable(visti[i]->objectName()));
        for (int j = i + 1; j < visti.size(); ++j)
            QVERIFY2(!a.intersects(f.nellaFinestra(visti[j])),
                     qPrintable(visti[i]->objectName() + u' ' + visti[j]->objectName()));
    }
    GrigliaMese *g = f.griglia();
    QVERIFY(g->viewport()->height() / g->rowHeight(0) >= righeAlmeno);
    // Each box of the entry row under its column, as wide.
    const ControlliRegistrazione &r = f.r();
    const QWidget *riga[] = {r.txtDataRegistrazione, r.cmbOperazione, r.txtEntrate, r.txtUscite, r.txtNumProg};
    for (int colonna = 0; colonna < 5; ++colonna) {
        const int x = g->viewport()->mapTo(f.finestra.get(), QPoint(g->columnViewportPosition(colonna), 0)).x();
        QVERIFY(qAbs(f.nellaFinestra(riga[colonna]).x() - x) <= 2);
    }
    QCOMPARE(f.nellaFinestra(f.w<QLineEdit>("txtEntrateGenerali")).right(), f.nellaFinestra(r.txtEntrate).right());
    QCOMPARE(f.nellaFinestra(f.w<QLineEdit>("txtUsciteGenerali")).right(), f.nellaFinestra(r.txtUscite).right());
    // The widest total and a six-digit number show whole.
    const QLineEdit *totale = f.w<QLineEdit>("txtEntrateGenerali");
    QVERIFY(totale->fontMetrics().horizontalAdvance(QStringLiteral("-99.999.999,99")) < totale->width() - 4);
    QVERIFY(g->fontMetrics().horizontalAdvance(QStringLiteral("123.456")) < g->columnWidth(4) - 4);
    const QRect mesi = f.nellaFinestra(f.c().mese.tabMesi);
    QVERIFY(mesi.width() > finestra.width() - 30);
    QVERIFY(f.nellaFinestra(f.c().pnlControlli).bottom() == finestra.bottom());
    QCOMPARE(g->model()->rowCount(), righePrima);
}

// The entry row used with the keys alone: the same tab order as the classic window's, an entry
// typed and inserted with the modern view's key.
void TestVistaModerna::soloTastiera()
{
    Finestra f;
    const auto ordine = [&] {
        QStringList nomi;
        f.r().txtDataRegistrazione->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 10; ++i) {
            QWidget *fuoco = QApplication::focusWidget();
            while (fuoco && fuoco->objectName().isEmpty())
                fuoco = fuoco->parentWidget(); // the line edit inside a box
            nomi << (fuoco ? fuoco->objectName() : QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return nomi;
    };
    const QStringList classico = ordine();
    f.vistaModernaDalMenuGriglia();
    QVERIFY(f.finestra->vistaModerna());
    QCOMPARE(ordine(), classico);

    f.r().txtDataRegistrazione->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("05032004"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Vendita al banco"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    const auto inserita = CercaRegistrazione(f.prova.archivio(), 61);
    QVERIFY(inserita);
    QCOMPARE(*inserita->operazione, QStringLiteral("Vendita al banco"));
    QVERIFY(f.r().txtDataRegistrazione->hasFocus());
}

// The menu bar from the keyboard: Alt and a menu's letter open it, every command is there with
// its key; "Vista moderna" chosen there gives back the classic window, control for control, with
// no menu bar.
void TestVistaModerna::barraDeiMenu()
{
    Finestra f(0);
    f.vistaModernaDalMenuGriglia();
    auto *barra = qobject_cast<QMenuBar *>(f.finestra->menuWidget());
    QVERIFY(barra);
    QStringList titoli;
    QStringList voci;
    for (QAction *menu : barra->actions()) {
        titoli << menu->text();
        for (QAction *voce : menu->menu()->actions())
            voci << voce->text() + u'\t' + voce->shortcut().toString(QKeySequence::NativeText);
    }
    QCOMPARE(titoli, QStringList({"&File", "&Modifica", "&Visualizza", "S&trumenti", "&?"}));
    // A screen reader gives each item with its key.
    for (QAction *menu : barra->actions()) {
        QMenu *tendina = menu->menu();
        QAccessibleInterface *accessibile = QAccessible::queryAccessibleInterface(tendina);
        QVERIFY(accessibile);
        QCOMPARE(accessibile->childCount(), tendina->actions().size());
        for (int i = 0; i < accessibile->childCount(); ++i) {
            const QAction *voce = tendina->actions().at(i);
            QCOMPARE(accessibile->child(i)->text(QAccessible::Name), QString(voce->text()).remove(u'&'));
            QCOMPARE(accessibile->child(i)->text(QAccessible::Accelerator),
                     voce->shortcut().toString(QKeySequence::NativeText));
        }
    }
    for (const char *voce : {"Esci\tCtrl+Q", "Inserisci\tCtrl+Return", "Salva\tCtrl+S", "Cerca registrazioni…\tCtrl+F",
                             "Copie di sicurezza…\tCtrl+Shift+B", "Parametri…\t", "Informazioni…\t"})
        QVERIFY2(voci.contains(QString::fromUtf8(voce)), voce);

    f.griglia()->setFocus(Qt::MouseFocusReason);
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("&Visualizza"));
        Finestra::scegliNelMenu(QStringLiteral("Vista moderna"));
    });
    QTest::keyClick(f.griglia(), Qt::Key_V, Qt::AltModifier);
    QTRY_VERIFY(!f.finestra->vistaModerna());
    QVERIFY(!f.finestra->menuWidget());
    // As a window that was never in the modern view.
    Finestra classica(0);
    for (Finestra *w : {&f, &classica}) {
        w->finestra->resize(QSize(1920, 1080));
        QTRY_COMPARE(w->finestra->size(), QSize(1920, 1080));
    }
    QTest::qWait(50); // the scroll bars laid out again
    const auto rettangoli = [](const Finestra &w) {
        QStringList nominati;
        for (const QString &riga : Geometria(w.finestra.get()))
            if (riga.section(u' ', 0, 0).section(u'/', -1).contains(u'#'))
                nominati << riga.section(u' ', 0, 0).section(u'#', -1) + u' ' + riga.section(u' ', 1);
        return nominati;
    };
    QCOMPARE(rettangoli(f), rettangoli(classica));
}

// The choice is the user's: kept in the preferences file, the next window opens in it; a file
// that cannot be written is said once, and the view is used all the same.
void TestVistaModerna::sceltaRicordata()
{
    QTemporaryDir cartella;
    const PreferenzeUtente preferenze(cartella.filePath(QStringLiteral("Zentovo/Preferenze.ini")));
    {
        Finestra f;
        f.finestra->impostaPreferenze(preferenze);
        QVERIFY(!f.finestra->vistaModerna());
        f.vistaModernaDalMenuGriglia();
        QVERIFY(f.messaggi.mostrati.isEmpty());
    }
    QVERIFY(preferenze.vistaModerna());
    {
        Finestra f;
        f.finestra->impostaPreferenze(preferenze);
        QVERIFY(f.finestra->vistaModerna());
    }
    // A folder in the file's place: nothing can be written there.
    const PreferenzeUtente bloccate(cartella.filePath(QStringLiteral("bloccate")));
    QVERIFY(QDir(cartella.path()).mkpath(QStringLiteral("bloccate/x")));
    Finestra f;
    f.finestra->impostaPreferenze(bloccate);
    QVERIFY(!f.finestra->vistaModerna());
    f.vistaModernaDalMenuGriglia();
    QVERIFY(f.finestra->vistaModerna());
    QCOMPARE(f.messaggi.mostrati.size(), 1);
    QVERIFY(f.messaggi.mostrati.first().testo.contains(QStringLiteral("non può essere scritto")));
    f.vistaModernaDalMenuGriglia();
    QVERIFY(!f.finestra->vistaModerna());
    QCOMPARE(f.messaggi.mostrati.size(), 1);
}

void TestVistaModerna::ingrandimento_data()
{
    QTest::addColumn<bool>("moderna");
    QTest::newRow("classica") << false;
    QTest::newRow("moderna") << true;
}

// Ctrl++ and Ctrl+- step the size of every window and text, from 80% to 200%, Ctrl+0 gives it
// back: the window keeps its layout, in its own pixels, only larger on the screen, and a window
// it opens is as large; the choice is kept for the next start.
void TestVistaModerna::ingrandimento()
{
    QFETCH(bool, moderna);
    QTemporaryDir cartella;
    const PreferenzeUtente preferenze(cartella.filePath(QStringLiteral("Preferenze.ini")));
    {
        Finestra f(0);
        f.finestra->impostaPreferenze(preferenze);
        if (moderna)
            f.vistaModernaDalMenuGriglia();
        const QStringList prima = Geometria(f.finestra.get());
        const QFont carattere = f.r().cmbOperazione->font();
        QWidget *fuoco = f.r().txtDataRegistrazione;
        fuoco->setFocus(Qt::TabFocusReason);
        for (int volta = 0; volta < 3; ++volta)
            QTest::keyClick(fuoco, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(IngrandimentoSchermo::attuale(), 150);
        QTRY_COMPARE(qRound(f.finestra->devicePixelRatioF() * 100), 150);
        QCOMPARE(Geometria(f.finestra.get()), prima);
        QCOMPARE(f.r().cmbOperazione->font(), carattere);
        QCOMPARE(preferenze.ingrandimento(), 150);
        // A window opened from it is as large.
        qreal rapportoInfo = 0;
        MentreAperto<FRMINFO>([&](FRMINFO *info) { rapportoInfo = info->devicePixelRatioF(); });
        f.c().cmdInfo->click();
        QCOMPARE(qRound(rapportoInfo * 100), 150);
        f.finestra->activateWindow(); // as the window manager does when the box closes
        QTRY_COMPARE(QApplication::activeWindow(), f.finestra.get());

        for (int volta = 0; volta < 6; ++volta)
            QTest::keyClick(fuoco, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(IngrandimentoSchermo::attuale(), 200);
        QTest::keyClick(fuoco, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(IngrandimentoSchermo::attuale(), 100);
        for (int volta = 0; volta < 4; ++volta)
            QTest::keyClick(fuoco, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(IngrandimentoSchermo::attuale(), 80);
        QCOMPARE(preferenze.ingrandimento(), 80);
    }
    IngrandimentoSchermo::imposta(IngrandimentoSchermo::Normale);
    {
        Finestra f(0);
        f.finestra->impostaPreferenze(preferenze);
        QCOMPARE(IngrandimentoSchermo::attuale(), 80);
        QTRY_COMPARE(qRound(f.finestra->devicePixelRatioF() * 100), 80);
    }
    IngrandimentoSchermo::imposta(IngrandimentoSchermo::Normale);
}

// The month's print is the same PDF at any size of the windows.
void TestVistaModerna::stampaNonIngrandita()
{
    struct NelFile : SceltaStampante {
        QString file;
        bool scegliStampante(QPrinter &stampante) override
        {
            stampante.setOutputFormat(QPrinter::PdfFormat);
            stampante.setOutputFileName(file);
            return true;
        }
    } scelta;
    QTemporaryDir cartella;
    Finestra f;
    f.finestra->impostaSceltaStampante(scelta);
    const auto stampa = [&](int percento) {
        IngrandimentoSchermo::imposta(percento);
        scelta.file = cartella.filePath(QStringLiteral("mese-%1.pdf").arg(percento));
        f.c().cmdStampa->click();
        // The moment it was made is all that may differ.
        return QString::fromLatin1(ContenutoFile(scelta.file))
            .remove(QRegularExpression(QStringLiteral("/CreationDate \\(D:[^)]*\\)")));
    };
    const QString normale = stampa(100);
    QVERIFY(normale.startsWith(QStringLiteral("%PDF")));
    QCOMPARE(stampa(200), normale);
    IngrandimentoSchermo::imposta(IngrandimentoSchermo::Normale);
}

QTEST_MAIN(TestVistaModerna)
#include "tst_vista_moderna.moc"
