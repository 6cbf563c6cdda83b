#include "GraficoRiepilogo.h"

#include "core/Calendario.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QColor>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QValueAxis>

#include <algorithm>

namespace {

// A figure as the chart plots it; one beyond the currency range, which the table shows as
// "Overflow", is left out as 0.
double Valore(const RiepilogoAnno &riepilogo, int riga, ColonnaRiepilogo colonna)
{
    try {
        return ImportoRiepilogo(riepilogo, riga, colonna).comeDouble();
    } catch (const ErroreImporto &) {
        return 0;
    }
}

} // namespace

QChart *CreaGraficoRiepilogo(const RiepilogoAnno &riepilogo)
{
    auto *grafico = new QChart;
    grafico->setTitle(QStringLiteral("Entrate, uscite e saldo progressivo dell'anno %1").arg(riepilogo.anno));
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
    QStringList mesi;
    double minimo = 0;
    double massimo = 0;
    for (int m = 0; m < 12; ++m) {
        mesi << NomeMese(m + 1).left(3);
        const double e = Valore(riepilogo, m, ColonnaRiepilogo::Entrate);
        const double u = Valore(riepilogo, m, ColonnaRiepilogo::Uscite);
        const double s = Valore(riepilogo, m, ColonnaRiepilogo::SaldoProgressivo);
        entrate->append(e);
        uscite->append(u);
        saldo->append(m, s);
        minimo = std::min({minimo, e, u, s});
        massimo = std::max({massimo, e, u, s});
    }
    auto *barre = new QBarSeries;
    barre->append(entrate);
    barre->append(uscite);
    grafico->addSeries(barre);
    grafico->addSeries(saldo);

    auto *asseMesi = new QBarCategoryAxis;
    asseMesi->append(mesi);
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
