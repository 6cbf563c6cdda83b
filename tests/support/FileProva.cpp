/*
 * Reads, hashes and writes whole files for tests, and runs a program to its end while collecting
 * its output.
 */
#include "FileProva.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTest>

// An empty file still gives a hash of 32 bytes, so it differs from one that did not open.
QByteArray ImprontaFile(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

QByteArray ContenutoFile(const QString &percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ScriviFile(const QString &percorso, const QByteArray &dati)
{
    QFile file(percorso);
    // A failed check returns from this function only; the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(dati), dati.size());
}

EsitoProgramma EseguiProgramma(const QString &programma, const QStringList &argomenti)
{
    QProcess processo;
    processo.start(programma, argomenti);
    // Waits two minutes at most; a program that never started ends here too, with the default -1
    // and no output.
    if (!processo.waitForFinished(120000))
        return {};
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromLocal8Bit(processo.readAllStandardOutput()),
            QString::fromLocal8Bit(processo.readAllStandardError())};
}
