#include "SituazioneIva.h"

#include "cassa/ImpostaIva.h"
#include "core/Formato.h"
#include "store/CodiciIva.h"
#include "store/Registrazioni.h"

namespace {

const QString patternSituazione = QStringLiteral("##,###,###,##0.00");
constexpr int larghezzaBox = 14;

void aggiungi(std::optional<Importo> &box, Importo importo)
{
    // What a box keeps of an amount: two decimals, halves away from zero.
    box = (box.value_or(Importo()) + importo).alCentesimo();
}

} // namespace

Importo Trova_aliquota_iva(ArchivioDati &archivio, const QString &codice)
{
    const QString chiave = codice.trimmed();
    if (chiave.isEmpty())
        return Importo();
    const std::optional<CodiceIvaRecord> trovato = CercaCodiceIva(archivio, chiave);
    return trovato ? trovato->aliquota.value_or(Importo()) : Importo();
}

Importo AliquoteIva::aliquota(const QString &codice)
{
    const auto nota = m_lette.constFind(codice);
    if (nota != m_lette.cend())
        return *nota;
    const Importo letta = Trova_aliquota_iva(m_archivio, codice);
    m_lette.insert(codice, letta);
    return letta;
}

SituazioneIva CalcolaSituazioneIva(ArchivioDati &archivio, int anno, bool trimestrale)
{
    SituazioneIva s;
    s.trimestrale = trimestrale;
    const QDate dal(anno, 1, 1);
    const QDate al(anno, 12, 31);

    AliquoteIva aliquote(archivio);
    try {
        // An empty cash book leaves even the balances empty.
        if (!UltimoNumeroProgressivo(archivio))
            return s;
        PercorriDatiIva(archivio, dal, [&](const RegistrazioneCassa &r) {
            const QDate data = *r.dataDocumento;
            if (data > al)
                return false;
            // The stored amount as the field shows it (two decimals); a missing code is sought
            // as "0", which no code ever is.
            const Importo lordo = r.imponibileIva.value_or(Importo()).alCentesimo();
            Importo aliquota;
            try {
                aliquota = aliquote.aliquota(r.codiceIva.value_or(QStringLiteral("0")));
            } catch (const ErroreArchivio &e) {
                throw ErroreSituazioneIva(QStringLiteral("Codici Iva"), e.codice());
            }
            // Receipts carry a positive amount, payments a negative one: the sign of the VAT
            // tells debit from credit.
            const Importo iva = CalcolaImpostaIva(lordo, aliquota);
            const int mese = data.month() - 1;
            if (iva < Importo())
                aggiungi(s.credito[mese], -iva);
            else
                aggiungi(s.debito[mese], iva);
            return true;
        });
    } catch (const ErroreArchivio &e) {
        throw ErroreSituazioneIva(QStringLiteral("Zentovo"), e.codice());
    }

    Importo finale;
    for (int i = 0; i < 12; ++i) {
        s.saldo[i] = s.credito[i].value_or(Importo()) - s.debito[i].value_or(Importo());
        finale += *s.saldo[i];
    }
    s.saldoFinale = finale;
    // No balance is carried over: each quarter covers its own three months only.
    if (trimestrale)
        for (int i = 2; i < 12; i += 3)
            s.saldo[i] = *s.saldo[i - 2] + *s.saldo[i - 1] + *s.saldo[i];
    return s;
}

QString TestoSituazioneIva(const std::optional<Importo> &importo)
{
    if (!importo)
        return QString();
    const QString testo = FormattaNumero(*importo, patternSituazione);
    return testo.size() > larghezzaBox ? testo : AllineaADestra(testo, larghezzaBox);
}
