#pragma once

#include "core/Twip.h"

#include <QString>
#include <QWidget>

#include <utility>

// A control's designed place in its container, in twips.
struct PostoTwip {
    int x, y, larghezza, altezza;
};

inline void PosizionaInTwip(QWidget *controllo, PostoTwip posto)
{
    controllo->setGeometry(DaTwip(posto.x), DaTwip(posto.y), DaTwip(posto.larghezza), DaTwip(posto.altezza));
}

// A control of class W made inside `contenitore`, named and put at its designed place; the
// arguments its constructor takes before its parent come last.
template <typename W, typename... Argomenti>
W *CreaInTwip(QWidget *contenitore, const char *nome, PostoTwip posto, Argomenti &&...argomenti)
{
    auto *controllo = new W(std::forward<Argomenti>(argomenti)..., contenitore);
    controllo->setObjectName(QString::fromLatin1(nome));
    PosizionaInTwip(controllo, posto);
    return controllo;
}

// One row of a window's table of controls: the typed pointer it fills, the control's name and
// place, what it shows and the name a screen reader gives it (both optional).
template <typename W> struct VoceControllo {
    W *&membro;
    const char *nome;
    PostoTwip posto;
    const char *testo = nullptr;
    const char *nomeAccessibile = nullptr;
};

// Makes the controls of a table, each of its own class, inside `contenitore`.
template <typename... W> void CreaControlli(QWidget *contenitore, const VoceControllo<W> &...voci)
{
    const auto crea = [contenitore](const auto &voce) {
        auto *controllo = CreaInTwip<std::remove_pointer_t<std::remove_reference_t<decltype(voce.membro)>>>(
            contenitore, voce.nome, voce.posto);
        if (voce.testo) {
            if constexpr (requires { controllo->setText(QString()); })
                controllo->setText(QString::fromUtf8(voce.testo));
        }
        if (voce.nomeAccessibile)
            controllo->setAccessibleName(QString::fromUtf8(voce.nomeAccessibile));
        voce.membro = controllo;
    };
    (crea(voci), ...);
}

template <typename W>
VoceControllo<W> Voce(W *&membro, const char *nome, PostoTwip posto, const char *testo = nullptr,
                      const char *nomeAccessibile = nullptr)
{
    return {membro, nome, posto, testo, nomeAccessibile};
}
