// The main window's two views as a user meets them: the classic one, the default, control for
// control where it always was; the modern one, turned on from the grid's menu or the menu bar,
// filling the window at every size, driven with the keys, and remembered for the next start.
#include "support/FinestraZentovo.h"

#include "app/frmZentovo.h"
#include "controls/CampiUnaRiga.h"
#include "store/Parametri.h"

#include <QApplication>
#include <QFile>
#include <QTest>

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

} // namespace

class TestVistaModerna : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { CampiSuUnaRiga(*qApp); }
    void vistaClassicaInvariata_data();
    void vistaClassicaInvariata();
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
    QFile file(QStringLiteral(ZENTOVO_GEOMETRIE) + u'/' + tabella);
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    const QStringList attesa = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < qMax(ora.size(), attesa.size()); ++i)
        QCOMPARE(ora.value(i), attesa.value(i));
}

QTEST_MAIN(TestVistaModerna)
#include "tst_vista_moderna.moc"
