/*
 * Picks the name under which a Jet original is kept beside the archive, and finds such originals
 * again later. The naming and the search rely on one pattern, the base name plus "-JET", an
 * optional number and the suffix, so a change to one has to be made to the other. The search
 * serves two uses: choosing the newest original when the archive is missing, and removing names
 * that still stand for the archive itself. A separate step widens the managed years to take in the
 * converted entries.
 */
#include "ConversioneArchivio.h"

#include "ImpostazioniArchivio.h"
#include "core/Calendario.h"
#include "core/SostituzioneFile.h"
#include "store/FileJet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

QString NomeOriginaleJet(const QString &archivio)
{
    const QFileInfo file(archivio);
    const QString suffisso = file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix();
    for (int n = 1;; ++n) {
        const QString nome = file.completeBaseName() + QStringLiteral("-JET") +
                             (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + suffisso;
        const QString percorso = file.dir().filePath(nome);
        // exists() follows links and is false for a link whose target is gone, so the link itself
        // is tested too.
        if (!QFileInfo(percorso).exists() && !QFileInfo(percorso).isSymLink())
            return percorso;
    }
}

QStringList OriginaliJet(const QString &archivio)
{
    const QFileInfo file(archivio);
    const QRegularExpression forma(
        QStringLiteral("^%1-JET(-\\d+)?%2$")
            .arg(QRegularExpression::escape(file.completeBaseName()),
                 QRegularExpression::escape(file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix())),
        QRegularExpression::CaseInsensitiveOption);
    QStringList originali;
    for (const QString &nome : file.dir().entryList(QDir::Files))
        if (forma.match(nome).hasMatch())
            originali << file.dir().filePath(nome);
    return originali;
}

QString OriginaleJetRimasto(const QString &archivio)
{
    QString scelto;
    QDateTime modificato;
    for (const QString &originale : OriginaliJet(archivio)) {
        const QFileInfo file(originale);
        const FormatoJet formato = FormatoFileJet(originale);
        // Strictly later wins: of two originals with the same time, the first one listed is kept.
        if ((formato == FormatoJet::Jet3 || formato == FormatoJet::Jet4) &&
            (scelto.isEmpty() || file.lastModified() > modificato)) {
            scelto = originale;
            modificato = file.lastModified();
        }
    }
    return scelto;
}

namespace {

bool stessoContenuto(const QString &a, const QString &b)
{
    QFile primo(a);
    QFile secondo(b);
    if (primo.size() != secondo.size() || !primo.open(QIODevice::ReadOnly) || !secondo.open(QIODevice::ReadOnly))
        return false;
    while (!primo.atEnd())
        if (primo.read(1 << 20) != secondo.read(1 << 20))
            return false;
    return true;
}

} // namespace

void RimuoviOriginaliJetRimasti(const QString &archivio)
{
    struct stat file;
    if (::stat(QFile::encodeName(archivio).constData(), &file) != 0)
        return;
    bool rimossi = false;
    for (const QString &originale : OriginaliJet(archivio)) {
        struct stat altro;
        if (::stat(QFile::encodeName(originale).constData(), &altro) != 0)
            continue;
        // The same device and inode mean a second name of one file; equal bytes mean a copy. The
        // original of a finished conversion differs from the converted archive, so it stays.
        if ((altro.st_dev == file.st_dev && altro.st_ino == file.st_ino) || stessoContenuto(archivio, originale))
            rimossi |= QFile::remove(originale);
    }
    if (rimossi)
        SalvaCartella(QFileInfo(archivio).absolutePath());
}

bool EstendiAnniPerConversione(const QString &archivio, RapportoConversione &rapporto)
{
    const ImpostazioniArchivio impostazioni(archivio);
    if (rapporto.ultimoAnnoRegistrazioni <= impostazioni.ultimoAnnoGestito())
        return true;
    // Set before the save, so the report carries the year even when the settings file cannot be
    // written.
    rapporto.anniEstesiFinoAl = rapporto.ultimoAnnoRegistrazioni;
    return impostazioni.salvaUltimoAnnoGestito(rapporto.ultimoAnnoRegistrazioni);
}
