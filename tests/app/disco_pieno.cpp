// Loaded into the program under test (LD_PRELOAD), it makes the disk fill up: once
// ZENTOVO_DISCO_PIENO_DOPO bytes have been written into regular files, a write is cut short at
// that count and every later one fails with ENOSPC, as a full disk does.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

long long scritti;

// How many of `lato` bytes may still go to `fd`: all of them for what is not a regular file.
ssize_t concessi(int fd, size_t lato)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return ssize_t(lato);
    static const long long limite = [] {
        const char *valore = std::getenv("ZENTOVO_DISCO_PIENO_DOPO");
        return valore ? std::atoll(valore) : -1;
    }();
    if (limite < 0)
        return ssize_t(lato);
    const long long resta = std::max(0LL, limite - scritti);
    const auto dati = ssize_t(std::min<long long>(resta, static_cast<long long>(lato)));
    scritti += dati;
    return dati;
}

} // namespace

#define VERO(nome) (reinterpret_cast<decltype(&nome)>(dlsym(RTLD_NEXT, #nome)))

extern "C" {

ssize_t write(int fd, const void *dati, size_t lato)
{
    const ssize_t n = concessi(fd, lato);
    if (lato > 0 && n == 0) {
        errno = ENOSPC;
        return -1;
    }
    return VERO(write)(fd, dati, size_t(n));
}

ssize_t pwrite(int fd, const void *dati, size_t lato, off_t dove)
{
    const ssize_t n = concessi(fd, lato);
    if (lato > 0 && n == 0) {
        errno = ENOSPC;
        return -1;
    }
    return VERO(pwrite)(fd, dati, size_t(n), dove);
}

ssize_t pwrite64(int fd, const void *dati, size_t lato, off64_t dove)
{
    const ssize_t n = concessi(fd, lato);
    if (lato > 0 && n == 0) {
        errno = ENOSPC;
        return -1;
    }
    return VERO(pwrite64)(fd, dati, size_t(n), dove);
}
}
