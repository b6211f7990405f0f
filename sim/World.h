// The simulated firmware's state: one JSON world file describing what is
// attached (controllers, enclosures, drives, configuration, ...). A session
// holds an exclusive lock on it only while one library call reads or changes
// it, and reloads it when another run has changed the file since, so runs at
// the same time interleave their calls the way hosts share a controller.
// Every write-back is atomic (temporary file and rename), so an interrupted run
// never leaves a half-written world. A world named through a link is locked,
// read and written as the file the link resolves to, so every name of one
// world shares one lock. Every file kept beside the world is named
// "<file>.<what>" (transport/abi/SimWorldFiles.h), a name the tool never
// writes a user's file to.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "sim/JsonUtil.h"

struct stat;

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

    // Locks "<file>.lock" of the file the path resolves to (waiting for
    // another holder), creates the world file from the default world when it
    // does not exist, and loads it; the lock stays held until release() or
    // close().
    bool open(const std::string& path, std::string* error);
    // Writes back a changed world and releases the lock; the world stays
    // loaded for the next acquire().
    bool release(std::string* error);
    // Takes the lock again and reloads the world when the file changed since
    // it was last read or written here; *reloaded tells which.
    bool acquire(std::string* error, bool* reloaded = nullptr);
    // Drops the changes of this call and releases the lock; the next acquire()
    // reads the file again.
    void abandon();
    // Writes back a changed world, releases the lock and forgets the world.
    bool close(std::string* error);
    bool isOpen() const { return lockFd >= 0; }
    bool isLocked() const { return locked; }
    const std::string& getPath() const { return path; }
    // The file the path resolves to, and the bytes the world was last read from or written as.
    const std::string& getFile() const { return file; }
    const std::string& text() const { return loadedText; }

    Json& root() { return world; }
    // Marks the world changed; the session writes it back after the command.
    void markChanged() { changed = true; }
    bool isChanged() const { return changed; }
    // Writes the world back. A world the check would refuse is never
    // written: save() fails and refused() tells so, until the next save.
    // False when nothing was written (refused, the lock not taken, memory
    // short, any I/O error); true once the file is renamed into place, with
    // *error then holding the reason of a later step that failed (the
    // generation number), else empty. The same holds for release() and
    // close(), and for replaceMember and replaceWhole.
    bool save(std::string* error);
    bool refused() const { return refusedSave; }

    // The controller object with this library controller id, or null.
    Json* findController(uint32_t ctrlId);

    // Writes text to path through a temporary file in the same folder and a
    // rename; first removes "<name>.tmp.<pid>" leftovers of processes that no
    // longer run.
    static bool writeAtomically(const std::string& path, const std::string& text, std::string* error);
    static bool writeAtomically(const std::string& path, const void* data, size_t size, std::string* error);
    // The two halves of writeAtomically: the bytes in the temporary file
    // "<path>.tmp.<pid>" (*temporary), fsynced, and its rename over path. A
    // temporary that fails is removed; one never committed is the caller's
    // to remove.
    static bool writeTemporary(const std::string& path, const void* data, size_t size, std::string* temporary,
                               std::string* error);
    static bool commitTemporary(const std::string& temporary, const std::string& path, std::string* error);
    // Where a temporary's bytes go, a piece at a time: false once a write failed.
    using Sink = std::function<bool(const char* data, size_t size)>;
    // writeTemporary of the bytes produce gives the sink; an exception of
    // produce (memory short) fails it as a failed write does.
    static bool writeTemporaryWith(const std::string& path, const std::function<bool(const Sink&)>& produce,
                                   std::string* temporary, std::string* error);
    // Removes the leftovers of path's folder whose process is gone: the
    // temporaries "<name>.tmp.<pid>" of the file and
    // "<name>.image.<...>.tmp.<pid>" of the images kept beside it (regular
    // files of this user); the number removed.
    static int removeStaleTemporaries(const std::string& path);
    // Test seam: the next atomic write ends the process after this many bytes
    // of the temporary file (0: never), as a crash in the middle would.
    static void setWriteFailpoint(size_t bytes);
    // Test seam: how many times this process has read a world file.
    static uint64_t fileReads();
    // Whether a file may be read: owned by the effective user or root and not
    // writable by group or others.
    static bool isTrustedFile(const std::string& path, std::string* reason);
    // The simulated adapter owns the member "adapters" and writes it on its
    // own: replaceMember rewrites only that member of the file, and save()
    // keeps the file's copy of it; both hold "<file>.write.lock" meanwhile.
    // A world the check would refuse is not written (*refused set). The
    // file is read back without the member, and the value is written as it
    // is, through a buffer: no copy of the whole world's text is made. The
    // pointer form puts *value in place for the write and back after it.
    static bool replaceMember(const std::string& path, const char* member, const Json& value,
                              std::string* error, bool* refused = nullptr);
    static bool replaceMember(const std::string& path, const char* member, Json* value, std::string* error,
                              bool* refused = nullptr);
    // Writes a whole world text to the file a path resolves to, under its
    // write lock, raising the generation: a run that holds the world sees
    // the change at its next call, as it sees every write of the simulator.
    // (A world written any other way is seen at the next run, or by the
    // adapters at their next discovery.)
    static bool replaceWhole(const std::string& path, const std::string& text, std::string* error);
    // The file a world path names: the path itself, or the file its link
    // resolves to; refused for a link to nothing.
    static bool resolveFile(const std::string& path, std::string* file, std::string* error);
    // Opens a lock file beside the world: created when missing, never
    // followed through a link, and a regular file; -1 with the reason.
    static int openLockFile(const std::string& lockPath, std::string* error);
    // Opens "<file>.lock" of a resolved world file (see openLockFile): the
    // lock of the RAID library's calls. A world whose lock cannot be opened
    // is refused by the adapters too.
    static int openCallLockFile(const std::string& file, std::string* error);

    // The largest world file read, in bytes: above any world the simulator
    // writes itself (adapter images are kept as hex text, about three times
    // their size, up to 1 MiB, and beside the world above that), far below
    // what a 32-bit process can hold.
    static constexpr uint64_t kMaxFileBytes = 256ull << 20;
    // Reads the world file a path resolves to, named as in messages: only a
    // regular file you or root own, not writable by group or others, of at
    // most kMaxFileBytes (a larger one is refused by its size, before
    // anything is read); opened without blocking.
    static bool readWorldFile(const std::string& named, const std::string& file, std::string* text,
                              struct stat* info, std::string* error);
    // Writes the default world to the file a path resolves to when nothing
    // is there yet (under "<file>.write.lock").
    static bool createIfMissing(const std::string& path, std::string* error);

    // The generation of the last write of the world file a resolved path
    // names (0 when it was never written by the simulator); generationAt
    // reads it from the open "<file>.write.lock".
    static uint64_t generationOf(const std::string& file);
    static uint64_t generationAt(int writeLockFd);
    // Opens "<file>.write.lock" of a resolved world file (see openLockFile).
    static int openWriteLockFile(const std::string& file, std::string* error);

    // One call of a part of the simulator that keeps its own copy of a world
    // member and writes the whole member back (the simulated adapters): holds
    // the member's own lock "<file>.<member>.lock" (opened by
    // openMemberLock, and kept open by its caller) while it lives, so that
    // two runs' read, change and write-back of the member cannot interleave.
    // (The RAID library's write-back keeps the file's copy of that member,
    // and the member's write keeps the rest, each under the write lock.)
    static int openMemberLock(const std::string& file, const char* member, std::string* error);
    class CallGate {
    public:
        CallGate(int lockFd, std::string* error);
        ~CallGate();
        CallGate(const CallGate&) = delete;
        CallGate& operator=(const CallGate&) = delete;
        bool isHeld() const { return held; }

    private:
        int fd = -1;
        bool held = false;
    };

