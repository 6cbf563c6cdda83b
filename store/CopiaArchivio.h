#pragma once

#include <QString>

#include <atomic>

// A copy of the archive at `sorgente` written into `destinazione`, byte for byte as the archive
// stood at one moment, read through a read-only connection of its own a few milliseconds at a
// time: the program goes on writing meanwhile, and the pages a write changed are copied again. The copy is checked with
// SQLite's quick check before it takes the destination's name, replacing what was there; a copy that fails its check,
// cannot be written or is interrupted through `interrompi` leaves nothing behind and the destination as it was. Only a
// Zentovo archive is copied. Every failure raises ErroreArchivio (SQLITE_CORRUPT for a copy that failed its check,
// SQLITE_INTERRUPT when interrupted).
void CopiaArchivio(const QString &sorgente, const QString &destinazione, const std::atomic<bool> *interrompi = nullptr);
