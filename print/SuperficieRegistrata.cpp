/*
 * Keeps each box and text in lists instead of drawing it, stamped with the page and settings of
 * that moment, so later changes do not alter earlier records.
 */
#include "SuperficieRegistrata.h"

void SuperficieRegistrata::riquadro(double x1, double y1, double x2, double y2)
{
    riquadri.append({m_pagina, x1, y1, x2, y2, m_penna});
}

void SuperficieRegistrata::testo(double x, double y, const QString &testo)
{
    testi.append({m_pagina, x, y, testo, m_carattere, m_punti, m_grassetto, m_trasparente});
}

void SuperficieRegistrata::nuovaPagina()
{
    // Tested before the count moves, so a refused page leaves pagina() on the previous one. Pages
    // start at 1, so 2 is the first that can be refused.
    if (m_pagina + 1 == paginaInErrore)
        throw ErroreStampante("pagina rifiutata");
    ++m_pagina;
}

void SuperficieRegistrata::fineDocumento()
{
    finito = true;
}

QList<SuperficieRegistrata::Testo> SuperficieRegistrata::testiA(int pagina, double y) const
{
    QList<Testo> trovati;
    for (const Testo &t : testi)
        if (t.pagina == pagina && t.y == y)
            trovati.append(t);
    return trovati;
}
