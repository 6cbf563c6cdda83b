#!/usr/bin/env python3
"""Checks the Debian package that script/package leaves: its control fields, lintian, the
validators of the desktop entry and of the AppStream entry, and the program unpacked into a
scratch root (dpkg -x), whose --version and --help are run there; every option of --help must
be in the manual page with the same text.

    pacchetto.py PACCHETTO.deb VERSIONE ID_APPSTREAM"""
import gzip
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

pacchetto, versione, identita = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
errori = []


def controlla(vero, messaggio):
    if not vero:
        errori.append(messaggio)


def esegui(*comando, **opzioni):
    return subprocess.run(comando, capture_output=True, text=True, **opzioni)


if not pacchetto.is_file():
    sys.exit(f"{pacchetto} manca: prima script/package")

# The control fields: the version of the project, the libraries' packages found from the binary.
campi = {}
for campo in ("Package", "Version", "Section", "Priority", "Maintainer", "Depends", "Description"):
    campi[campo] = esegui("dpkg-deb", "-f", pacchetto, campo).stdout.strip()
    controlla(campi[campo], f"campo {campo} mancante")
controlla(campi["Package"] == "zentovo", f"Package: {campi['Package']}")
controlla(campi["Version"] == versione, f"Version {campi['Version']}, il progetto è alla {versione}")
for libreria in ("libqt6widgets6", "libqt6charts6", "libsqlite3-0", "libmdb3", "libc6"):
    controlla(re.search(rf"(^|, ){libreria}( |,|$)", campi["Depends"]), f"Depends senza {libreria}: {campi['Depends']}")
controlla("\n ." in campi["Description"], "Description senza descrizione estesa in paragrafi")
# Removing the package must leave the user's data alone: no maintainer scripts at all.
with tempfile.TemporaryDirectory() as controllo:
    esegui("dpkg-deb", "-e", pacchetto, controllo)
    for script in ("preinst", "postinst", "prerm", "postrm"):
        controlla(not (pathlib.Path(controllo) / script).exists(), f"il pacchetto ha uno script {script}")

# lintian: no error and no warning (those that are expected are overridden in the package, with
# the reason).
lintian = esegui("lintian", "--fail-on", "error,warning", "--info", pacchetto)
controlla(lintian.returncode == 0, "lintian:\n" + lintian.stdout + lintian.stderr)

