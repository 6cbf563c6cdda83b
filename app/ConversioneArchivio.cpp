/*
 * Picks a free name for the Jet original and widens the managed years when the converted entries
 * run past them.
 */
#include "ConversioneArchivio.h"

#include "ImpostazioniArchivio.h"
#include "core/Calendario.h"

#include <QDir>
#include <QFileInfo>

QString NomeOriginaleJet(const QString &archivio)
{
    const QFileInfo file(archivio);
    const QString suffisso = file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix();
    for (int n = 1;; ++n) {
        const QString nome = file.completeBaseName() + QStringLiteral("-JET") +
                             (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + suffisso;
        const QString percorso = file.dir().filePath(nome);
        // exists() follows links and is false for one whose target is gone, so isSymLink() keeps
        // such a name from being taken as free.
        if (!QFileInfo(percorso).exists() && !QFileInfo(percorso).isSymLink())
            return percorso;
    }
}

bool EstendiAnniPerConversione(const QString &archivio, RapportoConversione &rapporto)
{
    const ImpostazioniArchivio impostazioni(archivio);
    if (rapporto.ultimoAnnoRegistrazioni <= impostazioni.ultimoAnnoGestito())
        return true;
    // Set before saving, so the report names the year even when the save fails.
    rapporto.anniEstesiFinoAl = rapporto.ultimoAnnoRegistrazioni;
    return impostazioni.salvaUltimoAnnoGestito(rapporto.ultimoAnnoRegistrazioni);
}
