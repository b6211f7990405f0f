// What the answer of a firmware read must hold before any caller sees it. A
// read names its shape here: a list holds its header and then its count (at a
// field of the header) times its entry (a fixed size, or the step another
// field of the header gives); a record with a length field of its own holds
// that length (plus the bytes before the data); every other read from the
// controller is a fixed record and holds all it asked for. A row may be for
// one value of the mailbox's first byte or second word, where they change
// what the read returns. A command that moves data both ways answers a read
// only where a row names it. An answer shorter than the smaller of that and
// the length asked for is a failed read with the status
// kStatusShortRead, so a list probed with a small buffer (the drive list with
// 32 bytes) stays a good probe. The SCSI answers the drive and enclosure code
// decodes follow the same rule by their command: a page holds its own length.
//
// A read whose firmware may fill less than the buffer accepts any answer of
// at least the smallest length it needs, or any answer at all, none included
// (kShorterReads); its caller bounds what it uses by the bytes delivered.
#pragma once
#include <cstddef>
#include <cstdint>

// The status of a read whose answer is shorter than it must be; the tool's
// own, above the firmware's texts and below the library's codes.
enum : uint32_t { kStatusShortRead = 0xFE };

enum ReadShapeKind : uint8_t {
    kReadCounted = 1,     // header + count x entry
    kReadOwnLength = 2,   // header + the value of the length field
    kReadWhole = 3,       // all it asked for (a command moving data both ways)
    kReadCountedStep = 4, // header + count x the entry step, a field of the header
};

struct ReadShape {
    uint32_t opcode;
    int16_t mboxByte0; // the mailbox's first byte this shape is for; -1 any
    int32_t mboxWord1; // the mailbox's second 32-bit word this shape is for; -1 any
    uint8_t kind;      // ReadShapeKind
    uint8_t field;     // offset of the count or the length field
    uint8_t width;     // its width in bytes: 1, 2 or 4
    uint32_t header;   // bytes before the entries (or the data)
    uint32_t entry;    // bytes per entry (counted)
    uint8_t stepField; // kReadCountedStep: offset of the entry step field; 0 otherwise
    uint8_t stepWidth; // its width in bytes; 0 for the other kinds
};

enum ShorterReadKind : uint8_t {
    kShorterAtLeast = 1,   // at least `least` bytes
    kShorterAnyLength = 2, // any answer, none included
};

// A read whose answer may come shorter than asked.
struct ShorterRead {
    uint32_t opcode;
    int16_t mboxByte0; // the mailbox's first byte this row is for; -1 any
    int32_t mboxWord1; // the mailbox's second 32-bit word this row is for; -1 any
    uint8_t kind;      // ShorterReadKind
    uint32_t least;    // kShorterAtLeast: the smallest answer it needs
};

namespace readlengths {

// The shape of a DCMD read; null for a fixed record.
// (mbox0, mbox1: the mailbox's first two 32-bit words); the first row that
// matches wins.
const ReadShape* findShape(uint32_t opcode, uint32_t mbox0, uint32_t mbox1);
// The row of a read that may come shorter; null for any other.
const ShorterRead* findShorter(uint32_t opcode, uint32_t mbox0, uint32_t mbox1);
// The bytes a DCMD answer of `delivered` bytes to a read of `asked` bytes
// must hold (data: the answer as delivered); `both`: the command also sends data.
uint32_t dcmdRequired(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, bool both, const uint8_t* data,
                      uint32_t delivered, uint32_t asked);
// The same for a SCSI command's answer.
uint32_t scsiRequired(const uint8_t* cdb, uint8_t cdbLength, const uint8_t* data, uint32_t delivered,
                      uint32_t asked);

// The tables, for inspection.
const ReadShape* shapes(size_t* count);
const ShorterRead* shorterReads(size_t* count);

// The pass-through answers. An SMP response to a request for `function`
// holds 4 + 4 x its response length (byte 3), or the function's fixed length
// when that byte is 0, and the CRC after it, which the library's delivered
// length counts; a response with a failed function result holds its header.
uint32_t smpRequired(uint8_t function, const uint8_t* data, uint32_t delivered, uint32_t asked);
// An NVMe command's answer (`command`: the 64-byte submission command): an
// identify holds its 4,096 bytes, any other read all it asked for.
uint32_t nvmeRequired(const uint8_t* command, uint32_t commandLength, uint32_t asked);
// A SATA command's answer through STP: the whole 512-byte sectors its FIS
// counts (a count of 0 is 256).
uint32_t stpRequired(const uint8_t* fis, uint32_t fisLength, uint32_t asked);

} // namespace readlengths
