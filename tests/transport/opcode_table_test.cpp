// Every row of the opcode tables through the parameter classes: flags, the
// resolved length for several caller lengths and the forced mailbox bytes.
// (The simulator's own copy of the tables is checked against these rows in
// tests/sim.)
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "transport/DcmdOpcodes.h"
#include "transport/DcmdTables.h"
#include "transport/DpParams.h"

namespace {

const uint32_t kCallerLengths[] = {0, 7, 100000};

uint32_t expectedLength(const DcmdTableRow& row, uint32_t caller) {
    switch (row.rule) {
    case kLenCallerElse:
        return caller ? caller : row.length;
    case kLenCaller:
        return caller;
    default:
        return row.length;
    }
}

template <class Row> void expectUniqueOpcodes(const Row* rows, size_t count, const char* table) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i < count; ++i)
        EXPECT_TRUE(seen.insert(rows[i].opcode).second) << table << " " << std::hex << rows[i].opcode;
}

void expectSoundRows(const DcmdTableRow* rows, size_t count, const char* table) {
    ASSERT_GT(count, 0u) << table;
    expectUniqueOpcodes(rows, count, table);
    // The look-ups search the tables by halves.
    for (size_t i = 1; i < count; ++i)
        EXPECT_LT(rows[i - 1].opcode, rows[i].opcode) << table << " row " << i;
    for (size_t i = 0; i < count; ++i) {
        const DcmdTableRow& row = rows[i];
        SCOPED_TRACE(::testing::Message() << table << " " << std::hex << row.opcode);
        EXPECT_LE(row.direction, kDirBoth);
        EXPECT_LE(row.rule, kLenCaller);
        // The caller's length alone has no length of its own; "the caller's, else N"
        // needs an N.
        if (row.rule == kLenCaller) {
            EXPECT_EQ(row.length, 0u);
        }
        if (row.rule == kLenCallerElse) {
            EXPECT_GT(row.length, 0u);
        }
        // Driver opcodes, and only they, are in the driver's range.
        EXPECT_EQ((row.opcode >> 24) == 0xF0, std::string(table) == "driver");
    }
}

struct Unique {
    uint32_t opcode;
};

// The rows' content (the simulator's own tables cross-check each row's values):
// sound fields, one row per opcode in each table, no general opcode both with
// data and without.
TEST(OpcodeTables, RowsAreSoundAndUnique) {
    size_t general, noData, mbox, prv, prvMbox, driver;
    const DcmdTableRow* rows = dcmdtables::generalRows(&general);
    const uint32_t* none = dcmdtables::noDataOpcodes(&noData);
    const DcmdMboxDefault* mboxRows = dcmdtables::generalMboxDefaults(&mbox);
    const DcmdMboxDefault* prvMboxRows = dcmdtables::privateMboxDefaults(&prvMbox);
    const DcmdTableRow* prvRows = dcmdtables::privateRows(&prv);
    const DcmdTableRow* driverRows = dcmdtables::driverRows(&driver);
    expectSoundRows(rows, general, "general");
    expectSoundRows(prvRows, prv, "private");
    expectSoundRows(driverRows, driver, "driver");

    ASSERT_GT(noData, 0u);
    std::vector<Unique> noDataRows;
    for (size_t k = 0; k < noData; ++k)
        noDataRows.push_back({none[k]});
    expectUniqueOpcodes(noDataRows.data(), noData, "no-data");
    for (size_t i = 0; i < general; ++i) {
        for (size_t k = 0; k < noData; ++k)
            EXPECT_NE(rows[i].opcode, none[k]) << std::hex << rows[i].opcode;
    }

    ASSERT_GT(mbox, 0u);
    ASSERT_GT(prvMbox, 0u);
    expectUniqueOpcodes(mboxRows, mbox, "general mailbox");
    expectUniqueOpcodes(prvMboxRows, prvMbox, "private mailbox");
    for (size_t i = 0; i < mbox; ++i)
        EXPECT_LT(mboxRows[i].mboxByte, 12) << std::hex << mboxRows[i].opcode;
    for (size_t i = 0; i < prvMbox; ++i)
        EXPECT_LT(prvMboxRows[i].mboxByte, 12) << std::hex << prvMboxRows[i].opcode;
}

TEST(OpcodeTables, EveryGeneralRow) {
    size_t count;
    const DcmdTableRow* rows = dcmdtables::generalRows(&count);
    for (size_t i = 0; i < count; ++i) {
        const DcmdTableRow& row = rows[i];
        for (uint32_t caller : kCallerLengths) {
            DcmdQmxDpParams params(row.opcode, 0, 0, 0, nullptr, caller);
            SCOPED_TRACE(::testing::Message() << std::hex << row.opcode << " caller " << std::dec << caller);
            EXPECT_EQ(params.getFlags(), 0x01 | (row.direction << 3));
            EXPECT_EQ(params.getDataLength(), expectedLength(row, caller));
            EXPECT_EQ(params.getFrame()->getU32(20), expectedLength(row, caller));
            EXPECT_EQ(params.getFrame()->getU16(16), params.getFlags());
        }
    }
}

