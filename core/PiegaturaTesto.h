#pragma once

#include <QByteArrayView>
#include <QString>

#include <string>

// A text made comparable without regard to case or accents: letters lower-cased (as Unicode
// folds case) and stripped of their accents, so that "Città", "CITTA" and "citta" give the same
// text. UTF-8 in and out; characters that are neither letters nor accented pass as they are.

// Appends the folded `testo` to `uscita`. Made for walks over many rows: ASCII, which most
// descriptions are, is folded in place without decoding.
void PiegaUtf8(QByteArrayView testo, std::string &uscita);

// The folded text, UTF-8.
std::string PiegaTesto(const QString &testo);
