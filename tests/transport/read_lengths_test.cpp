// The length an answer must hold, per kind of read: a fixed record, a counted
// list (and its probe with a small buffer), a record with a length field of its
// own, a command moving data both ways, and the SCSI pages; the shapes agree
// with the record headers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "base/ByteOrder.h"
#include "firmware/records/HxCacheRecords.h"
#include "firmware/records/HxCtrlReadouts.h"
#include "firmware/records/HxDiagnosticLogs.h"
#include "firmware/records/HxEnergyPack.h"
#include "firmware/records/HxFlashComponent.h"
#include "firmware/records/HxLists.h"
#include "firmware/records/HxProfileList.h"
#include "firmware/records/HxSasRecords.h"
#include "tests/transport/AnswerBytes.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"
#include "transport/ReadLengths.h"
#include "transport/abi/HxConfigRecords.h"
#include "transport/abi/HxEventRecords.h"
#include "transport/abi/HxPhyRecords.h"

namespace {

using answertest::answerWith;

// An answer of `size` bytes with a little-endian field of `width` bytes at `at`.
std::vector<uint8_t> answer(uint32_t size, uint32_t at, uint32_t width, uint32_t value) {
    return answerWith(size < at + width ? at + width : size, {{at, width, value}});
}

TEST(ReadLengths, EachKindOfRead) {
    struct Case {
        const char* what;
        uint32_t opcode;
        uint32_t mbox0;
        bool both;
        std::vector<uint8_t> data;
        uint32_t delivered;
        uint32_t asked;
        uint32_t required;
    };
    const Case cases[] = {
        // A fixed record holds all it asked for.
        {"properties whole", HX_DCMD_CTRL_GET_PROPERTIES, 0, false, std::vector<uint8_t>(64), 64, 64, 64},
        {"properties at half", HX_DCMD_CTRL_GET_PROPERTIES, 0, false, std::vector<uint8_t>(64), 32, 64, 64},
        {"drive record of 2 bytes", HX_DCMD_PD_GET_INFO, 8, false, std::vector<uint8_t>(512), 2, 512, 512},
        // A counted list: header and count times entry, never more than asked.
        {"ten drives", HX_DCMD_PD_GET_LIST, 0, false, answer(296, 4, 4, 10), 296, 296, 8 + 10 * 24},
        {"ten drives at 16 bytes", HX_DCMD_PD_GET_LIST, 0, false, answer(296, 4, 4, 10), 16, 296, 248},
        {"the 32-byte probe of ten drives", HX_DCMD_PD_GET_LIST, 0, false, answer(32, 4, 4, 10), 32, 32, 32},
        {"a probe without the count", HX_DCMD_PD_GET_LIST, 0, false, answer(32, 4, 4, 10), 4, 32, 8},
        {"an empty list", HX_DCMD_LD_GET_LIST, 1, false, answer(4104, 0, 4, 0), 8, 4104, 8},
        {"a count no buffer holds", HX_DCMD_ENCL_GET_LIST, 0, false, answer(4616, 0, 4, 0xFFFFFFFFu), 4616,
         4616, 4616},
        {"connectors counted by a byte", HX_DCMD_SAS_CONFIG_GET_CONNECTORS, 0, false, answer(168, 0, 1, 2),
         48, 168, 48},
        {"snapdump list", HX_DCMD_CTRL_SNAPDUMP_GET_DATA, 1, false, answer(40, 0, 1, 1), 20, 40, 40},
        // The target-id lists: 11 bytes, then one byte per id, whichever list the mailbox names.
        {"two peer target ids", HX_DCMD_LD_LIST_QUERY, 2, false, answer(16, 4, 4, 2), 16, 32, 13},
        {"two peer target ids at their size", HX_DCMD_LD_LIST_QUERY, 2, false, answer(13, 4, 4, 2), 13, 32,
         13},
        {"two peer target ids a byte short", HX_DCMD_LD_LIST_QUERY, 2, false, answer(13, 4, 4, 2), 12, 32,
         13},
        {"no pinned target id", HX_DCMD_LD_LIST_QUERY, 1, false, answer(11, 4, 4, 0), 11, 16, 11},
        {"a target-id list without its count", HX_DCMD_LD_LIST_QUERY, 1, false, answer(16, 4, 4, 0), 6, 16,
         11},
        // A record with a length field of its own.
        {"snapdump chunk of 4488 bytes", HX_DCMD_CTRL_SNAPDUMP_GET_DATA, 2, false, answer(32768, 8, 4, 4488),
         4500, 32768, 4500},
        {"snapdump chunk cut", HX_DCMD_CTRL_SNAPDUMP_GET_DATA, 2, false, answer(32768, 8, 4, 4488), 4499,
         32768, 4500},
        {"configuration larger than the first read", HX_DCMD_CFG_READ, 1, false, answer(872, 0, 4, 1160), 100,
         872, 872},
        {"configuration whole", HX_DCMD_CFG_READ, 1, false, answer(1160, 0, 4, 1160), 1160, 1160, 1160},
        // Both ways: only the reads a row names.
        {"automatic configuration read", HX_DCMD_CFG_AUTO_PARAMS, 0, true, std::vector<uint8_t>(16), 0, 16,
         16},
        {"automatic configuration write", HX_DCMD_CFG_AUTO_PARAMS, 1, true, std::vector<uint8_t>(16), 0, 16,
         0},
        {"configuration page", HX_DCMD_SAS_CONFIG_PAGE, 0, true, std::vector<uint8_t>(59), 31, 59, 59},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            readlengths::dcmdRequired(c.opcode, c.mbox0, 0, c.both, c.data.data(), c.delivered, c.asked),
            c.required)
            << c.what;
    }
}

