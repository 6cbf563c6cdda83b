#pragma once

#include <QString>
#include <QStringList>

// Texts in the order people read them in Italian: letter case and accents tell apart only
// texts that are otherwise equal, so "Escluso" comes before "ESENTE" and "è" stands by "e".
bool PrecedeInLettura(const QString &a, const QString &b);
void OrdinaPerLettura(QStringList &testi);
// Loads the collation's data, which the first sort otherwise waits for: run on a thread of its
// own while the main window is being built, it is ready when the descriptions are sorted.
void PreparaOrdineLettura();
