#include "ArchivioProva.h"

#include "core/Formato.h"
#include "core/Numeri.h"

ArchivioProva::ArchivioProva()
{
    riapri();
}

QString ArchivioProva::percorso() const
{
    return m_cartella.filePath(QStringLiteral("ZENTOVO.MDB"));
}

void ArchivioProva::riapri()
{
    m_archivio.reset();
    // Tests never wait for a lock: a short wait keeps a lock failure quick.
    m_archivio = std::make_unique<ArchivioDati>(percorso(), ArchivioDati::Accesso::LetturaScrittura, 100);
}

RegistrazioneCassa Registrazione(qint32 numero, const QString &data, const QString &operazione, const QString &entrate,
                                 const QString &uscite)
{
    RegistrazioneCassa r;
    r.numeroProgressivo = numero;
    r.dataRegistrazione = LeggiData(data).value_or(QDate());
    r.operazione = operazione;
    r.entrate = ValoreImporto(entrate);
    r.uscite = ValoreImporto(uscite);
    r.codiceIva = QString();
    r.imponibileIva = Importo();
    return r;
}
