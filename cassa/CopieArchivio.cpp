/*
 * Makes, names, lists and prunes the dated copies of an archive file, and turns SQLite codes into
 * Italian reasons. Both ways of copying go through `fai`, which creates the folder if needed,
 * picks a free name and hands the path to a writer: CopiaArchivio for `copia`, a plain byte loop
 * for `conserva`. No index is kept: `copie` reads the age of each copy from its name, and
 * `fattaIl` and the pruning build on that list. Copying and pruning hold one mutex shared by all
 * instances, from the choice of the name to the last removal.
 */
#include "CopieArchivio.h"

#include "core/Messaggi.h"
#include "core/SostituzioneFile.h"
#include "store/CopiaArchivio.h"
#include "store/ErroreArchivio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>
#include <tuple>
#include <vector>

#include <sqlite3.h>

namespace {

// Fixed-width fields from year down to minute, so comparing two of these as text compares them in
// time. The pattern in `copie` and the day prefix in `fattaIl` depend on this shape and must
// change with it.
const QString formatoMomento = QStringLiteral("yyyy-MM-dd-HHmm");

// One copy at a time in the whole program: the start's copy and the reset's could otherwise
// write and prune the same folder together.
std::mutex &copieInCorso()
{
    // A std::mutex cannot be locked twice by one thread, so code already holding it must call
    // `sfoltisciGiaBloccato` rather than `sfoltisci`.
    static std::mutex mutex;
    return mutex;
}

QString motivo(int codice)
{
    // Here the path that failed to open lies in the copies' folder, so the text can name it; other
    // codes get the general wording.
    if (codice == SQLITE_CANTOPEN)
        return QStringLiteral("Non si può scrivere nella cartella delle copie: è di sola lettura, appartiene a un "
                              "altro utente oppure al suo posto c'è un file.");
    return MotivoScritturaNonRiuscita(codice);
}

} // namespace

QString MotivoScritturaNonRiuscita(int codice)
{
    // Extended SQLite codes keep the primary code in their low byte: SQLITE_IOERR_WRITE is 778,
    // and 778 & 0xff is 10, SQLITE_IOERR.
    switch (codice & 0xff) {
    case SQLITE_FULL: return QStringLiteral("Il disco è pieno.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Il file non può essere creato: la cartella è di sola lettura o "
                              "appartiene a un altro utente.");
    case SQLITE_READONLY: return QStringLiteral("Il file o il disco è di sola lettura.");
    case SQLITE_IOERR: return QStringLiteral("Errore del disco nella lettura o nella scrittura.");
    case SQLITE_CORRUPT: return QStringLiteral("La copia scritta non ha superato la verifica ed è stata eliminata.");
    case SQLITE_BUSY:
        return QStringLiteral("L'archivio è stato occupato troppo a lungo da un altro programma, o è cambiato di "
                              "continuo mentre veniva copiato.");
    case SQLITE_NOMEM: return QStringLiteral("Memoria insufficiente.");
    default: return QStringLiteral("Errore nella lettura dell'archivio o nella scrittura della copia.");
    }
}

CopieArchivio::CopieArchivio(const QString &percorsoArchivio) : m_archivio(percorsoArchivio) {}

QString CopieArchivio::cartella() const
{
    return QFileInfo(m_archivio).absoluteDir().filePath(QStringLiteral("Copie"));
}

// Order 1 adds no suffix; the number appears from 2 on. The base name runs to the last dot, so
// `a.b.mdb` gives `a.b-2026-12-15-0930.mdb`.
QString CopieArchivio::nome(const QDateTime &momento, int ordine) const
{
    const QFileInfo archivio(m_archivio);
    return archivio.completeBaseName() + u'-' + momento.toString(formatoMomento) +
           (ordine > 1 ? QStringLiteral("-%1").arg(ordine) : QString()) + u'.' + archivio.suffix();
}

QStringList CopieArchivio::copie() const
{
    // Both parts of the archive's name are escaped, since a dot or bracket in them would otherwise
    // act as pattern syntax. Files that do not fit the pattern are left out, and so are out of
    // reach of the pruning too.
    const QFileInfo archivio(m_archivio);
    // A second copy of the same minute carries its order after the minute.
    const QRegularExpression forma(QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2}-\\d{4})(?:-(\\d+))?\\.%2$")
                                       .arg(QRegularExpression::escape(archivio.completeBaseName()),
                                            QRegularExpression::escape(archivio.suffix())),
                                   QRegularExpression::CaseInsensitiveOption);
    struct Copia {
        QString nome;
        QString momento;
        int ordine;
    };
    std::vector<Copia> trovate;
    for (const QString &file : QDir(cartella()).entryList(QDir::Files)) {
        const QRegularExpressionMatch letto = forma.match(file);
        if (letto.hasMatch())
            trovate.push_back({file, letto.captured(1), letto.hasCaptured(2) ? letto.captured(2).toInt() : 1});
    }
    // By the minute in the name, then by the order within the minute: by age.
    std::sort(trovate.begin(), trovate.end(), [](const Copia &a, const Copia &b) {
        // The order is compared as a number: as text, `-10` would come before `-2`, and `-2.MDB`
        // before the `.MDB` of the minute's first copy.
        return std::tie(a.momento, a.ordine) < std::tie(b.momento, b.ordine);
    });
    QStringList copie;
    for (const Copia &copia : trovate)
        copie << copia.nome;
    return copie;
}

bool CopieArchivio::fattaIl(QDate giorno) const
{
    // Copies made by `conserva` count as well, since they bear the same kind of name.
    const QString delGiorno = QFileInfo(m_archivio).completeBaseName() + u'-' + giorno.toString(u"yyyy-MM-dd") + u'-';
    for (const QString &copia : copie())
        if (copia.startsWith(delGiorno, Qt::CaseInsensitive))
            return true;
    return false;
}

