// The layout of the answer of every DCMD that brings data from the controller,
// written from the records the reads return, not from the transport's table:
// one row per read, keyed by mailbox byte 0 or mailbox word 1 where the layout
// changes with them. The tests hold the transport's table (ReadLengths) against
// it, and a run's real-size cases take a read's size from it.
#pragma once
#include <cstddef>
#include <cstdint>

enum DcmdLayoutKind : uint8_t {
    kLayoutFixed = 1,       // a record that fills all it was asked for
    kLayoutCounted = 2,     // header + count x entry
    kLayoutOwnLength = 3,   // header + the value of the length field
    kLayoutCountedStep = 4, // header + count x step, the step a field of the header too
    kLayoutTwoCounts = 5,   // header + count x entry + second count x second entry
    kLayoutWhole = 6,       // both ways: the whole buffer comes back
    kLayoutAtLeast = 7,     // the firmware may fill less: at least `least` bytes
    kLayoutAnyLength = 8,   // the firmware may fill less: any answer, none included
    kLayoutNotRead = 9,     // both ways, nothing of the answer is read
};

enum : int32_t { kLayoutAnyKey = -1 };

struct DcmdLayout {
    uint32_t opcode;
    const char* name;   // the opcode's name, or its number where it has none
    int16_t mboxByte0;  // the mailbox's first byte this row is for; kLayoutAnyKey any
    int32_t mboxWord1;  // mailbox word 1 this row is for; kLayoutAnyKey any
    uint8_t kind;       // DcmdLayoutKind
    uint8_t field;      // offset of the count or the length field
    uint8_t width;      // its width in bytes: 1, 2 or 4
    uint32_t header;    // bytes before the entries (or the data)
    uint32_t entry;     // bytes per entry
    uint8_t stepField;  // kLayoutCountedStep: the step's field; kLayoutTwoCounts: the second count's
    uint8_t stepWidth;  // its width
    uint32_t entry2;    // kLayoutTwoCounts: bytes per entry of the second count
    uint32_t least;     // kLayoutAtLeast: the smallest answer
    const char* source; // the record or command the layout comes from
};

namespace dcmdlayouts {

// Every row, in lookup order (a keyed row before the row for any key).
const DcmdLayout* layouts(size_t* count);

// The row of a read: the first whose opcode and keys match; null for none.
const DcmdLayout* findLayout(uint32_t opcode, uint32_t mbox0, uint32_t mbox1);

// The bytes a whole answer of the read holds, from the answer as the firmware
// gives it when asked for `size` bytes: a list or a record of its own length
// by its fields, a fixed record or a buffer coming back both ways all of
// `size`, a read that may come shorter the least it needs (0 for any length or
// an answer not read). 0 as well when the answer does not reach its fields.
uint32_t layoutRealSize(const DcmdLayout& layout, const uint8_t* answer, size_t size);

} // namespace dcmdlayouts
