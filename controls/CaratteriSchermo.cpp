/*
 * Feeds the font table of core/Caratteri.h to Qt as substitutions, and builds fonts whose style
 * hint comes from the same table.
 */
#include "CaratteriSchermo.h"

#include "core/Caratteri.h"

void SostituisciCaratteriMancanti()
{
    for (const CarattereSostituibile &c : CaratteriSostituibili())
        QFont::insertSubstitution(QString::fromLatin1(c.nome), QString::fromLatin1(c.sostituto));
}

QFont CarattereSchermo(const QString &nome, qreal punti, bool grassetto)
{
    QFont carattere(nome);
    carattere.setPointSizeF(punti);
    carattere.setBold(grassetto);
    // A name that is not in the table keeps Qt's default hint.
    if (const CarattereSostituibile *c = CercaCarattere(nome)) {
        switch (c->forma) {
        case FormaCarattere::Fissa: carattere.setStyleHint(QFont::TypeWriter); break;
        case FormaCarattere::Lineare: carattere.setStyleHint(QFont::SansSerif); break;
        case FormaCarattere::Graziata: carattere.setStyleHint(QFont::Serif); break;
        }
    }
    return carattere;
}
