#include "output/UserFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/abi/SimWorldFiles.h"

namespace {

const char kTemporaryMark[] = ".tmp.";

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name of the simulated world: its folder as the system resolves it, and
// the world file's name there.
struct WorldName {
    std::string folder;
    std::string name;
};

// The world as named and, when that is a link, the file it resolves to
// (beside which the simulator keeps its files).
std::vector<WorldName> worldNames() {
    std::vector<WorldName> names;
    auto add = [&names](const std::string& path) {
        if (char* folder = realpath(folderOf(path).c_str(), nullptr)) {
            names.push_back({folder, baseOf(path)});
            free(folder);
        }
    };
    const std::string named = simworld::namedPath();
    add(named);
    if (char* real = realpath(named.c_str(), nullptr)) {
        add(real);
        free(real);
    }
    return names;
}

// Whether a path names a file of the simulated world (transport/abi/
// SimWorldFiles.h) by its name in the world's folder, whether the file is
// there yet or not.
bool namesWorldFile(const std::string& path) {
    char* resolved = realpath(folderOf(path).c_str(), nullptr);
    if (!resolved)
        return false;
    const std::string folder = resolved;
    free(resolved);
    const std::string name = baseOf(path);
    for (const WorldName& world : worldNames()) {
        if (world.folder == folder && simworld::isWorldName(world.name, name))
            return true;
    }
    return false;
}

// Whether an existing file is one of the simulated world's under another
// name (a hard link), by device and inode.
bool isWorldFile(const struct stat& target) {
    for (const WorldName& world : worldNames()) {
        DIR* dir = opendir(world.folder.c_str());
        if (!dir)
            continue;
        bool found = false;
        while (struct dirent* entry = readdir(dir)) {
            struct stat info;
            if (simworld::isWorldName(world.name, entry->d_name) &&
                stat((world.folder + "/" + entry->d_name).c_str(), &info) == 0 &&
                info.st_dev == target.st_dev && info.st_ino == target.st_ino) {
                found = true;
                break;
            }
        }
        closedir(dir);
        if (found)
            return true;
    }
    return false;
}

// Why a file of this kind is never written, or null for a regular file.
const char* kindRefusal(const struct stat& info) {
    if (S_ISREG(info.st_mode))
        return nullptr;
    if (S_ISDIR(info.st_mode))
        return "it is a directory";
    if (S_ISFIFO(info.st_mode))
        return "it is a FIFO";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return "it is a device";
    if (S_ISLNK(info.st_mode))
        return "it is a symbolic link";
    return "it is not a regular file";
}

const char* worldRefusal() {
    return "it is a file of the simulated world";
}

// Removes "<name>.tmp.<pid>" files of the user whose process is gone.
void removeStaleTemporaries(const std::string& path) {
    DebugScope scope("UserFile::removeStaleTemporaries");
    const std::string folder = folderOf(path);
    const std::string prefix = baseOf(path) + kTemporaryMark;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (struct dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const char* digits = name + prefix.size();
        char* end = nullptr;
        errno = 0;
        long pid = strtol(digits, &end, 10);
        if (!*digits || *end || errno != 0 || pid <= 0 || pid == static_cast<long>(getpid()))
            continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        const std::string stale = folder + "/" + name;
        struct stat info;
        if (lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
            debugLog(3, "UserFile: removing %s of a process that is gone", stale.c_str());
            unlink(stale.c_str());
        }
    }
    closedir(dir);
}

FileHandle* handleOver(int fd, const char* mode) {
    FILE* stream = fdopen(fd, mode);
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    FileHandleLibStdC* handle = new FileHandleLibStdC(stream);
    if (!handle)
        fclose(stream);
    return handle;
}

// Checks an append's target and opens it (a new file is created exclusively).
// Returns the descriptor, or -1 with *reason (and *rule for a refusal by rule).
int openForAppend(const std::string& path, bool* created, const char** reason, bool* rule) {
    *created = false;
    *rule = false;
    if (namesWorldFile(path)) {
        *reason = worldRefusal();
        *rule = true;
        return -1;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                *reason = strerror(errno);
                return -1;
            }
            int fd = ::open(path.c_str(),
                            O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd >= 0) {
                *created = true;
                return fd;
            }
            if (errno == EEXIST)
                continue; // made meanwhile: examined again
            *reason = strerror(errno);
            return -1;
        }
        if (const char* why = kindRefusal(info)) {
            *reason = why;
            *rule = true;
            return -1;
        }
        int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            *rule = errno == ELOOP;
            *reason = errno == ELOOP ? "it is a symbolic link" : strerror(errno);
            return -1;
        }
        // What was opened is what counts: it may have changed since the look.
        struct stat opened;
        const char* why = fstat(fd, &opened) != 0 ? strerror(errno) : kindRefusal(opened);
        if (!why && isWorldFile(opened))
            why = worldRefusal();
        if (why) {
            ::close(fd);
            *reason = why;
            *rule = true;
            return -1;
        }
        int flags = fcntl(fd, F_GETFL);
        if (flags >= 0)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        return fd;
    }
    *reason = "it keeps changing";
    return -1;
}

