#pragma once

#include <QString>
#include <QStringList>

// The program's command line. With no arguments, or only --archivio FILE or a FILE alone (as the
// desktop names the file opened with the program), the window program runs on that archive. Anything else is done without a window: a verb on the archive, opened
// read-only (ComandiArchivio), the help, or a mistake said in one line on stderr.
class RigaDiComando {
public:
    RigaDiComando(int argc, char **argv);

    // Whether esegui() deals with the command line, and no window is opened.
    bool senzaFinestra() const { return m_senzaFinestra; }
    // Does it, with an application of its own; returns the exit code.
    int esegui(int argc, char **argv) const;

    // The archive the window program opens: the one given with --archivio or alone, otherwise
    // the program's own ZENTOVO.MDB (CartellaArchivio). Needs the application.
    QString percorsoArchivio() const;

private:
    QStringList m_argomenti;
    bool m_senzaFinestra = true;
    QString m_archivio;
};
