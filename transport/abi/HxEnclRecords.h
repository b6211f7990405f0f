// The enclosure records of the HBA libraries: the configuration block, the
// plain and extended enclosure status, the threshold request, the extended
// enclosure list and the controller and system health blocks. Every field has
// a fixed width and the records are packed, so the 32-bit and 64-bit builds
// agree byte for byte.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t {
    QV_ENCL_CONFIG_SIZE = 2048,
    QV_ENCL_CONFIG_HDR_LEN = 16, // the library's header; the configuration page follows
    QV_ENCL_PAGE_SIZE = 2048,    // every SES page is read into a buffer this large
    QV_ENCL_STATUS_HDR_SIZE = 28,
    QV_ENCL_STATUS_EX_HDR_SIZE = 132,
    QV_ENCL_ENTRY_SIZE = 8,
    QV_ENCL_SET_ELEM_DATA_SIZE = 32,
    QV_ENCL_LIST_EXT_HDR_SIZE = 8,
    QV_ENCL_LIST_EXT_MIN_SIZE = 40,
    QV_ENCL_INFO_EXT_FIXED = 30, // an extended entry before its slot words
    QV_CTRL_HEALTH_SIZE = 2070,
    QV_CTRL_HEALTH_MAX_ENCL = 32,
    QV_SYSTEM_HEALTH_SIZE = 132484,
    QV_ENCL_STATUS_EX_TYPES = 0x19, // element types 01h .. 19h are counted
};

// SES element types the libraries name.
enum : uint8_t {
    SES_ELEM_DEVICE_SLOT = 0x01,
    SES_ELEM_POWER_SUPPLY = 0x02,
    SES_ELEM_COOLING = 0x03,
    SES_ELEM_TEMPERATURE = 0x04,
    SES_ELEM_DOOR_LOCK = 0x05,
    SES_ELEM_ALARM = 0x06,
    SES_ELEM_SIM = 0x07, // enclosure services controller electronics
    SES_ELEM_COMM_PORT = 0x11,
    SES_ELEM_VOLTAGE = 0x12,
    SES_ELEM_ARRAY_DEVICE_SLOT = 0x17,
};

// SES diagnostic page codes.
enum : uint8_t {
    SES_PAGE_SUPPORTED = 0x00,
    SES_PAGE_CONFIGURATION = 0x01,
    SES_PAGE_STATUS = 0x02, // Enclosure Status (read) and Enclosure Control (sent)
    SES_PAGE_THRESHOLD = 0x05,
};

#pragma pack(push, 1)

// The library's header of the configuration block QV_ENCL_CONFIG.
struct QV_ENCL_CONFIG_HDR {
    uint32_t pageEnd;       // 0: PAGE LENGTH + 19, the offset of the page's last byte in the block
    uint32_t extraDescLen;  // 4: ENCLOSURE DESCRIPTOR LENGTH of the first descriptor - 36
    uint32_t typeHeaderLen; // 8: number of type descriptor headers x 4
    uint32_t typeTextLen;   // 12: sum of the type descriptor text lengths
};

// One element of a status block: the SES status element and its status code.
struct QV_ENCL_STATUS_ENTRY {
    uint8_t element[4]; // 0: as the enclosure returned it
    uint32_t status;    // 4: element byte 0 AND 0x0F
};

// The header of the plain enclosure status QV_ENCL_STATUS; the entries follow:
// slots, power supplies, fans, temperature sensors, alarms, SIMs.
struct QV_ENCL_STATUS_HDR {
    uint32_t size; // 0: 28 + 8 x the sum of the counts
    uint32_t slotCount;
    uint32_t psCount;
    uint32_t fanCount;
    uint32_t tempSensorCount;
    uint32_t alarmCount;
    uint32_t simCount;
};

// The header of the extended enclosure status QV_ENCL_STATUS_EX; the entries
// follow at 132, grouped by element type in ascending order.
struct QV_ENCL_STATUS_EX_HDR {
    uint32_t size;           // 0: 132 + 8 x the sum of the counts
    uint8_t reserved4[2];    // 4
    uint8_t typeCount[25];   // 6: element count of type 01h .. 19h (typeCount[T - 1])
    uint8_t reserved31[101]; // 31
};

// The data of QV_SET_ENCL_ELEMENT.
struct QV_ENCL_SET_ELEM_DATA_S {
    uint8_t highWarning; // 0
    uint8_t lowWarning;  // 1
    uint8_t reserved[30];
};

