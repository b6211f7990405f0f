// Block stores of the simulated host's disks: a device of the host's storage
// view with a "disk" member can be opened by its path ("/dev/disks/<uid>", or
// "/dev/<node>" with its "node" member) and read sector by sector. The
// sectors are built at open time from an MBR or GPT description; "sectors"
// replaces single sectors with raw bytes and "unreadable" makes reads of the
// named sectors fail.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

// Serves reads of host block devices from images held in memory. openHostBlock finds the device
// through diskOf and builds its image in layers: a zero sector, a GPT or MBR layout, then raw
// sectors on top. The image goes into gDisks under a new number, which readHostBlock uses to copy
// bytes and move the position, and closeHostBlock to drop it. An open disk is a snapshot, so a
// later change of the storage description does not reach it. gDisksMutex guards the table and
// gNextFd; images are built before it is taken.
const size_t kSector = 512;
const int kFirstBlockFd = 300;
// A raw sector further in is not kept (a world file cannot make the store huge).
const uint64_t kMaxSectors = 1u << 16;
// With the 512-byte cap on the entry size in writeGpt, this holds the stored array to 512 KiB
// whatever entry count is described.
const uint64_t kMaxGptEntries = 1024;

struct OpenDisk {
    std::vector<uint8_t> bytes;
    std::set<uint64_t> unreadable;
    size_t position = 0;
};

std::mutex gDisksMutex;
std::map<int, OpenDisk> gDisks;
int gNextFd = kFirstBlockFd;

void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A GUID text (8-4-4-4-12 hex digits) in its on-disk layout: the first three
// groups little-endian. "efi" names the EFI system partition.
std::vector<uint8_t> guidBytes(std::string textGuid) {
    if (textGuid == "efi")
        textGuid = "C12A7328-F81F-11D2-BA4B-00A0C93EC93B";
    std::string digits;
    for (char c : textGuid)
        if (c != '-')
            digits += c;
    std::vector<uint8_t> raw = hexBytes(digits);
    // Short text is padded with zeros and long text cut, so callers can copy 16 bytes without
    // checking the length.
    raw.resize(16, 0);
    std::vector<uint8_t> out(raw);
    // Only these groups are reversed; the last eight bytes keep their text order.
    // C12A7328-F81F-11D2 is stored as 28 73 2A C1 1F F8 D2 11.
    for (int i = 0; i < 4; ++i)
        out[i] = raw[3 - i];
    out[4] = raw[5], out[5] = raw[4], out[6] = raw[7], out[7] = raw[6];
    return out;
}

void writeMbr(const Json& slots, std::vector<uint8_t>* bytes) {
    for (const Json& slot : slots) {
        uint64_t index = number(slot, "slot");
        // Slot 3 starts at 446 + 48 = 494 and ends at 510, where the signature begins; a higher
        // index would write over it.
        if (index > 3)
            continue;
        uint8_t* p = bytes->data() + 446 + 16 * index;
        p[0] = boolean(slot, "boot") ? 0x80 : 0;
        p[4] = static_cast<uint8_t>(number(slot, "type", 0x83));
        put32(p + 8, static_cast<uint32_t>(number(slot, "start", 2048)));
        put32(p + 12, static_cast<uint32_t>(number(slot, "sectors")));
    }
    (*bytes)[510] = 0x55, (*bytes)[511] = 0xAA;
}

void writeGpt(const Json& gpt, std::vector<uint8_t>* bytes) {
    uint32_t entries = static_cast<uint32_t>(number(gpt, "entries", 128));
    uint32_t entrySize = static_cast<uint32_t>(number(gpt, "entrySize", 128));
    // The header says what the world says; the array stored is kept small.
    uint64_t stored = entries < kMaxGptEntries ? entries : kMaxGptEntries;
    uint64_t arrayBytes = stored * (entrySize < kSector ? entrySize : kSector);
    // The MBR and header take two sectors and the array is rounded up to whole ones: 128 entries
    // of 128 bytes fill 32 sectors, so the image has 34.
    bytes->assign(2 * kSector + ((arrayBytes + kSector - 1) / kSector) * kSector, 0);
    uint8_t* mbr = bytes->data();
    mbr[446 + 4] = 0xEE;
    put32(mbr + 446 + 8, 1);
    put32(mbr + 446 + 12, 0xFFFFFFFF);
    mbr[510] = 0x55, mbr[511] = 0xAA;
    uint8_t* header = bytes->data() + kSector;
    std::memcpy(header, "EFI PART", 8);
    put32(header + 8, 0x00010000);
    put32(header + 12, 92);
    put64(header + 24, 1);
    put64(header + 72, 2);
    put32(header + 80, entries);
    put32(header + 84, entrySize);
    auto found = gpt.find("partitions");
    // The fixed fields and the name need 128 bytes. With smaller entries the array stays zero,
    // while the header still gives the described size.
    if (found == gpt.end() || !found->is_array() || entrySize < 128)
        return;
    size_t k = 0;
    for (const Json& partition : *found) {
        // The array was sized with entries cut to one sector, so a larger stride would run past
        // the buffer.
        if (k >= stored || entrySize > kSector)
            break;
        uint8_t* e = bytes->data() + 2 * kSector + k * entrySize;
        std::vector<uint8_t> type =
            guidBytes(text(partition, "type", "EBD0A0A2-B9E5-4433-87C0-68B6B72699C7"));
        std::memcpy(e, type.data(), 16);
        std::vector<uint8_t> unique =
            guidBytes(text(partition, "unique", "00000000-0000-0000-0000-000000000001"));
        std::memcpy(e + 16, unique.data(), 16);
        put64(e + 32, number(partition, "first", 2048));
        put64(e + 40, number(partition, "last", 4095));
        std::string name = text(partition, "name");
        // 36 units of two bytes end at 56 + 72 = 128, exactly the smallest entry size accepted
        // above.
        for (size_t i = 0; i < name.size() && i < 36; ++i)
            put16(e + 56 + 2 * i, static_cast<uint8_t>(name[i]));
        ++k;
    }
}

