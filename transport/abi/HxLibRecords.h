// The drive list and the enclosure list with their entries: the firmware's
// lists (the configuration layer reads them with DCMDs) and the records the HBA
// libraries fill for QV_GET_PD_LIST and QV_GET_ENCL_LIST (transport/abi/LibCmdRecord.h).
// Both firmware and libraries use these layouts; every field has a fixed width
// so that the 32-bit and 64-bit builds agree byte for byte.
#pragma once
#include <cstddef>
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

enum : uint32_t {
    HX_PD_LIST_MAX_ENTRIES = 256,
    HX_PD_LIST_HEADER_SIZE = 8,
    HX_PD_LIST_ENTRY_SIZE = 24,
    HX_PD_LIST_SIZE = 6152, // header and 256 entries
    HX_ENCL_LIST_MAX_ENTRIES = 32,
    HX_ENCL_LIST_HEADER_SIZE = 8,
    HX_ENCL_INFO_SIZE = 144,
    HX_ENCL_LIST_SIZE = 4616, // header and 32 entries
    HX_ENCL_MAX_SLOTS = 64,
};

// Values of the 16-bit id fields that name nothing.
enum : uint16_t {
    HX_NO_ENCLOSURE = 0xFFFF, // the drive is attached directly
    HX_NO_DEVICE = 0xFFFF,    // no drive (an empty slot)
};

#pragma pack(push, 4)

// One drive of the drive list (the firmware's and the HBA libraries' alike).
struct HX_PD_LIST_ENTRY {
    uint16_t deviceId;           // 0
    uint16_t enclDeviceId;       // 2: HX_NO_ENCLOSURE for a directly attached drive
    uint8_t enclIndex;           // 4
    uint8_t slotNumber;          // 5
    uint8_t scsiDevType;         // 6: 0 disk
    uint8_t connectedPortBitmap; // 7
    uint64_t sasAddr[2];         // 8: SAS address of path 0 and path 1
};
typedef HX_PD_LIST_ENTRY HX_PD_ENTRY;

// The drive list: a header and `count` entries. The HBA libraries fill the whole
// 256-entry form of QV_GET_PD_LIST; a firmware list is read into a buffer of
// 8 + 24 x count bytes of the same layout (at least this struct's size), and
// readers walk only the entries the buffer holds.
struct HX_PD_LIST {
    uint32_t size;  // 0: size in bytes as the list reports it
    uint32_t count; // 4: number of valid entries
    HX_PD_LIST_ENTRY addr[HX_PD_LIST_MAX_ENTRIES];
};

// One enclosure of the enclosure list.
struct HX_ENCL_INFO {
    uint16_t deviceId;                        // 0: the enclosure's own device id
    uint8_t reserved2;                        // 2
    uint8_t slotCount;                        // 3
    uint8_t psCount;                          // 4: power supplies
    uint8_t fanCount;                         // 5
    uint8_t tempSensorCount;                  // 6
    uint8_t alarmCount;                       // 7
    uint8_t simCount;                         // 8
    uint8_t faultFlag;                        // 9: non-zero when faulty
    uint8_t enclType;                         // 10: 0 unknown, 1 SAF-TE, 2 SES, 3 SGPIO
    uint8_t attributes;                       // 11
    uint8_t position;                         // 12
    uint8_t connectorId;                      // 13
    uint8_t reserved14;                       // 14
    uint8_t pdCount;                          // 15
    uint16_t slotDeviceId[HX_ENCL_MAX_SLOTS]; // 16: device id per slot, HX_NO_DEVICE when empty
};

// The enclosure list (the firmware's standard form, and QV_GET_ENCL_LIST).
struct HX_ENCL_LIST {
    uint32_t count;     // 0
    uint32_t reserved4; // 4
    HX_ENCL_INFO encl[HX_ENCL_LIST_MAX_ENTRIES];
};

#pragma pack(pop)

static_assert(sizeof(HX_PD_ENTRY) == HX_PD_LIST_ENTRY_SIZE, "drive list entry");
static_assert(offsetof(HX_PD_ENTRY, enclDeviceId) == 2, "enclDeviceId");
static_assert(offsetof(HX_PD_ENTRY, slotNumber) == 5, "slotNumber");
static_assert(offsetof(HX_PD_ENTRY, scsiDevType) == 6, "scsiDevType");
static_assert(offsetof(HX_PD_ENTRY, sasAddr) == 8, "sasAddr");
static_assert(offsetof(HX_PD_LIST, addr) == HX_PD_LIST_HEADER_SIZE, "drive list header");
static_assert(sizeof(HX_PD_LIST) == HX_PD_LIST_SIZE, "drive list");
static_assert(offsetof(HX_ENCL_INFO, faultFlag) == 9, "faultFlag");
static_assert(offsetof(HX_ENCL_INFO, enclType) == 10, "enclType");
static_assert(offsetof(HX_ENCL_INFO, position) == 12, "position");
static_assert(offsetof(HX_ENCL_INFO, connectorId) == 13, "connectorId");
static_assert(offsetof(HX_ENCL_INFO, pdCount) == 15, "pdCount");
static_assert(offsetof(HX_ENCL_INFO, slotDeviceId) == 16, "slotDeviceId");
static_assert(sizeof(HX_ENCL_INFO) == HX_ENCL_INFO_SIZE, "enclosure entry");
static_assert(offsetof(HX_ENCL_LIST, encl) == HX_ENCL_LIST_HEADER_SIZE, "enclosure list header");
static_assert(sizeof(HX_ENCL_LIST) == HX_ENCL_LIST_SIZE, "enclosure list");