TEST(ReadLengths, ScsiPagesHoldTheirOwnLength) {
    struct Case {
        const char* what;
        std::vector<uint8_t> cdb;
        std::vector<uint8_t> head; // the answer's first bytes
        uint32_t asked;            // the buffer
        uint32_t required;
    };
    const Case cases[] = {
        {"serial number page of 20", {0x12, 0x01, 0x80, 0x00, 0x40, 0x00}, {0x00, 0x80, 0x00, 20}, 256, 24},
        {"a longer page than the allocation",
         {0x12, 0x01, 0x80, 0x00, 0x40, 0x00},
         {0x00, 0x80, 0x00, 100},
         256,
         64},
        {"standard inquiry data",
         {0x12, 0x00, 0x00, 0x00, 0xFF, 0x00},
         {0x00, 0x00, 0x06, 0x02, 91},
         256,
         96},
        {"sense data", {0x03, 0x00, 0x00, 0x00, 0x14, 0x00}, {0x70, 0, 0, 0, 0, 0, 0, 10}, 256, 18},
        {"enclosure status page", {0x1C, 0x01, 0x02, 0x10, 0x00, 0x00}, {0x02, 0x00, 0x00, 0x40}, 4096, 68},
        {"log page", {0x4D, 0x00, 0x10, 0, 0, 0, 0, 0x00, 0x20, 0x00}, {0x10, 0x00, 0x00, 0x1C}, 32, 32},
        {"a block read holds the block", {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}, {0x00}, 512, 512},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data(c.asked, 0);
        std::memcpy(data.data(), c.head.data(), c.head.size());
        EXPECT_EQ(readlengths::scsiRequired(c.cdb.data(), static_cast<uint8_t>(c.cdb.size()), data.data(),
                                            c.asked, c.asked),
                  c.required)
            << c.what;
    }
    // An answer that stops before its length field must reach past it.
    const uint8_t inquiry[6] = {0x12, 0x01, 0x80, 0x00, 0x40, 0x00};
    uint8_t empty[64] = {};
    EXPECT_EQ(readlengths::scsiRequired(inquiry, 6, empty, 0, 64), 4u);
}