// One entry of the extended enclosure list, before its slot words.
struct QV_ENCL_INFO_EXT {
    uint32_t entrySize; // 0: 30 + 2 x slotCount, 32 when slotCount is 0
    uint8_t reserved4[2];
    uint16_t deviceId;  // 6
    uint16_t slotCount; // 8
    uint8_t reserved10;
    uint8_t psCount;         // 11
    uint8_t fanCount;        // 12
    uint8_t tempSensorCount; // 13
    uint8_t alarmCount;      // 14
    uint8_t simCount;        // 15
    uint8_t faultFlag;       // 16
    uint8_t enclType;        // 17
    uint8_t reserved18;
    uint8_t position;     // 19
    uint8_t connectorId;  // 20
    uint8_t positionKind; // 21: 2 chassis slot, 0 otherwise
    uint8_t reserved22[6];
    uint16_t pdCount; // 28
    // 30: u16 device id per slot (one FFFFh word when slotCount is 0)
};

// The header of the extended enclosure list; the entries follow back to back.
struct QV_ENCL_LIST_EXT_HDR {
    uint32_t totalSize; // 0: 8 + the sum of the entry sizes
    uint32_t count;     // 4
};

// The element health of one enclosure: counter k-1 of a group counts the
// elements whose status code is k (1 OK .. 7 not available).
struct QV_ENCL_HEALTH {
    uint16_t powerSupply[8];
    uint16_t fan[8];
    uint16_t tempSensor[8];
    uint16_t sim[8];
};

// The controller health of QV_GET_CTRL_HEALTH.
struct QV_CTRL_HEALTH_S {
    uint16_t ldOptimal;  // 0
    uint16_t ldDegraded; // 2
    uint16_t ldOffline;  // 4
    uint16_t reserved6;
    uint16_t pdUsable;                            // 8
    uint16_t pdPredictiveFailure;                 // 10
    uint16_t pdFailed;                            // 12
    uint16_t enclCount;                           // 14
    QV_ENCL_HEALTH encl[QV_CTRL_HEALTH_MAX_ENCL]; // 16
    uint8_t reserved2064[4];
    uint16_t memoryUncorrectable; // 2068
};

// The system health of QV_GET_SYSTEM_HEALTH: one block per controller slot.
struct QV_SYSTEM_HEALTH_S {
    uint16_t count; // 0: number of blocks filled
    uint8_t reserved2[2];
    QV_CTRL_HEALTH_S ctrl[64]; // 4
};

#pragma pack(pop)

static_assert(sizeof(QV_ENCL_CONFIG_HDR) == QV_ENCL_CONFIG_HDR_LEN, "configuration header");
static_assert(sizeof(QV_ENCL_STATUS_ENTRY) == QV_ENCL_ENTRY_SIZE, "status entry");
static_assert(sizeof(QV_ENCL_STATUS_HDR) == QV_ENCL_STATUS_HDR_SIZE, "status header");
static_assert(offsetof(QV_ENCL_STATUS_EX_HDR, typeCount) == 6, "extended counts");
static_assert(sizeof(QV_ENCL_STATUS_EX_HDR) == QV_ENCL_STATUS_EX_HDR_SIZE, "extended header");
static_assert(sizeof(QV_ENCL_SET_ELEM_DATA_S) == QV_ENCL_SET_ELEM_DATA_SIZE, "threshold request");
static_assert(offsetof(QV_ENCL_INFO_EXT, deviceId) == 6, "extended entry device id");
static_assert(offsetof(QV_ENCL_INFO_EXT, psCount) == 11, "extended entry counts");
static_assert(offsetof(QV_ENCL_INFO_EXT, faultFlag) == 16, "extended entry fault");
static_assert(offsetof(QV_ENCL_INFO_EXT, position) == 19, "extended entry position");
static_assert(offsetof(QV_ENCL_INFO_EXT, positionKind) == 21, "extended entry position kind");
static_assert(offsetof(QV_ENCL_INFO_EXT, pdCount) == 28, "extended entry drive count");
static_assert(sizeof(QV_ENCL_INFO_EXT) == QV_ENCL_INFO_EXT_FIXED, "extended entry");
static_assert(sizeof(QV_ENCL_LIST_EXT_HDR) == QV_ENCL_LIST_EXT_HDR_SIZE, "extended list header");
static_assert(sizeof(QV_ENCL_HEALTH) == 64, "enclosure health");
static_assert(offsetof(QV_CTRL_HEALTH_S, encl) == 16, "health enclosures");
static_assert(offsetof(QV_CTRL_HEALTH_S, memoryUncorrectable) == 2068, "health memory errors");
static_assert(sizeof(QV_CTRL_HEALTH_S) == QV_CTRL_HEALTH_SIZE, "controller health");
static_assert(sizeof(QV_SYSTEM_HEALTH_S) == QV_SYSTEM_HEALTH_SIZE, "system health");
