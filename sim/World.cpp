#include "sim/World.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <iomanip>
#include <memory>
#include <ostream>
#include <streambuf>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "sim/WorldCheck.h"
#include "transport/abi/SimWorldFiles.h"

namespace sim {

namespace {

size_t gWriteFailpoint = 0;
uint64_t gFileReads = 0;

std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The bytes a temporary file has had so far count toward the failpoint.
bool writeAll(int fd, const char* data, size_t size, size_t* written, std::string* error) {
    size_t done = 0;
    size_t limit = size;
    bool crash = gWriteFailpoint > 0 && gWriteFailpoint - *written < limit;
    if (crash)
        limit = gWriteFailpoint - *written;
    while (done < limit) {
        ssize_t n = ::write(fd, data + done, limit - done);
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
    *written += done;
    return true;
}

std::string tooLarge(const std::string& path, const std::string& size) {
    return path + ": " + size + " bytes, larger than a world may be (at most " +
           std::to_string(World::kMaxFileBytes) + " bytes)";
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
    if (writeLockFd >= 0)
        ::close(writeLockFd);
}

std::string World::resolvePath() {
    return simworld::namedPath();
}

void World::setWriteFailpoint(size_t bytes) {
    gWriteFailpoint = bytes;
}

uint64_t World::fileReads() {
    return gFileReads;
}

bool World::isTrustedFile(const std::string& file, std::string* reason) {
    struct stat info;
    if (stat(file.c_str(), &info) != 0) {
        *reason = errnoText(file);
        return false;
    }
    return isTrusted(file, info, reason);
}

namespace {

// The pid in a leftover's name beside a world file named base: "<base>.tmp.<pid>"
// (the world's temporary) or "<base>.image.<...>.tmp.<pid>" (a kept image's);
// null for any other name.
const char* leftoverPid(const char* name, const std::string& base) {
    if (std::strncmp(name, base.c_str(), base.size()) != 0 || name[base.size()] != '.')
        return nullptr;
    const char* rest = name + base.size() + 1;
    static const char kTmp[] = "tmp.";
    static const char kImage[] = "image.";
    if (std::strncmp(rest, kTmp, sizeof(kTmp) - 1) == 0)
        return rest + sizeof(kTmp) - 1;
    if (std::strncmp(rest, kImage, sizeof(kImage) - 1) != 0)
        return nullptr;
    const char* last = nullptr;
    for (const char* at = std::strstr(rest, ".tmp."); at; at = std::strstr(at + 1, ".tmp."))
        last = at;
    return last ? last + 5 : nullptr;
}

} // namespace

int World::removeStaleTemporaries(const std::string& file) {
    std::string folder = folderOf(file);
    size_t slash = file.rfind('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (struct dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        const char* digits = leftoverPid(name, base);
        pid_t pid = 0;
        if (!digits || !parsePid(digits, &pid) || pid == getpid())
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
    return writeAtomically(file, text.data(), text.size(), error);
}

bool World::writeAtomically(const std::string& file, const void* data, size_t size, std::string* error) {
    std::string temporary;
    return writeTemporary(file, data, size, &temporary, error) && commitTemporary(temporary, file, error);
}

bool World::writeTemporary(const std::string& file, const void* data, size_t size, std::string* temporary,
                           std::string* error) {
    return writeTemporaryWith(
        file, [&](const Sink& sink) { return sink(static_cast<const char*>(data), size); }, temporary, error);
}

bool World::writeTemporaryWith(const std::string& file, const std::function<bool(const Sink&)>& produce,
                               std::string* temporary, std::string* error) {
    removeStaleTemporaries(file);
    *temporary = simworld::besideWorld(file, "tmp." + std::to_string(getpid()));
    // A file of this name is a leftover of an earlier process with our pid.
    unlink(temporary->c_str());
    int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = errnoText(*temporary);
        return false;
    }
    struct stat existing;
    if (stat(file.c_str(), &existing) == 0)
        fchmod(fd, existing.st_mode & 07777);
    size_t written = 0;
    std::string reason;
    Sink sink = [&](const char* bytes, size_t count) {
        return reason.empty() && writeAll(fd, bytes, count, &written, &reason);
    };
    bool ok = false;
    try {
        ok = produce(sink) && reason.empty();
        if (ok && fsync(fd) != 0) {
            reason = errnoText("fsync");
            ok = false;
        }
    } catch (const std::exception& e) {
        reason = std::string("the text of the world: ") + e.what();
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        reason = errnoText("close");
        ok = false;
    }
    if (!ok) {
        *error = *temporary + ": " + (reason.empty() ? "not written" : reason);
        unlink(temporary->c_str());
        return false;
    }
    return true;
}

bool World::commitTemporary(const std::string& temporary, const std::string& file, std::string* error) {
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
           mtimeNsec == o.mtimeNsec && ctimeSec == o.ctimeSec && ctimeNsec == o.ctimeNsec &&
           generation == o.generation;
}

World::Identity World::identityOf(const struct stat& info, uint64_t generation) {
    Identity identity;
    identity.device = static_cast<uint64_t>(info.st_dev);
    identity.inode = static_cast<uint64_t>(info.st_ino);
    identity.size = static_cast<uint64_t>(info.st_size);
    identity.mtimeSec = static_cast<int64_t>(info.st_mtim.tv_sec);
    identity.mtimeNsec = static_cast<int64_t>(info.st_mtim.tv_nsec);
    identity.ctimeSec = static_cast<int64_t>(info.st_ctim.tv_sec);
    identity.ctimeNsec = static_cast<int64_t>(info.st_ctim.tv_nsec);
    identity.generation = generation;
    return identity;
}

namespace {

const char* const kAdapterMember = "adapters";

// The generation number: the first 8 bytes of "<file>.write.lock", little
// endian (missing or short: 0). Every write of the world raises it after its
// rename, so a reader that takes the number before the file's identity never
// pairs a new number with an old file.
uint64_t readGeneration(int fd) {
    uint8_t bytes[8] = {};
    if (fd < 0 || pread(fd, bytes, sizeof(bytes), 0) != static_cast<ssize_t>(sizeof(bytes)))
        return 0;
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

bool writeGeneration(int fd, uint64_t value, std::string* error) {
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    if (pwrite(fd, bytes, sizeof(bytes), 0) == static_cast<ssize_t>(sizeof(bytes)))
        return true;
    *error = errnoText("generation number");
    return false;
}

bool flockRetrying(int fd, int operation) {
    while (flock(fd, operation) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// The file system's clock: file times are taken from it.
struct timespec fileClock() {
    struct timespec now = {0, 0};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

// Whether another program could change the file after readAt (the clock
// before it was read) and leave its change time as it is: when that time is
// not older than readAt. A file system that keeps whole seconds (no
// nanoseconds) is compared in seconds.
bool changeTimeIsRacy(const struct stat& info, const struct timespec& readAt) {
    const struct timespec& changed = info.st_ctim;
    if (changed.tv_nsec == 0)
        return changed.tv_sec >= readAt.tv_sec;
    return changed.tv_sec > readAt.tv_sec ||
           (changed.tv_sec == readAt.tv_sec && changed.tv_nsec >= readAt.tv_nsec);
}

// Holds "<file>.write.lock" for one write of the world file: every program
// that writes the world holds it, and each write raises the generation.
class WriteLock {
public:
    WriteLock(int fd, std::string* error) : fd(fd) {
        held = fd >= 0 && flockRetrying(fd, LOCK_EX);
        if (fd >= 0 && !held)
            *error = errnoText("write lock");
    }
    ~WriteLock() {
        if (held)
            flock(fd, LOCK_UN);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool isHeld() const { return held; }
    // Writes the world file (produce gives its bytes) and raises the
    // generation number; the number now stands in *generation. False when
    // nothing was written; once the file is renamed into place the write is
    // done, and a failure to raise the number after it only sets *late.
    bool write(const std::string& file, const std::function<bool(const World::Sink&)>& produce,
               uint64_t* generation, std::string* error, std::string* late) {
        std::string temporary;
        if (!World::writeTemporaryWith(file, produce, &temporary, error) ||
            !World::commitTemporary(temporary, file, error))
            return false;
        *generation = readGeneration(fd) + 1;
        if (!writeGeneration(fd, *generation, late))
            *generation -= 1;
        return true;
    }
    bool write(const std::string& file, const std::string& text, uint64_t* generation, std::string* error,
               std::string* late) {
        return write(
            file, [&](const World::Sink& sink) { return sink(text.data(), text.size()); }, generation, error,
            late);
    }

private:
    int fd;
    bool held = false;
};

// A JSON value written to a sink through a buffer of its own: no copy of
// the whole text is made.
class SinkBuffer : public std::streambuf {
public:
    explicit SinkBuffer(const World::Sink& sink) : sink(sink) { setp(buffer, buffer + sizeof(buffer)); }
    bool drain() {
        size_t count = static_cast<size_t>(pptr() - pbase());
        setp(buffer, buffer + sizeof(buffer));
        ok = ok && (count == 0 || sink(buffer, count));
        return ok;
    }

protected:
    int_type overflow(int_type c) override {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    const World::Sink& sink;
    char buffer[65536];
    bool ok = true;
};

bool writeJson(const Json& value, const World::Sink& sink) {
    std::unique_ptr<SinkBuffer> buffer(new SinkBuffer(sink));
    std::ostream out(buffer.get());
    out << std::setw(2) << value << '\n';
    return buffer->drain() && !out.bad();
}

// The write lock of a world named by path, for a write outside a session.
int openWriteLock(const std::string& file, std::string* error) {
    return World::openLockFile(simworld::besideWorld(file, "write.lock"), error);
}

// One write of the world a path names, outside a session: of the file the
// path resolves to, under that file's write lock.
template <class Write> bool writeOutsideSession(const std::string& named, std::string* error, Write write) {
    std::string target;
    if (!World::resolveFile(named, &target, error))
        return false;
    int fd = openWriteLock(target, error);
    if (fd < 0)
        return false;
    bool ok = false;
    {
        WriteLock guard(fd, error);
        ok = guard.isHeld() && write(target, guard);
    }
    ::close(fd);
    return ok;
}

// The world file's members, as parse reads them from its text; false when
// it cannot be read or is no object.
template <class Parse>
bool readWorldWith(const std::string& path, Json* out, std::string* error, Parse parse) {
    std::string text;
    struct stat info;
    if (!World::readWorldFile(path, path, &text, &info, error))
        return false;
    try {
        *out = parse(text);
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return false;
    }
    if (!out->is_object()) {
        *error = path + ": the world is not a JSON object";
        return false;
    }
    return true;
}

} // namespace

int World::openLockFile(const std::string& lockPath, std::string* error) {
    int fd =
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = errno == ELOOP ? lockPath + ": is a symbolic link" : errnoText(lockPath);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = lockPath + ": not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

int World::openCallLockFile(const std::string& file, std::string* error) {
    return openLockFile(simworld::besideWorld(file, "lock"), error);
}

uint64_t World::generationOf(const std::string& file) {
    int fd = ::open(simworld::besideWorld(file, "write.lock").c_str(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    uint64_t generation = readGeneration(fd);
    if (fd >= 0)
        ::close(fd);
    return generation;
}

uint64_t World::generationAt(int writeLockFd) {
    return readGeneration(writeLockFd);
}

int World::openWriteLockFile(const std::string& file, std::string* error) {
    return openWriteLock(file, error);
}

int World::openMemberLock(const std::string& file, const char* member, std::string* error) {
    return openLockFile(simworld::besideWorld(file, std::string(member) + ".lock"), error);
}

World::CallGate::CallGate(int lockFd, std::string* error) : fd(lockFd) {
    held = fd >= 0 && flockRetrying(fd, LOCK_EX);
    if (fd >= 0 && !held && error)
        *error = errnoText("member lock");
}

World::CallGate::~CallGate() {
    if (held)
        flock(fd, LOCK_UN);
}

bool World::resolveFile(const std::string& named, std::string* resolved, std::string* error) {
    *resolved = named;
    struct stat info;
    if (lstat(named.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return true;
    char* target = realpath(named.c_str(), nullptr);
    if (!target) {
        // Writing a new world through it would put a file wherever the link points.
        *error = errno == ENOENT ? named + ": a symbolic link to nothing" : errnoText(named);
        return false;
    }
    *resolved = target;
    free(target);
    return true;
}

bool World::createIfMissing(const std::string& named, std::string* error) {
    return writeOutsideSession(named, error, [&](const std::string& target, WriteLock& guard) {
        struct stat info;
        if (lstat(target.c_str(), &info) == 0)
            return true;
        if (errno != ENOENT) {
            *error = errnoText(named);
            return false;
        }
        uint64_t generation = 0;
        std::string late;
        return guard.write(target, defaultWorldText(), &generation, error, &late);
    });
}

bool World::currentIdentity(Identity* identity, std::string* error) const {
    uint64_t generation = readGeneration(writeLockFd); // before the file: see readGeneration
    struct stat info;
    if (stat(file.c_str(), &info) != 0) {
        *error = errnoText(path);
        return false;
    }
    *identity = identityOf(info, generation);
    return true;
}

bool World::open(const std::string& named, std::string* error) {
    if (isOpen())
        return true;
    path = named;
    changed = false;
    world = Json();
    loaded = Identity();
    loadedText.clear();
    racy = false;
    if (!resolveFile(path, &file, error) || !checkBesideFiles(file, error))
        return false;
    // Both lock files are never followed through a link, and are regular files.
    lockFd = openCallLockFile(file, error);
    if (lockFd < 0)
        return false;
    writeLockFd = openWriteLock(file, error);
    if (writeLockFd < 0 || !lock(error)) {
        close(nullptr);
        return false;
    }
    struct stat info;
    if (lstat(file.c_str(), &info) != 0 && errno == ENOENT && file != path) {
        *error = path + ": a symbolic link to nothing";
        close(nullptr);
        return false;
    }
    if (!createIfMissing(file, error) || !load(error)) {
        close(nullptr);
        return false;
    }
    return true;
}

bool World::lock(std::string* error) {
    if (!flockRetrying(lockFd, LOCK_EX)) {
        *error = errnoText("lock " + simworld::besideWorld(file, "lock"));
        return false;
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
    // Every write of the simulator raises the generation, so an equal
    // identity is no change; only a write of another program within the file
    // clock's tick of the last reading may hide behind equal times, and then
    // the bytes decide.
    const struct timespec readAt = fileClock();
    Identity now;
    std::string text;
    struct stat info;
    if (currentIdentity(&now, error) && now == loaded) {
        if (!racy)
            return true;
        if (!readWorldFile(&text, &info, error)) {
            unlock();
            return false;
        }
        if (text == loadedText) {
            racy = changeTimeIsRacy(info, readAt);
            return true;
        }
    } else if (!readWorldFile(&text, &info, error)) {
        unlock();
        return false;
    }
    changed = false;
    if (!parseWorld(std::move(text), info, now.generation, error)) {
        unlock();
        return false;
    }
    racy = changeTimeIsRacy(info, readAt);
    if (reloaded)
        *reloaded = true;
    return true;
}

bool World::load(std::string* error) {
    const struct timespec readAt = fileClock();
    uint64_t generation = readGeneration(writeLockFd);
    std::string text;
    struct stat info;
    if (!readWorldFile(&text, &info, error) || !parseWorld(std::move(text), info, generation, error))
        return false;
    racy = changeTimeIsRacy(info, readAt);
    return true;
}

bool World::readWorldFile(const std::string& path, const std::string& file, std::string* out,
                          struct stat* fileInfo, std::string* error) {
    // Opened without blocking, so that a FIFO or a device never hangs the run;
    // anything but a regular file is refused.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
    if (static_cast<uint64_t>(info.st_size) > kMaxFileBytes) {
        *error = tooLarge(path, std::to_string(info.st_size));
        ::close(fd);
        return false;
    }
    ++gFileReads;
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        if (text.size() > kMaxFileBytes) { // it grew while being read
            *error = tooLarge(path, "more than " + std::to_string(kMaxFileBytes));
            ::close(fd);
            return false;
        }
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

void World::restoreAdapters() {
    Json kept;
    try {
        kept = parseJsonMembers(loadedText, {kAdapterMember});
    } catch (const std::exception&) {
        kept = Json();
    }
    if (kept.is_object() && kept.contains(kAdapterMember))
        world[kAdapterMember] = std::move(kept[kAdapterMember]);
    else
        world.erase(kAdapterMember);
}

bool World::parseWorld(std::string text, const struct stat& info, uint64_t generation, std::string* error) {
    loaded = Identity();
    loadedText.clear();
    try {
        // The simulated adapters' member is theirs: a write-back takes the file's copy.
        world = parseJsonWithout(text, {kAdapterMember});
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
    loaded = identityOf(info, generation);
    return true;
}

namespace {

// The stand-ins write only worlds they take: a change that leaves a world
// the check refuses (a name twice, a number past its field) is not written,
// so that no later run finds the world unusable.
bool takenAsWritten(const std::string& file, const Json& world, const std::string& text, std::string* error) {
    std::string reason;
    try {
        if (checkWorldContent(text, world, &reason))
            return true;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    *error = file + ": not written, the world the change leaves would be refused: " + reason;
    return false;
}

} // namespace

bool World::save(std::string* error) {
    std::string scratch;
    if (!error)
        error = &scratch;
    refusedSave = false;
    WriteLock guard(writeLockFd, error);
    if (!guard.isHeld())
        return false;
    std::string text, late;
    const struct timespec writtenAt = fileClock();
    uint64_t generation = 0;
    try {
        // The simulated adapters write back their own member between our
        // reads: keep the file's copy of it (only that member is built).
        Json current;
        std::string unread;
        if (readWorldWith(file, &current, &unread,
                          [](const std::string& t) { return parseJsonMembers(t, {kAdapterMember}); }) &&
            current.contains(kAdapterMember))
            world[kAdapterMember] = std::move(current[kAdapterMember]);
        else if (world.contains(kAdapterMember) && world[kAdapterMember].is_null())
            restoreAdapters(); // the copy this world was read with
        text = world.dump(2);
        text += '\n';
        if (!takenAsWritten(file, world, text, error)) {
            refusedSave = true;
            return false;
        }
        if (!guard.write(file, text, &generation, error, &late))
            return false;
    } catch (const std::exception& e) {
        // Memory short while the text was made: nothing was written.
        *error = file + ": not written: " + e.what();
        return false;
    }
    // Written: what follows cannot undo it.
    loadedText.swap(text);
    changed = false;
    struct stat info;
    if (stat(file.c_str(), &info) == 0) {
        loaded = identityOf(info, generation);
        racy = changeTimeIsRacy(info, writtenAt);
    } else {
        loaded = Identity(); // read again at the next call
    }
    *error = late;
    return true;
}

bool World::replaceWhole(const std::string& named, const std::string& text, std::string* error) {
    return writeOutsideSession(named, error, [&](const std::string& target, WriteLock& guard) {
        uint64_t generation = 0;
        std::string late;
        if (!guard.write(target, text, &generation, error, &late))
            return false;
        *error = late;
        return true;
    });
}

bool World::replaceMember(const std::string& named, const char* member, const Json& value, std::string* error,
                          bool* refused) {
    Json copy;
    try {
        copy = value;
    } catch (const std::exception& e) {
        *error = named + ": not written: " + e.what();
        if (refused)
            *refused = false;
        return false;
    }
    return replaceMember(named, member, &copy, error, refused);
}

bool World::replaceMember(const std::string& named, const char* member, Json* value, std::string* error,
                          bool* refused) {
    if (refused)
        *refused = false;
    std::string late;
    bool ok = writeOutsideSession(named, error, [&](const std::string& target, WriteLock& guard) {
        try {
            // The other members as the file has them; the one replaced is
            // not built (its place is kept), and the new value is put in
            // for the check and the write, not copied.
            Json current;
            std::string reason;
            if (!readWorldWith(target, &current, &reason,
                               [&](const std::string& t) { return parseJsonWithout(t, {member}); })) {
                *error = named + ": the world cannot be read back: " + reason;
                return false;
            }
            Json& slot = current[member];
            slot.swap(*value);
            struct Restore {
                Json& slot;
                Json* value;
                ~Restore() { slot.swap(*value); }
            } restore{slot, value};
            // The check reads the members themselves; the text only for an
            // "adapters" that is null, as the file's then is.
            if (!takenAsWritten(named, current, "{}", error)) {
                if (refused)
                    *refused = true;
                return false;
            }
            uint64_t generation = 0;
            return guard.write(
                target, [&](const Sink& sink) { return writeJson(current, sink); }, &generation, error,
                &late);
        } catch (const std::exception& e) {
            *error = named + ": not written: " + e.what();
            return false;
        }
    });
    if (ok)
        *error = late;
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
    if (writeLockFd >= 0) {
        ::close(writeLockFd);
        writeLockFd = -1;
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
