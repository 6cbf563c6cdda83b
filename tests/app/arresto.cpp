// Loaded into the program under test (LD_PRELOAD), it stops the process as a crash or a power
// cut would: with SIGKILL, just before the N-th write, flush, rename or link of a regular file, N being
// ZENTOVO_ARRESTO_AL. Without it, it only counts them, and writes the count into the file named
// by ZENTOVO_ARRESTO_CONTA when the process ends.
#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long passi;

void passo()
{
    static long arresto = -1;
    if (arresto < 0) {
        const char *valore = getenv("ZENTOVO_ARRESTO_AL");
        arresto = valore ? std::atol(valore) : 0;
    }
    if (++passi == arresto)
        kill(getpid(), SIGKILL);
}

void passoSuFile(int fd)
{
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        passo();
}

__attribute__((destructor)) void conta()
{
    const char *file = std::getenv("ZENTOVO_ARRESTO_CONTA");
    std::FILE *f = file ? std::fopen(file, "w") : nullptr;
    if (f) {
        std::fprintf(f, "%ld\n", passi);
        std::fclose(f);
    }
}

} // namespace

// The function the program would have called, found past this library.
#define VERO(nome) (reinterpret_cast<decltype(&nome)>(dlsym(RTLD_NEXT, #nome)))

extern "C" {

ssize_t write(int fd, const void *dati, size_t lato)
{
    passoSuFile(fd);
    return VERO(write)(fd, dati, lato);
}

ssize_t pwrite(int fd, const void *dati, size_t lato, off_t dove)
{
    passoSuFile(fd);
    return VERO(pwrite)(fd, dati, lato, dove);
}

ssize_t pwrite64(int fd, const void *dati, size_t lato, off64_t dove)
{
    passoSuFile(fd);
    return VERO(pwrite64)(fd, dati, lato, dove);
}

int fsync(int fd)
{
    passo();
    return VERO(fsync)(fd);
}

int fdatasync(int fd)
{
    passo();
    return VERO(fdatasync)(fd);
}

int rename(const char *da, const char *a)
{
    passo();
    return VERO(rename)(da, a);
}

int link(const char *da, const char *a)
{
    passo();
    return VERO(link)(da, a);
}
}
