#pragma once

#include "SuperficieStampa.h"

#include <QList>

// Records every box and text with its place and the pen and font in force, page by page,
// so that tests can read the print without a printer.
class SuperficieRegistrata : public SuperficieStampa {
public:
    struct Riquadro {
        int pagina;
        double x1, y1, x2, y2;
        int penna;
    };
    struct Testo {
        int pagina;
        double x, y;
        QString testo;
        QString carattere;
        double punti;
        bool grassetto;
        bool trasparente;
    };

    void impostaSpessorePenna(int pixel) override { m_penna = pixel; }
    void impostaNomeCarattere(const QString &nome) override { m_carattere = nome; }
    void impostaDimensioneCarattere(double punti) override { m_punti = punti; }
    void impostaGrassetto(bool grassetto) override { m_grassetto = grassetto; }
    void impostaModoSfondo(bool trasparente) override { m_trasparente = trasparente; }
    void riquadro(double x1, double y1, double x2, double y2) override;
    void testo(double x, double y, const QString &testo) override;
    void nuovaPagina() override;
    int pagina() const override { return m_pagina; }
    void fineDocumento() override;
    void abbandona() override { abbandonato = true; }

    // The texts of a page at height y, from left to right as drawn.
    QList<Testo> testiA(int pagina, double y) const;

    QList<Riquadro> riquadri;
    QList<Testo> testi;
    bool finito = false;
    bool abbandonato = false;
    // A printer that fails when asked for this page (0: never).
    int paginaInErrore = 0;

private:
    int m_pagina = 1;
    int m_penna = 1;
    QString m_carattere;
    double m_punti = 0;
    bool m_grassetto = false;
    bool m_trasparente = false;
};
