// The simulator's own copy of the firmware interface's opcode tables: for each
// DCMD, private DCMD and driver opcode the direction and data length a correct
// caller sends. Kept apart from the tool's tables on purpose, so that a wrong
// row in one shows up as a mismatch against the other. The rows are static
// data, sorted by opcode, so a lookup is a binary search and nothing is built
// at run time.
#include "sim/OpcodeRules.h"

#include <algorithm>
#include <iterator>

namespace sim {

namespace {

// The values are a two-bit set, with kBoth equal to kTo | kFrom. They also index the names in
// checkOpcodeRule, so renumbering them means reordering that array.
enum : uint8_t { kNone = 0, kTo = 1, kFrom = 2, kBoth = 3 };

// Length kinds: kFixed N, kCallerElse "the caller's, else N", kCaller "the caller's".
struct Row {
    // The search key. It is unique within one table, but the same opcode may stand in both
    // kGeneral and kPrivate.
    uint32_t opcode;
    // One of the direction values above, which checkOpcodeRule compares for equality: a kBoth row
    // does not accept a caller that sends only kTo.
    uint8_t direction;
    // Decides how checkOpcodeRule treats the length: exact, non-zero or unchecked.
    OpcodeRule::Kind kind;
    // Compared with the caller's length only for kFixed. For kCallerElse it is handed on in the
    // rule but the check asks just for a non-zero length, and for kCaller every row holds 0.
    uint32_t length;
};

// clang-format off
constexpr Row kGeneral[] = {
    {0x01010000, kFrom, OpcodeRule::kFixed, 2384},
    {0x01020100, kFrom, OpcodeRule::kFixed, 64},
    {0x01020200, kTo, OpcodeRule::kFixed, 64},
    {0x01030100, kFrom, OpcodeRule::kFixed, 1},
    {0x01030200, kNone, OpcodeRule::kFixed, 0},
    {0x01030300, kNone, OpcodeRule::kFixed, 0},
    {0x01030400, kNone, OpcodeRule::kFixed, 0},
    {0x01030500, kNone, OpcodeRule::kFixed, 0},
    {0x01040100, kFrom, OpcodeRule::kFixed, 20},
    {0x01040200, kNone, OpcodeRule::kFixed, 0},
    {0x01040300, kFrom, OpcodeRule::kCallerElse, 20},
    {0x01040400, kFrom, OpcodeRule::kFixed, 4},
    {0x01040500, kFrom, OpcodeRule::kFixed, 256},
    {0x01050000, kNone, OpcodeRule::kFixed, 0},
    {0x01070100, kFrom, OpcodeRule::kFixed, 16},
    {0x01070200, kFrom, OpcodeRule::kCallerElse, 208},
    {0x01070300, kTo, OpcodeRule::kCallerElse, 208},
    {0x01070400, kNone, OpcodeRule::kFixed, 0},
    {0x01070500, kNone, OpcodeRule::kFixed, 0},
    {0x01070600, kNone, OpcodeRule::kFixed, 0},
    {0x01080101, kFrom, OpcodeRule::kFixed, 8},
    {0x01080102, kTo, OpcodeRule::kFixed, 8},
    {0x01080201, kFrom, OpcodeRule::kFixed, 4},
    {0x01080202, kTo, OpcodeRule::kFixed, 4},
    {0x01090100, kNone, OpcodeRule::kFixed, 0},
    {0x01090200, kFrom, OpcodeRule::kCallerElse, 1024},
    {0x010A0100, kFrom, OpcodeRule::kFixed, 1},
    {0x010A0200, kNone, OpcodeRule::kFixed, 0},
    {0x010A0300, kNone, OpcodeRule::kFixed, 0},
    {0x010A0400, kNone, OpcodeRule::kFixed, 0},
    {0x010B0100, kFrom, OpcodeRule::kCallerElse, 1024},
    {0x010C0100, kFrom, OpcodeRule::kFixed, 64},
    {0x010C0200, kTo, OpcodeRule::kFixed, 64},
    {0x010C0300, kFrom, OpcodeRule::kFixed, 1032},
    {0x010C0400, kTo, OpcodeRule::kFixed, 4},
    {0x010C0700, kFrom, OpcodeRule::kCallerElse, 64},
    {0x010D0000, kNone, OpcodeRule::kFixed, 0},
    {0x010E0100, kFrom, OpcodeRule::kFixed, 8},
    {0x010E0101, kFrom, OpcodeRule::kFixed, 8},
    {0x010E0103, kNone, OpcodeRule::kFixed, 0},
    {0x010E0201, kFrom, OpcodeRule::kFixed, 76},
    {0x010E0202, kTo, OpcodeRule::kFixed, 76},
    {0x010E0203, kFrom, OpcodeRule::kFixed, 76},
    {0x010E0204, kNone, OpcodeRule::kFixed, 0},
    {0x010E0301, kFrom, OpcodeRule::kFixed, 32},
    {0x010E0302, kFrom, OpcodeRule::kFixed, 32},
    {0x010E0384, kFrom, OpcodeRule::kCaller, 0},
    {0x010E0385, kTo, OpcodeRule::kCaller, 0},
    {0x010E8481, kFrom, OpcodeRule::kFixed, 24},
    {0x010EE100, kFrom, OpcodeRule::kCaller, 0},
    {0x010EE101, kTo, OpcodeRule::kCaller, 0},
    {0x010F0100, kNone, OpcodeRule::kFixed, 0},
    {0x010F0200, kTo, OpcodeRule::kCaller, 0},
    {0x010F0300, kNone, OpcodeRule::kFixed, 0},
    {0x010F0400, kNone, OpcodeRule::kFixed, 0},
    {0x010F0500, kFrom, OpcodeRule::kCallerElse, 80},
    {0x010F0600, kBoth, OpcodeRule::kCallerElse, 24},
    {0x010F0800, kFrom, OpcodeRule::kCaller, 0},
    {0x01101000, kNone, OpcodeRule::kFixed, 0},
    {0x01102000, kFrom, OpcodeRule::kFixed, 24},
    {0x01120100, kFrom, OpcodeRule::kCallerElse, 204800},
    {0x01120200, kNone, OpcodeRule::kFixed, 0},
    {0x01120400, kFrom, OpcodeRule::kCallerElse, 72},
    {0x01120500, kNone, OpcodeRule::kFixed, 0},
    {0x01130100, kNone, OpcodeRule::kFixed, 0},
    {0x01130200, kTo, OpcodeRule::kFixed, 1032},
    {0x01130300, kFrom, OpcodeRule::kFixed, 16928},
    {0x01140100, kFrom, OpcodeRule::kFixed, 16},
    {0x01140200, kFrom, OpcodeRule::kCallerElse, 168},
    {0x01140300, kTo, OpcodeRule::kCallerElse, 168},
    {0x01150100, kTo, OpcodeRule::kFixed, 364},
    {0x01150200, kFrom, OpcodeRule::kFixed, 256},
    {0x01150301, kFrom, OpcodeRule::kFixed, 256},
    {0x01150302, kTo, OpcodeRule::kFixed, 256},
    {0x01150500, kTo, OpcodeRule::kFixed, 104},
    {0x01150700, kTo, OpcodeRule::kFixed, 104},
    {0x01150800, kTo, OpcodeRule::kFixed, 104},
    {0x01150900, kNone, OpcodeRule::kFixed, 0},
    {0x01170100, kNone, OpcodeRule::kFixed, 0},
    {0x01170200, kFrom, OpcodeRule::kCaller, 0},
    {0x01170300, kFrom, OpcodeRule::kCallerElse, 44},
    {0x01170400, kFrom, OpcodeRule::kCallerElse, 65544},
    {0x01170500, kFrom, OpcodeRule::kCallerElse, 4},
    {0x01170600, kFrom, OpcodeRule::kCallerElse, 8472},
    {0x01180100, kNone, OpcodeRule::kFixed, 65535},
    {0x01180200, kFrom, OpcodeRule::kCallerElse, 32768},
    {0x01180300, kFrom, OpcodeRule::kCallerElse, 40},
    {0x01190000, kNone, OpcodeRule::kFixed, 0},
    {0x01190200, kFrom, OpcodeRule::kFixed, 32},
    {0x01190500, kTo, OpcodeRule::kCallerElse, 80},
    {0x011A0100, kFrom, OpcodeRule::kCallerElse, 1},
    {0x011A0200, kNone, OpcodeRule::kCallerElse, 1},
    {0x011B0100, kNone, OpcodeRule::kCallerElse, 1},
    {0x011C0100, kFrom, OpcodeRule::kFixed, 24},
    {0x011C0200, kNone, OpcodeRule::kFixed, 0},
    {0x011C0300, kFrom, OpcodeRule::kCallerElse, 80},
    {0x01200100, kFrom, OpcodeRule::kCallerElse, 16},
    {0x01200200, kTo, OpcodeRule::kCallerElse, 16},
    {0x01200300, kFrom, OpcodeRule::kCallerElse, 16},
    {0x01200400, kNone, OpcodeRule::kFixed, 0},
    {0x01200600, kNone, OpcodeRule::kFixed, 0},
    {0x0200E100, kNone, OpcodeRule::kFixed, 0},
    {0x0200E101, kNone, OpcodeRule::kFixed, 0},
    {0x02010000, kFrom, OpcodeRule::kCallerElse, 32},
    {0x02010100, kFrom, OpcodeRule::kCallerElse, 32},
    {0x02020000, kFrom, OpcodeRule::kFixed, 512},
    {0x02020100, kFrom, OpcodeRule::kFixed, 32},
    {0x02020200, kFrom, OpcodeRule::kCaller, 0},
    {0x02020300, kFrom, OpcodeRule::kFixed, 256},
    {0x02020400, kNone, OpcodeRule::kFixed, 0},
    {0x02030100, kNone, OpcodeRule::kFixed, 0},
    {0x02040100, kNone, OpcodeRule::kFixed, 0},
    {0x02040200, kNone, OpcodeRule::kFixed, 0},
    {0x02050100, kNone, OpcodeRule::kFixed, 0},
    {0x02050200, kNone, OpcodeRule::kFixed, 0},
    {0x02060000, kFrom, OpcodeRule::kFixed, 32},
    {0x02070100, kNone, OpcodeRule::kFixed, 0},
    {0x02070200, kNone, OpcodeRule::kFixed, 0},
    {0x02080100, kNone, OpcodeRule::kFixed, 0},
    {0x02080200, kNone, OpcodeRule::kFixed, 0},
    {0x02090100, kNone, OpcodeRule::kFixed, 0},
    {0x02090200, kNone, OpcodeRule::kFixed, 0},
    {0x020A0000, kFrom, OpcodeRule::kFixed, 4},
    {0x020B0100, kNone, OpcodeRule::kFixed, 0},
    {0x020B0200, kNone, OpcodeRule::kFixed, 0},
    {0x020C0100, kNone, OpcodeRule::kFixed, 0},
    {0x020C0300, kNone, OpcodeRule::kFixed, 0},
    {0x020C0500, kNone, OpcodeRule::kFixed, 0},
    {0x020D0100, kFrom, OpcodeRule::kCallerElse, 32},
    {0x020D0200, kBoth, OpcodeRule::kCallerElse, 32},
    {0x020E0100, kNone, OpcodeRule::kFixed, 0},
    {0x020E0200, kNone, OpcodeRule::kFixed, 0},
    {0x020F0100, kNone, OpcodeRule::kFixed, 0},
    {0x020F0200, kNone, OpcodeRule::kFixed, 0},
    {0x02200000, kFrom, OpcodeRule::kFixed, 1},
    {0x03010000, kFrom, OpcodeRule::kFixed, 4104},
    {0x03010100, kFrom, OpcodeRule::kCallerElse, 16},
    {0x03010200, kFrom, OpcodeRule::kCallerElse, 40},
    {0x03020000, kFrom, OpcodeRule::kFixed, 384},
    {0x03020200, kBoth, OpcodeRule::kCallerElse, 28},
    {0x03030000, kFrom, OpcodeRule::kFixed, 32},
    {0x03040000, kTo, OpcodeRule::kFixed, 32},
    {0x03040010, kNone, OpcodeRule::kFixed, 0},
    {0x03040020, kNone, OpcodeRule::kFixed, 0},
    {0x03040030, kNone, OpcodeRule::kFixed, 0},
    {0x03040070, kNone, OpcodeRule::kFixed, 0},
    {0x03040080, kNone, OpcodeRule::kFixed, 0},
    {0x03050100, kNone, OpcodeRule::kFixed, 0},
    {0x03050200, kNone, OpcodeRule::kFixed, 0},
    {0x03060100, kNone, OpcodeRule::kFixed, 0},
    {0x03060200, kNone, OpcodeRule::kFixed, 0},
    {0x03070100, kTo, OpcodeRule::kFixed, 136},
    {0x03070200, kFrom, OpcodeRule::kFixed, 136},
    {0x03080000, kFrom, OpcodeRule::kFixed, 36},
    {0x03090000, kNone, OpcodeRule::kFixed, 0},
    {0x030A0100, kNone, OpcodeRule::kFixed, 0},
    {0x030A0200, kNone, OpcodeRule::kFixed, 0},
    {0x030B0000, kFrom, OpcodeRule::kCallerElse, 4},
    {0x030B0100, kFrom, OpcodeRule::kFixed, 65535},
    {0x030C0000, kNone, OpcodeRule::kFixed, 0},
    {0x030D0000, kFrom, OpcodeRule::kCallerElse, 8},
    {0x030D0100, kNone, OpcodeRule::kFixed, 0},
    {0x030E0000, kNone, OpcodeRule::kFixed, 0},
    {0x030E0100, kFrom, OpcodeRule::kCallerElse, 32},
    {0x030E0200, kFrom, OpcodeRule::kCallerElse, 262152},
    {0x030F0100, kTo, OpcodeRule::kCallerElse, 16},
    {0x030F0200, kNone, OpcodeRule::kFixed, 0},
    {0x030F0300, kBoth, OpcodeRule::kCallerElse, 72},
    {0x030F0400, kTo, OpcodeRule::kCallerElse, 8},
    {0x030F0500, kTo, OpcodeRule::kCallerElse, 72},
    {0x030F0600, kTo, OpcodeRule::kCallerElse, 8},
    {0x030F0700, kTo, OpcodeRule::kCallerElse, 8},
    {0x030F0800, kFrom, OpcodeRule::kCallerElse, 288},
    {0x030F0900, kFrom, OpcodeRule::kCallerElse, 144},
    {0x030F0A00, kFrom, OpcodeRule::kCallerElse, 152},
    {0x030F0B00, kFrom, OpcodeRule::kCallerElse, 16},
    {0x030F0C00, kFrom, OpcodeRule::kCallerElse, 40},
    {0x030F0D00, kNone, OpcodeRule::kFixed, 0},
    {0x03100100, kTo, OpcodeRule::kCallerElse, 16},
    {0x03100200, kFrom, OpcodeRule::kCallerElse, 16},
    {0x03100300, kFrom, OpcodeRule::kCallerElse, 20},
    {0x03100400, kTo, OpcodeRule::kCallerElse, 8},
    {0x03110100, kNone, OpcodeRule::kFixed, 0},
    {0x03110200, kFrom, OpcodeRule::kCallerElse, 872},
    {0x03110300, kNone, OpcodeRule::kFixed, 0},
    {0x03120100, kNone, OpcodeRule::kFixed, 0},
    {0x03120200, kNone, OpcodeRule::kFixed, 0},
    {0x03130100, kNone, OpcodeRule::kFixed, 0},
    {0x03130200, kNone, OpcodeRule::kFixed, 0},
    {0x03140100, kNone, OpcodeRule::kFixed, 0},
    {0x03150100, kFrom, OpcodeRule::kCallerElse, 16},
    {0x03150200, kFrom, OpcodeRule::kCallerElse, 32},
    {0x03150300, kTo, OpcodeRule::kCallerElse, 16},
    {0x03150400, kTo, OpcodeRule::kCallerElse, 32},
    {0x04010000, kFrom, OpcodeRule::kCallerElse, 872},
    {0x04020000, kTo, OpcodeRule::kCallerElse, 872},
    {0x04030000, kNone, OpcodeRule::kFixed, 0},
    {0x04040000, kTo, OpcodeRule::kFixed, 40},
    {0x04050000, kNone, OpcodeRule::kFixed, 0},
    {0x04060000, kTo, OpcodeRule::kCallerElse, 288},
    {0x04060100, kFrom, OpcodeRule::kFixed, 196},
    {0x04060200, kFrom, OpcodeRule::kCallerElse, 872},
    {0x04060300, kFrom, OpcodeRule::kCallerElse, 872},
    {0x04060400, kNone, OpcodeRule::kFixed, 0},
    {0x04060500, kNone, OpcodeRule::kFixed, 0},
    {0x04070000, kFrom, OpcodeRule::kFixed, 4},
    {0x04070100, kBoth, OpcodeRule::kFixed, 16},
    {0x04070200, kNone, OpcodeRule::kFixed, 0},
    {0x05010000, kFrom, OpcodeRule::kFixed, 64},
    {0x05020000, kFrom, OpcodeRule::kFixed, 48},
    {0x05030000, kFrom, OpcodeRule::kFixed, 64},
    {0x05040000, kNone, OpcodeRule::kFixed, 0},
    {0x05050100, kFrom, OpcodeRule::kFixed, 32},
    {0x05050200, kTo, OpcodeRule::kFixed, 32},
    {0x05060100, kNone, OpcodeRule::kFixed, 0},
    {0x05060200, kNone, OpcodeRule::kFixed, 0},
    {0x05070100, kFrom, OpcodeRule::kCallerElse, 12},
    {0x05070200, kFrom, OpcodeRule::kFixed, 64},
    {0x07010000, kFrom, OpcodeRule::kFixed, 392},
    {0x07020100, kFrom, OpcodeRule::kFixed, 5},
    {0x07020200, kTo, OpcodeRule::kFixed, 5},
    {0x07030000, kFrom, OpcodeRule::kFixed, 168},
    {0x07040000, kBoth, OpcodeRule::kCallerElse, 32},
    {0x07050000, kNone, OpcodeRule::kFixed, 0},
    {0x09010000, kFrom, OpcodeRule::kCallerElse, 4616},
    {0x09020000, kNone, OpcodeRule::kFixed, 0},
    {0x0A010000, kFrom, OpcodeRule::kFixed, 16},
    {0x0A020000, kFrom, OpcodeRule::kCallerElse, 96},
    {0x0A030000, kNone, OpcodeRule::kFixed, 0},
    {0x0B050000, kTo, OpcodeRule::kCallerElse, 8},
    {0x0B060000, kFrom, OpcodeRule::kCallerElse, 8},
    {0x0C010000, kFrom, OpcodeRule::kCallerElse, 392},
    {0x0C020000, kFrom, OpcodeRule::kCallerElse, 80},
    {0x0C030000, kTo, OpcodeRule::kCaller, 0},
    {0x0C040000, kTo, OpcodeRule::kCaller, 0},
};
// Searched only after kGeneral has no match. Four opcodes, 0x010E8481, 0x010EE100, 0x010EE101 and
// 0x0200E100, stand in both tables with equal rows, so the general row answers for them and a
// change to the private copy alone has no effect on a lookup.
constexpr Row kPrivate[] = {
    {0x010DE100, kNone, OpcodeRule::kFixed, 0},
    {0x010E0182, kTo, OpcodeRule::kFixed, 8},
    {0x010E0382, kTo, OpcodeRule::kFixed, 32},
    {0x010E0383, kTo, OpcodeRule::kFixed, 32},
    {0x010E0482, kTo, OpcodeRule::kCaller, 0},
    {0x010E8481, kFrom, OpcodeRule::kFixed, 24},
    {0x010E8482, kTo, OpcodeRule::kFixed, 24},
    {0x010E8483, kFrom, OpcodeRule::kFixed, 24},
    {0x010E8486, kTo, OpcodeRule::kCaller, 0},
    {0x010EE100, kFrom, OpcodeRule::kCaller, 0},
    {0x010EE101, kTo, OpcodeRule::kCaller, 0},
    {0x010EE300, kFrom, OpcodeRule::kCaller, 0},
    {0x01120600, kFrom, OpcodeRule::kCaller, 0},
    {0x011E0401, kTo, OpcodeRule::kFixed, 0},
    {0x011E0402, kTo, OpcodeRule::kFixed, 0},
    {0x0200E100, kNone, OpcodeRule::kFixed, 0},
    {0x0305E100, kNone, OpcodeRule::kFixed, 0},
};
// Every opcode here has 0xF0 as its top byte, because lookupOpcodeRule picks this table by that
// byte alone: a row with another top byte would never be found. Direction and length are
// independent columns. 0xF0020200 has no direction but a fixed length of 4, and a call with that
// length passes without a buffer.
constexpr Row kDriver[] = {
    {0xF0010100, kFrom, OpcodeRule::kFixed, 112},
    {0xF0010200, kFrom, OpcodeRule::kFixed, 112},
    {0xF0010300, kFrom, OpcodeRule::kFixed, 1536},
    {0xF0020100, kFrom, OpcodeRule::kFixed, 0},
    {0xF0020200, kNone, OpcodeRule::kFixed, 4},
    {0xF0020300, kFrom, OpcodeRule::kFixed, 4},
    {0xF0020B00, kBoth, OpcodeRule::kCallerElse, 12},
    {0xF0020C00, kBoth, OpcodeRule::kCallerElse, 20},
    {0xF0040200, kNone, OpcodeRule::kFixed, 64},
    {0xF0040500, kFrom, OpcodeRule::kCallerElse, 65535},
};
// clang-format on

template <size_t N> constexpr bool sortedByOpcode(const Row (&rows)[N]) {
    // Starts at the second row, since each row is compared with the one before it. A table of one
    // row is sorted.
    for (size_t i = 1; i < N; ++i) {
        // Equal opcodes fail as well as falling ones: the search stops at the first of two equal
        // rows, so the second could never be reached.
        if (rows[i - 1].opcode >= rows[i].opcode)
            return false;
    }
    return true;
}
// The binary search in findRow relies on this order. A row put in the wrong place could be missed
// at run time with no sign of it, so the build stops here instead. Insert new rows by opcode
// value, not at the end of the table.
static_assert(sortedByOpcode(kGeneral), "general rows sorted, no duplicates");
// Looks at this table alone, so an opcode that kGeneral also holds is not reported.
static_assert(sortedByOpcode(kPrivate), "private rows sorted, no duplicates");
static_assert(sortedByOpcode(kDriver), "driver rows sorted, no duplicates");

// Looks one opcode up in one table, whose size N is deduced from the array itself. The rule is
// written only on a match, so a caller can pass the same rule to one table after another and still
// hold its initial values when all of them miss.
template <size_t N> bool findRow(const Row (&rows)[N], uint32_t opcode, OpcodeRule* rule) {
    const Row* end = rows + N;
    // Finds the first row whose opcode is not below the one wanted, which need not be a match:
    // 0x01030600 in kGeneral lands on the row of 0x01040100.
    const Row* it =
        std::lower_bound(rows, end, opcode, [](const Row& row, uint32_t code) { return row.opcode < code; });
    // The end test must come first, because an opcode above the last row gives end, which is not a
    // row and may not be read.
    if (it == end || it->opcode != opcode)
        return false;
    // Set only on a match. The fallback rules of lookupOpcodeRule leave known at the initial value
    // OpcodeRule gives it, which is how a caller can tell a table row from a default.
    rule->known = true;
    rule->direction = it->direction;
    rule->kind = it->kind;
    rule->length = it->length;
    return true;
}

} // namespace

// Gives a rule for every opcode, from a table or else from one of two defaults, so the result can
// go to checkOpcodeRule without testing known first. The top byte chooses between the driver table
// and the other two.
OpcodeRule lookupOpcodeRule(uint32_t opcode) {
    OpcodeRule rule;
    // 0xF0010100 >> 24 is 0xF0. This branch returns on both paths, so such an opcode is never
    // looked for in the general or private rows, nor given their default.
    if ((opcode >> 24) == 0xF0) {
        if (findRow(kDriver, opcode, &rule))
            return rule;
        // The default for an unlisted driver opcode: no direction and any non-zero length. The
        // 65535 is not compared by checkOpcodeRule, as the kind is kCallerElse.
        rule.direction = kNone;
        rule.kind = OpcodeRule::kCallerElse;
        rule.length = 65535;
        return rule;
    }
    // The || stops at the first table that matches, so a general row wins over a private one and
    // is not overwritten by it.
    if (findRow(kGeneral, opcode, &rule) || findRow(kPrivate, opcode, &rule))
        return rule;
    // The default for any other unlisted opcode is stricter than the driver one: the direction
    // must be kFrom and the length exactly 65535. A caller that sends 0x01030600 with kTo gets
    // "direction to, expected from".
    rule.direction = kFrom;
    rule.kind = OpcodeRule::kFixed;
    rule.length = 65535;
    return rule;
}

// Compares what a caller sent with its rule and returns the first mismatch as text, or an empty
// string when all agrees. The order is direction, length, buffer, so a call wrong in several ways
// reports only the earliest. Whether the rule came from a table is not considered.
std::string checkOpcodeRule(const OpcodeRule& rule, uint8_t direction, uint32_t length, bool hasBuffer) {
    static const char* const names[] = {"none", "to", "from", "both"};
    // The whole value is compared, while the mask below only keeps the index inside the four
    // names. A direction of 5 therefore fails against kTo, though the message calls both of them
    // "to".
    if (direction != rule.direction) {
        return std::string("direction ") + names[direction & 3] + ", expected " + names[rule.direction & 3];
    }
    // Stays true for kCaller, which accepts every length, 0 included.
    bool lengthOk = true;
    switch (rule.kind) {
    case OpcodeRule::kFixed:
        // 0x01010000 takes 2384 and nothing else: 2383 gives "length 2383, expected 2384".
        lengthOk = length == rule.length;
        break;
    case OpcodeRule::kCallerElse:
        // The row's own length is not required: 0x01040300 lists 20, yet 4 passes as well, and
        // only 0 is refused.
        lengthOk = length != 0;
        break;
    case OpcodeRule::kCaller:
        break;
    }
    if (!lengthOk) {
        // A kCaller rule never fails the length test, so "non-zero" here stands for kCallerElse
        // alone.
        std::string expected = rule.kind == OpcodeRule::kFixed ? std::to_string(rule.length) : "non-zero";
        return "length " + std::to_string(length) + ", expected " + expected;
    }
    // A buffer is needed only when there is both a direction and a length. 0x010E0384 with length
    // 0 passes without one, and so does 0x011A0200 with length 1, since its direction is kNone.
    if (direction != 0 && length != 0 && !hasBuffer)
        return "no data buffer";
    return "";
}

// Counts rows, not distinct opcodes: the four that stand in both kGeneral and kPrivate are counted
// twice. The sizes come from the arrays, so a new row is included without a change here.
size_t knownOpcodeCount() {
    return std::size(kGeneral) + std::size(kPrivate) + std::size(kDriver);
}

} // namespace sim
