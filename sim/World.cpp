#include "sim/World.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

size_t gWriteFailpoint = 0;

std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const std::string& text, std::string* error) {
    size_t done = 0;
    size_t limit = text.size();
    bool crash = gWriteFailpoint > 0 && gWriteFailpoint < limit;
    if (crash)
        limit = gWriteFailpoint;
    while (done < limit) {
        ssize_t n = ::write(fd, text.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errnoText("write");
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (crash)
        _exit(99); // the test seam: the process dies in the middle of the write
    return true;
}

bool isTrusted(const std::string& file, const struct stat& info, std::string* reason) {
    if (info.st_uid != geteuid() && info.st_uid != 0) {
        *reason = file + ": owned by another user";
        return false;
    }
    if (info.st_mode & (S_IWGRP | S_IWOTH)) {
        *reason = file + ": writable by group or others";
        return false;
    }
    return true;
}

// The pid of a "<name>.tmp.<pid>" leftover: decimal digits only, no leading zero.
bool parsePid(const char* text, pid_t* pid) {
    if (*text < '1' || *text > '9')
        return false;
    uint64_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        if (value > 0x7FFFFFFFu)
            return false;
    }
    *pid = static_cast<pid_t>(value);
    return true;
}

} // namespace

World::~World() {
    if (lockFd >= 0)
        ::close(lockFd);
}

std::string World::resolvePath() {
    const char* fromEnvironment = getenv("KELVANE_SIM_WORLD");
    if (fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return "kelvane-sim-world.json";
}

void World::setWriteFailpoint(size_t bytes) {
    gWriteFailpoint = bytes;
}

bool World::isTrustedFile(const std::string& file, std::string* reason) {
    struct stat info;
    if (stat(file.c_str(), &info) != 0) {
        *reason = errnoText(file);
        return false;
    }
    return isTrusted(file, info, reason);
}

int World::removeStaleTemporaries(const std::string& file) {
    std::string folder = folderOf(file);
    size_t slash = file.rfind('/');
    std::string prefix = (slash == std::string::npos ? file : file.substr(slash + 1)) + ".tmp.";
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (struct dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        pid_t pid = 0;
        if (!parsePid(name + prefix.size(), &pid) || pid == getpid())
            continue;
        if (kill(pid, 0) == 0 || errno != ESRCH)
            continue; // the process still runs (or is someone else's): not ours to remove
        std::string leftover = folder + "/" + name;
        struct stat info;
        if (lstat(leftover.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
            continue;
        if (unlink(leftover.c_str()) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}

bool World::writeAtomically(const std::string& file, const std::string& text, std::string* error) {
    removeStaleTemporaries(file);
    std::string temporary = file + ".tmp." + std::to_string(getpid());
    // A file of this name is a leftover of an earlier process with our pid.
    unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = errnoText(temporary);
        return false;
    }
    struct stat existing;
    if (stat(file.c_str(), &existing) == 0)
        fchmod(fd, existing.st_mode & 07777);
    if (!writeAll(fd, text, error) || fsync(fd) != 0) {
        if (error->empty())
            *error = errnoText("fsync");
        ::close(fd);
        unlink(temporary.c_str());
        return false;
    }
    ::close(fd);
    if (rename(temporary.c_str(), file.c_str()) != 0) {
        *error = errnoText("rename " + temporary);
        unlink(temporary.c_str());
        return false;
    }
    int folder = ::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
    return true;
}

bool World::Identity::operator==(const Identity& o) const {
    return device == o.device && inode == o.inode && size == o.size && mtimeSec == o.mtimeSec &&
           mtimeNsec == o.mtimeNsec && ctimeSec == o.ctimeSec && ctimeNsec == o.ctimeNsec;
}

World::Identity World::identityOf(const struct stat& info) {
    Identity identity;
    identity.device = static_cast<uint64_t>(info.st_dev);
    identity.inode = static_cast<uint64_t>(info.st_ino);
    identity.size = static_cast<uint64_t>(info.st_size);
    identity.mtimeSec = static_cast<int64_t>(info.st_mtim.tv_sec);
    identity.mtimeNsec = static_cast<int64_t>(info.st_mtim.tv_nsec);
    identity.ctimeSec = static_cast<int64_t>(info.st_ctim.tv_sec);
    identity.ctimeNsec = static_cast<int64_t>(info.st_ctim.tv_nsec);
    return identity;
}

bool World::currentIdentity(Identity* identity, std::string* error) const {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        *error = errnoText(path);
        return false;
    }
    *identity = identityOf(info);
    return true;
}

bool World::open(const std::string& file, std::string* error) {
    if (isOpen())
        return true;
    path = file;
    changed = false;
    world = Json();
    loaded = Identity();
    std::string lockPath = path + ".lock";
    // The lock file is never followed through a link, and is a regular file.
    int fd =
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = errno == ELOOP ? lockPath + ": is a symbolic link" : errnoText(lockPath);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = lockPath + ": not a regular file";
        ::close(fd);
        return false;
    }
    lockFd = fd;
    if (!lock(error)) {
        close(nullptr);
        return false;
    }
    if (lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT || !writeAtomically(path, defaultWorldText(), error)) {
            if (error->empty())
                *error = errnoText(path);
            close(nullptr);
            return false;
        }
    } else if (S_ISLNK(info.st_mode) && stat(path.c_str(), &info) != 0 && errno == ENOENT) {
        // Writing a new world through it would put a file wherever the link points.
        *error = path + ": a symbolic link to nothing";
        close(nullptr);
        return false;
    }
    if (!load(error)) {
        close(nullptr);
        return false;
    }
    return true;
}

bool World::lock(std::string* error) {
    while (flock(lockFd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            *error = errnoText("lock " + path + ".lock");
            return false;
        }
    }
    locked = true;
    return true;
}

void World::unlock() {
    if (locked)
        flock(lockFd, LOCK_UN);
    locked = false;
}

bool World::release(std::string* error) {
    bool ok = true;
    if (isOpen() && locked && changed)
        ok = save(error);
    unlock();
    return ok;
}

void World::abandon() {
    changed = false;
    loaded = Identity();
    loadedText.clear();
    unlock();
}

bool World::acquire(std::string* error, bool* reloaded) {
    if (reloaded)
        *reloaded = false;
    if (!isOpen()) {
        *error = "the world is not open";
        return false;
    }
    if (!locked && !lock(error))
        return false;
    Identity now;
    std::string text;
    struct stat info;
    if (currentIdentity(&now, error) && now == loaded) {
        // File times tick coarsely, and an inode can be used again: a change
        // made within the last moments may look like no change. Then the
        // bytes decide.
        int64_t age = static_cast<int64_t>(time(nullptr)) - now.mtimeSec;
        if (age > kRacySeconds || age < -kRacySeconds)
            return true;
        if (!readWorldFile(&text, &info, error)) {
            unlock();
            return false;
        }
        if (text == loadedText)
            return true;
    } else if (!readWorldFile(&text, &info, error)) {
        unlock();
        return false;
    }
    changed = false;
    if (!parseWorld(std::move(text), info, error)) {
        unlock();
        return false;
    }
    if (reloaded)
        *reloaded = true;
    return true;
}

bool World::load(std::string* error) {
    std::string text;
    struct stat info;
    return readWorldFile(&text, &info, error) && parseWorld(std::move(text), info, error);
}

bool World::readWorldFile(std::string* out, struct stat* fileInfo, std::string* error) const {
    // Opened without blocking, so that a FIFO or a device never hangs the run;
    // anything but a regular file is refused.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = errnoText(path);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        *error = errnoText(path);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = path + ": not a regular file";
        ::close(fd);
        return false;
    }
    if (!isTrusted(path, info, error)) {
        ::close(fd);
        return false;
    }
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = errnoText(path);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    *out = std::move(text);
    *fileInfo = info;
    return true;
}

