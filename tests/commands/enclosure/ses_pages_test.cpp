// Decoding of the enclosure services pages: where each element's status lies
// in the status page, the bounds of the header walk, and the two blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "commands/enclosure/SesPages.h"

namespace {

// A configuration block (16-byte head, then the page) with the given type
// headers; `extra` bytes of vendor data lengthen the enclosure descriptor.
std::vector<uint8_t> configBlock(const std::vector<std::pair<uint8_t, uint8_t>>& types, uint8_t extra = 0,
                                 int pageLength = -1) {
    std::vector<uint8_t> page = {1, 0, 0, 0, 0, 0, 0, 1};
    std::vector<uint8_t> desc = {0x11, 0, static_cast<uint8_t>(types.size()),
                                 static_cast<uint8_t>(36 + extra)};
    desc.resize(4 + 36 + extra, 0x20);
    page.insert(page.end(), desc.begin(), desc.end());
    for (auto& t : types)
        page.insert(page.end(), {t.first, t.second, 0, 0});
    size_t length = pageLength < 0 ? page.size() - 4 : static_cast<size_t>(pageLength);
    page[2] = static_cast<uint8_t>(length >> 8);
    page[3] = static_cast<uint8_t>(length & 0xFF);
    std::vector<uint8_t> block(ses::kConfigBlockSize, 0);
    std::memcpy(block.data() + ses::kConfigPageAt, page.data(), page.size());
    ses::finishConfigBlock(block.data());
    return block;
}

// A status page whose element at byte offset o holds o as its code byte
// (low four bits) and as byte 2, so a copied element names where it came from.
std::vector<uint8_t> statusPage() {
    std::vector<uint8_t> page(ses::kStatusPageSize, 0);
    for (size_t o = 8; o + 4 <= page.size(); o += 4) {
        page[o] = static_cast<uint8_t>((o / 4) & 0x0F);
        page[o + 2] = static_cast<uint8_t>(o / 4);
    }
    return page;
}

const std::vector<std::pair<uint8_t, uint8_t>> kExample = {{1, 8}, {2, 2}, {3, 3}, {4, 1}, {6, 1}};

TEST(SesPages, ElementOffsets) {
    const struct {
        const char* name;
        std::vector<uint8_t> block;
        uint8_t type;
        uint8_t index;
        uint16_t offset;
    } cases[] = {
        {"first slot", configBlock(kExample), 1, 0, 12},
        {"fan 0 after 8 slots and 2 supplies", configBlock(kExample), 3, 0, 60},
        {"fan 2", configBlock(kExample), 3, 2, 68},
        {"temperature 0", configBlock(kExample), 4, 0, 76},
        {"alarm 0", configBlock(kExample), 6, 0, 84},
        {"a type the enclosure lacks", configBlock(kExample), 7, 0, 0},
        {"an index past the type's count", configBlock(kExample), 2, 2, 0},
        {"a longer descriptor shifts the headers, not the offsets", configBlock(kExample, 12), 3, 0, 60},
        {"headers past the page length are not read", configBlock(kExample, 0, 8 + 40 + 4 * 2 - 4), 3, 0, 0},
        {"the first header of a type twice serves both count and offset",
         configBlock({{2, 1}, {3, 2}, {2, 5}}), 2, 1, 0},
        {"element beyond the 2048-byte page", configBlock({{1, 255}, {1, 255}, {23, 255}, {2, 255}, {3, 2}}),
         3, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.offset, ses::elementOffset(c.block.data(), c.type, c.index));
    }
}

TEST(SesPages, ShortDescriptorAndForeignPageYieldNothing) {
    std::vector<uint8_t> block = configBlock(kExample);
    block[ses::kConfigPageAt + 11] = 35; // descriptor shorter than the standard 36 bytes
    EXPECT_FALSE(ses::finishConfigBlock(block.data()));
    EXPECT_EQ(0u, ses::typeHeaders(block.data(), nullptr, 0));
    EXPECT_EQ(0, ses::elementOffset(block.data(), 1, 0));

    block = configBlock(kExample);
    block[ses::kConfigPageAt] = 2; // not a configuration page
    EXPECT_EQ(0u, ses::typeHeaders(block.data(), nullptr, 0));
    ses::EnclStatusBlock counts = {};
    ses::countBasic(block.data(), &counts);
    EXPECT_EQ(0u, counts.slotCount + counts.psCount + counts.fanCount);
}

TEST(SesPages, HeaderWordsCountTheVendorBytes) {
    std::vector<uint8_t> block = configBlock({{2, 1}, {3, 1}}, 6);
    uint32_t word1 = 0, word2 = 0;
    std::memcpy(&word1, block.data() + 4, 4);
    std::memcpy(&word2, block.data() + 8, 4);
    EXPECT_EQ(6u, word1);
    EXPECT_EQ(8u, word2);
}

TEST(SesPages, BasicBlockGroupsFollowTheSlots) {
    std::vector<uint8_t> config = configBlock(kExample);
    std::vector<uint8_t> page = statusPage();
    std::vector<uint8_t> bytes(ses::kStatusBlockSize, 0);
    auto* block = reinterpret_cast<ses::EnclStatusBlock*>(bytes.data());
    EXPECT_FALSE(ses::countBasic(config.data(), block));
    EXPECT_EQ(8u, block->slotCount);
    EXPECT_EQ(2u, block->psCount);
    EXPECT_EQ(3u, block->fanCount);
    EXPECT_EQ(28u + 8 * 15, ses::basicLength(block));
    ses::fillBasic(config.data(), block, page.data());
    const ses::ElementEntry* e = ses::entries(block);
    EXPECT_EQ(12 / 4, e[0].raw[2]);  // slot 0
    EXPECT_EQ(48 / 4, e[8].raw[2]);  // supply 0 follows the eight slots
    EXPECT_EQ(60 / 4, e[10].raw[2]); // fan 0
    EXPECT_EQ(76 / 4, e[13].raw[2]); // temperature 0
    EXPECT_EQ((76 / 4) & 0x0F, int(e[13].code));
}

TEST(SesPages, BothSlotKindsKeepTheLaterCountAndTheDeviceSlots) {
    std::vector<uint8_t> config = configBlock({{1, 2}, {23, 3}});
    std::vector<uint8_t> page = statusPage();
    std::vector<uint8_t> bytes(ses::kStatusBlockSize, 0);
    auto* block = reinterpret_cast<ses::EnclStatusBlock*>(bytes.data());
    EXPECT_TRUE(ses::countBasic(config.data(), block));
    EXPECT_EQ(3u, block->slotCount);
    ses::fillBasic(config.data(), block, page.data());
    const ses::ElementEntry* e = ses::entries(block);
    EXPECT_EQ(12 / 4, e[0].raw[2]); // device slot 0
    EXPECT_EQ(16 / 4, e[1].raw[2]); // device slot 1
    EXPECT_EQ(32 / 4, e[2].raw[2]); // array slot 2: the device slots have no third
}

TEST(SesPages, ExtendedBlockOrdersEntriesByType) {
    std::vector<uint8_t> config = configBlock({{18, 2}, {2, 1}, {3, 2}, {9, 4}});
    std::vector<uint8_t> page = statusPage();
    std::vector<uint8_t> bytes(ses::kStatusBlockSize, 0);
    auto* block = reinterpret_cast<ses::EnclStatusExBlock*>(bytes.data());
    ses::countExtended(config.data(), block);
    EXPECT_EQ(2, ses::typeCount(block, 18));
    EXPECT_EQ(4, ses::typeCount(block, 9));
    EXPECT_EQ(132u + 8 * 9, ses::extendedLength(block));
    uint8_t missing = 0xFF;
    uint32_t index = 0;
    ses::fillExtended(config.data(), block, page.data(), &missing, &index);
    EXPECT_EQ(0, missing);
    const ses::ElementEntry* e = ses::entries(block);
    EXPECT_EQ(24 / 4, e[ses::firstIndexOfType(block, 2)].raw[2]);  // after 2 voltages and their overall
    EXPECT_EQ(32 / 4, e[ses::firstIndexOfType(block, 3)].raw[2]);  // fans
    EXPECT_EQ(12 / 4, e[ses::firstIndexOfType(block, 18)].raw[2]); // voltages first on the page
    EXPECT_EQ(0, e[ses::firstIndexOfType(block, 9)].raw[2]);       // counted, not filled
}

} // namespace

namespace {

// A page is whole when the bytes delivered cover its header and the length
// that header gives, or the whole buffer when the page is longer.
TEST(SesPages, PageDeliveredAgainstItsOwnLength) {
    struct Case {
        uint16_t pageLength; // bytes after the 4-byte header
        uint32_t room;
        uint32_t moved;
        bool whole;
    };
    const Case cases[] = {
        {104, 2048, 108, true},   // exactly the page
        {104, 2048, 2048, true},  // more than the page (a zeroed buffer)
        {104, 2048, 107, false},  // one byte short
        {104, 2048, 20, false},   // cut after a few elements
        {3000, 2048, 2048, true}, // longer than the buffer: cut at the buffer
        {0, 2048, 4, true},       // a header alone
        {0, 2048, 3, false},      // not even the header
        {0, 2048, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> page(c.room, 0);
        page[2] = static_cast<uint8_t>(c.pageLength >> 8);
        page[3] = static_cast<uint8_t>(c.pageLength & 0xFF);
        EXPECT_EQ(ses::pageDelivered(page.data(), c.room, c.moved), c.whole)
            << c.pageLength << " " << c.room << " " << c.moved;
    }
}

} // namespace
