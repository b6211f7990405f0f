// The opcode tables (direction and data length per opcode) and their lookups.
#include "transport/DcmdTables.h"

#include "transport/DpParams.h"

namespace {

// General opcodes that move data.
const DcmdTableRow kGeneralRows[] = {
    {0x01010000, kDirFromCtrl, kLenFixed, 2384},
    {0x01020100, kDirFromCtrl, kLenFixed, 64},
    {0x01020200, kDirToCtrl, kLenFixed, 64},
    {0x01030100, kDirFromCtrl, kLenFixed, 1},
    {0x01040100, kDirFromCtrl, kLenFixed, 20},
    {0x01040300, kDirFromCtrl, kLenCallerElse, 20},
    {0x01040400, kDirFromCtrl, kLenFixed, 4},
    {0x01040500, kDirFromCtrl, kLenFixed, 256},
    {0x01070100, kDirFromCtrl, kLenFixed, 16},
    {0x01070200, kDirFromCtrl, kLenCallerElse, 208},
    {0x01070300, kDirToCtrl, kLenCallerElse, 208},
    {0x01080101, kDirFromCtrl, kLenFixed, 8},
    {0x01080102, kDirToCtrl, kLenFixed, 8},
    {0x01080201, kDirFromCtrl, kLenFixed, 4},
    {0x01080202, kDirToCtrl, kLenFixed, 4},
    {0x01090200, kDirFromCtrl, kLenCallerElse, 1024},
    {0x010A0100, kDirFromCtrl, kLenFixed, 1},
    {0x010B0100, kDirFromCtrl, kLenCallerElse, 1024},
    {0x010C0100, kDirFromCtrl, kLenFixed, 64},
    {0x010C0200, kDirToCtrl, kLenFixed, 64},
    {0x010C0300, kDirFromCtrl, kLenFixed, 1032},
    {0x010C0400, kDirToCtrl, kLenFixed, 4},
    {0x010C0700, kDirFromCtrl, kLenCallerElse, 64},
    {0x010E0100, kDirFromCtrl, kLenFixed, 8},
    {0x010E0101, kDirFromCtrl, kLenFixed, 8},
    {0x010E0201, kDirFromCtrl, kLenFixed, 76},
    {0x010E0202, kDirToCtrl, kLenFixed, 76},
    {0x010E0203, kDirFromCtrl, kLenFixed, 76},
    {0x010E0301, kDirFromCtrl, kLenFixed, 32},
    {0x010E0302, kDirFromCtrl, kLenFixed, 32},
    {0x010E0384, kDirFromCtrl, kLenCaller, 0},
    {0x010E0385, kDirToCtrl, kLenCaller, 0},
    {0x010E8481, kDirFromCtrl, kLenFixed, 24},
    {0x010EE100, kDirFromCtrl, kLenCaller, 0},
    {0x010EE101, kDirToCtrl, kLenCaller, 0},
    {0x010F0200, kDirToCtrl, kLenCaller, 0},
    {0x010F0500, kDirFromCtrl, kLenCallerElse, 80},
    {0x010F0600, kDirBoth, kLenCallerElse, 24},
    {0x010F0800, kDirFromCtrl, kLenCaller, 0},
    {0x01102000, kDirFromCtrl, kLenFixed, 24},
    {0x01120100, kDirFromCtrl, kLenCallerElse, 204800},
    {0x01120400, kDirFromCtrl, kLenCallerElse, 72},
    {0x01130200, kDirToCtrl, kLenFixed, 1032},
    {0x01130300, kDirFromCtrl, kLenFixed, 16928},
    {0x01140100, kDirFromCtrl, kLenFixed, 16},
    {0x01140200, kDirFromCtrl, kLenCallerElse, 168},
    {0x01140300, kDirToCtrl, kLenCallerElse, 168},
    {0x01150100, kDirToCtrl, kLenFixed, 364},
    {0x01150200, kDirFromCtrl, kLenFixed, 256},
    {0x01150301, kDirFromCtrl, kLenFixed, 256},
    {0x01150302, kDirToCtrl, kLenFixed, 256},
    {0x01150500, kDirToCtrl, kLenFixed, 104},
    {0x01150700, kDirToCtrl, kLenFixed, 104},
    {0x01150800, kDirToCtrl, kLenFixed, 104},
    {0x01170200, kDirFromCtrl, kLenCaller, 0},
    {0x01170300, kDirFromCtrl, kLenCallerElse, 44},
    {0x01170400, kDirFromCtrl, kLenCallerElse, 65544},
    {0x01170500, kDirFromCtrl, kLenCallerElse, 4},
    {0x01170600, kDirFromCtrl, kLenCallerElse, 8472},
    {0x01180100, kDirNone, kLenFixed, 65535},
    {0x01180200, kDirFromCtrl, kLenCallerElse, 32768},
    {0x01180300, kDirFromCtrl, kLenCallerElse, 40},
    {0x01190200, kDirFromCtrl, kLenFixed, 32},
    {0x01190500, kDirToCtrl, kLenCallerElse, 80},
    {0x011A0100, kDirFromCtrl, kLenCallerElse, 1},
    {0x011A0200, kDirNone, kLenCallerElse, 1},
    {0x011B0100, kDirNone, kLenCallerElse, 1},
    {0x011C0100, kDirFromCtrl, kLenFixed, 24},
    {0x011C0300, kDirFromCtrl, kLenCallerElse, 80},
    {0x01200100, kDirFromCtrl, kLenCallerElse, 16},
    {0x01200200, kDirToCtrl, kLenCallerElse, 16},
    {0x01200300, kDirFromCtrl, kLenCallerElse, 16},
    {0x02010000, kDirFromCtrl, kLenCallerElse, 32},
    {0x02010100, kDirFromCtrl, kLenCallerElse, 32},
    {0x02020000, kDirFromCtrl, kLenFixed, 512},
    {0x02020100, kDirFromCtrl, kLenFixed, 32},
    {0x02020200, kDirFromCtrl, kLenCaller, 0},
    {0x02020300, kDirFromCtrl, kLenFixed, 256},
    {0x02060000, kDirFromCtrl, kLenFixed, 32},
    {0x020A0000, kDirFromCtrl, kLenFixed, 4},
    {0x020D0100, kDirFromCtrl, kLenCallerElse, 32},
    {0x020D0200, kDirBoth, kLenCallerElse, 32},
    {0x02200000, kDirFromCtrl, kLenFixed, 1},
    {0x03010000, kDirFromCtrl, kLenFixed, 4104},
    {0x03010100, kDirFromCtrl, kLenCallerElse, 16},
    {0x03010200, kDirFromCtrl, kLenCallerElse, 40},
    {0x03020000, kDirFromCtrl, kLenFixed, 384},
    {0x03020200, kDirBoth, kLenCallerElse, 28},
    {0x03030000, kDirFromCtrl, kLenFixed, 32},
    {0x03040000, kDirToCtrl, kLenFixed, 32},
    {0x03070100, kDirToCtrl, kLenFixed, 136},
    {0x03070200, kDirFromCtrl, kLenFixed, 136},
    {0x03080000, kDirFromCtrl, kLenFixed, 36},
    {0x030B0000, kDirFromCtrl, kLenCallerElse, 4},
    {0x030B0100, kDirFromCtrl, kLenFixed, 65535},
    {0x030D0000, kDirFromCtrl, kLenCallerElse, 8},
    {0x030E0100, kDirFromCtrl, kLenCallerElse, 32},
    {0x030E0200, kDirFromCtrl, kLenCallerElse, 262152},
    {0x030F0100, kDirToCtrl, kLenCallerElse, 16},
    {0x030F0300, kDirBoth, kLenCallerElse, 72},
    {0x030F0400, kDirToCtrl, kLenCallerElse, 8},
    {0x030F0500, kDirToCtrl, kLenCallerElse, 72},
    {0x030F0600, kDirToCtrl, kLenCallerElse, 8},
    {0x030F0700, kDirToCtrl, kLenCallerElse, 8},
    {0x030F0800, kDirFromCtrl, kLenCallerElse, 288},
    {0x030F0900, kDirFromCtrl, kLenCallerElse, 144},
    {0x030F0A00, kDirFromCtrl, kLenCallerElse, 152},
    {0x030F0B00, kDirFromCtrl, kLenCallerElse, 16},
    {0x030F0C00, kDirFromCtrl, kLenCallerElse, 40},
    {0x03100100, kDirToCtrl, kLenCallerElse, 16},
    {0x03100200, kDirFromCtrl, kLenCallerElse, 16},
    {0x03100300, kDirFromCtrl, kLenCallerElse, 20},
    {0x03100400, kDirToCtrl, kLenCallerElse, 8},
    {0x03110200, kDirFromCtrl, kLenCallerElse, 872},
    {0x03150100, kDirFromCtrl, kLenCallerElse, 16},
    {0x03150200, kDirFromCtrl, kLenCallerElse, 32},
    {0x03150300, kDirToCtrl, kLenCallerElse, 16},
    {0x03150400, kDirToCtrl, kLenCallerElse, 32},
    {0x04010000, kDirFromCtrl, kLenCallerElse, 872},
    {0x04020000, kDirToCtrl, kLenCallerElse, 872},
    {0x04040000, kDirToCtrl, kLenFixed, 40},
    {0x04060000, kDirToCtrl, kLenCallerElse, 288},
    {0x04060100, kDirFromCtrl, kLenFixed, 196},
    {0x04060200, kDirFromCtrl, kLenCallerElse, 872},
    {0x04060300, kDirFromCtrl, kLenCallerElse, 872},
    {0x04070000, kDirFromCtrl, kLenFixed, 4},
    {0x04070100, kDirBoth, kLenFixed, 16},
    {0x05010000, kDirFromCtrl, kLenFixed, 64},
    {0x05020000, kDirFromCtrl, kLenFixed, 48},
    {0x05030000, kDirFromCtrl, kLenFixed, 64},
    {0x05050100, kDirFromCtrl, kLenFixed, 32},
    {0x05050200, kDirToCtrl, kLenFixed, 32},
    {0x05070100, kDirFromCtrl, kLenCallerElse, 12},
    {0x05070200, kDirFromCtrl, kLenFixed, 64},
    {0x07010000, kDirFromCtrl, kLenFixed, 392},
    {0x07020100, kDirFromCtrl, kLenFixed, 5},
    {0x07020200, kDirToCtrl, kLenFixed, 5},
    {0x07030000, kDirFromCtrl, kLenFixed, 168},
    {0x07040000, kDirBoth, kLenCallerElse, 32},
    {0x09010000, kDirFromCtrl, kLenCallerElse, 4616},
    {0x0A010000, kDirFromCtrl, kLenFixed, 16},
    {0x0A020000, kDirFromCtrl, kLenCallerElse, 96},
    {0x0B050000, kDirToCtrl, kLenCallerElse, 8},
    {0x0B060000, kDirFromCtrl, kLenCallerElse, 8},
    {0x0C010000, kDirFromCtrl, kLenCallerElse, 392},
    {0x0C020000, kDirFromCtrl, kLenCallerElse, 80},
    {0x0C030000, kDirToCtrl, kLenCaller, 0},
    {0x0C040000, kDirToCtrl, kLenCaller, 0},
};

// General opcodes without data: length 0 whatever the caller passes.
const uint32_t kNoDataOpcodes[] = {
    0x01030200, 0x01030300, 0x01030400, 0x01030500, 0x01040200, 0x01050000, 0x01070400, 0x01070500,
    0x01070600, 0x01090100, 0x010A0200, 0x010A0300, 0x010A0400, 0x010D0000, 0x010E0103, 0x010E0204,
    0x010F0100, 0x010F0300, 0x010F0400, 0x01101000, 0x01120200, 0x01120500, 0x01130100, 0x01150900,
    0x01170100, 0x01190000, 0x011C0200, 0x01200400, 0x01200600, 0x0200E100, 0x0200E101, 0x02020400,
    0x02030100, 0x02040100, 0x02040200, 0x02050100, 0x02050200, 0x02070100, 0x02070200, 0x02080100,
    0x02080200, 0x02090100, 0x02090200, 0x020B0100, 0x020B0200, 0x020C0100, 0x020C0300, 0x020C0500,
    0x020E0100, 0x020E0200, 0x020F0100, 0x020F0200, 0x03040010, 0x03040020, 0x03040030, 0x03040070,
    0x03040080, 0x03050100, 0x03050200, 0x03060100, 0x03060200, 0x03090000, 0x030A0100, 0x030A0200,
    0x030C0000, 0x030D0100, 0x030E0000, 0x030F0200, 0x030F0D00, 0x03110100, 0x03110300, 0x03120100,
    0x03120200, 0x03130100, 0x03130200, 0x03140100, 0x04030000, 0x04050000, 0x04060400, 0x04060500,
    0x04070200, 0x05040000, 0x05060100, 0x05060200, 0x07050000, 0x09020000, 0x0A030000,
};

// Mailbox byte forced to 1 by the general setDefaultMbox.
const DcmdMboxDefault kGeneralMboxDefaults[] = {
    {0x01010000, 0}, {0x01170200, 0}, {0x01170600, 2}, {0x03010000, 0}, {0x03010100, 2},
    {0x03010200, 0}, {0x03040010, 4}, {0x03070100, 4}, {0x03090000, 5}, {0x030B0100, 0},
    {0x030D0000, 0}, {0x030D0100, 2}, {0x030E0200, 0}, {0x03100200, 4}, {0x03100300, 4},
    {0x03150200, 0}, {0x03150400, 0}, {0x04010000, 0}, {0x04020000, 0}, {0x04030000, 1},
    {0x04060200, 1}, {0x04060300, 1}, {0x04060400, 1}, {0x04060500, 1}, {0x04070000, 0},
};

// Private opcodes (DcmdQmxDpPrvParams).
const DcmdTableRow kPrivateRows[] = {
    {0x010DE100, kDirNone, kLenFixed, 0},      {0x010E0182, kDirToCtrl, kLenFixed, 8},
    {0x010E0382, kDirToCtrl, kLenFixed, 32},   {0x010E0383, kDirToCtrl, kLenFixed, 32},
    {0x010E0482, kDirToCtrl, kLenCaller, 0},   {0x010E8481, kDirFromCtrl, kLenFixed, 24},
    {0x010E8482, kDirToCtrl, kLenFixed, 24},   {0x010E8483, kDirFromCtrl, kLenFixed, 24},
    {0x010E8486, kDirToCtrl, kLenCaller, 0},   {0x010EE100, kDirFromCtrl, kLenCaller, 0},
    {0x010EE101, kDirToCtrl, kLenCaller, 0},   {0x010EE300, kDirFromCtrl, kLenCaller, 0},
    {0x01120600, kDirFromCtrl, kLenCaller, 0}, {0x011E0401, kDirToCtrl, kLenFixed, 0},
    {0x011E0402, kDirToCtrl, kLenFixed, 0},    {0x0200E100, kDirNone, kLenFixed, 0},
    {0x0305E100, kDirNone, kLenFixed, 0},
};

// Driver opcodes (DriverQmxDPParams).
const DcmdTableRow kDriverRows[] = {
    {0xF0010100, kDirFromCtrl, kLenFixed, 112},  {0xF0010200, kDirFromCtrl, kLenFixed, 112},
    {0xF0010300, kDirFromCtrl, kLenFixed, 1536}, {0xF0020100, kDirFromCtrl, kLenFixed, 0},
    {0xF0020200, kDirNone, kLenFixed, 4},        {0xF0020300, kDirFromCtrl, kLenFixed, 4},
    {0xF0020B00, kDirBoth, kLenCallerElse, 12},  {0xF0020C00, kDirBoth, kLenCallerElse, 20},
    {0xF0040200, kDirNone, kLenFixed, 64},       {0xF0040500, kDirFromCtrl, kLenCallerElse, 65535},
};

// Mailbox byte forced to 1 by the private setDefaultMbox.
const DcmdMboxDefault kPrivateMboxDefaults[] = {
    {0x01170700, 4},
    {0x0300E101, 2},
};

enum : uint32_t { kNoRowLength = 65535 };

template <size_t N> size_t countOf(const DcmdTableRow (&)[N]) {
    return N;
}

// The tables are sorted by opcode (a test keeps them so).
const DcmdTableRow* findRow(const DcmdTableRow* rows, size_t count, uint32_t opcode) {
    size_t low = 0, high = count;
    while (low < high) {
        size_t mid = low + (high - low) / 2;
        if (rows[mid].opcode == opcode)
            return &rows[mid];
        if (rows[mid].opcode < opcode)
            low = mid + 1;
        else
            high = mid;
    }
    return nullptr;
}

uint32_t applyRule(const DcmdTableRow& row, uint32_t callerLength) {
    switch (row.rule) {
    case kLenCallerElse:
        return callerLength ? callerLength : row.length;
    case kLenCaller:
        return callerLength;
    default:
        return row.length;
    }
}

int findMbox(const DcmdMboxDefault* rows, size_t count, uint32_t opcode) {
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].opcode == opcode)
            return rows[i].mboxByte;
    }
    return -1;
}

} // namespace

