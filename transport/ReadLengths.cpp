// The shapes of the firmware reads and the length an answer must hold.
#include "transport/ReadLengths.h"

#include "base/ByteOrder.h"
#include "transport/DcmdOpcodes.h"
#include "transport/abi/HxLibRecords.h"

namespace {

// The lists and the records with a length field of their own; every other
// read is a fixed record.
const ReadShape kShapes[] = {
    // Events: a header of 8 bytes, then 256-byte records.
    {HX_DCMD_CTRL_EVENT_GET, -1, -1, kReadCounted, 0, 4, 8, 256, 0, 0},
    // Snapdumps: the list of stored dumps (mailbox byte 1), a chunk of a dump (2).
    {HX_DCMD_CTRL_SNAPDUMP_GET_DATA, 1, -1, kReadCounted, 0, 1, 8, 32, 0, 0},
    {HX_DCMD_CTRL_SNAPDUMP_GET_DATA, 2, -1, kReadOwnLength, 8, 4, 12, 0, 0, 0},
    {HX_DCMD_PD_GET_LIST, -1, -1, kReadCounted, 4, 4, HX_PD_LIST_HEADER_SIZE, HX_PD_LIST_ENTRY_SIZE, 0, 0},
    {HX_DCMD_PD_LIST_QUERY, -1, -1, kReadCounted, 4, 4, HX_PD_LIST_HEADER_SIZE, HX_PD_LIST_ENTRY_SIZE, 0, 0},
    {HX_DCMD_LD_GET_LIST, -1, -1, kReadCounted, 0, 4, 8, 16, 0, 0},
    // Target-id lists: the ids one byte each from 11.
    {HX_DCMD_LD_SSC_TARGET_IDS_GET, -1, -1, kReadCounted, 4, 4, 11, 1, 0, 0},
    {HX_DCMD_LD_LIST_QUERY, -1, -1, kReadCounted, 4, 4, 11, 1, 0, 0},
    // The configuration and the foreign ones: the total size is the record's first word.
    {HX_DCMD_CFG_READ, -1, -1, kReadOwnLength, 0, 4, 0, 0, 0, 0},
    {HX_DCMD_CFG_FOREIGN_READ, -1, -1, kReadOwnLength, 0, 4, 0, 0, 0, 0},
    {HX_DCMD_CFG_FOREIGN_PREVIEW, -1, -1, kReadOwnLength, 0, 4, 0, 0, 0, 0},
    {HX_DCMD_BBU_MODES_GET, -1, -1, kReadCounted, 0, 4, 4, 8, 0, 0},
    {HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS, -1, -1, kReadCounted, 0, 4, 8, 16, 0, 0},
    {HX_DCMD_SAS_CONFIG_GET_CONNECTORS, -1, -1, kReadCounted, 0, 1, 8, 20, 0, 0},
    // Enclosures: the extended list (mailbox byte 0 = 1) holds its own length
    // after an 8-byte header; the plain list counts 144-byte entries.
    {HX_DCMD_ENCL_GET_LIST, 1, -1, kReadOwnLength, 0, 4, 8, 0, 0, 0},
    {HX_DCMD_ENCL_GET_LIST, -1, -1, kReadCounted, 0, 4, HX_ENCL_LIST_HEADER_SIZE, HX_ENCL_INFO_SIZE, 0, 0},
    {HX_DCMD_PCIE_GET_LANE_CONNECTIONS, -1, -1, kReadCounted, 0, 4, 8, 16, 0, 0},
    // The link configuration: 32-byte entries from 48, counted by the byte at 47.
    {HX_DCMD_PCIE_GET_LINK_CONFIG, -1, -1, kReadCounted, 47, 1, 48, 32, 0, 0},
    // A flash component table (active, pending or backup by mailbox byte 0):
    // 72-byte entries counted at 4; the word at 0 is the size the caller offers.
    {HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, -1, -1, kReadCounted, 4, 4, 8, 72, 0, 0},
    {HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET, -1, -1, kReadCounted, 4, 4, 8, 64, 0, 0},
    // A terminal-log chunk (mailbox word 1 = 0) holds its text's byte count
    // (at 4) after 8 bytes; the debug-queue header (1) and contents (2) of the
    // same opcode are fixed records.
    {HX_DCMD_CTRL_TTY_READ, -1, 0, kReadOwnLength, 4, 4, 8, 0, 0, 0},
    // The virtual drives' GUID list: the total size is its first word.
    {HX_DCMD_LD_GET_LIST_EXT, -1, -1, kReadOwnLength, 0, 4, 0, 0, 0, 0},
    // The profile list: a 16-byte header, the entry step a u16 at 4, the count one at 6.
    {HX_DCMD_CTRL_PROFILE_SET, -1, -1, kReadCountedStep, 6, 2, 16, 0, 4, 2},
    // Both ways: a configuration page comes back in the request's buffer, the
    // automatic-configuration parameters are read with mailbox byte 0 or 3.
    {HX_DCMD_SAS_CONFIG_PAGE, -1, -1, kReadWhole, 0, 0, 0, 0, 0, 0},
    {HX_DCMD_CFG_AUTO_PARAMS, 0, -1, kReadWhole, 0, 0, 0, 0, 0, 0},
    {HX_DCMD_CFG_AUTO_PARAMS, 3, -1, kReadWhole, 0, 0, 0, 0, 0, 0},
    // The diagnostic results (a u16 count of the tests filled in, 72 bytes
    // each from 8), the PHY loop-back result (a u8 count at 69, 24-byte
    // entries from 72) and the view list (152-byte entries after the first).
    {HX_DCMD_CTRL_DIAG_START, -1, -1, kReadCounted, 4, 2, 8, 72, 0, 0},
    {HX_DCMD_CTRL_PHY_LOOPBACK_TEST, -1, -1, kReadCounted, 69, 1, 72, 24, 0, 0},
    {HX_DCMD_LD_VIEW_LIST_GET, -1, -1, kReadCounted, 4, 4, 152, 152, 0, 0},
    // Both ways, read back whole: the flash erase result, the span list the
    // firmware fills in and the spin-up request with the count spun up.
    {HX_DCMD_CTRL_FLASH_ERASE, -1, -1, kReadWhole, 0, 0, 0, 0, 0, 0},
    {HX_DCMD_LD_GET_SPAN_LIST, -1, -1, kReadWhole, 0, 0, 0, 0, 0, 0},
    {HX_DCMD_PD_SPIN_UP, -1, -1, kReadWhole, 0, 0, 0, 0, 0, 0},
};

// Reads whose firmware may fill less than the buffer: the smallest answer each
// needs. The bad-block log list of all virtual drives stands one entry per
// target id; the entries the firmware does not fill read as 0 from the zeroed
// buffer, so its count and reserved word are all it must hold. The SBR bytes
// of the EEPROM (mailbox byte 0 = 4) are dumped as far as they came, zeroes
// after them: any answer does.
const ShorterRead kShorterReads[] = {
    {HX_DCMD_LD_BBM_LOG_LIST_GET, -1, -1, kShorterAtLeast, 8},
    {HX_DCMD_CTRL_GG_EEPROM_GET, 4, -1, kShorterAnyLength, 0},
};

uint32_t loadField(const uint8_t* data, uint8_t field, uint8_t width) {
    switch (width) {
    case 1:
        return data[field];
    case 2:
        return loadLe16(data + field);
    default:
        return loadLe32(data + field);
    }
}

// Whether a row for mailbox byte 0 `byte0` and word 1 `word1` (-1 any) is for this mailbox.
bool matches(int16_t byte0, int32_t word1, uint32_t mbox0, uint32_t mbox1) {
    return (byte0 < 0 || byte0 == static_cast<int>(mbox0 & 0xFF)) &&
           (word1 < 0 || static_cast<uint32_t>(word1) == mbox1);
}

uint32_t atMost(uint64_t value, uint32_t bound) {
    return value < bound ? static_cast<uint32_t>(value) : bound;
}

// The big-endian length field of a SCSI answer, plus the bytes before it
// counts from; the whole answer when the field was not delivered.
uint32_t pageRequired(const uint8_t* data, uint32_t delivered, uint32_t asked, uint32_t field, uint32_t width,
                      uint32_t before) {
    if (delivered < field + width)
        return atMost(field + width, asked);
    uint32_t value = width == 1 ? data[field] : (static_cast<uint32_t>(data[field]) << 8) | data[field + 1];
    return atMost(static_cast<uint64_t>(value) + before, asked);
}

// A big-endian 16-bit field of a CDB.
uint32_t cdbWord(const uint8_t* cdb, uint32_t at) {
    return (static_cast<uint32_t>(cdb[at]) << 8) | cdb[at + 1];
}

} // namespace

