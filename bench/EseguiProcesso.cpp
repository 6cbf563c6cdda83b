/*
 * Starts a program with posix_spawn, waits for it and turns its end into true or false.
 */
#include "EseguiProcesso.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

bool EseguiProcesso(const std::vector<QByteArray> &argomenti)
{
    std::vector<char *> argv;
    for (const QByteArray &a : argomenti)
        argv.push_back(const_cast<char *>(a.constData()));
    // The argument array must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    int stato = 0;
    // A program ended by a signal fails WIFEXITED and so counts as failed.
    return rc == 0 && waitpid(pid, &stato, 0) == pid && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}
