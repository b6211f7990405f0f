// The images an adapter keeps beside the world: a flashed image, finished or
// not, of more than kImageBytesInWorld bytes lives in a file of its own
// rather than as hex in the world, which takes three bytes a byte and would
// pass the world file's bound long before an image reaches its flash. The
// member holds "kept", the image's size; the world check makes sure the file
// it names is there, a regular file of that size.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sim/World.h"
#include "sim/WorldCheck.h"
#include "sim/WorldShape.h"
#include "sim/hba/HbaSim.h"
#include "transport/abi/SimWorldFiles.h"

namespace sim {

namespace hba {

namespace {

const char* const kKept = "kept";

// The image type an entry of "raw" or "flashed" is keyed by, as its file
// names it: decimal, 0 to 255, written as to_string writes it.
bool imageTypeKey(const std::string& key, uint8_t* type) {
    uint64_t n = 0;
    if (!numberText(key, &n) || n > 0xFF || std::to_string(n) != key)
        return false;
    *type = static_cast<uint8_t>(n);
    return true;
}

} // namespace

std::string keptImageFile(const std::string& world, size_t adapter, const std::string& member,
                          uint64_t size) {
    return simworld::besideWorld(world, "image." + std::to_string(adapter) + "." + member + "." +
                                            std::to_string(size));
}

bool keptSizeOf(const Json& holder, uint64_t* size) {
    const Json* kept = holder.is_object() ? findMember(holder, kKept) : nullptr;
    return kept && imageSizeOf(*kept, size);
}

KeptFile::~KeptFile() {
    if (fd >= 0)
        ::close(fd);
}

std::shared_ptr<const KeptFile> KeptFile::open(const std::string& path, uint64_t size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<uint64_t>(info.st_size) != size) {
        ::close(fd);
        return nullptr;
    }
    std::shared_ptr<KeptFile> file(new KeptFile);
    file->fd = fd;
    return file;
}

bool KeptFile::read(uint64_t offset, size_t count, uint8_t* out) const {
    while (count > 0) {
        ssize_t n = ::pread(fd, out, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        offset += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
    return true;
}

std::shared_ptr<const KeptFile> openKeptImage(const std::string& world, size_t adapter,
                                              const std::string& member, const Json& holder, uint64_t* size) {
    if (!keptSizeOf(holder, size))
        return nullptr;
    return KeptFile::open(keptImageFile(world, adapter, member, *size), *size);
}

bool KeptChanges::put(const std::string& world, size_t adapter, const std::string& member,
                      const uint8_t* bytes, uint32_t size, Json* value, std::string* error) {
    *value = Json::object();
    if (size <= kImageBytesInWorld) {
        (*value)["hex"] = toHex(bytes, size);
        return true;
    }
    std::string file = keptImageFile(world, adapter, member, size);
    struct stat info;
    if (lstat(file.c_str(), &info) == 0) {
        // A file of this name is there (an image of the same size): it
        // keeps its bytes until the world naming the new ones is written.
        std::string temporary;
        if (!World::writeTemporary(file, bytes, size, &temporary, error))
            return false;
        staged.push_back({temporary, file});
    } else {
        if (!World::writeAtomically(file, bytes, size, error))
            return false;
        written.push_back(file);
    }
    (*value)[kKept] = size;
    return true;
}

void KeptChanges::drop(const std::string& world, size_t adapter, const std::string& member, const Json* old) {
    uint64_t size = 0;
    if (old && keptSizeOf(*old, &size))
        dropped.push_back(keptImageFile(world, adapter, member, size));
}

bool KeptChanges::finish(bool worldWritten, std::string* error) {
    bool ok = true;
    // A staged image replaces its file once the world names it; else its
    // file keeps the bytes the world still names.
    for (const Staged& image : staged) {
        if (worldWritten && ok)
            ok = World::commitTemporary(image.temporary, image.file, error);
        else
            ::unlink(image.temporary.c_str());
    }
    // A file both dropped and written (an image of the same size again) is
    // the one the world names either way.
    const std::vector<std::string>& gone = worldWritten ? dropped : written;
    const std::vector<std::string>& kept = worldWritten ? written : dropped;
    for (const std::string& file : gone) {
        bool named = false;
        for (const std::string& other : kept)
            named = named || other == file;
        for (const Staged& image : staged)
            named = named || image.file == file;
        if (!named)
            ::unlink(file.c_str());
    }
    written.clear();
    dropped.clear();
    staged.clear();
    return ok;
}

KeptChanges::~KeptChanges() {
    // Never finished (an exception on the way): nothing staged stays.
    for (const Staged& image : staged)
        ::unlink(image.temporary.c_str());
}

} // namespace hba

namespace {

// One member that may keep its image beside the world: its file is there,
// a regular file of the size "kept" gives.
bool checkKept(const std::string& file, size_t adapter, const std::string& member, const Json& holder,
               const Place& place, std::string* error) {
    uint64_t size = 0;
    if (!hba::keptSizeOf(holder, &size))
        return true;
    std::string beside = hba::keptImageFile(file, adapter, member, size);
    uint64_t actual = 0;
    std::string reason;
    if (checkBesideFile(beside, true, &actual, &reason) && actual != size)
        reason = beside + ": holds " + std::to_string(actual) + " bytes";
    if (reason.empty())
        return true;
    *error = Place(place, "kept").named() + " " + std::to_string(size) + ": " + reason;
    return false;
}

// The entries of "raw" or "flashed", keyed by image type.
bool checkKeptEntries(const std::string& file, size_t adapter, const Json& entries, const char* name,
                      const Place& place, std::string* error) {
    if (!entries.is_object())
        return true;
    for (const auto& entry : entries.items()) {
        uint64_t size = 0;
        if (!hba::keptSizeOf(entry.value(), &size))
            continue;
        const std::string& key = entry.key();
        Place at(place, key);
        uint8_t type = 0;
        if (!hba::imageTypeKey(key, &type)) {
            *error = at.named() + " keeps its image beside the world but is no image type (0 to 255)";
            return false;
        }
        if (!checkKept(file, adapter, std::string(name) + "." + key, entry.value(), at, error))
            return false;
    }
    return true;
}

} // namespace

bool checkKeptImages(const std::string& file, const Json& adapters, std::string* error) {
    if (!adapters.is_array())
        return true;
    for (size_t i = 0; i < adapters.size(); ++i) {
        const Json& adapter = adapters[i];
        if (!adapter.is_object())
            continue;
        Place owner("adapter " + std::to_string(i));
        if (const Json* images = findMember(adapter, "images")) {
            Place at(owner, "images");
            for (const char* key : {"firmware", "backup", "optionRom"}) {
                const Json* holder = findMember(*images, key);
                if (holder && !checkKept(file, i, key, *holder, Place(at, key), error))
                    return false;
            }
            const Json* raw = findMember(*images, "raw");
            if (raw && !checkKeptEntries(file, i, *raw, "raw", Place(at, "raw"), error))
                return false;
        }
        const Json* flashed = findMember(adapter, "flashed");
        if (flashed && !checkKeptEntries(file, i, *flashed, "flashed", Place(owner, "flashed"), error))
            return false;
    }
    return true;
}

} // namespace sim
