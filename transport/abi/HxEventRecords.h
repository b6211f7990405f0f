// The event records shared by the RAID controllers' event log, the HBA
// libraries and the simulator: the 256-byte event detail record, the event
// list header, the event-log sequence numbers, and the event registration
// records of the HBA libraries (request, result and what a callback receives).
// Fixed-width; the one pointer of the registration request is checked for
// both builds.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct HX_EVT_DETAIL {
    uint32_t seqNum;    // 0x00
    uint32_t timeStamp; // 0x04: top byte 0xFF: low 24 bits are seconds since boot
    uint32_t code;      // 0x08
    uint16_t locale;    // 0x0C: object kinds, see kHxEvtLocale*
    uint8_t reserved0E;
    int8_t eventClass; // 0x0F: 0 info, 1 warning, 2 critical, 3 fatal
    uint8_t argType;   // 0x10: layout of args
    uint8_t reserved11[15];
    uint8_t args[96];      // 0x20
    char description[128]; // 0x80
};

// The list header; count records of 256 bytes follow it.
struct HX_EVT_LIST {
    uint32_t count;
    uint32_t reserved;
};
#pragma pack(pop)

#pragma pack(push, 4)
// Event-log sequence numbers (HX_DCMD_CTRL_EVENT_GET_INFO 0x01040100 and the
// HBA libraries' QV_GET_EVENT_SEQUENCE_INFO).
struct HX_EVT_LOG_INFO {
    uint32_t newestSeqNum;   // 0x00
    uint32_t oldestSeqNum;   // 0x04
    uint32_t clearSeqNum;    // 0x08
    uint32_t shutdownSeqNum; // 0x0C
    uint32_t bootSeqNum;     // 0x10
};

enum : uint32_t {
    QV_MAX_AEN_REGISTRATIONS = 64,
    QV_MAX_AEN_ENTRIES = 64,
    QV_REG_AEN_INPUT_SIZE = 776,
    QV_REG_AEN_OUTPUT_SIZE = 264,
    QV_AEN_EVENT_DATA_SIZE = 268,
    QV_INTERNAL_REG_ID = 0xFFFFFFFEu, // the library's own registration
};

// One controller of a registration: the controller, the class/locale word
// (bits 0-15 locale mask, bits 24-31 the lowest class, signed) and the
// firmware-log sequence number to start from.
struct QV_REG_AEN_ENTRY {
    uint32_t ctrlId;
    uint32_t classLocale;
    uint32_t fwLogSeqNum;
};

struct QV_AEN_EVENT_DATA;
typedef int (*QV_AEN_CALLBACK)(QV_AEN_EVENT_DATA* event);

// The registration request (the caller's record).
struct QV_REG_AEN_INPUT {
    uint32_t count; // entries used, at most 64
    QV_REG_AEN_ENTRY entry[QV_MAX_AEN_ENTRIES];
    QV_AEN_CALLBACK pFunc; // 772
};

// The registration result (the caller's pData).
struct QV_REG_AEN_OUTPUT_S {
    uint32_t regCtrlCount;
    uint32_t ctrlId[QV_MAX_AEN_ENTRIES];
    uint32_t regId; // 260: in, QV_INTERNAL_REG_ID marks the library's own registration
};

// What a callback receives; valid only during the call.
struct QV_AEN_EVENT_DATA {
    uint16_t status; // 0, or the status of a failed read of a source
    uint8_t source;  // 1 driver event, 0 firmware log entry, 3 library event
    uint8_t reserved;
    uint32_t ctrlId;
    uint32_t regId;
    HX_EVT_DETAIL evtDetail; // 12
};
#pragma pack(pop)

enum : uint8_t { QV_AEN_SOURCE_FW_LOG = 0, QV_AEN_SOURCE_DRIVER = 1, QV_AEN_SOURCE_LIBRARY = 3 };

static_assert(sizeof(HX_EVT_DETAIL) == 256, "HX_EVT_DETAIL size");
static_assert(offsetof(HX_EVT_DETAIL, eventClass) == 0x0F, "eventClass");
static_assert(offsetof(HX_EVT_DETAIL, argType) == 0x10, "argType");
static_assert(offsetof(HX_EVT_DETAIL, args) == 0x20, "args");
static_assert(offsetof(HX_EVT_DETAIL, description) == 0x80, "description");
static_assert(sizeof(HX_EVT_LIST) == 8, "HX_EVT_LIST size");
static_assert(sizeof(HX_EVT_LOG_INFO) == 20, "HX_EVT_LOG_INFO size");
static_assert(offsetof(HX_EVT_LOG_INFO, bootSeqNum) == 0x10, "bootSeqNum");
static_assert(offsetof(QV_REG_AEN_INPUT, entry) == 4, "registration entries");
static_assert(offsetof(QV_REG_AEN_INPUT, pFunc) == 772, "registration callback");
static_assert(sizeof(QV_REG_AEN_INPUT) == 772 + sizeof(void*), "registration request size");
static_assert(sizeof(QV_REG_AEN_OUTPUT_S) == QV_REG_AEN_OUTPUT_SIZE, "registration result size");
static_assert(offsetof(QV_REG_AEN_OUTPUT_S, regId) == 260, "registration id");
static_assert(offsetof(QV_AEN_EVENT_DATA, evtDetail) == 12, "callback record");
static_assert(sizeof(QV_AEN_EVENT_DATA) == QV_AEN_EVENT_DATA_SIZE, "callback record size");
