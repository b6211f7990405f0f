// Enclosure services pages of an enclosure: the configuration page (which
// element types it has, how many of each) and the status page decoded into an
// element status block, in the basic layout (slots, power supplies, fans,
// temperature sensors, alarms, controller electronics) or the extended one
// (every element type 1 to 25 counted, the sensors and controls filled).
// Pure functions over byte buffers; the command sends the pages.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ses {

enum : uint32_t {
    kConfigBlockSize = 1024, // 16-byte head, then the configuration page
    kConfigPageAt = 16,      // where the page starts in the block
    kConfigPageRoom = 1008,  // the most of the page the block keeps
    kStatusPageSize = 2048,  // the status page buffer
    kStatusBlockSize = 2048, // the element status block the command fills
    kStdEnclDescLength = 36, // the standard part of the enclosure descriptor
    kBasicHeadSize = 28,     // EnclStatusBlock before its entries
    kExtendedHeadSize = 132, // EnclStatusExBlock before its entries
    kMaxElementType = 25,
};

// SES element type codes.
enum : uint8_t {
    kTypeDeviceSlot = 1,
    kTypePowerSupply = 2,
    kTypeCooling = 3,
    kTypeTemperature = 4,
    kTypeDoor = 5,
    kTypeAlarm = 6,
    kTypeEsce = 7, // enclosure services controller electronics
    kTypeScce = 8, // SCSI services controller electronics
    kTypeEnclosure = 14,
    kTypeVoltage = 18,
    kTypeArrayDeviceSlot = 23,
};

// One element: its 4-byte status element as received and its status code.
struct ElementEntry {
    uint8_t raw[4];
    uint32_t code; // bits 0-3 of raw[0]
};

struct EnclStatusBlock {
    uint32_t totalLength;
    uint32_t slotCount;
    uint32_t psCount;
    uint32_t fanCount;
    uint32_t tempSensorCount;
    uint32_t alarmCount;
    uint32_t simCount;
    // entries follow: slots, supplies, fans, sensors, alarms, SIMs
};

struct EnclStatusExBlock {
    uint32_t totalLength;
    uint8_t bytes[kExtendedHeadSize - 4]; // byte 5 + t of the block (bytes[1 + t]): count of type t
    // entries follow, by type code
};

static_assert(sizeof(ElementEntry) == 8, "ElementEntry");
static_assert(sizeof(EnclStatusBlock) == kBasicHeadSize, "EnclStatusBlock");
static_assert(sizeof(EnclStatusExBlock) == kExtendedHeadSize, "EnclStatusExBlock");

inline ElementEntry* entries(EnclStatusBlock* block) {
    return reinterpret_cast<ElementEntry*>(reinterpret_cast<uint8_t*>(block) + kBasicHeadSize);
}
inline const ElementEntry* entries(const EnclStatusBlock* block) {
    return reinterpret_cast<const ElementEntry*>(reinterpret_cast<const uint8_t*>(block) + kBasicHeadSize);
}
inline ElementEntry* entries(EnclStatusExBlock* block) {
    return reinterpret_cast<ElementEntry*>(reinterpret_cast<uint8_t*>(block) + kExtendedHeadSize);
}
inline const ElementEntry* entries(const EnclStatusExBlock* block) {
    return reinterpret_cast<const ElementEntry*>(reinterpret_cast<const uint8_t*>(block) + kExtendedHeadSize);
}
inline uint8_t typeCount(const EnclStatusExBlock* block, uint8_t type) {
    return type >= 1 && type <= kMaxElementType ? block->bytes[1 + type] : 0;
}
// Index of element 0 of a type in the extended block: the counts of the types below it.
uint32_t firstIndexOfType(const EnclStatusExBlock* block, uint8_t type);

// One type descriptor header of the configuration page.
struct TypeHeader {
    uint8_t type;
    uint8_t count; // number of possible elements
    uint8_t subenclosure;
    uint8_t textLength;
};

// True when the bytes delivered of a diagnostic page (moved, into a buffer of
// `room` bytes) hold all of it: its 4-byte header and the length its header
// gives, or the whole buffer when the page is longer than that.
bool pageDelivered(const uint8_t* page, uint32_t room, uint32_t moved);

// Fills the head words of a configuration block whose page was just copied in
// (word 1: the descriptor's bytes beyond the standard 36, word 2: 4 x headers,
// word 3: the sum of the text lengths). False when the page is not a
// configuration page or its descriptor is shorter than the standard.
bool finishConfigBlock(uint8_t* block);

// The type descriptor headers of the block that lie inside both the block
// and the page's own length, in page order; at most `room` of them into out
// (out may be null to count). 0 for a block without a usable page.
size_t typeHeaders(const uint8_t* block, TypeHeader* out, size_t room);

// The first header of the type, or false. A type named by two headers is
// counted and located by the first one alone.
bool findType(const uint8_t* block, uint8_t type, uint32_t* index, uint32_t* elementsBefore, uint8_t* count);

// Byte offset in the status page of element `index` of the type, 0 when the
// type is absent, the index is past its count or the element lies beyond the
// status page buffer.
uint16_t elementOffset(const uint8_t* block, uint8_t type, uint8_t index);

// The counts of the basic block from the configuration; true when both device
// slots and array device slots were met (the later header's count is kept).
bool countBasic(const uint8_t* block, EnclStatusBlock* out);
void countExtended(const uint8_t* block, EnclStatusExBlock* out);
// 28 + 8 x the elements, 132 + 8 x the elements.
uint32_t basicLength(const EnclStatusBlock* block);
uint32_t extendedLength(const EnclStatusExBlock* block);

// Copies the status elements of the page into the entries of a counted block.
void fillBasic(const uint8_t* block, EnclStatusBlock* out, const uint8_t* statusPage);
// The extended fill. missingType: the first type whose group ended on a
// missing element (0 when none), for the caller's message.
void fillExtended(const uint8_t* block, EnclStatusExBlock* out, const uint8_t* statusPage,
                  uint8_t* missingType, uint32_t* missingIndex);

} // namespace ses
