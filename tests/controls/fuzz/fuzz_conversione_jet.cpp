// libFuzzer target: the Jet reader and the conversion, on a file made of the input's bytes.
// Invariants: no crash and no read outside what the reader holds (the sanitizers watch); the
// Jet file is never changed; a refused conversion leaves nothing beside it, a converted one
// leaves the archive alone beside it.

#include "cassa/ConversioneJet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void verifica(bool condizione)
{
    if (!condizione)
        std::abort();
}

QByteArray contenuto(const QString &percorso)
{
    QFile file(percorso);
    verifica(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    static QTemporaryDir cartella;
    const QString jet = cartella.filePath(QStringLiteral("CASSA.MDB"));
    const QString archivio = cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
    const QByteArray byte(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    {
        QFile file(jet);
        verifica(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(byte) == byte.size());
    }
    bool convertito = true;
    try {
        ConvertiArchivioJet(jet, archivio);
    } catch (const ErroreConversione &errore) {
        verifica(!errore.testo().isEmpty());
        convertito = false;
    }
    verifica(contenuto(jet) == byte);
    QStringList attesi{QStringLiteral("CASSA.MDB")};
    if (convertito)
        attesi << QStringLiteral("ZENTOVO.MDB");
    verifica(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden) == attesi);
    QFile::remove(archivio);
    return 0;
}