// Returns a pointer into storage, which the caller must keep alive. The first match wins, and a
// path under /dev/disks/ is compared with uids only, never with node names.
const Json* diskOf(const Json& storage, const std::string& path) {
    auto devices = storage.find("devices");
    if (devices == storage.end() || !devices->is_array())
        return nullptr;
    const std::string byUid = "/dev/disks/", byNode = "/dev/";
    for (const Json& device : *devices) {
        if (!device.is_object() || !device.contains("disk"))
            continue;
        if (path.compare(0, byUid.size(), byUid) == 0) {
            if (path.substr(byUid.size()) == text(device, "uid"))
                return &device;
        } else if (path.compare(0, byNode.size(), byNode) == 0 && !text(device, "node").empty() &&
                   path.substr(byNode.size()) == text(device, "node")) {
            return &device;
        }
    }
    return nullptr;
}

} // namespace

int openHostBlock(const char* path) {
    Json storage = HbaSession::instance().hostStorage("OPEN_BLOCK");
    const Json* device = path ? diskOf(storage, path) : nullptr;
    if (!device || boolean(device->at("disk"), "openFails")) {
        errno = ENOENT;
        return -1;
    }
    const Json& disk = device->at("disk");
    OpenDisk open;
    open.bytes.assign(kSector, 0);
    if (disk.contains("gpt") && disk.at("gpt").is_object())
        writeGpt(disk.at("gpt"), &open.bytes);
    else if (disk.contains("mbr") && disk.at("mbr").is_array())
        writeMbr(disk.at("mbr"), &open.bytes);
    // Applied after the partition layout, so an entry for sector 0 can replace the MBR and one for
    // sector 1 the GPT header.
    if (disk.contains("sectors") && disk.at("sectors").is_object()) {
        for (auto it = disk.at("sectors").begin(); it != disk.at("sectors").end(); ++it) {
            uint64_t sector = std::strtoull(it.key().c_str(), nullptr, 10);
            if (sector >= kMaxSectors)
                continue;
            std::vector<uint8_t> raw = hexBytes(it->is_string() ? it->get<std::string>() : "");
            raw.resize(kSector, 0);
            // Sector 40 on a one-sector image grows it to 41 * 512 = 20992 bytes, with zeros in
            // the gap.
            if ((sector + 1) * kSector > open.bytes.size())
                open.bytes.resize((sector + 1) * kSector, 0);
            std::memcpy(open.bytes.data() + sector * kSector, raw.data(), kSector);
        }
    }
    if (disk.contains("unreadable") && disk.at("unreadable").is_array())
        for (const Json& sector : disk.at("unreadable"))
            open.unreadable.insert(toNumber(sector));
    std::lock_guard<std::mutex> guard(gDisksMutex);
    // Numbers only count up, so a closed one is not handed out again and a stale one gets EBADF.
    int fd = gNextFd++;
    gDisks[fd] = open;
    return fd;
}

int readHostBlock(int fd, void* buffer, size_t count) {
    HbaSession::instance().hostStorage("READ_BLOCK");
    std::lock_guard<std::mutex> guard(gDisksMutex);
    auto it = gDisks.find(fd);
    if (it == gDisks.end() || !buffer) {
        errno = EBADF;
        return -1;
    }
    OpenDisk& disk = it->second;
    // A read covering an unreadable sector fails and leaves the position past it.
    for (size_t at = disk.position; at < disk.position + count; at += kSector) {
        if (disk.unreadable.count(at / kSector)) {
            // Nothing is copied, and the whole count is skipped: a 1024-byte read from 0 with
            // sector 1 unreadable leaves the position at 1024.
            disk.position += count;
            errno = EIO;
            return -1;
        }
    }
    // A failed read can leave the position beyond the image, where the plain subtraction would
    // wrap around; such a read returns 0, as at the end of the data.
    size_t left = disk.position < disk.bytes.size() ? disk.bytes.size() - disk.position : 0;
    size_t n = count < left ? count : left;
    if (n > 0)
        std::memcpy(buffer, disk.bytes.data() + disk.position, n);
    disk.position += n;
    return static_cast<int>(n);
}

void closeHostBlock(int fd) {
    std::lock_guard<std::mutex> guard(gDisksMutex);
    gDisks.erase(fd);
}

} // namespace hba
} // namespace sim