// The lists and records that give their own count or length, keyed by the
// mailbox where it changes the layout: an answer of exactly its real size is
// taken, one byte less is refused.
TEST(ReadLengths, CountsAndLengthsOfTheirOwn) {
    struct Case {
        const char* what;
        uint32_t opcode;
        uint32_t mbox0;
        uint32_t mbox1;
        std::vector<uint8_t> data; // as large as the read asked
        uint32_t real;
    };
    const Case cases[] = {
        // Flash component tables: the word at 0 is the caller's offer, not the length.
        {"empty pending table in the 80-byte query", HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, 1, 0,
         answerWith(80, {{0, 4, 80}}), 8},
        {"three components", HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, 0, 0,
         answerWith(224, {{0, 4, 0xFFFF}, {4, 4, 3}}), 224},
        {"three components in the 80-byte query", HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, 2, 0,
         answerWith(80, {{4, 4, 3}}), 80},
        // The link configuration: counted by the byte at 47.
        {"no link configuration", HX_DCMD_PCIE_GET_LINK_CONFIG, 0, 0, answerWith(80, {{47, 1, 0}}), 48},
        {"three link configurations", HX_DCMD_PCIE_GET_LINK_CONFIG, 0, 0,
         answerWith(144, {{4, 1, 1}, {47, 1, 3}}), 144},
        // Terminal-log chunks (mailbox word 1 = 0) at any offset.
        {"last chunk of 182 bytes", HX_DCMD_CTRL_TTY_READ, 1016, 0, answerWith(1024, {{4, 4, 182}}), 190},
        {"full chunk", HX_DCMD_CTRL_TTY_READ, 0, 0, answerWith(1024, {{4, 4, 1016}}), 1024},
        {"empty log", HX_DCMD_CTRL_TTY_READ, 0, 0, answerWith(1024, {}), 8},
        // The GUID list: its whole size at 0, also in the 40-byte probe.
        {"two GUIDs", HX_DCMD_LD_GET_LIST_EXT, 0, 0, answerWith(72, {{0, 4, 72}, {4, 4, 2}}), 72},
        {"the probe of two GUIDs", HX_DCMD_LD_GET_LIST_EXT, 0, 0, answerWith(40, {{0, 4, 72}, {4, 4, 2}}),
         40},
        {"no GUID", HX_DCMD_LD_GET_LIST_EXT, 0, 0, answerWith(40, {{0, 4, 8}}), 8},
        // Memory-scrub patterns: 64-byte entries after 8.
        {"two patterns", HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET, 0, 0, answerWith(136, {{4, 4, 2}}), 136},
        {"no pattern", HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET, 0, 0, answerWith(72, {}), 8},
        // Enclosures: the extended list its own length, the plain one 144-byte entries.
        {"extended list of 100 bytes", HX_DCMD_ENCL_GET_LIST, 1, 0, answerWith(108, {{0, 4, 100}, {4, 4, 2}}),
         108},
        {"the 40-byte probe of the extended list", HX_DCMD_ENCL_GET_LIST, 1, 0,
         answerWith(40, {{0, 4, 100}, {4, 4, 2}}), 40},
        {"plain list of one", HX_DCMD_ENCL_GET_LIST, 0, 0, answerWith(4616, {{0, 4, 1}}), 152},
        // Profiles: the step at 4, the count at 6.
        {"four profiles at a 32-byte step", HX_DCMD_CTRL_PROFILE_SET, 0, 0,
         answerWith(272, {{4, 2, 32}, {6, 2, 4}}), 144},
        {"four profiles at a 64-byte step", HX_DCMD_CTRL_PROFILE_SET, 0, 0,
         answerWith(272, {{4, 2, 64}, {6, 2, 4}}), 272},
        {"the 80-byte probe of four profiles", HX_DCMD_CTRL_PROFILE_SET, 0, 0,
         answerWith(80, {{4, 2, 32}, {6, 2, 4}}), 80},
        {"no profile", HX_DCMD_CTRL_PROFILE_SET, 0, 0, answerWith(80, {{4, 2, 64}}), 16},
    };
    for (const Case& c : cases) {
        const uint32_t asked = static_cast<uint32_t>(c.data.size());
        EXPECT_EQ(readlengths::dcmdRequired(c.opcode, c.mbox0, c.mbox1, false, c.data.data(), c.real, asked),
                  c.real)
            << c.what;
        EXPECT_GT(
            readlengths::dcmdRequired(c.opcode, c.mbox0, c.mbox1, false, c.data.data(), c.real - 1, asked),
            c.real - 1)
            << c.what;
    }
}

