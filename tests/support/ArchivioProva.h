#pragma once

#include "store/ArchivioDati.h"
#include "store/Record.h"

#include <QTemporaryDir>

#include <memory>

// A new, empty archive in a temporary folder, removed with the fixture.
class ArchivioProva {
public:
    ArchivioProva();

    QString cartella() const { return m_cartella.path(); }
    QString percorso() const;
    ArchivioDati &archivio() { return *m_archivio; }
    // Closes and opens the file again, as a new start of the program would.
    void riapri();

private:
    QTemporaryDir m_cartella;
    std::unique_ptr<ArchivioDati> m_archivio;
};

// An entry with the usual fields filled, for building fixtures quickly.
RegistrazioneCassa Registrazione(qint32 numero, const QString &data, const QString &operazione,
                                 const QString &entrate = {}, const QString &uscite = {});

// A small cash book written into the archive `percorso` (made when missing): `quante` entries in
// March 2004, numbered from 1.
void RiempiArchivio(const QString &percorso, int quante);

// The entries of the archive `percorso`, or -1 when it cannot be opened or does not pass
// SQLite's quick check. Opened for writing, SQLite first plays back a journal left hot, as the
// program's next start would; the file must exist then.
qint64 VociArchivioIntegro(const QString &percorso, ArchivioDati::Accesso accesso = ArchivioDati::Accesso::SolaLettura);
