#!/usr/bin/env python3
"""Checks that no folder includes a folder above it: the table of HACKING.md, as code.

Each folder may include its own files and those of the folders listed for it; a folder of a
library may include every folder of the libraries below it."""
import pathlib
import re
import sys

BASE = ["core", "store", "cassa"]
FINESTRE = ["controls", "register", "vat", "settings", "print", "splash"]
CONCESSE = {
    "core": [],
    "store": ["core"],
    "cassa": ["core", "store"],
    "controls": BASE,
    # The window folders use the controls and the VAT code field, never each other otherwise.
    **{cartella: BASE + ["controls", "vat"] for cartella in FINESTRE},
    "avvio": BASE + FINESTRE,
    "riga": BASE + FINESTRE + ["avvio"],
    "ricerca": BASE + FINESTRE,
    "riepilogo": BASE + FINESTRE,
    # The copies window restores through the start's own steps; the import's window keeps the
    # columns chosen in the archive's settings.
    "copie": BASE + FINESTRE + ["avvio"],
    "importa": BASE + FINESTRE + ["avvio"],
    "app": BASE + FINESTRE + ["avvio", "riga", "ricerca", "riepilogo", "copie", "importa"],
    # The chart module shares only the plain figures of the chart with the program.
    "grafico": ["print"],
    # The manual page's writer reads the command line's table, and nothing else.
    "pacchetto": ["riga"],
}

radice = pathlib.Path(sys.argv[1])
errori = []
for cartella, concesse in CONCESSE.items():
    for file in sorted((radice / cartella).rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        for numero, riga in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            trovata = re.match(r'\s*#\s*include\s+"([a-z]+)/', riga)
            if trovata and trovata.group(1) not in concesse + [cartella]:
                errori.append(f"{file.relative_to(radice)}:{numero}: {cartella}/ non può includere {trovata.group(1)}/")
print("\n".join(errori) if errori else "Nessuna inclusione verso l'alto.")
sys.exit(1 if errori else 0)
