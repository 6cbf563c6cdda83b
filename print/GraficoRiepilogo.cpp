/*
 * Turns a year's overview into plain figures and hands them to the chart module, a shared library
 * whose two functions are looked up by name. The widget and the drawing both go through modulo(),
 * which loads the library on its first call and keeps the outcome, so a failed load is not tried
 * again while the program runs.
 */
#include "GraficoRiepilogo.h"

#include "core/Calendario.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

double valore(const RiepilogoAnno &riepilogo, int riga, ColonnaRiepilogo colonna)
{
    // The exception stops here, so a figure out of range costs its own point and not the whole
    // chart.
    try {
        return ImportoRiepilogo(riepilogo, riga, colonna).comeDouble();
    } catch (const ErroreImporto &) {
        return 0;
    }
}

// The module, loaded once from the program's own folder and kept until the program ends.
struct ModuloGrafico {
    VistaGrafico vista = nullptr;
    DisegnaGrafico disegna = nullptr;
    QString motivo;
};

const ModuloGrafico &modulo()
{
    static const ModuloGrafico caricato = [] {
        ModuloGrafico m;
        const QString file =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("moduli/libzentovo_grafico.so"));
        // QLibrary's destructor does not unload the library, so the two pointers stay good after
        // this local object is gone.
        QLibrary libreria(file);
        if (libreria.load()) {
            m.vista = reinterpret_cast<VistaGrafico>(libreria.resolve(NomeVistaGrafico));
            m.disegna = reinterpret_cast<DisegnaGrafico>(libreria.resolve(NomeDisegnaGrafico));
        }
        // Both functions or neither: a module lacking one counts as missing, so window and print
        // agree, and motivo is filled exactly when the pointers are null.
        if (!m.vista || !m.disegna) {
            m.vista = nullptr;
            m.disegna = nullptr;
            m.motivo = QStringLiteral("Il grafico non è disponibile: il file %1 manca o non può essere caricato (%2).")
                           .arg(QDir::toNativeSeparators(file), libreria.errorString());
        }
        return m;
    }();
    return caricato;
}

} // namespace

DatiGrafico DatiGraficoRiepilogo(const RiepilogoAnno &riepilogo)
{
    DatiGrafico dati;
    dati.titolo = QStringLiteral("Entrate, uscite e saldo progressivo dell'anno %1").arg(riepilogo.anno);
    for (int m = 0; m < 12; ++m) {
        // NomeMese counts from 1, the rows and arrays from 0.
        dati.mesi << NomeMese(m + 1).left(3);
        dati.entrate[m] = valore(riepilogo, m, ColonnaRiepilogo::Entrate);
        dati.uscite[m] = valore(riepilogo, m, ColonnaRiepilogo::Uscite);
        dati.saldo[m] = valore(riepilogo, m, ColonnaRiepilogo::SaldoProgressivo);
    }
    return dati;
}

QWidget *CreaVistaGraficoRiepilogo(const RiepilogoAnno &riepilogo, QWidget *genitore)
{
    const ModuloGrafico &m = modulo();
    return m.vista ? m.vista(DatiGraficoRiepilogo(riepilogo), genitore) : nullptr;
}

bool DisegnaGraficoRiepilogo(const RiepilogoAnno &riepilogo, QPainter &pittore, const QRectF &destinazione,
                             const QSizeF &dimensione)
{
    const ModuloGrafico &m = modulo();
    if (!m.disegna)
        return false;
    m.disegna(DatiGraficoRiepilogo(riepilogo), pittore, destinazione, dimensione);
    return true;
}

QString MotivoGraficoNonDisponibile()
{
    return modulo().motivo;
}
