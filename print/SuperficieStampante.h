#pragma once

#include "SuperficieStampa.h"

#include <QFont>
#include <QPainter>

class QPrinter;

// The printer chosen in the print dialog, drawn with QPainter. Millimetres are turned into
// printer pixels at the printer's resolution, so fonts keep their size in points and pen
// widths stay in printer pixels. The job starts with the first drawing.
class SuperficieStampante : public SuperficieStampa {
public:
    explicit SuperficieStampante(QPrinter &stampante);
    ~SuperficieStampante() override;
    SuperficieStampante(const SuperficieStampante &) = delete;
    SuperficieStampante &operator=(const SuperficieStampante &) = delete;

    void impostaSpessorePenna(int pixel) override;
    void impostaNomeCarattere(const QString &nome) override;
    void impostaDimensioneCarattere(double punti) override;
    void impostaGrassetto(bool grassetto) override;
    void impostaModoSfondo(bool trasparente) override;
    void riquadro(double x1, double y1, double x2, double y2) override;
    void testo(double x, double y, const QString &testo) override;
    void nuovaPagina() override;
    int pagina() const override { return m_pagina; }
    void fineDocumento() override;
    void abbandona() override;

    // The font named where installed, otherwise its stand-in with the same widths.
    static QString famigliaCarattere(const QString &nome);

private:
    QPainter &pittore();
    double px(double mm) const;
    double py(double mm) const;
    void verifica();

    QPrinter &m_stampante;
    QPainter m_pittore;
    bool m_iniziato = false;
    int m_pagina = 1;
    int m_penna = 1;
    QFont m_carattere;
    bool m_trasparente = true;
};
