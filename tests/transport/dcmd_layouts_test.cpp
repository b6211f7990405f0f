// The transport's table of read lengths held against the list of answer
// layouts: for every key of every read the table names the layout the list
// gives (a fixed record or a both-way answer that is not read has no row), the
// table has no row the list lacks, and every opcode the direction tables let
// bring data has its list row.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "tests/transport/AnswerBytes.h"
#include "tests/transport/DcmdLayouts.h"
#include "transport/DcmdTables.h"
#include "transport/DpParams.h"
#include "transport/ReadLengths.h"

namespace {

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", value);
    return text;
}

// What the table must hold for a read of this layout; empty when it does.
std::string disagreement(const DcmdLayout* layout, const ReadShape* shape, const ShorterRead* shorter) {
    if (!layout)
        return shape || shorter ? "a table row the list has no row for" : "";
    switch (layout->kind) {
    case kLayoutFixed:
    case kLayoutNotRead:
    // The table has no kind for two counts: the tool asks the fixed part,
    // then exactly the size the counts give, which a fixed record judges alike.
    case kLayoutTwoCounts:
        return shape || shorter ? "a row for a read the list keeps fixed or unread" : "";
    case kLayoutAtLeast:
        if (shape || !shorter || shorter->kind != kShorterAtLeast || shorter->least != layout->least)
            return "not at least " + std::to_string(layout->least) + " bytes";
        return "";
    case kLayoutAnyLength:
        if (shape || !shorter || shorter->kind != kShorterAnyLength)
            return "not any length";
        return "";
    default:
        break;
    }
    if (shorter)
        return "a shorter-read row for a read with a layout";
    const uint8_t kinds[] = {0, 0, kReadCounted, kReadOwnLength, kReadCountedStep, 0, kReadWhole};
    if (!shape)
        return "no table row: judged as a fixed record";
    if (shape->kind != kinds[layout->kind])
        return "a table row of kind " + std::to_string(shape->kind);
    if (layout->kind == kLayoutWhole)
        return "";
    std::ostringstream text;
    if (shape->field != layout->field || shape->width != layout->width)
        text << " field " << int(shape->field) << "/" << int(shape->width);
    if (shape->header != layout->header)
        text << " header " << shape->header;
    if (shape->entry != layout->entry)
        text << " entry " << shape->entry;
    if (layout->kind == kLayoutCountedStep &&
        (shape->stepField != layout->stepField || shape->stepWidth != layout->stepWidth))
        text << " step " << int(shape->stepField) << "/" << int(shape->stepWidth);
    return text.str().empty() ? "" : "the table has" + text.str();
}

// Every opcode of the list and of the table, and the mailbox words 1 to try:
// a few plain ones and every word a row is keyed by.
void keysOf(std::set<uint32_t>* opcodes, std::set<uint32_t>* words) {
    *words = {0, 1, 2, 3, 0x7FFFFFFFu};
    size_t count = 0;
    const DcmdLayout* list = dcmdlayouts::layouts(&count);
    for (size_t i = 0; i < count; ++i) {
        opcodes->insert(list[i].opcode);
        if (list[i].mboxWord1 >= 0)
            words->insert(static_cast<uint32_t>(list[i].mboxWord1));
    }
    const ReadShape* shapes = readlengths::shapes(&count);
    for (size_t i = 0; i < count; ++i) {
        opcodes->insert(shapes[i].opcode);
        if (shapes[i].mboxWord1 >= 0)
            words->insert(static_cast<uint32_t>(shapes[i].mboxWord1));
    }
    const ShorterRead* shorter = readlengths::shorterReads(&count);
    for (size_t i = 0; i < count; ++i) {
        opcodes->insert(shorter[i].opcode);
        if (shorter[i].mboxWord1 >= 0)
            words->insert(static_cast<uint32_t>(shorter[i].mboxWord1));
    }
}

