#pragma once

// The command line's options, written once: the program builds its parser and its help from
// this table, and the manual page zentovo(1) is made from it at build time (pacchetto/). Plain
// C++ with UTF-8 texts, so that the manual's writer needs no Qt.

struct OpzioneRiga {
    const char *breve;       // the one-letter name, or nullptr
    const char *nome;        // the long name, without "--"
    const char *valore;      // the name of its value, or nullptr for an option without one
    const char *descrizione; // one paragraph
};

inline constexpr const char *DescrizioneRiga =
    "Zentovo, il libro di cassa. Senza comandi apre la finestra del programma; con un comando "
    "lavora sull'archivio senza finestra, in sola lettura, anche mentre il programma è aperto (tranne "
    "--importa-jet, --importa-csv e --ripristina, che scrivono l'archivio). La guida dell'utente si apre con F1 "
    "dalla finestra.";

inline constexpr OpzioneRiga OpzioniRiga[] = {
    {nullptr, "archivio", "FILE", "L'archivio su cui lavorare, al posto di ZENTOVO.MDB del programma."},
    {nullptr, "esporta-csv", "ANNO[-MESE]",
     "Esporta in CSV le registrazioni dell'anno o del mese (2004 oppure 2004-03) nel FILE dato dopo."},
    {nullptr, "stampa-pdf", "ANNO-MESE", "Stampa il libro di cassa del mese (2004-03) nel file PDF dato dopo."},
    {nullptr, "riepilogo", "ANNO",
     "Stampa il riepilogo dell'anno (2004), tabella dei mesi e grafico, nel file PDF dato dopo."},
    {nullptr, "copia", "FILE", "Scrive nel FILE una copia verificata dell'archivio."},
    {nullptr, "verifica", nullptr,
     "Controlla l'integrità dell'archivio e i totali dei mesi; esce con 0 solo se l'archivio è in ordine."},
    {nullptr, "ripristina", "COPIA",
     "Rimette al posto dell'archivio la COPIA, dopo averla verificata; l'archivio di prima resta tra le "
     "copie di sicurezza. Il programma deve essere chiuso."},
    {nullptr, "importa-jet", "FILE",
     "Converte il FILE di Microsoft Access (Jet, .mdb) nell'archivio, che non deve esistere ancora o deve "
     "essere senza registrazioni; il FILE resta com'è. Esce con 0 solo se il controllo della conversione è "
     "superato."},
    {nullptr, "importa-csv", "FILE",
     "Importa le registrazioni del FILE CSV nell'archivio, che non deve esistere ancora o deve essere senza "
     "registrazioni. Il FILE è un'esportazione in CSV del programma (--esporta-csv), che torna com'era, oppure il CSV "
     "di un foglio di calcolo, letto con le colonne scelte l'ultima volta da «Importa da CSV…» nel menu della "
     "griglia. Al primo errore (riga e campo nominati) non scrive nulla; il file può essere UTF-8 o Windows-1252. "
     "Esce con 0 solo se l'importazione è riuscita."},
    {"h", "help", nullptr, "Mostra questo aiuto."},
    {"v", "version", nullptr, "Mostra la versione del programma."},
};

// The one argument that is not an option.
inline constexpr const char *ArgomentoRiga = "FILE";
inline constexpr const char *DescrizioneArgomentoRiga =
    "Senza comandi, l'archivio da aprire nella finestra, come con --archivio FILE; con --esporta-csv, "
    "--stampa-pdf e --riepilogo, il file da scrivere.";
