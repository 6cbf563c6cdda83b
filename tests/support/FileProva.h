#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The SHA-256 of a file's bytes, to tell that a file was left byte for byte as it was; empty
// when it cannot be read.
QByteArray ImprontaFile(const QString &percorso);

// A file's bytes; empty when it cannot be read.
QByteArray ContenutoFile(const QString &percorso);
// `dati` written as the whole of the file `percorso`; a file that cannot be written fails the test.
void ScriviFile(const QString &percorso, const QByteArray &dati);

// A program started as a user starts it from a shell, and what it said when it ended.
struct EsitoProgramma {
    int codice = -1; // -1 when it crashed or did not end in time
    QString uscita;
    QString errori;
};
EsitoProgramma EseguiProgramma(const QString &programma, const QStringList &argomenti);