TEST(OpcodeTables, EveryNoDataOpcode) {
    size_t count;
    const uint32_t* opcodes = dcmdtables::noDataOpcodes(&count);
    for (size_t i = 0; i < count; ++i) {
        for (uint32_t caller : kCallerLengths) {
            DcmdQmxDpParams params(opcodes[i], 0, 0, 0, nullptr, caller);
            EXPECT_EQ(params.getFlags(), 0x01) << std::hex << opcodes[i];
            EXPECT_EQ(params.getDataLength(), 0u) << std::hex << opcodes[i];
        }
    }
}

TEST(OpcodeTables, EveryMailboxDefaultForcesOnlyItsByte) {
    size_t count;
    const DcmdMboxDefault* rows = dcmdtables::generalMboxDefaults(&count);
    for (size_t i = 0; i < count; ++i) {
        for (uint32_t fill : {0x00000000u, 0xFFFFFFFFu}) {
            DcmdQmxDpParams params(rows[i].opcode, fill, fill, fill, nullptr, 0);
            for (uint8_t b = 0; b < 12; ++b) {
                uint8_t expected = b == rows[i].mboxByte ? 1 : static_cast<uint8_t>(fill);
                EXPECT_EQ(params.getMbox().b[b], expected)
                    << std::hex << rows[i].opcode << " byte " << int(b);
                EXPECT_EQ(params.getFrame()->getU8(28 + b), expected);
            }
        }
    }
    // An opcode without a default keeps the caller's mailbox.
    DcmdQmxDpParams plain(HX_DCMD_PD_GET_INFO, 0x01020304, 0, 0, nullptr, 0);
    EXPECT_EQ(plain.getMboxWord0(), 0x01020304u);
}

TEST(OpcodeTables, EveryPrivateRow) {
    size_t count;
    const DcmdTableRow* rows = dcmdtables::privateRows(&count);
    for (size_t i = 0; i < count; ++i) {
        for (uint32_t caller : kCallerLengths) {
            DcmdQmxDpPrvParams params(rows[i].opcode, 0, 0, 0, nullptr, caller);
            SCOPED_TRACE(::testing::Message()
                         << std::hex << rows[i].opcode << " caller " << std::dec << caller);
            EXPECT_EQ(params.getFlags(), 0x01 | (rows[i].direction << 3));
            EXPECT_EQ(params.getDataLength(), expectedLength(rows[i], caller));
            EXPECT_EQ(params.getFrame()->getU32(44), expectedLength(rows[i], caller));
        }
    }
}

TEST(OpcodeTables, EveryDriverRow) {
    size_t count;
    const DcmdTableRow* rows = dcmdtables::driverRows(&count);
    for (size_t i = 0; i < count; ++i) {
        for (uint32_t caller : kCallerLengths) {
            DriverQmxDPParams params(rows[i].opcode, 0, 0, 0, nullptr, caller);
            SCOPED_TRACE(::testing::Message()
                         << std::hex << rows[i].opcode << " caller " << std::dec << caller);
            EXPECT_EQ(params.getFlags(), 0x01 | (rows[i].direction << 3));
            EXPECT_EQ(params.getDataLength(), expectedLength(rows[i], caller));
        }
    }
}

// Values the other layers rely on, written out independently of the tables.
TEST(OpcodeTables, SpotChecksOfDocumentedDefaults) {
    struct Case {
        uint32_t opcode;
        uint16_t flags;
        uint32_t length;
    };
    const Case cases[] = {
        {0x01010000, 0x11, 2384},   {0x01020200, 0x09, 64},   {0x01070300, 0x09, 208},
        {0x010E0201, 0x11, 76},     {0x010E8481, 0x11, 24},   {0x010F0600, 0x19, 24},
        {0x01120100, 0x11, 204800}, {0x01150100, 0x09, 364},  {0x01180200, 0x11, 32768},
        {0x01180100, 0x01, 65535},  {0x02020000, 0x11, 512},  {0x020D0200, 0x19, 32},
        {0x03020200, 0x19, 28},     {0x04010000, 0x11, 872},  {0x04070100, 0x19, 16},
        {0x07040000, 0x19, 32},     {0x09010000, 0x11, 4616}, {0x0C010000, 0x11, 392},
        {0x011A0200, 0x01, 1},      {0x02030100, 0x01, 0},
    };
    for (const Case& c : cases) {
        DcmdQmxDpParams params(c.opcode, 0, 0, 0, nullptr, 0);
        EXPECT_EQ(params.getFlags(), c.flags) << std::hex << c.opcode;
        EXPECT_EQ(params.getDataLength(), c.length) << std::hex << c.opcode;
    }
    EXPECT_EQ(dcmdtables::generalMboxDefault(0x04070000), 0);
    EXPECT_EQ(dcmdtables::generalMboxDefault(0x03090000), 5);
    EXPECT_EQ(dcmdtables::generalMboxDefault(0x01010001), -1);
}

} // namespace
