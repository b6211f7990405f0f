/*
 * Finds which host device each drive is by comparing VPD pages, and writes the matches into the
 * mapping block. The PCI function is first turned into the host's adapter name, which yields the
 * device UIDs; each UID's page is then compared with the drives' pages, and a match is written
 * with the device's first path. Entries are appended after the count already in the block, so the
 * caller must have set that count. A failure stops the walk but leaves the entries written so far.
 */
#include "hbalib/port/HbaDriveMap.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaPort.h"

namespace {

// These limits size the arrays handed to the host queries, and the counts that come back are cut
// to them before use.
const uint32_t kMaxHostDevices = 1000;
const uint32_t kMaxPaths = 16;
const uint32_t kHostVpdBuffer = 1024;
const uint32_t kHostVpdRequest = 256;
const uint32_t kAdapterNameSize = 32;
const uint32_t kUidTail = 16;
// A device UID longer than this is not one.
const size_t kMaxUidLength = 256;

// The drive's page (96 bytes read) and the host's page are the same page:
// equal length, and equal bytes as far as the length reaches inside what was
// read from the drive.
bool samePage(const uint8_t* drive, const uint8_t* host) {
    if (drive[3] != host[3] || drive[2] != host[2])
        return false;
    // The length field leaves out the four header bytes. A field of 0x0024 compares 40 bytes; one
    // of 0x0100 would give 260 and is cut to the 96 read from the drive.
    uint32_t length = static_cast<uint32_t>((drive[2] << 8) | drive[3]) + 4;
    if (length > HBA_DRIVE_MAP_VPD_LENGTH)
        length = HBA_DRIVE_MAP_VPD_LENGTH;
    return std::memcmp(drive, host, length) == 0;
}

// Frees with free(), so it is only for the strings the host queries return. Null entries are
// harmless, and the array itself stays with the caller.
void freeStrings(char** strings, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        std::free(strings[i]);
        strings[i] = nullptr;
    }
}

// Fills the next entry of the block from the matched device's first path.
uint32_t addMapping(uint8_t* block, uint16_t deviceId, const char* uid) {
    char* names[kMaxPaths] = {};
    uint32_t channels[kMaxPaths] = {}, targets[kMaxPaths] = {}, luns[kMaxPaths] = {};
    uint32_t count = 0;
    uint32_t status = hbaPort().vmkuserPaths(uid, names, channels, targets, luns, kMaxPaths, &count);
    // Bounds the clean-up as well as the use, since count is also what freeStrings() walks on both
    // ways out.
    if (count > kMaxPaths)
        count = kMaxPaths;
    if (status != 0) {
        freeStrings(names, count);
        return HBA_HOST_FAILURE;
    }
    uint32_t filled = HbaGet32(block);
    // A device without a path, or a full block, adds nothing and is still a success.
    if (count > 0 && filled < HBA_DRIVE_MAP_MAX_ENTRIES) {
        // Entries follow the four-byte count: with 2 filled, the next starts at 4 + 36 * 2 = 76.
        // The 300th ends at 10,804, the size of the block.
        uint8_t* entry = block + 4 + HBA_DRIVE_MAP_ENTRY_SIZE * filled;
        HbaPut16(entry + 0, deviceId);
        HbaPut32(entry + 4, luns[0]);
        HbaPut32(entry + 8, channels[0]);
        HbaPut32(entry + 12, targets[0]);
        size_t length = strnlen(uid, kMaxUidLength);
        // Only the end of a long UID fits: one of 20 characters is kept from its fifth on. At 16
        // or more characters the field has no terminating zero.
        const char* tail = length > kUidTail ? uid + length - kUidTail : uid;
        std::memcpy(entry + 16, tail, length > kUidTail ? kUidTail : length);
        HbaPut32(block, filled + 1);
    }
    freeStrings(names, count);
    return 0;
}

} // namespace

uint32_t HbaMapDrivesToHost(uint8_t bus, uint8_t device, uint8_t function, const HbaDriveVpd* drives,
                            uint32_t answered, uint8_t* block, uint32_t memoryStatus) {
    HbaPort& port = hbaPort();
    char adapter[kAdapterNameSize + 1];
    std::memset(adapter, 0, sizeof(adapter));
    // The name buffer is one byte larger than the size given here, so its last byte stays zero.
    if (port.vmkuserMapBusSlotFunc(bus, device, function, adapter, kAdapterNameSize) != 0)
        return HBA_HOST_FAILURE;
    char** uids = new (std::nothrow) char*[kMaxHostDevices];
    if (!uids)
        return memoryStatus;
    std::memset(uids, 0, sizeof(char*) * kMaxHostDevices);
    uint32_t deviceCount = 0;
    uint32_t status = port.vmkuserActiveDeviceUids(adapter, uids, kMaxHostDevices, &deviceCount);
    if (deviceCount > kMaxHostDevices)
        deviceCount = kMaxHostDevices;
    // No return here: the loop is skipped through its condition, and the UIDs already handed over
    // are still freed below.
    if (status != 0)
        status = HBA_HOST_FAILURE;

    for (uint32_t d = 0; status == 0 && d < deviceCount; ++d) {
        if (!uids[d])
            continue;
        uint8_t* page = new (std::nothrow) uint8_t[kHostVpdBuffer];
        if (!page) {
            status = memoryStatus;
            break;
        }
        std::memset(page, 0, kHostVpdBuffer);
        if (port.vmkuserVpd83(uids[d], page, kHostVpdRequest) != 0) {
            delete[] page;
            status = HBA_HOST_FAILURE;
            break;
        }
        // The first drive with the same page wins, so a host device gives at most one entry.
        for (uint32_t r = 0; r < answered; ++r) {
            if (!samePage(drives[r].page, page))
                continue;
            status = addMapping(block, drives[r].deviceId, uids[d]);
            break;
        }
        delete[] page;
    }
    freeStrings(uids, deviceCount);
    delete[] uids;
    return status;
}