with tempfile.TemporaryDirectory() as cartella:
    radice = pathlib.Path(cartella) / "radice"
    esito = esegui("dpkg", "-x", pacchetto, radice)
    if esito.returncode != 0:
        sys.exit("dpkg -x: " + esito.stderr)

    collegamento = radice / "usr/bin/zentovo"
    controlla(collegamento.is_symlink() and os.readlink(collegamento) == "../lib/zentovo/zentovo",
              "/usr/bin/zentovo non è il collegamento a ../lib/zentovo/zentovo")
    for file in ("usr/lib/zentovo/zentovo", "usr/lib/zentovo/LOGOINI.JPG", "usr/share/zentovo/guida/guida.html",
                 "usr/share/zentovo/guida/immagini/finestra.png",
                 "usr/share/doc/zentovo/copyright", "usr/share/doc/zentovo/changelog.gz"):
        controlla((radice / file).is_file(), f"manca /{file}")
    for lato in (48, 128, 256):
        icona = radice / f"usr/share/icons/hicolor/{lato}x{lato}/apps/zentovo.png"
        if not icona.is_file():
            errori.append(f"manca l'icona {lato}x{lato}")
            continue
        # The PNG's own width and height, in its header.
        larghezza, altezza = struct.unpack(">II", icona.read_bytes()[16:24])
        controlla((larghezza, altezza) == (lato, lato), f"l'icona {lato}x{lato} è {larghezza}x{altezza}")

    voce = radice / "usr/share/applications/zentovo.desktop"
    esito = esegui("desktop-file-validate", voce)
    controlla(voce.is_file() and esito.returncode == 0 and not esito.stdout.strip(),
              "desktop-file-validate:\n" + esito.stdout + esito.stderr)
    metadati = radice / f"usr/share/metainfo/{identita}.metainfo.xml"
    esito = esegui("appstreamcli", "validate", "--no-net", "--pedantic", metadati)
    controlla(metadati.is_file() and esito.returncode == 0, "appstreamcli validate:\n" + esito.stdout + esito.stderr)
    controlla(re.search(rf'<release version="{re.escape(versione)}" date="\d{{4}}-\d\d-\d\d"', metadati.read_text()),
              f"i metadati AppStream non hanno la versione {versione} con la sua data")

    # The desktop knows a Zentovo archive by what it holds: the MIME definition builds without a
    # warning, and over a scratch data folder the desktop's own tools tell a Zentovo archive and
    # an Access file apart though both end in .mdb, leave a plain SQLite file alone, and open the
    # archive with the program.
    dati = pathlib.Path(cartella) / "dati-desktop"
    (dati / "mime/packages").mkdir(parents=True)
    (dati / "applications").mkdir()
    definizione = radice / "usr/share/mime/packages/zentovo.xml"
    controlla(definizione.is_file(), "manca /usr/share/mime/packages/zentovo.xml")
    if definizione.is_file():
        (dati / "mime/packages/zentovo.xml").write_bytes(definizione.read_bytes())
        (dati / "applications/zentovo.desktop").write_bytes(voce.read_bytes())
        desktop = dict(os.environ, XDG_DATA_DIRS=f"{dati}:/usr/share", XDG_DATA_HOME=f"{cartella}/dati-utente",
                       XDG_CONFIG_HOME=f"{cartella}/config", XDG_CURRENT_DESKTOP="GNOME")
        esito = esegui("update-mime-database", dati / "mime", env=desktop)
        controlla(esito.returncode == 0 and not esito.stderr.strip(),
                  "update-mime-database:\n" + esito.stdout + esito.stderr)
        esegui("update-desktop-database", dati / "applications")
        archivio = pathlib.Path(cartella) / "CLIENTE.MDB"
        sqlite = pathlib.Path(cartella) / "altro.sqlite"
        esegui("sqlite3", archivio, "PRAGMA application_id = 1514490452; CREATE TABLE t (x);")
        esegui("sqlite3", sqlite, "CREATE TABLE t (x);")
        # The header of an Access 97 file, as Access writes it.
        access = pathlib.Path(cartella) / "access.mdb"
        access.write_bytes(b"\x00\x01\x00\x00Standard Jet DB\x00" + bytes(4096 - 20))
        for file, tipo in ((archivio, "application/x-zentovo"), (sqlite, "application/vnd.sqlite3"),
                           (access, "application/vnd.ms-access")):
            esito = esegui("xdg-mime", "query", "filetype", file, env=desktop)
            controlla(esito.stdout.strip() == tipo, f"xdg-mime query filetype {file.name}: {esito.stdout.strip()!r}, non {tipo}")
        esito = esegui("xdg-mime", "query", "default", "application/x-zentovo", env=desktop)
        controlla(esito.stdout.strip() == "zentovo.desktop",
                  f"xdg-mime query default application/x-zentovo: {esito.stdout.strip()!r}")

    # The program as installed: no display, no home of the user's.
    ambiente = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=cartella, XDG_DATA_HOME=f"{cartella}/dati")
    esito = esegui(collegamento, "--version", env=ambiente)
    controlla(esito.returncode == 0 and esito.stdout == f"Zentovo {versione}\n",
              f"zentovo --version: {esito.returncode} {esito.stdout!r} {esito.stderr!r}")
    esito = esegui(collegamento, "--help", env=ambiente)
    controlla(esito.returncode == 0 and esito.stdout.startswith("Uso: "), f"zentovo --help: {esito.returncode} {esito.stderr!r}")
    aiuto = esito.stdout

    # Each option of --help, with its value and text, as the manual page has it.
    opzioniAiuto = {}
    corrente = None
    for riga in aiuto.splitlines():
        trovata = re.match(r"  (?:-\w, )?--([a-z-]+)(?: <([^>]+)>)?\s+(.*)", riga)
        if trovata:
            corrente = trovata.group(1)
            opzioniAiuto[corrente] = [trovata.group(2) or "", trovata.group(3)]
        elif corrente and re.match(r"\s{3,}\S", riga):
            opzioniAiuto[corrente][1] += " " + riga.strip()
        else:
            corrente = None
    controlla(len(opzioniAiuto) >= 10, f"--help mostra solo {len(opzioniAiuto)} opzioni")

    pagina = radice / "usr/share/man/man1/zentovo.1.gz"
    if not pagina.is_file():
        errori.append("manca la pagina di manuale zentovo(1)")
        testo = ""
    else:
        testo = gzip.decompress(pagina.read_bytes()).decode("ascii")
    # The roff undone: characters, minus signs, fonts.
    testo = re.sub(r"\\\[u([0-9A-F]{4,6})\]", lambda m: chr(int(m.group(1), 16)), testo)
    testo = testo.replace("\\-", "-").replace("\\e", "\\")
    testo = re.sub(r"\\f[BIR]", "", testo)
    opzioniPagina = {}
    for voce in re.split(r"^\.TP\n", testo, flags=re.M)[1:]:
        intestazione, _, corpo = voce.partition("\n")
        trovata = re.match(r"(?:-\w, )?--([a-z-]+)(?: (\S+))?$", intestazione)
        if trovata:
            corpo = re.split(r"^\.", corpo, flags=re.M)[0]
            opzioniPagina[trovata.group(1)] = [trovata.group(2) or "", " ".join(corpo.split())]
    for nome, (valore, descrizione) in opzioniAiuto.items():
        if nome not in opzioniPagina:
            errori.append(f"--{nome} non è nella pagina di manuale")
        elif opzioniPagina[nome] != [valore, " ".join(descrizione.split())]:
            errori.append(f"--{nome}: la pagina di manuale dice {opzioniPagina[nome]}, --help {[valore, descrizione]}")
    for nome in opzioniPagina.keys() - opzioniAiuto.keys():
        errori.append(f"--{nome} è nella pagina di manuale ma non in --help")
    # The program's description, the paragraph under the usage line.
    descrizione = " ".join(aiuto.split("\n\n")[0].splitlines()[1:])
    controlla(descrizione and descrizione in " ".join(testo.split()), "la pagina di manuale non ha la descrizione di --help")
    for sezione in ("FILE", "STATO DI USCITA"):
        controlla(re.search(rf'^\.SH "?{sezione}"?$', testo, flags=re.M), f"la pagina di manuale non ha la sezione {sezione}")

print("\n".join(errori) if errori else f"{pacchetto.name}: in ordine.")
sys.exit(1 if errori else 0)
