// What a correct caller sends for each opcode (direction and data length), and
// the check of one DCMD against it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

struct OpcodeRule {
    enum Kind : uint8_t { kFixed, kCallerElse, kCaller };
    bool known = false;    // a row of the tables (else the no-row rule)
    uint8_t direction = 0; // 0 none, 1 to, 2 from, 3 both
    Kind kind = kFixed;
    uint32_t length = 0;
};

// The rule of an opcode: a general row, else a private row, else the no-row
// rule (from, 65535); driver opcodes (0xF0......) by the driver rows, else
// (none, caller's length or 65535).
OpcodeRule lookupOpcodeRule(uint32_t opcode);
// "" when the DCMD input agrees with the rule, else what disagrees.
std::string checkOpcodeRule(const OpcodeRule& rule, uint8_t direction, uint32_t length, bool hasBuffer);
size_t knownOpcodeCount();

} // namespace sim