// Why a file may not be replaced, or null.
const char* replaceRefusal(const std::string& path, bool* rule) {
    struct stat info;
    *rule = true;
    if (namesWorldFile(path))
        return worldRefusal();
    *rule = false;
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? nullptr : strerror(errno);
    *rule = true;
    if (S_ISLNK(info.st_mode))
        return info.st_uid != geteuid() && info.st_uid != 0 ? "it is a link of another user" : nullptr;
    if (const char* why = kindRefusal(info))
        return why;
    return isWorldFile(info) ? worldRefusal() : nullptr;
}

std::string refusalText(const std::string& path, const char* reason) {
    return "The file " + path + " is not written: " + reason;
}

} // namespace

bool UserFile::check(const std::string& path, std::string* refusal) {
    DebugScope scope("UserFile::check");
    bool rule = false;
    const char* reason = path.empty() ? "no name is given" : replaceRefusal(path, &rule);
    if (reason && rule && refusal)
        *refusal = refusalText(path, reason);
    return !(reason && rule);
}

UserFile::~UserFile() {
    discard();
}

void UserFile::fail(const char* reason, bool rule) {
    byRule = rule;
    why = refusalText(target, reason);
    debugLog(2, "UserFile: %s", why.c_str());
}

int UserFile::open(const std::string& path, Kind how) {
    DebugScope scope("UserFile::open");
    discard();
    kind = how;
    target = path;
    byRule = false;
    why.clear();
    if (path.empty()) {
        fail("no name is given", true);
        return scope.exit(-1);
    }
    if (how == kAppend) {
        const char* reason = nullptr;
        bool rule = false;
        appendFd = openForAppend(path, &created, &reason, &rule);
        if (appendFd < 0) {
            fail(reason, rule);
            return scope.exit(-1);
        }
        int readFd = dup(appendFd);
        FileHandle* reader = readFd >= 0 ? handleOver(readFd, "r") : nullptr;
        FILE* writes = reader ? open_memstream(&held, &heldLength) : nullptr;
        if (!writes) {
            if (reader)
                FileIO::getInstance()->close(reader);
            fail(strerror(errno ? errno : ENOMEM), false);
            discard();
            return scope.exit(-1);
        }
        static_cast<FileHandleLibStdC*>(reader)->setWriteStream(writes);
        file = reader;
        return scope.exit(0);
    }
    bool rule = false;
    if (const char* reason = replaceRefusal(path, &rule)) {
        fail(reason, rule);
        return scope.exit(-1);
    }
    removeStaleTemporaries(path);
    temporary = path + kTemporaryMark + std::to_string(static_cast<long>(getpid()));
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST && unlink(temporary.c_str()) == 0)
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        fail(strerror(errno), false);
        temporary.clear();
        return scope.exit(-1);
    }
    file = handleOver(fd, "wb");
    if (!file) {
        fail(strerror(errno ? errno : ENOMEM), false);
        unlink(temporary.c_str());
        temporary.clear();
        return scope.exit(-1);
    }
    return scope.exit(0);
}

