/*
 * Starts a program through posix_spawnp, gathers its standard error through a pipe and turns its
 * end into a text that is empty on success. The steps depend on their order: close the parent's
 * write end, read to the end, then wait.
 */
#include "tools/gravewick-bundle/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

std::string RunProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers lead into argv's own strings, which outlive the spawn.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int errPipe[2];
    if (pipe(errPipe) != 0)
        return std::string("cannot make a pipe: ") + std::strerror(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, the read loop would never see end of file.
    close(errPipe[1]);
    if (spawned != 0) {
        close(errPipe[0]);
        return "cannot run " + argv[0] + ": " + std::strerror(spawned);
    }
    std::string errors;
    char buffer[4096];
    ssize_t n;
    // Draining before waiting keeps a child with much to say from blocking on a full pipe.
    while ((n = read(errPipe[0], buffer, sizeof buffer)) > 0)
        errors.append(buffer, static_cast<size_t>(n));
    close(errPipe[0]);
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    std::string what =
        argv[0] + (WIFEXITED(status) ? " exited with status " + std::to_string(WEXITSTATUS(status))
                                     : std::string(" was stopped by a signal"));
    // Trailing newlines go: "bad\n\n" becomes "bad".
    if (!errors.empty())
        what += ": " + errors.substr(0, errors.find_last_not_of("\n") + 1);
    return what;
}
