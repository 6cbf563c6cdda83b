// Loaded into a program under test (LD_PRELOAD), it writes down, in order, what the program asks
// of the disk under the folder ZENTOVO_REGISTRO_CARTELLA: every write with its bytes, every
// change of a file's length, every flush of a file or of a folder, every name made, changed or
// removed. The log (ZENTOVO_REGISTRO) lets a test rebuild what the disk could hold after a power
// cut at any point: what was flushed, and any part of what was not.
//
// One record: a letter, the file's inode, the offset, the length, the path's length and the path,
// then `length` bytes for a write. Letters: W write, T length set, F flush of a file, D flush of
// a folder, U name removed, R name changed (the path is "from\0to"), M folder made, X a mark the
// program under test writes itself ("done").
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

#define VERO(nome) (reinterpret_cast<decltype(&nome)>(dlsym(RTLD_NEXT, #nome)))

std::recursive_mutex &blocco()
{
    static std::recursive_mutex m;
    return m;
}

int registro()
{
    static int fd = [] {
        const char *file = std::getenv("ZENTOVO_REGISTRO");
        return file ? VERO(open)(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return fd;
}

const std::string &cartella()
{
    static const std::string c = [] {
        const char *valore = std::getenv("ZENTOVO_REGISTRO_CARTELLA");
        return std::string(valore ? valore : "/nessuna-cartella");
    }();
    return c;
}

bool sotto(const std::string &percorso)
{
    return percorso.compare(0, cartella().size(), cartella()) == 0;
}

std::string percorsoDi(int fd)
{
    char collegamento[64];
    std::snprintf(collegamento, sizeof collegamento, "/proc/self/fd/%d", fd);
    char percorso[4096];
    const ssize_t n = readlink(collegamento, percorso, sizeof percorso - 1);
    return n > 0 ? std::string(percorso, size_t(n)) : std::string();
}

std::string assoluto(const char *percorso)
{
    if (percorso[0] == '/')
        return percorso;
    char qui[4096];
    return getcwd(qui, sizeof qui) ? std::string(qui) + "/" + percorso : std::string(percorso);
}

void scrivi(char lettera, uint64_t inode, int64_t dove, int64_t lato, const std::string &percorso,
            const void *dati = nullptr)
{
    const int fd = registro();
    if (fd < 0)
        return;
    std::string r(1, lettera);
    const uint64_t lungo = percorso.size();
    r.append(reinterpret_cast<const char *>(&inode), 8);
    r.append(reinterpret_cast<const char *>(&dove), 8);
    r.append(reinterpret_cast<const char *>(&lato), 8);
    r.append(reinterpret_cast<const char *>(&lungo), 8);
    r += percorso;
    if (dati)
        r.append(static_cast<const char *>(dati), size_t(lato));
    VERO(write)(fd, r.data(), r.size());
}

// The file behind `fd`, when it is one of the folder watched.
bool osservato(int fd, uint64_t &inode, std::string &percorso, bool &cartellaFile)
{
    if (fd == registro())
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)))
        return false;
    percorso = percorsoDi(fd);
    if (!sotto(percorso))
        return false;
    inode = st.st_ino;
    cartellaFile = S_ISDIR(st.st_mode);
    return true;
}

uint64_t inodeDi(const char *percorso)
{
    struct stat st;
    return lstat(percorso, &st) == 0 ? st.st_ino : 0;
}

int flush(int fd, int r)
{
    uint64_t inode;
    std::string percorso;
    bool dir;
    if (r == 0 && osservato(fd, inode, percorso, dir))
        scrivi(dir ? 'D' : 'F', inode, 0, 0, percorso);
    return r;
}

void scrittura(int fd, const void *dati, ssize_t scritti, int64_t dove)
{
    uint64_t inode;
    std::string percorso;
    bool dir;
    if (scritti > 0 && osservato(fd, inode, percorso, dir))
        scrivi('W', inode, dove, scritti, percorso, dati);
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *dati, size_t lato)
{
    const std::lock_guard<std::recursive_mutex> b(blocco());
    const off_t dove = lseek(fd, 0, SEEK_CUR);
    const ssize_t n = VERO(write)(fd, dati, lato);
    scrittura(fd, dati, n, dove);
    return n;
}

ssize_t pwrite(int fd, const void *dati, size_t lato, off_t dove)
{
    const std::lock_guard<std::recursive_mutex> b(blocco());
    const ssize_t n = VERO(pwrite)(fd, dati, lato, dove);
    scrittura(fd, dati, n, dove);
    return n;
}

ssize_t pwrite64(int fd, const void *dati, size_t lato, off64_t dove)
{
    const std::lock_guard<std::recursive_mutex> b(blocco());
    const ssize_t n = VERO(pwrite64)(fd, dati, lato, dove);
    scrittura(fd, dati, n, dove);
    return n;
}

int ftruncate(int fd, off_t lato)
{
    const std::lock_guard<std::recursive_mutex> b(blocco());
    const int r = VERO(ftruncate)(fd, lato);
    uint64_t inode;
    std::string percorso;
    bool dir;
    if (r == 0 && osservato(fd, inode, percorso, dir))
        scrivi('T', inode, lato, 0, percorso);
    return r;
}

int ftruncate64(int fd, off64_t lato)
{
    const std::lock_guard<std::recursive_mutex> b(blocco());
    const int r = VERO(ftruncate64)(fd, lato);
    uint64_t inode;
    std::string percorso;
    bool dir;
    if (r == 0 && osservato(fd, inode, percorso, dir))
        scrivi('T', inode, lato, 0, percorso);
    return r;
}

int fsync(int fd)
{
    const std::lock_guard<std::recursive_mutex> b(blocco());
    return flush(fd, VERO(fsync)(fd));
}

int fdatasync(int fd)
{
    const std::lock_guard<std::recursive_mutex> b(blocco());
    return flush(fd, VERO(fdatasync)(fd));
}

int unlink(const char *percorso)
{
    const std::lock_guard<std::recursive_mutex> b(blocco());
    const std::string p = assoluto(percorso);
    const uint64_t inode = inodeDi(percorso);
    const int r = VERO(unlink)(percorso);
    if (r == 0 && sotto(p))
        scrivi('U', inode, 0, 0, p);
    return r;
}

int rename(const char *da, const char *a)
{
    const std::lock_guard<std::recursive_mutex> b(blocco());
    const std::string p = assoluto(da) + std::string(1, '\0') + assoluto(a);
    const uint64_t inode = inodeDi(da);
    const int r = VERO(rename)(da, a);
    if (r == 0 && sotto(assoluto(da)))
        scrivi('R', inode, 0, 0, p);
    return r;
}

int mkdir(const char *percorso, mode_t modo)
{
    const std::lock_guard<std::recursive_mutex> b(blocco());
    const int r = VERO(mkdir)(percorso, modo);
    const std::string p = assoluto(percorso);
    if (r == 0 && sotto(p))
        scrivi('M', inodeDi(percorso), 0, 0, p);
    return r;
}

// The program under test marks a point of its own: what it has reported done.
void zentovo_registro_segna(const char *testo)
{
    const std::lock_guard<std::recursive_mutex> b(blocco());
    scrivi('X', 0, 0, 0, testo);
}
}