int UserFile::finish(bool keep) {
    FileHandleLibStdC* own = dynamic_cast<FileHandleLibStdC*>(file);
    bool ok = own != nullptr;
    if (own) {
        FILE* writes = own->getWriteStream();
        if (writes != own->getStream()) {
            ok = fflush(writes) == 0 && !ferror(writes);
            fclose(writes);
            own->setWriteStream(nullptr);
        } else if (fflush(writes) != 0 || ferror(writes)) {
            ok = false;
        }
        if (FileIO::getInstance()->close(file) != 0)
            ok = false;
        file = nullptr;
    }
    if (kind == kAppend) {
        if (keep && ok && appendFd >= 0) {
            struct stat before;
            const bool measured = fstat(appendFd, &before) == 0;
            for (size_t done = 0; done < heldLength;) {
                ssize_t n = ::write(appendFd, held + done, heldLength - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    ok = false;
                    break;
                }
                done += static_cast<size_t>(n);
            }
            // A part of the run's bytes (a full disk) is taken back: the file
            // stays as it was.
            if (!ok && measured) {
                const int failure = errno;
                if (ftruncate(appendFd, before.st_size) != 0)
                    debugLog(2, "UserFile: %s could not be cut back: %s", target.c_str(), strerror(errno));
                errno = failure;
            }
        }
        if (appendFd >= 0 && ::close(appendFd) != 0)
            ok = false;
        appendFd = -1;
        if (created && !(keep && ok))
            unlink(target.c_str());
        created = false;
        free(held);
        held = nullptr;
        heldLength = 0;
    } else if (!temporary.empty()) {
        if (keep && ok && ::rename(temporary.c_str(), target.c_str()) != 0)
            ok = false;
        if (!(keep && ok))
            unlink(temporary.c_str());
        temporary.clear();
    }
    return ok ? 0 : -1;
}

int UserFile::commit() {
    DebugScope scope("UserFile::commit");
    if (!file) {
        if (why.empty())
            fail("it is not open", false);
        return scope.exit(-1);
    }
    if (finish(true) != 0) {
        fail(strerror(errno ? errno : EIO), false);
        return scope.exit(-1);
    }
    return scope.exit(0);
}

void UserFile::discard() {
    if (file || appendFd >= 0 || !temporary.empty())
        finish(false);
}

namespace {

// What openUserFileForAppend found at a path the first time this process
// opened it, for undoUserFileAppends.
struct AppendStart {
    std::string path;
    dev_t device;
    ino_t inode;
    off_t length;
    bool created;
};

std::vector<AppendStart>& appendStarts() {
    static std::vector<AppendStart> starts;
    return starts;
}

void noteAppendStart(const std::string& path, int fd, bool created) {
    for (const AppendStart& start : appendStarts()) {
        if (start.path == path)
            return;
    }
    struct stat info;
    if (fstat(fd, &info) == 0)
        appendStarts().push_back({path, info.st_dev, info.st_ino, created ? 0 : info.st_size, created});
}

} // namespace

void undoUserFileAppends() {
    DebugScope scope("undoUserFileAppends");
    for (const AppendStart& start : appendStarts()) {
        int fd = ::open(start.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat info;
        // Only the file the run wrote, never another one put in its place since.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == start.device &&
            info.st_ino == start.inode) {
            debugLog(2, "UserFile: taking back what the run added to %s", start.path.c_str());
            if (start.created)
                unlink(start.path.c_str());
            else if (info.st_size > start.length && ftruncate(fd, start.length) != 0)
                debugLog(2, "UserFile: %s could not be cut back: %s", start.path.c_str(), strerror(errno));
        }
        ::close(fd);
    }
    appendStarts().clear();
}

FileHandle* openUserFileForAppend(const char* path, const char* mode, std::string* refusal) {
    DebugScope scope("openUserFileForAppend");
    std::string name = path ? path : "";
    bool created = false, rule = false;
    const char* reason = "no name is given";
    int fd = name.empty() ? -1 : openForAppend(name, &created, &reason, &rule);
    if (fd < 0) {
        debugLog(2, "openUserFileForAppend: %s", refusalText(name, reason).c_str());
        if (refusal)
            *refusal = refusalText(name, reason);
        return nullptr;
    }
    noteAppendStart(name, fd, created);
    // A stream opened for appending writes at the end whatever the mode's letter.
    FileHandle* handle = handleOver(fd, mode && strchr(mode, '+') ? "a+" : "a");
    if (!handle && refusal)
        *refusal = refusalText(name, strerror(errno ? errno : ENOMEM));
    return handle;
}
