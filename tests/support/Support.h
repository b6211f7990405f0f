// What the tests of every folder share: reading and writing files, a private
// temporary folder, running a program with its output captured (a sanitizer
// report on its standard error fails the test), and a fixed time zone for one
// scope.
//
//   support::TempFolder folder;                 // removed with everything in it
//   support::writeFile(folder.path("a.txt"), "text");
//   support::RunResult r = support::runProgram("/bin/echo", {"hi"});
//   EXPECT_EQ(r.out, "hi\n");
#pragma once
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <gtest/gtest.h>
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

// A file under /tmp for a child's output, already unlinked so that it never
// outlives the test; -1 when none can be made.
inline int captureFile() {
    char name[] = "/tmp/kelvane-capture-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0)
        unlink(name);
    return fd;
}

// What the capture holds, from its start; closes it.
inline std::string readCapture(int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char chunk[4096];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof(chunk))) > 0)
        text.append(chunk, static_cast<size_t>(n));
    close(fd);
    return text;
}

// The first line of the text that is a sanitizer's report (undefined
// behaviour, a memory error, a leak, a data race), or "" when none is.
inline std::string sanitizerReport(const std::string& text) {
    static const char* const kMarks[] = {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                         "WARNING: ThreadSanitizer"};
    size_t first = std::string::npos;
    for (const char* mark : kMarks)
        first = std::min(first, text.find(mark));
    if (first == std::string::npos)
        return "";
    const size_t start = text.rfind('\n', first);
    const size_t begin = start == std::string::npos ? 0 : start + 1;
    return text.substr(begin, text.find('\n', first) - begin);
}

// Fails the running test when what a program it started wrote on its standard
// error holds a sanitizer's report, however the program ended: the report is
// the sign of the fault, not the exit code.
inline void expectNoSanitizerReport(const std::string& program, const std::string& err) {
    const std::string report = sanitizerReport(err);
    if (!report.empty())
        ADD_FAILURE() << program << " wrote a sanitizer report: " << report << "\nits standard error:\n"
                      << err;
}

// A program started in the background in the options' folder and
// environment, its standard error captured; standard input and output stay
// the test's unless `setup`, run in the child just before the program, sets
// them. Its end (finish, ended, or the destructor, which kills a run still
// going) fails the test on a sanitizer report in its standard error.
class StartedProgram {
public:
    StartedProgram(const std::string& program, const std::vector<std::string>& args,
                   const RunOptions& options = RunOptions(), const std::function<void()>& setup = nullptr)
        : program(program) {
        errFd = captureFile();
        if (errFd < 0) {
            failure = std::string("no capture file under /tmp: ") + std::strerror(errno);
            return;
        }
        child = fork();
        if (child < 0) {
            // Said, not mistaken for a run that printed nothing (waitpid(-1)
            // would wait for any child).
            failure = std::string("fork failed: ") + std::strerror(errno);
            close(errFd);
            return;
        }
        if (child == 0) {
            if (!options.directory.empty() && chdir(options.directory.c_str()) != 0)
                _exit(126);
            dup2(errFd, 2);
            for (const std::string& assignment : options.env)
                putenv(const_cast<char*>(assignment.c_str()));
            if (setup)
                setup();
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
    }
    ~StartedProgram() {
        if (child > 0 && !reaped) {
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            end(status);
        }
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Why the program could not be started ("" when it was).
    const std::string& startFailure() const { return failure; }
    pid_t pid() const { return child; }

    // Whether the program has ended, without waiting for it.
    bool ended() {
        int status = 0;
        if (!reaped && child > 0 && waitpid(child, &status, WNOHANG) == child)
            end(status);
        return reaped;
    }
    // Waits for the end (with a timeout in seconds the program is killed
    // after it); the exit code, or 128 + the signal (-1 when it never started).
    int finish(int timeoutSeconds = 0) {
        if (child <= 0 || reaped)
            return exitCode;
        int status = 0;
        if (timeoutSeconds > 0) {
            const long steps = timeoutSeconds * 100L;
            long i = 0;
            for (; i < steps && waitpid(child, &status, WNOHANG) != child; ++i) {
                struct timespec pause = {0, 10 * 1000 * 1000};
                nanosleep(&pause, nullptr);
            }
            if (i == steps) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                killed = true;
            }
        } else {
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        end(status);
        return exitCode;
    }
    bool timedOut() const { return killed; }
    // What the program wrote on its standard error, once it has ended.
    const std::string& err() const { return errText; }

private:
    void end(int status) {
        reaped = true;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        errText = readCapture(errFd);
        expectNoSanitizerReport(program, errText);
    }

    std::string program;
    std::string failure;
    pid_t child = -1;
    int errFd = -1;
    bool reaped = false;
    bool killed = false;
    int exitCode = -1;
    std::string errText;
};

// Runs the program with the arguments and returns what it wrote and how it
// ended; a sanitizer report on its standard error fails the test.
inline RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                            const RunOptions& options = RunOptions()) {
    RunResult result;
    int out = captureFile(), in = captureFile();
    if (out < 0 || in < 0) {
        result.err = std::string("no capture file under /tmp: ") + std::strerror(errno);
        for (int fd : {out, in})
            if (fd >= 0)
                close(fd);
        return result;
    }
    if (!options.input.empty() &&
        write(in, options.input.data(), options.input.size()) != static_cast<ssize_t>(options.input.size())) {
        close(out);
        close(in);
        return result;
    }
    lseek(in, 0, SEEK_SET);
    StartedProgram started(program, args, options, [&] {
        dup2(options.input.empty() ? open("/dev/null", O_RDONLY) : in, 0);
        dup2(out, 1);
    });
    if (!started.startFailure().empty()) {
        result.err = started.startFailure();
        close(out);
        close(in);
        return result;
    }
    result.exitCode = started.finish(options.timeoutSeconds);
    result.timedOut = started.timedOut();
    result.out = readCapture(out);
    result.err = started.err();
    close(in);
    return result;
}

} // namespace support
