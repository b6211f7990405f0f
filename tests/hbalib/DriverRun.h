// Runs the IT library's test driver program (HBALIB_DRIVER) and returns
// what it printed.
#pragma once
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/Support.h"

extern char** environ;

namespace hbatest {

// Runs the program with these arguments (in folder, when given) and returns
// what it printed on its standard output; *status gets how it ended (its exit
// code, or 128 + the signal). Its standard error is captured: a sanitizer
// report in it fails the test.
inline std::string driveProgram(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& folder = "", int* status = nullptr) {
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(&name[0]);
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return "";
    const int err = support::captureFile();
    if (err < 0) {
        close(out[0]);
        close(out[1]);
        ADD_FAILURE() << "no capture file under /tmp for " << program;
        return "";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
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
    support::expectNoSanitizerReport(program, support::readCapture(err));
    return text;
}

// Runs the driver (driveProgram).
inline std::string drive(const std::vector<std::string>& arguments, const std::string& folder = "",
                         int* status = nullptr) {
    return driveProgram(HBALIB_DRIVER, arguments, folder, status);
}

} // namespace hbatest
