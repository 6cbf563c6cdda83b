#include "AvvisiLibmdb.h"

#include <cerrno>
#include <cstdio>
#include <mutex>

#include <unistd.h>

namespace {

thread_local int dentroLibmdb = 0;

// The stream that takes the place of standard error: it writes through to the descriptor,
// unbuffered as standard error is, but for a thread inside libmdb.
ssize_t scriviFiltrato(void *, const char *dati, size_t lato)
{
    if (dentroLibmdb > 0)
        return ssize_t(lato);
    size_t scritti = 0;
    while (scritti < lato) {
        const ssize_t n = ::write(STDERR_FILENO, dati + scritti, lato - scritti);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return scritti > 0 ? ssize_t(scritti) : -1;
        scritti += size_t(n);
    }
    return ssize_t(lato);
}

// Once for the program, before its first call into libmdb: libmdb reads `stderr` at every
// message, so the stream is changed, never the descriptor.
void installaFiltro()
{
    static std::once_flag installato;
    std::call_once(installato, [] {
        FILE *filtro = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, scriviFiltrato, nullptr, nullptr});
        if (!filtro)
            return;
        std::setvbuf(filtro, nullptr, _IONBF, 0);
        std::fflush(stderr);
        stderr = filtro;
    });
}

} // namespace

SilenzioLibmdb::SilenzioLibmdb()
{
    installaFiltro();
    ++dentroLibmdb;
}

SilenzioLibmdb::~SilenzioLibmdb()
{
    --dentroLibmdb;
}
