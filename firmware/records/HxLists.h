// Firmware lists of the configuration layer: drives, virtual drives (LD list),
// enclosures (standard form), target ids, and the spin-up request. Counts in
// these lists come from the firmware: readers check them against the bytes
// actually read before walking the entries.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

struct HX_PD_LIST_ENTRY {
    uint16_t deviceId;
    uint16_t enclDeviceId;
    uint8_t enclIndex;
    uint8_t slotNumber;
    uint8_t scsiDevType; // 0 disk
    uint8_t connectedPortBitmap;
    uint64_t sasAddr[2];
};

struct HX_PD_LIST {
    uint32_t size; // bytes: 8 + 24 x count
    uint32_t count;
    HX_PD_LIST_ENTRY addr[1];
};

struct HX_LD_LIST_ENTRY {
    uint8_t targetId;
    uint8_t reserved0;
    uint16_t seqNum; // bytes 0-3: the LD reference
    uint8_t state;   // 3 optimal
    uint8_t reserved1[3];
    uint64_t size;
};

enum : uint32_t { kHxLdListMaxEntries = 256 };

struct HX_LD_LIST {
    uint32_t ldCount;
    uint32_t reserved;
    HX_LD_LIST_ENTRY ldList[kHxLdListMaxEntries];
};

// One entry of the standard enclosure list.
struct HX_ENCL_INFO {
    uint16_t deviceId;
    uint8_t reserved0;
    uint8_t numSlots;
    uint8_t numPowerSupplies;
    uint8_t numFans;
    uint8_t numTemperatureSensors;
    uint8_t numAlarms;
    uint8_t numSims;
    uint8_t isFault;
    uint8_t enclType;
    uint8_t attributes;
    uint8_t position;
    uint8_t connectorIndex;
    uint8_t reserved1;
    uint8_t pdCount;
    uint16_t pdDeviceId[64];
};

enum : uint32_t { kHxEnclListMaxEntries = 32 };

struct HX_ENCL_LIST {
    uint32_t count;
    uint32_t reserved;
    HX_ENCL_INFO encl[kHxEnclListMaxEntries];
};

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

static_assert(sizeof(HX_PD_LIST_ENTRY) == 24, "HX_PD_LIST entry");
static_assert(offsetof(HX_PD_LIST_ENTRY, scsiDevType) == 6, "scsiDevType");
static_assert(offsetof(HX_PD_LIST, addr) == 8, "HX_PD_LIST.addr");
static_assert(sizeof(HX_LD_LIST_ENTRY) == 16, "HX_LD_LIST entry");
static_assert(offsetof(HX_LD_LIST_ENTRY, state) == 4, "HX_LD_LIST entry state");
static_assert(sizeof(HX_LD_LIST) == 4104, "HX_LD_LIST");
static_assert(sizeof(HX_ENCL_INFO) == 144, "HX_ENCL_INFO");
static_assert(offsetof(HX_ENCL_INFO, isFault) == 9, "HX_ENCL_INFO.isFault");
static_assert(offsetof(HX_ENCL_INFO, connectorIndex) == 13, "HX_ENCL_INFO.connectorIndex");
static_assert(offsetof(HX_ENCL_INFO, pdCount) == 15, "HX_ENCL_INFO.pdCount");
static_assert(sizeof(HX_ENCL_LIST) == 4616, "HX_ENCL_LIST");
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
