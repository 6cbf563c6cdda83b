#include "OrdineLettura.h"

#include <QCollator>

#include <algorithm>
#include <vector>

namespace {

const QCollator &collatore()
{
    // One per thread: the lookup reads on its own connection, but sorting stays on the caller's.
    thread_local const QCollator italiano(QLocale(QLocale::Italian, QLocale::Italy));
    return italiano;
}

} // namespace

bool PrecedeInLettura(const QString &a, const QString &b)
{
    const int confronto = collatore().compare(a, b);
    // Texts the collation holds equal keep a fixed order all the same.
    return confronto != 0 ? confronto < 0 : a < b;
}

void OrdinaPerLettura(QStringList &testi)
{
    // Each text's collation key is made once: a sort compares every text many times, and the
    // collation's own comparison starts from the texts each time.
    struct Voce {
        QCollatorSortKey chiave;
        QString testo;
    };
    std::vector<Voce> voci;
    voci.reserve(size_t(testi.size()));
    for (QString &testo : testi)
        voci.push_back({collatore().sortKey(testo), std::move(testo)});
    std::sort(voci.begin(), voci.end(), [](const Voce &a, const Voce &b) {
        const int confronto = a.chiave.compare(b.chiave);
        return confronto != 0 ? confronto < 0 : a.testo < b.testo;
    });
    for (qsizetype i = 0; i < testi.size(); ++i)
        testi[i] = std::move(voci[size_t(i)].testo);
}

void PreparaOrdineLettura()
{
    // The collation's data are shared by every collator of the process, whatever its thread.
    collatore().sortKey(QStringLiteral("a"));
}
