// The simulated firmware's state: one JSON world file describing what is
// attached (controllers, enclosures, drives, configuration, ...). A session
// holds an exclusive lock on it from QV_INIT_LIB to QV_EXIT_LIB, so runs at the
// same time are serialised, and every write-back is atomic (temporary file and
// rename), so an interrupted run never leaves a half-written world.
#pragma once
#include <cstdint>
#include <string>

#include "sim/JsonUtil.h"

namespace sim {

class World {
public:
    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // KELVANE_SIM_WORLD, else "kelvane-sim-world.json" in the working directory.
    static std::string resolvePath();
    // The built-in world a new user sees.
    static const char* defaultWorldText();

    // Locks "<path>.lock" (waiting for another holder), creates the world file
    // from the default world when it does not exist, and loads it.
    bool open(const std::string& path, std::string* error);
    // Writes back a changed world and releases the lock.
    bool close(std::string* error);
    bool isOpen() const { return lockFd >= 0; }
    const std::string& getPath() const { return path; }

    Json& root() { return world; }
    // Marks the world changed; the session writes it back after the command.
    void markChanged() { changed = true; }
    bool isChanged() const { return changed; }
    bool save(std::string* error);

    // The controller object with this library controller id, or null.
    Json* findController(uint32_t ctrlId);

    // Writes text to path through a temporary file in the same folder and a rename.
    static bool writeAtomically(const std::string& path, const std::string& text, std::string* error);
    // Test seam: the next atomic write ends the process after this many bytes
    // of the temporary file (0: never), as a crash in the middle would.
    static void setWriteFailpoint(size_t bytes);
    // Whether a file may be read: owned by the effective user or root and not
    // writable by group or others.
    static bool isTrustedFile(const std::string& path, std::string* reason);
    // The simulated adapter owns the member "adapters" and writes it on its
    // own: replaceMember rewrites only that member of the file, and save()
    // keeps the file's copy of it; both hold "<path>.write.lock" meanwhile.
    static bool replaceMember(const std::string& path, const char* member, const Json& value, std::string* error);

private:
    bool load(std::string* error);

    std::string path;
    int lockFd = -1;
    Json world;
    bool changed = false;
};

} // namespace sim
