/*
 * Gives access to a Jet file as whole numbered pages and as rows within them. The format picks a
 * table of offsets once, at construction, and every later calculation uses it. A caller gets a
 * page from pagina, checks that it is not empty, and passes its bytes to riga, which answers with
 * a start and a length inside that page.
 */
#include "PagineJet.h"

#include <QFileInfo>

namespace {

// A row's offset carries two flags above the position: deleted, and moved elsewhere.
constexpr quint32 bitPosizioneRiga = 0x1fff;

// The layouts libmdb reads too (its format constants).
const DisposizioneJet disposizioneJet3{2048, 8, 23, 25, 31, 35, 39, 43, 8, 18, 1, 8};
const DisposizioneJet disposizioneJet4{4096, 12, 43, 45, 51, 55, 59, 63, 12, 25, 2, 8};

const DisposizioneJet &disposizioneFormato(FormatoJet formato)
{
    return formato == FormatoJet::Jet3 ? disposizioneJet3 : disposizioneJet4;
}

} // namespace

PagineJet::PagineJet(const QString &percorso, FormatoJet formato)
    : m_disposizione(disposizioneFormato(formato)), m_file(percorso)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw ErroreJet(QStringLiteral("Il file %1 non può essere letto.").arg(QFileInfo(percorso).fileName()));
    // Whole division: a partial page at the end of the file is not counted, so pagina refuses its
    // number.
    m_pagine = quint32(m_file.size() / m_disposizione.latoPagina);
}

QByteArray PagineJet::pagina(quint32 numero) const
{
    if (numero >= m_pagine || !m_file.seek(qint64(numero) * m_disposizione.latoPagina))
        return {};
    QByteArray byte = m_file.read(m_disposizione.latoPagina);
    if (byte.size() != m_disposizione.latoPagina)
        return {};
    return byte;
}

std::optional<TrattoJet> PagineJet::riga(const unsigned char *pagina, int riga) const
{
    const int lato = m_disposizione.latoPagina;
    const int conteggio = m_disposizione.conteggioRighe;
    const int righe = int(Leggi16Jet(pagina + conteggio));
    const int fineElenco = conteggio + 2 + 2 * righe;
    if (riga < 0 || riga >= righe || fineElenco > lato)
        return std::nullopt;
    const int inizio = int(Leggi16Jet(pagina + conteggio + 2 + 2 * riga) & bitPosizioneRiga);
    // Rows fill the page from its end downwards, so a row ends where the one before it starts, and
    // row 0 at the page's end. In Jet4, with offsets 4000 and 3900, row 1 is 3900 to 4000, 100
    // bytes long.
    const int fine = riga == 0 ? lato : int(Leggi16Jet(pagina + conteggio + 2 * riga) & bitPosizioneRiga);
    if (inizio < fineElenco || inizio > fine || fine > lato)
        return std::nullopt;
    return TrattoJet{inizio, fine - inizio};
}