// The debug-queue header (mailbox word 1 = 1) and its contents (2) share the
// terminal log's opcode but are fixed records: a count of 0 at 4 does not make
// 8 bytes enough. A profile step too small for an entry is left to the caller.
TEST(ReadLengths, RowsByTheMailboxAndStepsOfTheirOwn) {
    const std::vector<uint8_t> header = answerWith(192, {});
    EXPECT_EQ(readlengths::findShape(HX_DCMD_CTRL_TTY_READ, 0, 1), nullptr);
    EXPECT_EQ(readlengths::dcmdRequired(HX_DCMD_CTRL_TTY_READ, 0, 1, false, header.data(), 8, 192), 192u);
    const std::vector<uint8_t> contents = answerWith(4096, {{4, 4, 0}});
    EXPECT_EQ(readlengths::dcmdRequired(HX_DCMD_CTRL_TTY_READ, 0, 2, false, contents.data(), 8, 4096), 4096u);
    // The same head at mailbox word 1 = 0 is a chunk of an empty log.
    EXPECT_EQ(readlengths::dcmdRequired(HX_DCMD_CTRL_TTY_READ, 0, 0, false, header.data(), 8, 192), 8u);

    const std::vector<uint8_t> zeroStep = answerWith(272, {{4, 2, 0}, {6, 2, 4}});
    EXPECT_EQ(readlengths::dcmdRequired(HX_DCMD_CTRL_PROFILE_SET, 0, 0, false, zeroStep.data(), 16, 272),
              16u);
    // Without the step and count fields the answer must hold the header.
    EXPECT_EQ(readlengths::dcmdRequired(HX_DCMD_CTRL_PROFILE_SET, 0, 0, false, zeroStep.data(), 5, 272), 16u);
}

// The shapes name their records' sizes: one set of record headers.
TEST(ReadLengths, ShapesAgreeWithTheRecords) {
    struct Case {
        uint32_t opcode;
        uint32_t mbox0;
        uint32_t field;
        uint32_t header;
        uint32_t entry;
    };
    const Case cases[] = {
        {HX_DCMD_CTRL_EVENT_GET, 0, offsetof(HX_EVT_LIST, count), sizeof(HX_EVT_LIST), 256},
        {HX_DCMD_CTRL_SNAPDUMP_GET_DATA, 1, offsetof(HX_SNAPDUMP_HEADER, count),
         offsetof(HX_SNAPDUMP_HEADER, entries), sizeof(HX_SNAPDUMP_ENTRY)},
        {HX_DCMD_CTRL_SNAPDUMP_GET_DATA, 2, offsetof(HX_SNAPDUMP_CHUNK, length),
         offsetof(HX_SNAPDUMP_CHUNK, data), 0},
        {HX_DCMD_PD_GET_LIST, 0, offsetof(HX_PD_LIST, count), offsetof(HX_PD_LIST, addr),
         sizeof(HX_PD_LIST_ENTRY)},
        {HX_DCMD_LD_GET_LIST, 0, offsetof(HX_LD_LIST, ldCount), offsetof(HX_LD_LIST, ldList),
         sizeof(HX_LD_LIST_ENTRY)},
        {HX_DCMD_LD_SSC_TARGET_IDS_GET, 0, offsetof(HX_LD_TARGET_ID_LIST, count),
         offsetof(HX_LD_TARGET_ID_LIST, targetId), 1},
        {HX_DCMD_LD_LIST_QUERY, 1, offsetof(HX_LD_TARGETID_LIST, count),
         offsetof(HX_LD_TARGETID_LIST, targetId), 1},
        {HX_DCMD_CFG_READ, 0, offsetof(HX_CONFIG_DATA, size), 0, 0},
        {HX_DCMD_BBU_MODES_GET, 0, offsetof(HX_BBU_MODE_LIST, count), offsetof(HX_BBU_MODE_LIST, entries),
         sizeof(HX_BBU_MODE_ENTRY)},
        {HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS, 0, offsetof(HX_SAS_PHY_CONNECTIONS, count),
         offsetof(HX_SAS_PHY_CONNECTIONS, phys), sizeof(HX_SAS_PHY_CONNECTION)},
        {HX_DCMD_SAS_CONFIG_GET_CONNECTORS, 0, offsetof(HX_SAS_CONNECTORS, count),
         offsetof(HX_SAS_CONNECTORS, connectors), sizeof(HX_SAS_CONNECTOR)},
        {HX_DCMD_ENCL_GET_LIST, 0, offsetof(HX_ENCL_LIST, count), offsetof(HX_ENCL_LIST, encl),
         sizeof(HX_ENCL_INFO)},
        {HX_DCMD_PCIE_GET_LANE_CONNECTIONS, 0, offsetof(HX_PCIE_LANE_CONNECTIONS, numPhys),
         offsetof(HX_PCIE_LANE_CONNECTIONS, phys), sizeof(HX_PCIE_LANE_CONNECTION)},
        {HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, 1, offsetof(HX_FLASH_COMPONENT_TABLE, count),
         offsetof(HX_FLASH_COMPONENT_TABLE, entries), sizeof(HX_FLASH_COMPONENT)},
        {HX_DCMD_PCIE_GET_LINK_CONFIG, 0, hxlink::kCount, hxlink::kEntries, hxlink::kEntrySize},
        {HX_DCMD_CTRL_TTY_READ, 1016, offsetof(HX_TTY_LOG_CHUNK, count), offsetof(HX_TTY_LOG_CHUNK, text), 0},
        {HX_DCMD_CTRL_PROFILE_SET, 0, hxprofile::kEntryCount, hxprofile::kHeaderSize, 0},
    };
    for (const Case& c : cases) {
        const ReadShape* shape = readlengths::findShape(c.opcode, c.mbox0, 0);
        ASSERT_NE(shape, nullptr) << std::hex << c.opcode;
        EXPECT_EQ(shape->field, c.field) << std::hex << c.opcode;
        EXPECT_EQ(shape->header, c.header) << std::hex << c.opcode;
        EXPECT_EQ(shape->entry, c.entry) << std::hex << c.opcode;
    }
    const ReadShape* profiles = readlengths::findShape(HX_DCMD_CTRL_PROFILE_SET, 0, 0);
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(profiles->stepField, hxprofile::kEntrySize);
    EXPECT_EQ(profiles->stepWidth, 2u);
    // A fixed record has no shape.
    EXPECT_EQ(readlengths::findShape(HX_DCMD_CTRL_GET_INFO, 1, 0), nullptr);
}

