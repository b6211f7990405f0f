// The simulator's world reader: a world file of any content is read, parsed
// and checked as the RAID library does (the shared check of both stand-ins),
// and a world that check takes is loaded by the adapters' session as well,
// without a crash, a hang or a leak. The adapters make the same check, so
// they must take that world too (a refusal there is a finding); a world the
// check refuses is not offered to them, as they would say so on stderr for
// every input.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "sim/World.h"
#include "sim/WorldCheck.h"
#include "sim/hba/HbaSim.h"
#include "transport/abi/SimWorldFiles.h"

namespace {

struct Place {
    std::string folder;
    std::string name;
    std::string path;
};

void removeWorldFiles();

// One world file name per process, written anew for every input; the file
// and those the simulator keeps beside it (locks, clock) are removed at exit.
const Place& place() {
    static const Place where = [] {
        const char* folder = std::getenv("KELVANE_FUZZ_TMP");
        Place p;
        p.folder = folder && *folder ? folder : "/tmp";
        p.name = "fuzz-world-" + std::to_string(getpid()) + ".json";
        p.path = p.folder + "/" + p.name;
        // The adapters' session reads the world its environment names.
        setenv("KELVANE_SIM_WORLD", p.path.c_str(), 1);
        return p;
    }();
    // Registered after the place, so that it runs before the place is destroyed.
    static const bool removedAtExit = std::atexit(removeWorldFiles) == 0;
    (void)removedAtExit;
    return where;
}

void removeWorldFiles() {
    const Place& at = place();
    DIR* folder = opendir(at.folder.c_str());
    if (!folder)
        return;
    while (dirent* entry = readdir(folder)) {
        if (simworld::isWorldName(at.name, entry->d_name))
            std::remove((at.folder + "/" + entry->d_name).c_str());
    }
    closedir(folder);
}

// Writes the input as the world file: a new file each time (truncating
// the last one can wait for its blocks to reach the disk). Each input's file
// gets its own modification time, so that the adapters' session, which reads
// a world again only when its time, size or generation changed, reads every
// input.
bool writeWorld(const std::string& path, const uint8_t* data, size_t size) {
    static int64_t written = 0;
    std::remove(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t done = 0; ok && done < size;) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(++written), 0}};
    ok = ok && futimens(fd, times) == 0;
    return ::close(fd) == 0 && ok;
}

// Opens the first adapter of a probe kind the way the HBA libraries do,
// which loads the adapters' session from the world; false only when the
// session refused the world.
bool adaptersTakeWorld(uint32_t kind) {
    VMK_MGMT_SIGNATURE signature;
    std::memset(&signature, 0, sizeof(signature));
    signature.version = kind;
    std::strcpy(signature.name, "msgptIoctlInterface0");
    vmk_MgmtUserHandle handle = 0;
    sim::hba::HbaSession& session = sim::hba::HbaSession::instance();
    if (session.userInit(&signature, 0, &handle) == 0) {
        session.destroy(handle);
        return true;
    }
    return errno != ENODEV; // ENOENT: the world has no such adapter
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = place().path;
    if (!writeWorld(path, data, size))
        return 0;
    bool checked = false;
    {
        sim::World world;
        std::string error;
        if (world.open(path, &error)) {
            checked = sim::checkWorld(world.getPath(), world.getFile(), world.text(), world.root(), &error);
            world.abandon();
        }
    }
    if (checked) {
        for (uint32_t kind : {VMK_MGMT_VERSION_IT, VMK_MGMT_VERSION_IR3}) {
            if (!adaptersTakeWorld(kind)) {
                std::fprintf(stderr, "the adapters refused a world the shared check took\n");
                std::abort();
            }
        }
    }
    return 0;
}
