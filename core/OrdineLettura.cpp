#include "OrdineLettura.h"

#include <QCollator>

#include <algorithm>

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
    std::sort(testi.begin(), testi.end(), PrecedeInLettura);
}