namespace dcmdtables {

const DcmdTableRow* findGeneral(uint32_t opcode) {
    return findRow(kGeneralRows, countOf(kGeneralRows), opcode);
}

DcmdResolved resolveGeneral(uint32_t opcode, uint32_t callerLength) {
    const DcmdTableRow* row = findGeneral(opcode);
    if (row)
        return DcmdResolved{row->direction, applyRule(*row, callerLength)};
    for (uint32_t noData : kNoDataOpcodes) {
        if (noData == opcode)
            return DcmdResolved{kDirNone, 0};
    }
    return DcmdResolved{kDirFromCtrl, kNoRowLength};
}

DcmdResolved resolvePrivate(uint32_t opcode, uint32_t callerLength) {
    const DcmdTableRow* row = findRow(kPrivateRows, countOf(kPrivateRows), opcode);
    if (row)
        return DcmdResolved{row->direction, applyRule(*row, callerLength)};
    return DcmdResolved{kDirFromCtrl, kNoRowLength};
}

DcmdResolved resolveDriver(uint32_t opcode, uint32_t callerLength) {
    const DcmdTableRow* row = findRow(kDriverRows, countOf(kDriverRows), opcode);
    if (row)
        return DcmdResolved{row->direction, applyRule(*row, callerLength)};
    return DcmdResolved{kDirNone, callerLength ? callerLength : static_cast<uint32_t>(kNoRowLength)};
}

int generalMboxDefault(uint32_t opcode) {
    return findMbox(kGeneralMboxDefaults, sizeof(kGeneralMboxDefaults) / sizeof(kGeneralMboxDefaults[0]),
                    opcode);
}

int privateMboxDefault(uint32_t opcode) {
    return findMbox(kPrivateMboxDefaults, sizeof(kPrivateMboxDefaults) / sizeof(kPrivateMboxDefaults[0]),
                    opcode);
}

const DcmdTableRow* generalRows(size_t* count) {
    *count = countOf(kGeneralRows);
    return kGeneralRows;
}

const uint32_t* noDataOpcodes(size_t* count) {
    *count = sizeof(kNoDataOpcodes) / sizeof(kNoDataOpcodes[0]);
    return kNoDataOpcodes;
}

const DcmdMboxDefault* generalMboxDefaults(size_t* count) {
    *count = sizeof(kGeneralMboxDefaults) / sizeof(kGeneralMboxDefaults[0]);
    return kGeneralMboxDefaults;
}

const DcmdTableRow* privateRows(size_t* count) {
    *count = countOf(kPrivateRows);
    return kPrivateRows;
}

const DcmdMboxDefault* privateMboxDefaults(size_t* count) {
    *count = sizeof(kPrivateMboxDefaults) / sizeof(kPrivateMboxDefaults[0]);
    return kPrivateMboxDefaults;
}

const DcmdTableRow* driverRows(size_t* count) {
    *count = countOf(kDriverRows);
    return kDriverRows;
}

} // namespace dcmdtables
