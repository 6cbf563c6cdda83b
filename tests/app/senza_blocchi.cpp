// Loaded into the program under test (LD_PRELOAD), it gives the program a folder whose files
// cannot be locked, as some network shares are: every flock(2) fails with ENOLCK.
#include <sys/file.h>

#include <cerrno>

extern "C" int flock(int, int)
{
    errno = ENOLCK;
    return -1;
}
