#pragma once

#include "ArchivioDati.h"
#include "Record.h"
#include "Registrazioni.h"

#include <memory>
#include <optional>

class Istruzione;

// The rows of a new archive written as they come from another file: each table's insert
// prepared once, every row added as it is, nulls kept. A row whose key is already there
// raises ErroreArchivio (SQLITE_CONSTRAINT) rather than replacing it.
class CaricamentoArchivio {
public:
    explicit CaricamentoArchivio(ArchivioDati &archivio);
    ~CaricamentoArchivio();
    CaricamentoArchivio(const CaricamentoArchivio &) = delete;
    CaricamentoArchivio &operator=(const CaricamentoArchivio &) = delete;

    void registrazione(const RegistrazioneCassa &registrazione) { m_registrazioni.inserisci(registrazione); }
    void totali(const TotaliMese &totali);
    void conto(const std::optional<QString> &descrizione);
    void codiceIva(const CodiceIvaRecord &codice);
    void parametri(const ParametriRecord &parametri);

private:
    InserimentoRegistrazioni m_registrazioni;
    std::unique_ptr<Istruzione> m_totali;
    std::unique_ptr<Istruzione> m_conto;
    std::unique_ptr<Istruzione> m_codice;
    std::unique_ptr<Istruzione> m_parametri;
};
