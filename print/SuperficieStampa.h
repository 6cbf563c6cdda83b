#pragma once

#include <QString>

#include <stdexcept>

// A failure of the printer while a print is running. The print catches it, abandons the job
// and tells the user.
class ErroreStampante : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The page the month print draws on, in millimetres from the top-left corner of the printable
// page (x to the right, y downwards). Text is placed by the top of its character cell, as the
// printer's current position places it. The printer draws on paper; tests record what is drawn.
// Any operation may raise ErroreStampante.
class SuperficieStampa {
public:
    virtual ~SuperficieStampa() = default;

    // Outlines, never filled; the width is in printer pixels.
    virtual void impostaSpessorePenna(int pixel) = 0;
    virtual void impostaNomeCarattere(const QString &nome) = 0;
    virtual void impostaDimensioneCarattere(double punti) = 0;
    virtual void impostaGrassetto(bool grassetto) = 0;
    // Transparent: text leaves what lies under it untouched.
    virtual void impostaModoSfondo(bool trasparente) = 0;

    virtual void riquadro(double x1, double y1, double x2, double y2) = 0;
    virtual void testo(double x, double y, const QString &testo) = 0;

    virtual void nuovaPagina() = 0;
    // 1 on the first page of the job.
    virtual int pagina() const = 0;
    // The job goes to the printer.
    virtual void fineDocumento() = 0;
    // What was sent for the job is discarded; never raises.
    virtual void abbandona() = 0;
};

inline void ImpostaModoSfondo(SuperficieStampa &superficie, bool trasparente)
{
    superficie.impostaModoSfondo(trasparente);
}
