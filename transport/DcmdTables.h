// The opcode tables of the firmware interface: for each DCMD, private DCMD and
// driver opcode the transfer direction and the data length rule. They decide
// what the controller library receives as direction and size.
#pragma once
#include <cstddef>
#include <cstdint>

// Data length rules.
enum DcmdLengthRule : uint8_t {
    kLenFixed = 0,      // N whatever the caller passes
    kLenCallerElse = 1, // the caller's length, N when it is 0
    kLenCaller = 2,     // the caller's length (0 stays 0)
};

struct DcmdTableRow {
    uint32_t opcode;
    uint8_t direction; // kDirNone .. kDirBoth (DpParams.h)
    uint8_t rule;      // DcmdLengthRule
    uint32_t length;   // N
};

struct DcmdMboxDefault {
    uint32_t opcode;
    uint8_t mboxByte; // 0 = lowest byte of mailbox word 0
};

// The resolved direction and length of one opcode for a caller's length.
struct DcmdResolved {
    uint8_t direction;
    uint32_t length;
};

namespace dcmdtables {

// General opcodes: a row of the data table, the no-data list (none, 0) or no
// row (from, 65535 whatever the caller passes).
DcmdResolved resolveGeneral(uint32_t opcode, uint32_t callerLength);
// Private opcodes: a row, or none (from, 65535).
DcmdResolved resolvePrivate(uint32_t opcode, uint32_t callerLength);
// Driver opcodes: a row, or none (none; the caller's length, else 65535).
DcmdResolved resolveDriver(uint32_t opcode, uint32_t callerLength);
// The row of a general opcode that moves data; null without one.
const DcmdTableRow* findGeneral(uint32_t opcode);
// The mailbox byte the general, or the private, defaults force to 1; -1 for none.
int generalMboxDefault(uint32_t opcode);
int privateMboxDefault(uint32_t opcode);

// The tables themselves, for inspection.
const DcmdTableRow* generalRows(size_t* count);
const uint32_t* noDataOpcodes(size_t* count);
const DcmdMboxDefault* generalMboxDefaults(size_t* count);
const DcmdTableRow* privateRows(size_t* count);
const DcmdMboxDefault* privateMboxDefaults(size_t* count);
const DcmdTableRow* driverRows(size_t* count);

} // namespace dcmdtables