namespace readlengths {

const ReadShape* findShape(uint32_t opcode, uint32_t mbox0, uint32_t mbox1) {
    for (const ReadShape& shape : kShapes) {
        if (shape.opcode == opcode && matches(shape.mboxByte0, shape.mboxWord1, mbox0, mbox1))
            return &shape;
    }
    return nullptr;
}

const ShorterRead* findShorter(uint32_t opcode, uint32_t mbox0, uint32_t mbox1) {
    for (const ShorterRead& read : kShorterReads) {
        if (read.opcode == opcode && matches(read.mboxByte0, read.mboxWord1, mbox0, mbox1))
            return &read;
    }
    return nullptr;
}

uint32_t dcmdRequired(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, bool both, const uint8_t* data,
                      uint32_t delivered, uint32_t asked) {
    if (const ShorterRead* shorter = findShorter(opcode, mbox0, mbox1))
        return shorter->kind == kShorterAnyLength ? 0 : atMost(shorter->least, asked);
    const ReadShape* shape = findShape(opcode, mbox0, mbox1);
    if (!shape)
        return both ? 0 : asked;
    if (shape->kind == kReadWhole)
        return asked;
    // Without its count or length field (and its step) the answer must reach past them.
    uint32_t fieldEnd = static_cast<uint32_t>(shape->field) + shape->width;
    if (shape->kind == kReadCountedStep &&
        static_cast<uint32_t>(shape->stepField) + shape->stepWidth > fieldEnd)
        fieldEnd = static_cast<uint32_t>(shape->stepField) + shape->stepWidth;
    if (!data || delivered < fieldEnd)
        return atMost(fieldEnd > shape->header ? fieldEnd : shape->header, asked);
    uint64_t value = loadField(data, shape->field, shape->width);
    uint64_t needed = shape->header + value;
    if (shape->kind == kReadCounted)
        needed = shape->header + value * shape->entry;
    else if (shape->kind == kReadCountedStep)
        needed = shape->header + value * loadField(data, shape->stepField, shape->stepWidth);
    if (needed < fieldEnd)
        needed = fieldEnd;
    return atMost(needed, asked);
}

uint32_t scsiRequired(const uint8_t* cdb, uint8_t cdbLength, const uint8_t* data, uint32_t delivered,
                      uint32_t asked) {
    if (!cdb || cdbLength == 0 || !data)
        return asked;
    // The device sends at most the allocation length of the command.
    const uint8_t six = 6, ten = 10;
    switch (cdb[0]) {
    case 0x12: // INQUIRY: a VPD page holds its page length, the standard data its additional length
        if (cdbLength < six)
            return asked;
        asked = atMost(cdbWord(cdb, 3), asked);
        if (cdb[1] & 1)
            return pageRequired(data, delivered, asked, 2, 2, 4);
        return pageRequired(data, delivered, asked, 4, 1, 5);
    case 0x1C: // RECEIVE DIAGNOSTIC RESULTS
        if (cdbLength < six)
            return asked;
        return pageRequired(data, delivered, atMost(cdbWord(cdb, 3), asked), 2, 2, 4);
    case 0x4D: // LOG SENSE
        if (cdbLength < ten)
            return asked;
        return pageRequired(data, delivered, atMost(cdbWord(cdb, 7), asked), 2, 2, 4);
    case 0x03: // REQUEST SENSE: the additional sense length
        if (cdbLength < six)
            return asked;
        return pageRequired(data, delivered, atMost(cdb[4], asked), 7, 1, 8);
    case 0x37: // READ DEFECT DATA(10): the defect list length
        if (cdbLength < ten)
            return asked;
        return pageRequired(data, delivered, atMost(cdbWord(cdb, 7), asked), 2, 2, 4);
    case 0x1A: // MODE SENSE(6)
        if (cdbLength < six)
            return asked;
        return pageRequired(data, delivered, atMost(cdb[4], asked), 0, 1, 1);
    case 0x5A: // MODE SENSE(10)
        if (cdbLength < ten)
            return asked;
        return pageRequired(data, delivered, atMost(cdbWord(cdb, 7), asked), 0, 2, 2);
    default:
        return asked;
    }
}

const ReadShape* shapes(size_t* count) {
    *count = sizeof(kShapes) / sizeof(kShapes[0]);
    return kShapes;
}

const ShorterRead* shorterReads(size_t* count) {
    *count = sizeof(kShorterReads) / sizeof(kShorterReads[0]);
    return kShorterReads;
}

uint32_t smpRequired(uint8_t function, const uint8_t* data, uint32_t delivered, uint32_t asked) {
    const uint32_t header = 4, crc = 4;
    if (!data || delivered < header)
        return atMost(header, asked);
    // A failed function answers its result alone.
    if (data[2] != 0)
        return atMost(header, asked);
    uint32_t length = 4u * data[3];
    if (length == 0) {
        // Expanders that leave the field 0 send the function's fixed response.
        switch (function) {
        case 0x00: // REPORT GENERAL
        case 0x11: // REPORT PHY ERROR LOG
            length = 28 - header;
            break;
        case 0x10: // DISCOVER
            length = 52 - header;
            break;
        default:
            break;
        }
    }
    return atMost(static_cast<uint64_t>(header) + length + crc, asked);
}

uint32_t nvmeRequired(const uint8_t* command, uint32_t commandLength, uint32_t asked) {
    const uint8_t identify = 0x06;
    const uint32_t identifySize = 4096;
    if (command && commandLength > 0 && command[0] == identify)
        return atMost(identifySize, asked);
    return asked;
}

uint32_t stpRequired(const uint8_t* fis, uint32_t fisLength, uint32_t asked) {
    const uint32_t countAt = 12, sector = 512;
    if (!fis || fisLength <= countAt)
        return asked;
    const uint32_t sectors = fis[countAt] ? fis[countAt] : 256;
    return atMost(static_cast<uint64_t>(sectors) * sector, asked);
}

} // namespace readlengths
