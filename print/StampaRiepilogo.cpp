/*
 * Draws the year overview on one page with QPainter, from places given in millimetres that mm()
 * turns into printer dots. EseguiStampaRiepilogo calls DisegnaRiepilogo, which builds a
 * PaginaRiepilogo for a single disegna(): heading, table, chart, then a check of the printer.
 * Failures travel as exceptions; the page's destructor abandons a job still open, and
 * EseguiStampaRiepilogo tells the user.
 */
#include "StampaRiepilogo.h"

#include "GraficoRiepilogo.h"
#include "StampaMese.h"
#include "SuperficieStampa.h"
#include "SuperficieStampante.h"
#include "core/Formato.h"
#include "core/Messaggi.h"

#include <QCoreApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

constexpr double millimetriPerPollice = 25.4;
// A PDF file gets the pixels of a common office printer, as the month print's.
constexpr int risoluzionePdf = 300;
// The chart is laid out at the screen's scale, so its fonts keep their size on paper.
constexpr double puntiSchermoPerMillimetro = 96 / millimetriPerPollice;

constexpr double altezzaRiga = 6.5;
constexpr double larghezzaMese = 36;

class PaginaRiepilogo {
public:
    PaginaRiepilogo(QPrinter &stampante, const RiepilogoAnno &riepilogo, QDate oggi)
        : m_stampante(stampante), r(riepilogo), m_oggi(oggi)
    {}

    void disegna()
    {
        // When this throws because the printer is invalid or begin() fails, the painter is not
        // active and the destructor has nothing to undo.
        if (!m_stampante.isValid() || !p.begin(&m_stampante))
            throw ErroreStampante("la stampante non accetta il lavoro");
        // Only the size of the printable area is used; places on the page count from 0, 0.
        const QRectF pagina = m_stampante.pageLayout().paintRect(QPageLayout::Millimeter);
        m_larghezza = pagina.width();
        p.setPen(Qt::black);

        carattere(14, true);
        testo(QRectF(0, 0, m_larghezza, 8), Qt::AlignLeft, QStringLiteral("RIEPILOGO DELL'ANNO %1").arg(r.anno));
        carattere(9, false);
        testo(QRectF(0, 1, m_larghezza, 6), Qt::AlignRight, QStringLiteral("Data: ") + FormattaData(m_oggi));
        carattere(10, false);
        testo(QRectF(0, 11, m_larghezza, altezzaRiga), Qt::AlignLeft, TestoRiportato(r));

        tabella(20);
        // The chart starts 8 mm below the table, which has one heading row more than
        // RigheRiepilogo. With 13 rows, for example, that is 20 + 6.5 * 14 + 8 = 119 mm.
        const double yGrafico = 20 + altezzaRiga * (RigheRiepilogo + 1) + 8;
        // The chart takes the rest of the page, up to 150 mm in height.
        grafico(QRectF(0, yGrafico, m_larghezza, std::min(pagina.height() - yGrafico, 150.0)));
        // Checked while the painter is still active, so that an error found here makes the
        // destructor abandon the job.
        verifica();
        if (!p.end())
            throw ErroreStampante("errore della stampante");
    }

    // A job left halfway is abandoned, as the month print's: what was written of a PDF file goes.
    ~PaginaRiepilogo()
    {
        // An inactive painter means the job was ended or never begun; an active one means an
        // exception cut it short.
        if (!p.isActive())
            return;
        const bool annullato = m_stampante.abort();
        if (p.isActive())
            p.end();
        // When abort() reports failure, a partly written PDF is removed by name, after the painter
        // has been ended.
        if (!annullato && m_stampante.outputFormat() == QPrinter::PdfFormat && !m_stampante.outputFileName().isEmpty())
            QFile::remove(m_stampante.outputFileName());
    }

private:
    void tabella(double y0)
    {
        // The month column has a fixed width and the others share the rest equally. With 186 mm
        // and six columns, each gets (186 - 36) / 5 = 30, and column 2 starts at 36 + 30 = 66.
        const double larghezzaImporto = (m_larghezza - larghezzaMese) / (ColonneRiepilogo - 1);
        auto cella = [&](int colonna, double y) {
            const double x = colonna == 0 ? 0 : larghezzaMese + (colonna - 1) * larghezzaImporto;
            // Leaves 1.5 mm free on each side, so texts do not touch the vertical lines.
            return QRectF(x + 1.5, y, (colonna == 0 ? larghezzaMese : larghezzaImporto) - 3, altezzaRiga);
        };
        carattere(10, true);
        penna(0.4);
        p.drawRect(mm(QRectF(0, y0, m_larghezza, altezzaRiga)));
        for (int c = 0; c < ColonneRiepilogo; ++c)
            testo(cella(c, y0), c == 0 ? Qt::AlignLeft : Qt::AlignRight, IntestazioneRiepilogo(ColonnaRiepilogo(c)));
        for (int riga = 0; riga < RigheRiepilogo; ++riga) {
            const double y = y0 + altezzaRiga * (riga + 1);
            const bool anno = riga == RigaTotaleAnno;
            carattere(10, anno);
            penna(anno ? 0.4 : 0.1);
            p.drawRect(mm(QRectF(0, y, m_larghezza, altezzaRiga)));
            for (int c = 0; c < ColonneRiepilogo; ++c)
                testo(cella(c, y), c == 0 ? Qt::AlignLeft : Qt::AlignRight,
                      TestoRiepilogo(r, riga, ColonnaRiepilogo(c)));
        }
        // Drawn after the rows, in one stroke each from the top of the heading to the bottom of
        // the last row.
        penna(0.1);
        for (int c = 1; c < ColonneRiepilogo; ++c) {
            const double x = larghezzaMese + (c - 1) * larghezzaImporto;
            p.drawLine(mm(QPointF(x, y0)), mm(QPointF(x, y0 + altezzaRiga * (RigheRiepilogo + 1))));
        }
    }

