// Firmware lists of the configuration layer: virtual drives (LD list), target
// ids, the extended enclosure list and the spin-up request; the LD list, the
// drive list and the standard enclosure list are shared with the HBA libraries
// (transport/abi/HxLdRecords.h, HxLibRecords.h). Counts in
// these lists come from the firmware: readers check them against the bytes
// actually read before walking the entries.
#pragma once
#include <cstddef>
#include <cstdint>

#include "transport/abi/HxLdRecords.h"
#include "transport/abi/HxLibRecords.h"

#pragma pack(push, 4)

enum : uint32_t { kHxEnclListMaxEntries = HX_ENCL_LIST_MAX_ENTRIES };

// Header of the extended enclosure list; variable-length entries follow at 8,
// each starting with its own u32 length.
struct HX_EXT_ENCL_LIST_HEADER {
    uint32_t size; // bytes after this header's first 8
    uint32_t count;
};

// Minimum length of an extended entry: it must reach the drive count at 28.
enum : uint32_t { kHxExtEnclEntryMinLength = 30, kHxExtEnclListFirstLength = 40 };

struct HX_LD_TARGETID_LIST {
    uint32_t size;
    uint32_t count;
    uint8_t pad[3];
    uint8_t targetId[1];
};

enum : uint32_t { kHxSpinUpMaxDrives = 256 };

struct HX_PD_SPINUP_REQUEST {
    uint32_t size; // (count + 5) x 2
    uint32_t count;
    uint16_t reserved;
    uint16_t deviceId[kHxSpinUpMaxDrives];
};

#pragma pack(pop)

static_assert(offsetof(HX_LD_TARGETID_LIST, targetId) == 11, "HX_LD_TARGETID_LIST.targetId");
static_assert(offsetof(HX_PD_SPINUP_REQUEST, deviceId) == 10, "spin-up device ids");

// Byte offsets within an extended enclosure-list entry.
enum : uint32_t {
    kExtEnclLength = 0,
    kExtEnclDeviceId = 6,
    kExtEnclSlotCount = 8,
    kExtEnclPsCount = 11,
    kExtEnclFanCount = 12,
    kExtEnclTsCount = 13,
    kExtEnclAlarmCount = 14,
    kExtEnclSimCount = 15,
    kExtEnclFault = 16,
    kExtEnclKind = 17,
    kExtEnclAttributes = 18,
    kExtEnclPosition = 19,
    kExtEnclConnector = 20,
    kExtEnclType = 21,
    kExtEnclPdCount = 28,
};
