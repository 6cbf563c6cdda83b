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
