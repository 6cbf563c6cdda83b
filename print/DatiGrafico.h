#pragma once

#include <QString>
#include <QStringList>

#include <array>

class QPainter;
class QRectF;
class QSizeF;
class QWidget;

// What the year overview's chart shows, as plain figures: the chart itself is drawn by a module
// of its own (Qt Charts), loaded only when a chart is first asked for.
struct DatiGrafico {
    QString titolo;
    QStringList mesi; // the twelve months' short names
    std::array<double, 12> entrate{};
    std::array<double, 12> uscite{};
    std::array<double, 12> saldo{}; // the running balance at each month's end
};

// The names of its series.
inline constexpr const char *SerieEntrate = "Entrate";
inline constexpr const char *SerieUscite = "Uscite";
inline constexpr const char *SerieSaldo = "Saldo progressivo";

// The module's two entry points, by these names. The view is a widget of the module's own, for
// a window; the drawing lays the chart out at `dimensione` and paints it into `destinazione`.
inline constexpr const char *NomeVistaGrafico = "zentovo_vista_grafico";
inline constexpr const char *NomeDisegnaGrafico = "zentovo_disegna_grafico";
using VistaGrafico = QWidget *(*)(const DatiGrafico &dati, QWidget *genitore);
using DisegnaGrafico = void (*)(const DatiGrafico &dati, QPainter &pittore, const QRectF &destinazione,
                                const QSizeF &dimensione);