    void grafico(const QRectF &posto)
    {
        // At 96 / 25.4, about 3.78 units per millimetre, a chart 150 mm high is laid out about 567
        // units high, then scaled into its place on the paper.
        const QSizeF dimensione = posto.size() * puntiSchermoPerMillimetro;
        if (DisegnaGraficoRiepilogo(r, p, mm(posto), dimensione))
            return;
        // The table is printed all the same; where the chart would be, why it is not.
        carattere(10, false);
        p.drawText(mm(posto), Qt::AlignCenter | Qt::TextWordWrap, MotivoGraficoNonDisponibile());
    }

    void carattere(double punti, bool grassetto)
    {
        QFont f(SuperficieStampante::famigliaCarattere(QStringLiteral("Arial")));
        f.setPointSizeF(punti);
        f.setBold(grassetto);
        p.setFont(f);
    }

    void penna(double millimetri)
    {
        QPen penna(Qt::black);
        // Thickness in printer dots, at least one so that thin lines do not vanish. At 300 dpi 0.4
        // mm gives about 4.7; at 203 dpi 0.1 mm would give 0.8 and becomes 1.
        penna.setWidthF(std::max(1.0, millimetri * m_stampante.logicalDpiX() / millimetriPerPollice));
        p.setPen(penna);
    }

    void testo(const QRectF &posto, Qt::Alignment allineamento, const QString &t)
    {
        p.drawText(mm(posto), int(allineamento | Qt::AlignVCenter), t);
    }

    // Converts the corners rather than the size, so each axis uses its own resolution: 25.4 mm at
    // 300 dpi is 300 dots.
    QRectF mm(const QRectF &rettangolo) const { return QRectF(mm(rettangolo.topLeft()), mm(rettangolo.bottomRight())); }
    QPointF mm(const QPointF &punto) const
    {
        return QPointF(punto.x() * m_stampante.logicalDpiX() / millimetriPerPollice,
                       punto.y() * m_stampante.logicalDpiY() / millimetriPerPollice);
    }

    void verifica()
    {
        // QPrinter does not throw on its own, so its state is read and turned into the exception
        // the callers expect.
        if (m_stampante.printerState() == QPrinter::Error)
            throw ErroreStampante("errore della stampante");
    }

    QPrinter &m_stampante;
    const RiepilogoAnno &r;
    QDate m_oggi;
    QPainter p;
    double m_larghezza = 0;
};

} // namespace

void PreparaFoglioRiepilogo(QPrinter &stampante)
{
    stampante.setPageSize(QPageSize(QPageSize::A4));
    stampante.setPageOrientation(QPageLayout::Portrait);
}

void DisegnaRiepilogo(QPrinter &stampante, const RiepilogoAnno &riepilogo, QDate oggi)
{
    // Set before the painter begins, as the resolution must not change during a job and mm() and
    // penna() compute from it.
    if (stampante.outputFormat() == QPrinter::PdfFormat)
        stampante.setResolution(risoluzionePdf);
    // The temporary is destroyed at the end of this statement, also on an exception, so the job is
    // abandoned before the caller's catch runs.
    PaginaRiepilogo(stampante, riepilogo, oggi).disegna();
}

bool EseguiStampaRiepilogo(Messaggi &messaggi, QPrinter &stampante, const RiepilogoAnno &riepilogo)
{
    try {
        // Declared inside the try, so unwinding destroys it before the failure message opens.
        CursoreAttesa attesa(messaggi);
        DisegnaRiepilogo(stampante, riepilogo);
        return true;
    } catch (const std::exception &) {
        AvvisaErroreStampante(messaggi);
        return false;
    }
}