TEST(DcmdLayouts, TheTableJudgesEveryReadByItsLayout) {
    std::set<uint32_t> opcodes, words;
    keysOf(&opcodes, &words);
    // One line per disagreeing list row (or table row), not per key.
    std::set<std::string> faults;
    for (uint32_t opcode : opcodes) {
        for (uint32_t byte0 = 0; byte0 < 256; ++byte0) {
            for (uint32_t word1 : words) {
                const DcmdLayout* layout = dcmdlayouts::findLayout(opcode, byte0, word1);
                const ReadShape* shape = readlengths::findShape(opcode, byte0, word1);
                const ShorterRead* shorter = readlengths::findShorter(opcode, byte0, word1);
                const std::string fault = disagreement(layout, shape, shorter);
                if (fault.empty())
                    continue;
                const std::string where =
                    layout  ? std::string(layout->source)
                    : shape ? "table row for mailbox byte " + std::to_string(shape->mboxByte0)
                            : "shorter-read row";
                faults.insert(hex(opcode) + " (" + where + "): " + fault);
            }
        }
    }
    std::string all;
    for (const std::string& fault : faults)
        all += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << all;
}

// The opcodes the direction tables let bring data, with their direction.
struct Read {
    uint32_t opcode;
    uint8_t direction;
};

std::vector<Read> readsOfTheOpcodeTables() {
    std::vector<Read> reads;
    size_t count = 0;
    const DcmdTableRow* general = dcmdtables::generalRows(&count);
    for (size_t i = 0; i < count; ++i)
        reads.push_back({general[i].opcode, general[i].direction});
    const DcmdTableRow* priv = dcmdtables::privateRows(&count);
    for (size_t i = 0; i < count; ++i)
        reads.push_back({priv[i].opcode, priv[i].direction});
    const DcmdTableRow* driver = dcmdtables::driverRows(&count);
    for (size_t i = 0; i < count; ++i)
        reads.push_back({driver[i].opcode, driver[i].direction});
    std::vector<Read> data;
    for (const Read& read : reads) {
        if (read.direction == kDirFromCtrl || read.direction == kDirBoth)
            data.push_back(read);
    }
    return data;
}

TEST(DcmdLayouts, EveryReadOfTheOpcodeTablesHasItsRow) {
    const std::vector<Read> reads = readsOfTheOpcodeTables();
    size_t count = 0;
    const DcmdLayout* list = dcmdlayouts::layouts(&count);
    for (const Read& read : reads) {
        SCOPED_TRACE(hex(read.opcode));
        bool listed = false;
        for (size_t i = 0; i < count; ++i) {
            if (list[i].opcode != read.opcode)
                continue;
            listed = true;
            // Only a command moving data both ways comes back whole or unread.
            const bool bothWays = list[i].kind == kLayoutWhole || list[i].kind == kLayoutNotRead;
            EXPECT_EQ(bothWays, read.direction == kDirBoth) << list[i].source;
        }
        EXPECT_TRUE(listed) << "a read without a layout";
    }
    // And the list names no opcode that brings no data.
    for (size_t i = 0; i < count; ++i) {
        bool read = false;
        for (const Read& r : reads)
            read = read || r.opcode == list[i].opcode;
        EXPECT_TRUE(read) << hex(list[i].opcode) << " " << list[i].source;
    }
}

