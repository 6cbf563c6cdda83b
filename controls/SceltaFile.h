#pragma once

#include <QString>

// The save and open dialogs: the program shows the system's, tests answer it themselves.
class SceltaFile {
public:
    virtual ~SceltaFile() = default;
    // The file to write, chosen from `proposto` on, of the kind `filtro` names ("File CSV (*.csv)");
    // empty when the user cancels.
    virtual QString fileDaSalvare(const QString &titolo, const QString &proposto, const QString &filtro) = 0;
    // The file to read, chosen from the folder `cartella` on; empty when the user cancels.
    virtual QString fileDaAprire(const QString & /*titolo*/, const QString & /*cartella*/, const QString & /*filtro*/)
    {
        return {};
    }
};

// The system save dialog, over the active window; it asks before a file is replaced.
class SceltaFileQt : public SceltaFile {
public:
    QString fileDaSalvare(const QString &titolo, const QString &proposto, const QString &filtro) override;
    QString fileDaAprire(const QString &titolo, const QString &cartella, const QString &filtro) override;
};
