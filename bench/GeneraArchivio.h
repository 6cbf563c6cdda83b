#pragma once

#include "store/ArchivioDati.h"

#include <QTemporaryDir>

#include <memory>

// An archive of `voci` entries spread evenly over 1996-2008 in date order, as a cash book
// kept day by day grows; every tenth entry carries VAT data. The count comes from
// ZENTOVO_BENCH_VOCI when set (the smoke run uses a small one).
class ArchivioGenerato {
public:
    explicit ArchivioGenerato(qint64 vociPredefinite = 1000000);

    ArchivioDati &archivio() { return *m_archivio; }
    qint64 voci() const { return m_voci; }

private:
    QTemporaryDir m_cartella;
    qint64 m_voci;
    std::unique_ptr<ArchivioDati> m_archivio;
};
