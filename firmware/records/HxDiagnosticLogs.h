// The controller's diagnostic logs: the snapdump header with its entries and a
// chunk of snapdump data (HX_DCMD_CTRL_SNAPDUMP_GET_DATA 0x01200300, mailbox
// byte 0 = 1 the header, 2 the data of dump byte 1 from mailbox word 1 on),
// and a chunk of the firmware terminal log (HX_DCMD_CTRL_TTY_READ 0x01090200,
// mailbox word 0 = the byte offset).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// One stored snapdump.
struct HX_SNAPDUMP_ENTRY {
    uint8_t id; // 0
    uint8_t reserved01[7];
    uint16_t year;  // 8
    uint8_t month;  // 10
    uint8_t day;    // 11
    uint8_t hour;   // 12
    uint8_t minute; // 13
    uint8_t second; // 14
    uint8_t reserved0F;
    uint8_t triggerType; // 16: 2 on demand, other nonzero not on demand, 0 unknown
    uint8_t dataFormat;  // 17: 1 text, other zip
    uint8_t reserved12[10];
    uint32_t size; // 28: bytes
};

// The count and as many entries as the caller's buffer holds.
struct HX_SNAPDUMP_HEADER {
    uint8_t count; // 0
    uint8_t reserved01[7];
    HX_SNAPDUMP_ENTRY entries[1]; // 8
};

// One chunk of snapdump data: the length holds the room for data on the way in
// and the bytes returned on the way out.
struct HX_SNAPDUMP_CHUNK {
    uint8_t reserved00[8];
    uint32_t length; // 8
    uint8_t data[1]; // 12
};

// One chunk of the terminal log.
struct HX_TTY_LOG_CHUNK {
    uint32_t reserved00;
    uint32_t count; // 4: text bytes in this chunk
    char text[1];   // 8
};

// The debug-queue header (terminal-log read with mailbox word 1 = 1); word 1 =
// 2 reads the contents: baseLength + unitCount * unitLength bytes.
struct HX_DEBUG_QUEUE_HEADER {
    uint8_t reserved00[20];
    uint32_t baseLength; // 20
    uint32_t unitLength; // 24
    uint8_t unitCount;   // 28
    uint8_t reserved29[163];
};
#pragma pack(pop)

const uint32_t kHxDebugQueueHeader = 1; // mailbox word 1 of the two debug-queue reads
const uint32_t kHxDebugQueueContents = 2;

const uint32_t kHxSnapdumpChunkSize = 32768;
const uint32_t kHxSnapdumpChunkRoom = kHxSnapdumpChunkSize - 12; // 32756 data bytes
const uint32_t kHxTtyLogChunkSize = 1024;
const uint32_t kHxTtyLogChunkRoom = kHxTtyLogChunkSize - 8; // 1016 text bytes

static_assert(sizeof(HX_SNAPDUMP_ENTRY) == 32, "HX_SNAPDUMP_ENTRY size");
static_assert(offsetof(HX_SNAPDUMP_ENTRY, year) == 8, "year");
static_assert(offsetof(HX_SNAPDUMP_ENTRY, triggerType) == 16, "triggerType");
static_assert(offsetof(HX_SNAPDUMP_ENTRY, dataFormat) == 17, "dataFormat");
static_assert(offsetof(HX_SNAPDUMP_ENTRY, size) == 28, "size");
static_assert(sizeof(HX_SNAPDUMP_HEADER) == 40, "HX_SNAPDUMP_HEADER size");
static_assert(offsetof(HX_SNAPDUMP_HEADER, entries) == 8, "entries");
static_assert(offsetof(HX_SNAPDUMP_CHUNK, length) == 8, "length");
static_assert(offsetof(HX_SNAPDUMP_CHUNK, data) == 12, "data");
static_assert(offsetof(HX_TTY_LOG_CHUNK, count) == 4, "count");
static_assert(sizeof(HX_DEBUG_QUEUE_HEADER) == 192, "HX_DEBUG_QUEUE_HEADER size");
static_assert(offsetof(HX_DEBUG_QUEUE_HEADER, unitCount) == 28, "unitCount");
static_assert(offsetof(HX_TTY_LOG_CHUNK, text) == 8, "text");
