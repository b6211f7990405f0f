#include "sim/World.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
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

bool World::writeAtomically(const std::string& file, const std::string& text, std::string* error) {
    std::string temporary = file + ".tmp." + std::to_string(getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

bool World::open(const std::string& file, std::string* error) {
    if (isOpen())
        return true;
    path = file;
    changed = false;
    std::string lockPath = path + ".lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = errnoText(lockPath);
        return false;
    }
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            *error = errnoText("lock " + lockPath);
            ::close(fd);
            return false;
        }
    }
    lockFd = fd;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT || !writeAtomically(path, defaultWorldText(), error)) {
            if (error->empty())
                *error = errnoText(path);
            close(nullptr);
            return false;
        }
    }
    if (!isTrustedFile(path, error) || !load(error)) {
        ::close(lockFd);
        lockFd = -1;
        return false;
    }
    return true;
}

bool World::load(std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = errnoText(path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        world = Json::parse(text.str());
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return false;
    }
    if (!world.is_object()) {
        *error = path + ": the world is not a JSON object";
        return false;
    }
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

bool readWorldFile(const std::string& path, Json* out) {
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
} // namespace

bool World::save(std::string* error) {
    std::string scratch;
    if (!error)
        error = &scratch;
    int lock = lockForWrite(path);
    Json current;
    if (readWorldFile(path, &current) && current.contains(kAdapterMember))
        world[kAdapterMember] = current[kAdapterMember];
    bool ok = writeAtomically(path, world.dump(2) + "\n", error);
    unlockForWrite(lock);
    if (!ok)
        return false;
    changed = false;
    return true;
}

bool World::replaceMember(const std::string& file, const char* member, const Json& value, std::string* error) {
    int lock = lockForWrite(file);
    Json current;
    bool ok = readWorldFile(file, &current);
    if (!ok)
        *error = file + ": the world cannot be read back";
    if (ok) {
        current[member] = value;
        ok = writeAtomically(file, current.dump(2) + "\n", error);
    }
    unlockForWrite(lock);
    return ok;
}

bool World::close(std::string* error) {
    bool ok = true;
    if (isOpen() && changed)
        ok = save(error);
    if (lockFd >= 0) {
        flock(lockFd, LOCK_UN);
        ::close(lockFd);
        lockFd = -1;
    }
    world = Json();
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
