// Runs the IT library's test driver program (HBALIB_DRIVER) and returns
// what it printed.
#pragma once
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace hbatest {

// Runs the driver with these arguments (in folder, when given) and returns
// what it printed; *status gets how it ended (its exit code, or 128 + the
// signal).
inline std::string drive(const std::vector<std::string>& arguments, const std::string& folder = "",
                         int* status = nullptr) {
    std::vector<char*> argv;
    std::string program = HBALIB_DRIVER;
    argv.push_back(&program[0]);
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = read(out[0], chunk, sizeof(chunk))) > 0)
        text.append(chunk, static_cast<size_t>(n));
    close(out[0]);
    int ended = -1;
    if (spawned == 0 && waitpid(pid, &ended, 0) == pid && status)
        *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : 128 + WTERMSIG(ended);
    return text;
}

} // namespace hbatest
