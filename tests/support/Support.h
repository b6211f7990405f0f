// What the tests of every folder share: reading and writing files, a private
// temporary folder, running a program with its output captured, and a fixed
// time zone for one scope.
//
//   support::TempFolder folder;                 // removed with everything in it
//   support::writeFile(folder.path("a.txt"), "text");
//   support::RunResult r = support::runProgram("/bin/echo", {"hi"});
//   EXPECT_EQ(r.out, "hi\n");
#pragma once
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace support {

// Fixes the time zone (TZ) for one scope and puts the previous one back.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        const char* old = getenv("TZ");
        had = old != nullptr;
        if (had)
            previous = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (had)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    bool had = false;
    std::string previous;
};

// The whole file, or "" when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return text;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), file)) > 0)
        text.append(chunk, n);
    fclose(file);
    return text;
}

// Replaces the file's contents and sets its mode; false when it cannot be written.
inline bool writeFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0)
        return false;
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    chmod(path.c_str(), mode);
    return ok;
}

// Whether the path names anything, a dangling link included.
inline bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The source tree (KELVANE_SOURCE_DIR, which every test's environment carries).
inline std::string sourceDir() {
    const char* source = getenv("KELVANE_SOURCE_DIR");
    return source ? source : ".";
}

// Removes a folder and everything in it, never following links.
inline void removeTree(const std::string& path) {
    nftw(
        path.c_str(), [](const char* name, const struct stat*, int, struct FTW*) { return ::remove(name); },
        16, FTW_DEPTH | FTW_PHYS);
}

// A new folder under /tmp, removed with its contents when the object goes.
class TempFolder {
public:
    explicit TempFolder(const char* prefix = "kelvane-test") {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const char* made = mkdtemp(name.data());
        folder = made ? made : "";
    }
    ~TempFolder() {
        if (!folder.empty())
            removeTree(folder);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !folder.empty(); }
    const std::string& dir() const { return folder; }
    std::string path(const std::string& name) const { return folder + "/" + name; }

private:
    std::string folder;
};

struct RunResult {
    int exitCode = -1; // the exit status, or 128 + signal
    std::string out;
    std::string err;
    bool timedOut = false;
};

struct RunOptions {
    std::string directory;        // working folder of the program ("" keeps the test's)
    std::vector<std::string> env; // extra "NAME=value" assignments
    std::string input;            // standard input ("" reads /dev/null)
    int timeoutSeconds = 0;       // 0 waits for ever; otherwise the program is killed
};

// Runs the program with the arguments and returns what it wrote and how it ended.
inline RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                            const RunOptions& options = RunOptions()) {
    RunResult result;
    auto scratch = [] {
        char name[] = "/tmp/kelvane-capture-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0)
            unlink(name);
        return fd;
    };
    int out = scratch(), err = scratch(), in = scratch();
    if (out < 0 || err < 0 || in < 0) {
        result.err = std::string("no capture file under /tmp: ") + std::strerror(errno);
        for (int fd : {out, err, in})
            if (fd >= 0)
                close(fd);
        return result;
    }
    if (!options.input.empty() &&
        write(in, options.input.data(), options.input.size()) != static_cast<ssize_t>(options.input.size()))
        return result;
    lseek(in, 0, SEEK_SET);
    pid_t pid = fork();
    if (pid < 0) {
        // Said, not mistaken for a run that printed nothing (waitpid(-1)
        // would wait for any child).
        result.err = std::string("fork failed: ") + std::strerror(errno);
        for (int fd : {out, err, in})
            close(fd);
        return result;
    }
    if (pid == 0) {
        if (!options.directory.empty() && chdir(options.directory.c_str()) != 0)
            _exit(126);
        int input = options.input.empty() ? open("/dev/null", O_RDONLY) : in;
        dup2(input, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (const std::string& assignment : options.env)
            putenv(const_cast<char*>(assignment.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (options.timeoutSeconds > 0) {
        const long steps = options.timeoutSeconds * 100L;
        long i = 0;
        for (; i < steps && waitpid(pid, &status, WNOHANG) != pid; ++i) {
            struct timespec pause = {0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        if (i == steps) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = true;
        }
    } else {
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    auto drain = [](int fd) {
        std::string text;
        lseek(fd, 0, SEEK_SET);
        char chunk[4096];
        ssize_t n;
        while ((n = read(fd, chunk, sizeof(chunk))) > 0)
            text.append(chunk, static_cast<size_t>(n));
        close(fd);
        return text;
    };
    result.out = drain(out);
    result.err = drain(err);
    close(in);
    return result;
}

} // namespace support
