#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class Messaggi;

// The safety copies of an archive, in the folder Copie beside it, each named after the archive
// and the minute it was made (ZENTOVO-2026-12-15-0930.MDB for ZENTOVO.MDB; a second one of the
// same minute ZENTOVO-2026-12-15-0930-2.MDB), so that their names tell their age. The newest
// `tenute` are kept. The program makes one copy at a time.
class CopieArchivio {
public:
    static constexpr int tenute = 30;

    explicit CopieArchivio(const QString &percorsoArchivio);

    QString cartella() const;
    // The copies there, oldest first.
    QStringList copie() const;
    // Whether a copy was made on `giorno`: start-up makes one a day.
    bool fattaIl(QDate giorno) const;

    // A checked copy (CopiaArchivio) named for `adesso`, beside any made in the same minute; then
    // the oldest beyond `tenute` are removed, never the one just made. Waits for a copy the program
    // is already making. Returns its path.
    // Raises ErroreArchivio; the archive and the copies already there are left as they were.
    QString copia(const QDateTime &adesso, const std::atomic<bool> *interrompi = nullptr) const;

    // The archive's file as it stands, byte for byte, kept as a copy named for `adesso`: what a
    // restore is about to replace, damaged or not. Nothing is pruned: the copy to be restored may
    // be the oldest. Raises ErroreArchivio, with no copy kept, when it cannot be written whole.
    QString conserva(const QDateTime &adesso) const;

    // Removes the oldest copies beyond `tenute`, never one of `daTenere` (paths).
    void sfoltisci(const QStringList &daTenere) const;

private:
    QString nome(const QDateTime &momento, int ordine) const;
    // One copy written by `scrivi` into the path it is given, named as above.
    QString fai(const QDateTime &adesso, const std::function<void(const QString &)> &scrivi) const;
    void sfoltisciGiaBloccato(const QStringList &daTenere) const;
    QString m_archivio;
};

// Why writing a copy or an archive failed, in Italian, from SQLite's code (or the one the copy
// raised): "Il disco è pieno.", ...
QString MotivoScritturaNonRiuscita(int codice);

// The one message of a copy that could not be made: the program, and what the user was doing,
// go on.
void AvvisaCopiaNonRiuscita(Messaggi &messaggi, const QString &titolo, const QString &cartella, int codice);
