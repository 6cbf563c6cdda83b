// The year overview's chart with Qt Charts, built as a module of its own that the program loads
// the first time a chart is shown or printed: Qt Charts, and Qt OpenGL behind it, cost the start
// nothing.
#include "print/DatiGrafico.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QValueAxis>

#include <algorithm>

namespace {

// The receipts and payments of the months as bars side by side, the running balance as a line
// over them, months named as the month tabs name them, numbers written the Italian way.
QChart *creaGrafico(const DatiGrafico &dati)
{
    auto *grafico = new QChart;
    grafico->setTitle(dati.titolo);
    grafico->setAnimationOptions(QChart::NoAnimation);
    grafico->setLocalizeNumbers(true);
    grafico->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    grafico->legend()->setAlignment(Qt::AlignBottom);

    auto *entrate = new QBarSet(QString::fromUtf8(SerieEntrate));
    auto *uscite = new QBarSet(QString::fromUtf8(SerieUscite));
    auto *saldo = new QLineSeries;
    saldo->setName(QString::fromUtf8(SerieSaldo));
    // Receipts green, payments red, as a cash book marks them; the balance a heavier blue line.
    entrate->setColor(QColor(46, 125, 50));
    uscite->setColor(QColor(198, 40, 40));
    saldo->setPen(QPen(QColor(21, 101, 192), 2.5));
    double minimo = 0;
    double massimo = 0;
    for (int m = 0; m < 12; ++m) {
        entrate->append(dati.entrate[m]);
        uscite->append(dati.uscite[m]);
        saldo->append(m, dati.saldo[m]);
        minimo = std::min({minimo, dati.entrate[m], dati.uscite[m], dati.saldo[m]});
        massimo = std::max({massimo, dati.entrate[m], dati.uscite[m], dati.saldo[m]});
    }
    auto *barre = new QBarSeries;
    barre->append(entrate);
    barre->append(uscite);
    grafico->addSeries(barre);
    grafico->addSeries(saldo);

    auto *asseMesi = new QBarCategoryAxis;
    asseMesi->append(dati.mesi);
    asseMesi->setTitleText(QStringLiteral("Mese"));
    auto *asseImporti = new QValueAxis;
    asseImporti->setTitleText(QStringLiteral("Importo"));
    asseImporti->setLabelFormat(QStringLiteral("%.0f"));
    // Bars and line on one scale, which always shows zero.
    asseImporti->setRange(minimo, massimo > minimo ? massimo : minimo + 1);
    asseImporti->applyNiceNumbers();
    grafico->addAxis(asseMesi, Qt::AlignBottom);
    grafico->addAxis(asseImporti, Qt::AlignLeft);
    for (QAbstractSeries *serie : {static_cast<QAbstractSeries *>(barre), static_cast<QAbstractSeries *>(saldo)}) {
        serie->attachAxis(asseMesi);
        serie->attachAxis(asseImporti);
    }
    return grafico;
}

} // namespace

extern "C" {

Q_DECL_EXPORT QWidget *zentovo_vista_grafico(const DatiGrafico &dati, QWidget *genitore)
{
    auto *vista = new QChartView(creaGrafico(dati), genitore);
    vista->setRenderHint(QPainter::Antialiasing);
    return vista;
}

Q_DECL_EXPORT void zentovo_disegna_grafico(const DatiGrafico &dati, QPainter &pittore, const QRectF &destinazione,
                                           const QSizeF &dimensione)
{
    QGraphicsScene scena;
    QChart *grafico = creaGrafico(dati);
    scena.addItem(grafico);
    grafico->setGeometry(QRectF(QPointF(0, 0), dimensione));
    // The chart lays out its axes and legend on posted events: done before it is drawn.
    grafico->layout()->activate();
    QCoreApplication::sendPostedEvents();
    grafico->layout()->activate();
    scena.render(&pittore, destinazione, QRectF(QPointF(0, 0), dimensione));
}
}

// Checked by the compiler: the entry points have the types the program calls them with.
static_assert(std::is_same_v<decltype(&zentovo_vista_grafico), VistaGrafico>);
static_assert(std::is_same_v<decltype(&zentovo_disegna_grafico), DisegnaGrafico>);
