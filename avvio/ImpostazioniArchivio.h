#pragma once

#include <QString>

// What the user chose for one archive beyond the cash book, kept in a small INI file beside
// it ("ZENTOVO.ini" for "ZENTOVO.MDB"): the archive's tables hold the cash book and nothing
// else, and the choice follows the archive wherever it is opened from.
class ImpostazioniArchivio {
public:
    explicit ImpostazioniArchivio(const QString &percorsoArchivio);

    const QString &percorso() const { return m_percorso; }
    // The last managed year stored for the archive; the default when none is, or when what is
    // stored does not read as a later year.
    int ultimoAnnoGestito() const;
    // False when the file cannot be written.
    bool salvaUltimoAnnoGestito(int anno) const;
    // The columns of a spreadsheet's CSV the user chose at the last import (FormaCsv's text);
    // empty when none was chosen yet. False when the file cannot be written.
    QString formaImportazioneCsv() const;
    bool salvaFormaImportazioneCsv(const QString &forma) const;

private:
    QString m_percorso;
};
