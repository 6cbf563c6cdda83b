#!/usr/bin/env python3
"""Reads a CSV written by Zentovo with Python's own csv reader and compares every field with the
archive, read with Python's sqlite3: an independent check of the quoting, separators and formats.

leggi_csv.py FILE.csv ARCHIVIO DAL AL   (DAL and AL as yyyy-mm-dd, AL excluded)
Exit code 0 when every row and field matches; otherwise the first difference on stderr."""

import csv
import io
import sqlite3
import sys
from decimal import ROUND_HALF_UP, Decimal


def importo(valore):
    """The stored amount (x 10 000) at two decimals, decimal comma, no grouping; empty for null."""
    if valore is None:
        return ""
    centesimi = (Decimal(valore) / 100).quantize(Decimal(1), rounding=ROUND_HALF_UP)
    segno = "-" if centesimi < 0 else ""
    centesimi = abs(int(centesimi))
    return f"{segno}{centesimi // 100},{centesimi % 100:02d}"


def campo_testo(valore):
    """A text that a spreadsheet would take for a formula, with the apostrophe that keeps it a text."""
    valore = valore or ""
    return "'" + valore if valore[:1] in ("=", "+", "-", "@", "\t", "\r") else valore


def data(valore):
    if valore is None:
        return ""
    anno, mese, giorno = valore.split("-")
    return f"{giorno}/{mese}/{anno}"


def main():
    file_csv, archivio, dal, al = sys.argv[1:5]
    with open(file_csv, "rb") as f:
        grezzo = f.read()
    if not grezzo.startswith(b"\xef\xbb\xbf"):
        sys.exit("manca il byte-order mark UTF-8")
    testo = grezzo[3:].decode("utf-8")
    # Every row ends with CRLF; a bare LF only inside a quoted field.
    if not testo.endswith("\r\n"):
        sys.exit("l'ultima riga non finisce con CRLF")
    righe = list(csv.reader(io.StringIO(testo, newline=""), delimiter=";", quotechar='"', strict=True))
    attese = [["Numero", "Data registrazione", "Operazione", "Entrate", "Uscite", "Codice Iva",
               "Importo Iva compresa", "Data competenza Iva"]]
    db = sqlite3.connect(f"file:{archivio}?mode=ro", uri=True)
    for r in db.execute(
        'SELECT "Numero Progressivo", "Data Registrazione", "Operazione", "Entrate", "Uscite", "Codice Iva",'
        ' "Imponibile Iva", "Data documento" FROM "Zentovo"'
        ' WHERE "Data Registrazione" >= ? AND "Data Registrazione" < ?'
        ' ORDER BY "Data Registrazione", "Numero Progressivo"', (dal, al)):
        attese.append([str(r[0]), data(r[1]), campo_testo((r[2] or "").strip(" \t\n\r\v\f")), importo(r[3]), importo(r[4]), campo_testo(r[5]),
                       importo(r[6]), data(r[7])])
    if len(righe) != len(attese):
        sys.exit(f"{len(righe)} righe lette, {len(attese)} attese")
    for n, (letta, attesa) in enumerate(zip(righe, attese)):
        if letta != attesa:
            sys.exit(f"riga {n}: letta {letta!r}, attesa {attesa!r}")
    print(f"{len(righe) - 1} registrazioni confrontate campo per campo")


if __name__ == "__main__":
    main()