TEST(DcmdLayouts, AKeyedRowComesBeforeTheRowForAnyKey) {
    struct Case {
        uint32_t opcode;
        uint32_t mbox0;
        uint32_t mbox1;
        uint8_t kind; // 0: no row
    };
    const Case cases[] = {
        // The terminal log by mailbox word 1; word 0 is the log offset.
        {0x01090200, 1016, 0, kLayoutOwnLength},
        {0x01090200, 0, 1, kLayoutFixed},
        {0x01090200, 0, 2, kLayoutFixed},
        {0x01090200, 0, 3, 0},
        // Mailbox byte 0 is the low byte of word 0.
        {0x09010000, 0x0101, 0, kLayoutOwnLength},
        {0x09010000, 0x0100, 0, kLayoutCounted},
        {0x01200300, 1, 0, kLayoutCounted},
        {0x01200300, 2, 7, kLayoutOwnLength},
        {0x01200300, 3, 0, 0},
        {0x04070100, 3, 0, kLayoutWhole},
        {0x04070100, 2, 0, kLayoutNotRead},
        {0x010EE100, 4, 0, kLayoutAnyLength},
        {0x010EE100, 1, 0, kLayoutFixed},
        {0x01020200, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const DcmdLayout* layout = dcmdlayouts::findLayout(c.opcode, c.mbox0, c.mbox1);
        EXPECT_EQ(layout ? layout->kind : 0, c.kind) << hex(c.opcode) << " " << c.mbox0 << " " << c.mbox1;
    }
}

using answertest::answerWith;

TEST(DcmdLayouts, TheRealSizeOfAnAnswer) {
    struct Case {
        const char* what;
        uint32_t opcode;
        uint32_t mbox0;
        uint32_t mbox1;
        std::vector<uint8_t> data;
        uint32_t size;
    };
    const Case cases[] = {
        {"the empty pending image table", 0x010F0500, 1, 0, answerWith(80, {{0, 4, 80}, {4, 4, 0}}), 8},
        {"two image components", 0x010F0500, 0, 0, answerWith(152, {{0, 4, 152}, {4, 4, 2}}), 152},
        {"no link configuration", 0x0C020000, 0, 0, answerWith(80, {{47, 1, 0}}), 48},
        {"three link configurations", 0x0C020000, 0, 0, answerWith(80, {{47, 1, 3}}), 144},
        {"the last terminal-log chunk", 0x01090200, 1016, 0, answerWith(1024, {{4, 4, 182}}), 190},
        {"the debug-queue header", 0x01090200, 0, 1, answerWith(192, {{4, 4, 0}}), 192},
        {"four profiles a 32-byte step apart", 0x011C0300, 0, 0, answerWith(272, {{4, 2, 32}, {6, 2, 4}}),
         144},
        {"the GUID list, header included", 0x03010200, 1, 0, answerWith(40, {{0, 4, 72}, {4, 4, 2}}), 72},
        {"the extended enclosure list", 0x09010000, 1, 0, answerWith(40, {{0, 4, 100}}), 108},
        {"two snapshots and a view", 0x030F0800, 0, 0, answerWith(288, {{32, 1, 2}, {33, 1, 1}}),
         288 + 176 + 144},
        {"a fixed record", 0x01010000, 1, 0, answerWith(2384, {}), 2384},
        {"a configuration page both ways", 0x07040000, 0, 0, answerWith(59, {}), 59},
        {"the bad-block log list", 0x030E0200, 0, 0, answerWith(64, {{0, 4, 1}}), 8},
        {"the SBR dump", 0x010EE100, 4, 0, answerWith(263, {}), 0},
        {"an answer short of its count", 0x0C020000, 0, 0, answerWith(47, {}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DcmdLayout* layout = dcmdlayouts::findLayout(c.opcode, c.mbox0, c.mbox1);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(dcmdlayouts::layoutRealSize(*layout, c.data.data(), c.data.size()), c.size);
    }
}

// The lists beside the reported ones that the table used to take as fixed
// records, and the both-way answers it used to take unread.
TEST(DcmdLayouts, CountedListsAndBothWayAnswersOfTheirLayout) {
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
        {"two of four PHYs tested", 0x01120600, 1, false, answerWith(168, {{0, 4, 168}, {69, 1, 2}}), 120,
         168, 120},
        {"a loop-back result a byte short", 0x01120600, 1, false, answerWith(168, {{69, 1, 2}}), 119, 168,
         120},
        {"no PHY tested", 0x01120600, 0, false, answerWith(72, {}), 72, 72, 72},
        {"three diagnostic tests", 0x01120100, 60, false, answerWith(204800, {{0, 4, 440}, {4, 2, 3}}), 224,
         204800, 224},
        {"diagnostics without results", 0x01120100, 0, false, answerWith(204800, {}), 8, 204800, 8},
        {"two views after the first", 0x030F0A00, 0, false, answerWith(456, {{4, 4, 2}}), 456, 456, 456},
        {"the view list probe", 0x030F0A00, 0, false, answerWith(152, {{4, 4, 2}}), 152, 152, 152},
        {"flash erase result", 0x010F0600, 1, true, answerWith(24, {}), 16, 24, 24},
        {"span list of four drives", 0x03020200, 0, true, answerWith(34, {{0, 4, 34}}), 26, 34, 34},
        {"spin-up request of one drive", 0x020D0200, 0, true, answerWith(12, {{0, 4, 12}, {4, 4, 1}}), 8, 12,
         12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            readlengths::dcmdRequired(c.opcode, c.mbox0, 0, c.both, c.data.data(), c.delivered, c.asked),
            c.required)
            << c.what;
    }
}

} // namespace
