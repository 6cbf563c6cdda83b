// Loaded into the program under test (LD_PRELOAD), it makes one folder's disk slow, as a USB
// stick, an SD card or a network share is: every write into a regular file under the folder
// ZENTOVO_DISCO_LENTO takes ZENTOVO_DISCO_LENTO_US microseconds more for each 4,096 bytes (a
// page of the archive) it carries. Both are read at each write, so a test may set them late.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

void rallenta(int fd, size_t lato)
{
    const char *cartella = std::getenv("ZENTOVO_DISCO_LENTO");
    const char *durata = std::getenv("ZENTOVO_DISCO_LENTO_US");
    if (!cartella || !*cartella || !durata || lato == 0)
        return;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    char collegamento[64];
    char percorso[4096];
    std::snprintf(collegamento, sizeof collegamento, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(collegamento, percorso, sizeof percorso - 1);
    const size_t prefisso = std::strlen(cartella);
    if (n <= 0 || size_t(n) <= prefisso || std::strncmp(percorso, cartella, prefisso) != 0 || percorso[prefisso] != '/')
        return;
    const long long us = std::atoll(durata) * static_cast<long long>((lato + 4095) / 4096);
    const timespec pausa{time_t(us / 1000000), long(us % 1000000) * 1000};
    nanosleep(&pausa, nullptr);
}

} // namespace

#define VERO(nome) (reinterpret_cast<decltype(&nome)>(dlsym(RTLD_NEXT, #nome)))

extern "C" {

ssize_t write(int fd, const void *dati, size_t lato)
{
    rallenta(fd, lato);
    return VERO(write)(fd, dati, lato);
}

ssize_t pwrite(int fd, const void *dati, size_t lato, off_t dove)
{
    rallenta(fd, lato);
    return VERO(pwrite)(fd, dati, lato, dove);
}

ssize_t pwrite64(int fd, const void *dati, size_t lato, off64_t dove)
{
    rallenta(fd, lato);
    return VERO(pwrite64)(fd, dati, lato, dove);
}

} // extern "C"
