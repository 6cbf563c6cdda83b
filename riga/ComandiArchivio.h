#pragma once

#include <QString>

#include <stdexcept>

class QTextStream;

// The verbs of the command line. Each opens the archive read-only, so it can run while the
// program's window is open, and never writes to it, nor lets its output take the archive's
// place; only the conversion of a Jet file writes an archive, a new one.

// A failure of a verb: one line for the user, in Italian.
class ErroreComando : public std::runtime_error {
public:
    explicit ErroreComando(const QString &testo) : std::runtime_error(testo.toStdString()), m_testo(testo) {}
    const QString &testo() const { return m_testo; }

private:
    QString m_testo;
};

// --esporta-csv ANNO[-MESE] FILE: the entries of the year or of the month as CSV (EsportazioneCsv).
void EsportaCsvDaRiga(const QString &archivio, const QString &periodo, const QString &file);
// --stampa-pdf ANNO-MESE FILE: the month book drawn by the print into a PDF file.
void StampaPdfDaRiga(const QString &archivio, const QString &periodo, const QString &file);
// --riepilogo ANNO FILE: the year overview, table and chart, drawn by its print into a PDF file.
// Needs the widget application.
void RiepilogoPdfDaRiga(const QString &archivio, const QString &anno, const QString &file);
// --copia FILE: a checked copy of the archive (CopiaArchivio).
void CopiaDaRiga(const QString &archivio, const QString &file);
// --verifica: SQLite's quick check and the month totals against the entries, reported on
// `rapporto`. True only when both are sound.
bool VerificaDaRiga(const QString &archivio, QTextStream &rapporto);
// --importa-jet FILE: the Jet archive FILE converted into the archive, which must not exist yet
// or must hold no entries, while the window program is not open on it. The report, once the
// check has matched, goes on `rapporto`.
void ImportaJetDaRiga(const QString &archivio, const QString &jet, QTextStream &rapporto);
// --importa-csv FILE: the entries of the CSV file FILE imported into the archive, which must not
// exist yet or must hold no entries, while the window program is not open on it: the program's
// own export, or a spreadsheet's file read with the columns last chosen in the window. The
// report goes on `rapporto`.
void ImportaCsvDaRiga(const QString &archivio, const QString &csv, QTextStream &rapporto);
// --ripristina COPIA: the copy COPIA, checked, put in the archive's place in one step, while the
// window program is not open on it. The archive as it was is kept among the safety copies first,
// after SQLite has put back or cleared what a stopped write left in its journal, so that no
// journal of the old file is ever played onto the copy. What was done goes on `rapporto`.
void RipristinaDaRiga(const QString &archivio, const QString &copia, QTextStream &rapporto);