bool World::parseWorld(std::string text, const struct stat& info, std::string* error) {
    loaded = Identity();
    loadedText.clear();
    try {
        world = parseJson(text);
    } catch (const std::exception& e) {
        world = Json();
        *error = path + ": " + e.what();
        return false;
    }
    if (!world.is_object()) {
        *error = path + ": the world is not a JSON object";
        return false;
    }
    loadedText = std::move(text);
    loaded = identityOf(info);
    return true;
}

namespace {
const char* const kAdapterMember = "adapters";

int lockForWrite(const std::string& path) {
    int fd = ::open((path + ".write.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    while (fd >= 0 && flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return fd;
}

void unlockForWrite(int fd) {
    if (fd >= 0)
        ::close(fd);
}

bool readWholeWorld(const std::string& path, Json* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    try {
        *out = Json::parse(text.str());
    } catch (const std::exception&) {
        return false;
    }
    return out->is_object();
}
// The file a world path names: the path itself, or where it links to.
bool linkTarget(const std::string& path, std::string* target, std::string* error) {
    *target = path;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (!resolved) {
            *error = errnoText(path);
            return false;
        }
        *target = resolved;
        free(resolved);
    }
    return true;
}
} // namespace

bool World::save(std::string* error) {
    std::string scratch;
    if (!error)
        error = &scratch;
    // A world named through a link is written where the link points: the
    // rename would otherwise put a new file in the link's place and leave the
    // linked world behind unchanged.
    std::string target;
    if (!linkTarget(path, &target, error))
        return false;
    // The simulated adapters write back their own member between our reads:
    // keep the file's copy of it.
    int lock = lockForWrite(path);
    Json current;
    if (readWholeWorld(target, &current) && current.contains(kAdapterMember))
        world[kAdapterMember] = current[kAdapterMember];
    std::string text = world.dump(2) + "\n";
    bool ok = writeAtomically(target, text, error);
    unlockForWrite(lock);
    if (!ok)
        return false;
    loadedText = std::move(text);
    changed = false;
    std::string ignored;
    currentIdentity(&loaded, &ignored);
    return true;
}

bool World::replaceMember(const std::string& file, const char* member, const Json& value,
                          std::string* error) {
    std::string target;
    if (!linkTarget(file, &target, error))
        return false;
    int lock = lockForWrite(file);
    Json current;
    bool ok = readWholeWorld(target, &current);
    if (!ok)
        *error = file + ": the world cannot be read back";
    if (ok) {
        current[member] = value;
        ok = writeAtomically(target, current.dump(2) + "\n", error);
    }
    unlockForWrite(lock);
    return ok;
}

bool World::close(std::string* error) {
    bool ok = true;
    if (isOpen() && changed) {
        if (!locked) {
            std::string scratch;
            lock(error ? error : &scratch);
        }
        ok = save(error);
    }
    unlock();
    if (lockFd >= 0) {
        ::close(lockFd);
        lockFd = -1;
    }
    world = Json();
    loaded = Identity();
    loadedText.clear();
    changed = false;
    return ok;
}

Json* World::findController(uint32_t ctrlId) {
    auto it = world.find("controllers");
    if (it == world.end() || !it->is_array())
        return nullptr;
    for (Json& controller : *it) {
        if (controller.is_object() && number(controller, "id", 0xFFFFFFFFu) == ctrlId)
            return &controller;
    }
    return nullptr;
}

} // namespace sim
