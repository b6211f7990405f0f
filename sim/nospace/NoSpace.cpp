// Test seam for runs of the real binary: preloaded (LD_PRELOAD), this
// library's write() fails with ENOSPC on the temporary files of the
// simulated world and of the images kept beside it ("<world>.tmp.<pid>",
// "<world>.image.<...>.tmp.<pid>"), as on a full disk; every other write goes
// through. KELVANE_NOSPACE=first fails only the run's first such write, so
// that a change written again later shows; KELVANE_NOSPACE=world only the
// writes of the world's own temporary (a kept image has room, its world has
// none). A normal run never loads it.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "transport/abi/SimWorldFiles.h"

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

bool failedOnce = false;

// Whether the name ends in ".tmp.<this process's pid>".
bool isOurTemporary(const char* name) {
    char suffix[32];
    std::snprintf(suffix, sizeof(suffix), ".tmp.%ld", static_cast<long>(getpid()));
    size_t length = std::strlen(name), tail = std::strlen(suffix);
    return length > tail && std::strcmp(name + length - tail, suffix) == 0;
}

// The world file as the simulator resolves it (the file a link names),
// into out; false when its folder cannot be resolved.
bool worldFile(char* out, size_t room) {
    const std::string named = simworld::namedPath();
    char resolved[PATH_MAX];
    if (realpath(named.c_str(), resolved)) {
        std::snprintf(out, room, "%s", resolved);
        return true;
    }
    // Not there yet: its folder resolved, and its name.
    const char* slash = std::strrchr(named.c_str(), '/');
    std::string folder = slash ? named.substr(0, static_cast<size_t>(slash - named.c_str())) : ".";
    if (folder.empty())
        folder = "/";
    if (!realpath(folder.c_str(), resolved))
        return false;
    std::snprintf(out, room, "%s/%s", resolved, slash ? slash + 1 : named.c_str());
    return true;
}

// Whether fd is a temporary file of the world or of an image beside it
// (of the world only when worldOnly).
bool isWorldTemporary(int fd, bool worldOnly) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    char link[64], name[PATH_MAX + 1];
    std::snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, name, PATH_MAX);
    if (n <= 0)
        return false;
    name[n] = '\0';
    if (!isOurTemporary(name))
        return false;
    char world[PATH_MAX + 2];
    if (!worldFile(world, sizeof(world) - 1))
        return false;
    size_t length = std::strlen(world);
    world[length] = '.';
    world[length + 1] = '\0';
    if (std::strncmp(name, world, length + 1) != 0)
        return false;
    return !worldOnly || std::strncmp(name + length + 1, "tmp.", 4) == 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) ssize_t write(int fd, const void* data, size_t size) {
    static WriteFunction next = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    const char* mode = getenv("KELVANE_NOSPACE");
    bool worldOnly = mode && std::strcmp(mode, "world") == 0;
    if (size > 0 && isWorldTemporary(fd, worldOnly)) {
        bool onlyFirst = mode && std::strcmp(mode, "first") == 0;
        if (!onlyFirst || !failedOnce) {
            failedOnce = true;
            errno = ENOSPC;
            return -1;
        }
    }
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd, data, size);
}