private:
    // What tells one version of the world file from another: the file's
    // identity, size and times, and the generation number every write of the
    // simulator raises in "<file>.write.lock".
    struct Identity {
        uint64_t device = 0, inode = 0, size = 0;
        int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
        uint64_t generation = 0;
        bool operator==(const Identity& o) const;
    };
    static Identity identityOf(const struct stat& info, uint64_t generation);
    bool lock(std::string* error);
    void unlock();
    bool load(std::string* error);
    bool readWorldFile(std::string* text, struct stat* info, std::string* error) const {
        return readWorldFile(path, file, text, info, error);
    }
    bool parseWorld(std::string text, const struct stat& info, uint64_t generation, std::string* error);
    bool currentIdentity(Identity* identity, std::string* error) const;
    // The adapters' member is read as a null placeholder; a write-back that
    // cannot take the file's copy takes the one the world was read with.
    void restoreAdapters();

    std::string path;     // as named, for messages
    std::string file;     // what it resolves to: read, written and locked
    int lockFd = -1;      // "<file>.lock"
    int writeLockFd = -1; // "<file>.write.lock"
    bool locked = false;
    Json world;
    Identity loaded;        // of the file last read or written here
    std::string loadedText; // and its bytes
    // Whether another program's write could still leave the identity as it
    // is (it was taken within the file system clock's current tick): then
    // the bytes decide.
    bool racy = false;
    bool changed = false;
    bool refusedSave = false;
};

} // namespace sim