// The reads that may come shorter: the bad-block log list needs its count, the
// SBR bytes take any answer, none included; the gas gauge's bytes of the same
// opcode are a fixed record.
TEST(ReadLengths, ShorterReadsNeedTheirLeast) {
    size_t count = 0;
    const ShorterRead* reads = readlengths::shorterReads(&count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(reads[0].opcode, HX_DCMD_LD_BBM_LOG_LIST_GET);
    EXPECT_EQ(reads[1].opcode, HX_DCMD_CTRL_GG_EEPROM_GET);
    EXPECT_EQ(reads[1].kind, kShorterAnyLength);
    std::vector<uint8_t> list(0x40008, 0);
    EXPECT_EQ(readlengths::dcmdRequired(HX_DCMD_LD_BBM_LOG_LIST_GET, 0, 0, false, list.data(), 40, 0x40008),
              8u);
    EXPECT_EQ(readlengths::dcmdRequired(HX_DCMD_LD_BBM_LOG_LIST_GET, 0, 0, false, list.data(), 4, 4), 4u);
    std::vector<uint8_t> eeprom(263, 0);
    for (uint32_t delivered : {0u, 7u, 100u, 262u})
        EXPECT_EQ(
            readlengths::dcmdRequired(HX_DCMD_CTRL_GG_EEPROM_GET, 4, 0, false, eeprom.data(), delivered, 263),
            0u)
            << delivered;
    EXPECT_EQ(readlengths::dcmdRequired(HX_DCMD_CTRL_GG_EEPROM_GET, 1, 0, false, eeprom.data(), 4, 9), 9u);
    EXPECT_EQ(readlengths::findShorter(HX_DCMD_CTRL_GG_EEPROM_GET, 1, 0), nullptr);
}

// A caller that checks an answer itself judges it by the same table: a list
// at its real size holds what the whole record's read must, a fixed record
// all it expects, the SBR bytes anything.
TEST(ReadLengths, CallersJudgeByTheSameTable) {
    struct Case {
        const char* what;
        uint32_t opcode;
        uint32_t mbox0;
        std::vector<uint8_t> data;
        uint32_t transferred;
        uint32_t expected;
        bool holds;
    };
    const Case cases[] = {
        {"16 PHYs at their size", HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS, 0, answer(392, 0, 4, 16), 264, 392,
         true},
        {"16 PHYs a byte short", HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS, 0, answer(392, 0, 4, 16), 263, 392,
         false},
        {"4 connectors at their size", HX_DCMD_SAS_CONFIG_GET_CONNECTORS, 0, answer(168, 0, 1, 4), 88, 168,
         true},
        {"two peer ids at their size", HX_DCMD_LD_LIST_QUERY, 2, answer(32, 4, 4, 2), 13, 32, true},
        {"two peer ids a byte short", HX_DCMD_LD_LIST_QUERY, 2, answer(32, 4, 4, 2), 12, 32, false},
        {"a fixed record a byte short", HX_DCMD_CTRL_GET_PROPERTIES, 0, std::vector<uint8_t>(64), 63, 64,
         false},
        {"a fixed record whole", HX_DCMD_CTRL_GET_PROPERTIES, 0, std::vector<uint8_t>(64), 64, 64, true},
        {"no length told", HX_DCMD_CTRL_GET_PROPERTIES, 0, std::vector<uint8_t>(64),
         DcmdQmxDpParams::kTransferNotReported, 64, true},
        {"nothing expected", HX_DCMD_CTRL_GET_PROPERTIES, 0, std::vector<uint8_t>(64), 0, 0, true},
        {"SBR bytes none", HX_DCMD_CTRL_GG_EEPROM_GET, 4, std::vector<uint8_t>(263), 0, 263, true},
        {"gas gauge bytes short", HX_DCMD_CTRL_GG_EEPROM_GET, 1, std::vector<uint8_t>(9), 4, 9, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data = c.data;
        DcmdQmxDpParams params(c.opcode, c.mbox0, 0, 0, data.data(), static_cast<uint32_t>(data.size()));
        params.setTransferredLength(c.transferred);
        EXPECT_EQ(params.answerHolds(c.expected), c.holds) << c.what;
    }
}

// An SMP response holds 4 + 4 x its response length and the CRC, or the
// function's fixed length when the field is 0; a failed function its header.
TEST(ReadLengths, SmpResponsesHoldTheirResponseLength) {
    struct Case {
        const char* what;
        uint8_t function;
        std::vector<uint8_t> head; // the first bytes delivered
        uint32_t delivered;
        uint32_t asked;
        uint32_t required;
    };
    const Case cases[] = {
        {"DISCOVER, 13 dwords", 0x10, {0x41, 0x10, 0x00, 13}, 60, 1032, 60},
        {"REPORT PHY ERROR LOG, 6 dwords", 0x11, {0x41, 0x11, 0x00, 6}, 32, 1032, 32},
        {"REPORT GENERAL, field 0", 0x00, {0x41, 0x00, 0x00, 0}, 32, 1032, 32},
        {"DISCOVER, field 0", 0x10, {0x41, 0x10, 0x00, 0}, 60, 1032, 56},
        {"REPORT PHY ERROR LOG, field 0", 0x11, {0x41, 0x11, 0x00, 0}, 16, 1032, 32},
        {"phy does not exist", 0x10, {0x41, 0x10, 0x10, 1}, 12, 1032, 4},
        {"unknown function", 0x22, {0x41, 0x22, 0x01, 0}, 4, 1032, 4},
        {"no header", 0x10, {0x41, 0x10}, 2, 1032, 4},
        {"empty", 0x11, {}, 0, 1032, 4},
        {"capped by the response asked", 0x10, {0x41, 0x10, 0x00, 13}, 40, 40, 40},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data(1032, 0);
        if (!c.head.empty())
            std::memcpy(data.data(), c.head.data(), c.head.size());
        EXPECT_EQ(readlengths::smpRequired(c.function, data.data(), c.delivered, c.asked), c.required)
            << c.what;
    }
}

// An NVMe identify holds its 4,096 bytes, a SMART read its 512-byte sectors.
TEST(ReadLengths, NvmeIdentifyAndSmartSectorsAreWhole) {
    uint8_t identify[64] = {0x06};
    uint8_t other[64] = {0x02};
    EXPECT_EQ(readlengths::nvmeRequired(identify, sizeof(identify), 4096), 4096u);
    EXPECT_EQ(readlengths::nvmeRequired(identify, sizeof(identify), 8192), 4096u);
    EXPECT_EQ(readlengths::nvmeRequired(other, sizeof(other), 512), 512u);
    uint8_t fis[20] = {0x27, 0x80, 0xB0, 0xD0};
    fis[12] = 1;
    EXPECT_EQ(readlengths::stpRequired(fis, sizeof(fis), 512), 512u);
    fis[12] = 2;
    EXPECT_EQ(readlengths::stpRequired(fis, sizeof(fis), 512), 512u);
    EXPECT_EQ(readlengths::stpRequired(fis, sizeof(fis), 2048), 1024u);
}

} // namespace