QString CopieArchivio::copia(const QDateTime &adesso, const std::atomic<bool> *interrompi) const
{
    const std::lock_guard<std::mutex> unaAllaVolta(copieInCorso());
    const QString fatta =
        fai(adesso, [&](const QString &destinazione) { CopiaArchivio(m_archivio, destinazione, interrompi); });
    // Reached only when the copy succeeded: an exception from `fai` leaves before any old copy is
    // removed.
    sfoltisciGiaBloccato({fatta});
    return fatta;
}

QString CopieArchivio::conserva(const QDateTime &adesso) const
{
    const std::lock_guard<std::mutex> unaAllaVolta(copieInCorso());
    return fai(adesso, [&](const QString &destinazione) {
        QFile archivio(m_archivio);
        // Declared before `scritta`, so destroyed after it: on an exception the output file object
        // goes first, then the temporary file's owner.
        FileProvvisorio file(destinazione, "copia-in-corso-");
        FileScrittoPerIntero scritta(file.percorso());
        // Unbuffered: every write's count is the system's own, none left for a close that
        // cannot report it.
        if (!file.valido() || !archivio.open(QIODevice::ReadOnly) ||
            !scritta.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw ErroreArchivio(SQLITE_CANTOPEN, QStringLiteral("Impossibile copiare %1 in %2")
                                                      .arg(QDir::toNativeSeparators(m_archivio),
                                                           QDir::toNativeSeparators(destinazione)));
        const QString nonScritta = QStringLiteral("La copia non può essere scritta per intero: il disco è pieno.");
        while (!archivio.atEnd()) {
            // Pieces of at most 1 MiB keep memory use flat: an archive of 2.5 MiB takes three
            // reads.
            const QByteArray pezzo = archivio.read(1 << 20);
            if (pezzo.isEmpty() && archivio.error() != QFile::NoError)
                throw ErroreArchivio(SQLITE_IOERR, QStringLiteral("L'archivio non può essere letto."));
            if (scritta.write(pezzo) != pezzo.size())
                throw ErroreArchivio(SQLITE_FULL, nonScritta);
        }
        scritta.close();
        // The sizes are compared after the close and before the destination's name is taken, so a
        // short file does not appear among the copies.
        if (scritta.guasto() || scritta.error() != QFile::NoError ||
            QFileInfo(file.percorso()).size() != archivio.size())
            throw ErroreArchivio(SQLITE_FULL, nonScritta);
        if (!file.sostituisci(destinazione))
            throw ErroreArchivio(SQLITE_CANTOPEN,
                                 QStringLiteral("Impossibile scrivere %1").arg(QDir::toNativeSeparators(destinazione)));
    });
}

QString CopieArchivio::fai(const QDateTime &adesso, const std::function<void(const QString &)> &scrivi) const
{
    const QDir dir(cartella());
    if (!dir.exists()) {
        if (!QDir().mkpath(dir.path()))
            throw ErroreArchivio(
                SQLITE_CANTOPEN,
                QStringLiteral("Impossibile creare la cartella %1").arg(QDir::toNativeSeparators(dir.path())));
        // The new folder's name on disk, or a copy kept in it could vanish with it.
        SalvaCartella(QFileInfo(dir.path()).absolutePath());
    }
    // A copy already made in the same minute is kept: the new one takes the next free name.
    int ordine = 1;
    // With `-0930.MDB` and `-0930-2.MDB` present, the loop stops at order 3. The caller must hold
    // the mutex, or two copies could settle on the same free name.
    while (QFileInfo::exists(dir.filePath(nome(adesso, ordine))))
        ++ordine;
    const QString fatta = dir.filePath(nome(adesso, ordine));
    scrivi(fatta);
    return fatta;
}

void CopieArchivio::sfoltisci(const QStringList &daTenere) const
{
    const std::lock_guard<std::mutex> unaAllaVolta(copieInCorso());
    sfoltisciGiaBloccato(daTenere);
}

void CopieArchivio::sfoltisciGiaBloccato(const QStringList &daTenere) const
{
    const QDir dir(cartella());
    QStringList protette;
    // Canonical paths make a relative path or a link match the file it leads to. A path that does
    // not exist becomes empty and protects nothing.
    for (const QString &percorso : daTenere)
        protette << QFileInfo(percorso).canonicalFilePath();
    const QStringList vecchie = copie();
    // Signed on purpose: 12 copies give -18 and nothing is removed, 32 give 2.
    qsizetype oltre = vecchie.size() - tenute;
    for (const QString &copia : vecchie) {
        if (oltre <= 0)
            break;
        const QString percorso = dir.filePath(copia);
        // A protected copy does not lower the count, so the next oldest goes instead: with 32
        // copies and the oldest protected, the second and third are removed.
        if (protette.contains(QFileInfo(percorso).canonicalFilePath()))
            continue;
        // A copy that cannot be removed only takes room: the new one is there all the same.
        QFile::remove(percorso);
        // Counted even when the removal failed, so that a newer copy is not deleted in place of
        // the stuck one.
        --oltre;
    }
}

// The code is used twice, for the reason in words and as the number shown at the end.
void AvvisaCopiaNonRiuscita(Messaggi &messaggi, const QString &titolo, const QString &cartella, int codice)
{
    messaggi.avvisa(QStringLiteral("La copia di sicurezza dell'archivio non è stata fatta nella cartella\r%1\r\r%2\r\r"
                                   "L'archivio non è stato toccato.\r\rCodice errore = %3")
                        .arg(QDir::toNativeSeparators(cartella), motivo(codice))
                        .arg(codice),
                    titolo, Messaggi::Icona::Esclamazione);
}
