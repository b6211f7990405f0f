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

// A name of the simulated world: its folder as the system resolves it and
// the file's name there; for the world file, the files beside it too.
struct WorldName {
    std::string folder;
    std::string name;
    bool withBeside;
};

// The world and the journal as named and, when that is a link, the file it
// resolves to (beside which the simulator keeps the world's files).
std::vector<WorldName> worldNames() {
    std::vector<WorldName> names;
    auto add = [&names](const std::string& path, bool withBeside) {
        if (char* folder = realpath(folderOf(path).c_str(), nullptr)) {
            names.push_back({folder, baseOf(path), withBeside});
            free(folder);
        }
    };
    auto addNamed = [&add](const std::string& named, bool withBeside) {
        if (named.empty())
            return;
        add(named, withBeside);
        if (char* real = realpath(named.c_str(), nullptr)) {
            add(real, withBeside);
            free(real);
        }
    };
    addNamed(simworld::namedPath(), true);
    addNamed(simworld::journalPath(), false);
    return names;
}

bool isNameOf(const WorldName& world, const std::string& name) {
    return world.withBeside ? simworld::isWorldName(world.name, name) : world.name == name;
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
        if (world.folder == folder && isNameOf(world, name))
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
            if (isNameOf(world, entry->d_name) &&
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

// The digits of the largest process id.
const size_t kPidDigits = 10;

// The longest name the target's folder takes.
size_t longestName(const std::string& path) {
    long longest = pathconf(folderOf(path).c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<size_t>(longest) : 255;
}

// The start of a temporary's name for a target's name, before the process
// id: "<name>.tmp.", or, for a name too long for that in its folder, the
// name's start and a digest of the whole name before ".tmp.". Both depend
// on the name alone, so that a later run finds what a dead one left.
std::string temporaryStart(const std::string& path, bool shortened) {
    const std::string name = baseOf(path);
    if (!shortened)
        return name + kTemporaryMark;
    uint64_t digest = 0xcbf29ce484222325ull; // FNV-1a
    for (unsigned char c : name)
        digest = (digest ^ c) * 0x100000001b3ull;
    char mark[24];
    snprintf(mark, sizeof(mark), "~%016llx", static_cast<unsigned long long>(digest));
    const size_t other = strlen(mark) + strlen(kTemporaryMark) + kPidDigits;
    const size_t longest = longestName(path);
    return name.substr(0, longest > other ? longest - other : 0) + mark + kTemporaryMark;
}

// The temporary of this process for a target: "<name>.tmp.<pid>" when the
// folder takes a name that long, else the shortened form.
std::string temporaryOf(const std::string& path) {
    const std::string pid = std::to_string(static_cast<long>(getpid()));
    const bool fits = baseOf(path).size() + strlen(kTemporaryMark) + pid.size() <= longestName(path);
    const std::string folder =
        path.rfind('/') == std::string::npos ? "" : path.substr(0, path.rfind('/') + 1);
    return folder + temporaryStart(path, !fits) + pid;
}

// Removes the temporaries of a target (either form) of the user whose
// process is gone.
void removeStaleTemporaries(const std::string& path) {
    DebugScope scope("UserFile::removeStaleTemporaries");
    const std::string folder = folderOf(path);
    const std::string starts[] = {temporaryStart(path, false), temporaryStart(path, true)};
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (struct dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        const char* digits = nullptr;
        for (const std::string& start : starts) {
            if (strncmp(name, start.c_str(), start.size()) == 0)
                digits = name + start.size();
        }
        if (!digits)
            continue;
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
    if (const char* why = kindRefusal(info))
        return why;
    return isWorldFile(info) ? worldRefusal() : nullptr;
}

// Puts the temporary in the target's place, never over a link or any other
// file than a regular one, even one put there since the look: a missing
// target is made without replacing anything; an existing one is exchanged
// with the temporary, and what came out is put back unless it is a regular
// file. Where the file system has neither, the look is made again just
// before the rename. 0, or -1 with errno or *refusal set.
int placeTemporary(const std::string& temporary, const std::string& target, const char** refusal) {
    const char* from = temporary.c_str();
    const char* to = target.c_str();
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
            return 0;
        if (errno == EINVAL || errno == ENOSYS)
            break;
        if (errno != EEXIST)
            return -1;
        if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) != 0) {
            if (errno == ENOENT)
                continue; // gone meanwhile: made anew
            if (errno == EINVAL || errno == ENOSYS)
                break;
            return -1;
        }
        struct stat earlier;
        const bool looked = lstat(from, &earlier) == 0;
        if (looked && S_ISREG(earlier.st_mode)) {
            if (unlink(from) != 0)
                debugLog(2, "UserFile: the earlier %s stays as %s: %s", to, from, strerror(errno));
            return 0;
        }
        const int failure = errno;
        if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) != 0)
            debugLog(2, "UserFile: %s could not be put back: %s", to, strerror(errno));
        if (looked)
            *refusal = kindRefusal(earlier);
        errno = failure;
        return -1;
    }
    struct stat info;
    if (lstat(to, &info) == 0 && (*refusal = kindRefusal(info)) != nullptr)
        return -1;
    return ::rename(from, to);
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
    temporary = temporaryOf(path);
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

int UserFile::finish(bool keep, const char** refusal) {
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
        const char* placed = nullptr;
        if (keep && ok && placeTemporary(temporary, target, &placed) != 0) {
            ok = false;
            if (refusal)
                *refusal = placed;
        }
        // Only the temporary itself: never what an exchange left in its place.
        const int failure = errno;
        struct stat info;
        if (!(keep && ok) && lstat(temporary.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            unlink(temporary.c_str());
        errno = failure;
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
    const char* refusal = nullptr;
    if (finish(true, &refusal) != 0) {
        if (refusal)
            fail(refusal, true);
        else
            fail(strerror(errno ? errno : EIO), false);
        return scope.exit(-1);
    }
    return scope.exit(0);
}

void UserFile::discard() {
    if (file || appendFd >= 0 || !temporary.empty())
        finish(false, nullptr);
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
