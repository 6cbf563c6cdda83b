/*
 * Gives, as one string of SQL statements, all that an empty SQLite database needs to become an
 * archive, and beside it the bare names of the tables. No statement says IF NOT EXISTS, so running
 * the script where one of the tables already stands fails. A CHECK lets null through, and the one
 * on "mese" bounds only a 16-bit number: 13 is accepted, so readers must test the month
 * themselves.
 */
#pragma once

// The five tables of a new archive with their indexes. Money is INTEGER (amount x 10 000),
// dates TEXT "yyyy-mm-dd", flags INTEGER 0/1; each table's primary index is its key.
inline constexpr const char *SchemaArchivio = R"sql(
CREATE TABLE "Zentovo" (
    "Numero Progressivo" INTEGER NOT NULL PRIMARY KEY
        CHECK ("Numero Progressivo" BETWEEN -2147483648 AND 2147483647),
    "Data Registrazione" TEXT NOT NULL,
    "Operazione" TEXT,
    "Entrate" INTEGER,
    "Uscite" INTEGER,
    "Codice Iva" TEXT CHECK (length("Codice Iva") <= 3),
    "Imponibile Iva" INTEGER,
    "Data documento" TEXT
);
CREATE INDEX "Key Data Registrazione" ON "Zentovo" ("Data Registrazione");
CREATE INDEX "Key Data Documento" ON "Zentovo" ("Data documento");

CREATE TABLE "Totali di Cassa" (
    "Anno" INTEGER NOT NULL CHECK ("Anno" BETWEEN -32768 AND 32767),
    "mese" INTEGER NOT NULL CHECK ("mese" BETWEEN -32768 AND 32767),
    "Totale Entrate" INTEGER,
    "Totale Uscite" INTEGER,
    PRIMARY KEY ("Anno", "mese")
);

CREATE TABLE "Conti Utilizzati" (
    "Descrizione conto" TEXT PRIMARY KEY
);

CREATE TABLE "Codici Iva" (
    "Codice Iva" TEXT NOT NULL PRIMARY KEY CHECK (length("Codice Iva") <= 3),
    "Descrizione Iva" TEXT CHECK (length("Descrizione Iva") <= 20),
    "Aliquota" INTEGER,
    "Flag Articolo 8" INTEGER,
    "Flag Fatture Esenti" INTEGER,
    "Flag Altre Esenzioni" INTEGER
);
CREATE INDEX "Key Descrizione Iva" ON "Codici Iva" ("Descrizione Iva");

CREATE TABLE "Parametri" (
    "Gestione Iva" INTEGER,
    "Codice Iva Standard" TEXT CHECK (length("Codice Iva Standard") <= 3),
    "Iva Trimestrale" INTEGER
);
)sql";

// Spelt as in the script but without the double quotes, which SQL needs around names with spaces.
// Nothing ties the two: a table added or renamed there must be changed here too.
inline constexpr const char *TabelleArchivio[] = {"Zentovo", "Totali di Cassa", "Conti Utilizzati", "Codici Iva",
                                                  "Parametri"};
