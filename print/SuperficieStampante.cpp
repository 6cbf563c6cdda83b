#include "SuperficieStampante.h"

#include "core/Caratteri.h"

#include <QFile>
#include <QFontDatabase>
#include <QPen>
#include <QPrinter>

namespace {

constexpr double millimetriPerPollice = 25.4;
constexpr int risoluzionePdf = 300;

} // namespace

SuperficieStampante::SuperficieStampante(QPrinter &stampante) : m_stampante(stampante)
{
    // Pen widths are in printer pixels: a PDF file gets the pixels of a common office printer,
    // so the heading bands stay visibly heavier than the entry lines.
    if (m_stampante.outputFormat() == QPrinter::PdfFormat)
        m_stampante.setResolution(risoluzionePdf);
    m_carattere.setStyleHint(QFont::TypeWriter);
    m_carattere.setFixedPitch(true);
}

SuperficieStampante::~SuperficieStampante()
{
    if (m_pittore.isActive())
        abbandona();
}

QString SuperficieStampante::famigliaCarattere(const QString &nome)
{
    // The stand-in has the widths of the font named, so the columns still fit their boxes.
    const CarattereSostituibile *carattere = CercaCarattere(nome);
    if (carattere && !QFontDatabase::hasFamily(nome) && QFontDatabase::hasFamily(QLatin1String(carattere->sostituto)))
        return QString::fromLatin1(carattere->sostituto);
    return nome;
}

QPainter &SuperficieStampante::pittore()
{
    if (!m_iniziato) {
        if (!m_stampante.isValid() || !m_pittore.begin(&m_stampante))
            throw ErroreStampante("la stampante non accetta il lavoro");
        m_iniziato = true;
    }
    return m_pittore;
}

double SuperficieStampante::px(double mm) const
{
    return mm * m_stampante.logicalDpiX() / millimetriPerPollice;
}

double SuperficieStampante::py(double mm) const
{
    return mm * m_stampante.logicalDpiY() / millimetriPerPollice;
}

void SuperficieStampante::verifica()
{
    if (m_stampante.printerState() == QPrinter::Error)
        throw ErroreStampante("errore della stampante");
}

void SuperficieStampante::impostaSpessorePenna(int pixel)
{
    m_penna = pixel;
}

void SuperficieStampante::impostaNomeCarattere(const QString &nome)
{
    m_carattere.setFamily(famigliaCarattere(nome));
}

void SuperficieStampante::impostaDimensioneCarattere(double punti)
{
    m_carattere.setPointSizeF(punti);
}

void SuperficieStampante::impostaGrassetto(bool grassetto)
{
    m_carattere.setBold(grassetto);
}

void SuperficieStampante::impostaModoSfondo(bool trasparente)
{
    m_trasparente = trasparente;
}

void SuperficieStampante::riquadro(double x1, double y1, double x2, double y2)
{
    QPainter &p = pittore();
    QPen penna(Qt::black);
    penna.setWidth(m_penna);
    penna.setJoinStyle(Qt::MiterJoin);
    p.setPen(penna);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(QPointF(px(x1), py(y1)), QPointF(px(x2), py(y2))));
    verifica();
}

void SuperficieStampante::testo(double x, double y, const QString &testo)
{
    QPainter &p = pittore();
    p.setPen(Qt::black);
    p.setFont(m_carattere);
    p.setBackgroundMode(m_trasparente ? Qt::TransparentMode : Qt::OpaqueMode);
    p.setBackground(Qt::white);
    // The position is the top of the character cell; QPainter writes on the baseline.
    p.drawText(QPointF(px(x), py(y) + p.fontMetrics().ascent()), testo);
    verifica();
}

void SuperficieStampante::nuovaPagina()
{
    pittore();
    if (!m_stampante.newPage())
        throw ErroreStampante("nuova pagina non riuscita");
    ++m_pagina;
    verifica();
}

void SuperficieStampante::fineDocumento()
{
    pittore();
    if (!m_pittore.end())
        throw ErroreStampante("fine documento non riuscita");
    verifica();
}

void SuperficieStampante::abbandona()
{
    if (!m_iniziato)
        return;
    m_iniziato = false;
    const bool annullato = m_pittore.isActive() && m_stampante.abort();
    if (m_pittore.isActive())
        m_pittore.end();
    // A PDF file cannot be recalled like a spooled job: remove what was written of it.
    if (!annullato && m_stampante.outputFormat() == QPrinter::PdfFormat && !m_stampante.outputFileName().isEmpty())
        QFile::remove(m_stampante.outputFileName());
}
