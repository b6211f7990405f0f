// The list cache: its instance table, the configuration read without a second
// step, the block-size mask, counts beyond what was read, and target ids.
#include <gtest/gtest.h>

#include "firmware/config/QmxData.h"
#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLists.h"
#include "model/RaidManager.h"
#include "tests/firmware/config/ScriptedProvider.h"
#include "tests/firmware/config/TestDataObjects.h"

namespace {

using configtest::ScriptedProvider;
using configtest::SentDcmd;

// The controller and provider are built anew for each test, but the adapter flags, the RAID
// managers and the cache instances outlive a test, so they are reset in SetUp or released in
// TearDown. Managers are released before the cache instance of their controller.
class QmxDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        configtest::adapterFlags() = configtest::AdapterFlags();
        controller.setDataProvider(&provider);
    }
    void TearDown() override {
        RaidManager::releaseAll();
        QmxData::releaseInstance(&controller);
    }
    modeltest::FakeController controller{8};
    ScriptedProvider provider;
};

// Release returns 0 when the controller had an instance and -1 when nothing was left to release.
// TearDown releases the first controller once more and ignores that result.
TEST_F(QmxDataTest, ReleasingOneControllerKeepsTheOther) {
    modeltest::FakeController other(9);
    QmxData* first = QmxData::getInstance(&controller);
    QmxData* second = QmxData::getInstance(&other);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(QmxData::getInstance(&controller), first);
    EXPECT_EQ(QmxData::releaseInstance(&controller), 0);
    EXPECT_EQ(QmxData::getInstance(&other), second);
    EXPECT_EQ(second->getController(), &other);
    EXPECT_EQ(QmxData::releaseInstance(&other), 0);
    EXPECT_EQ(QmxData::releaseInstance(&other), -1);
}

// The mask clears as many low bits as the shift says: 7 gives ~0x7F. A shift of 70 is taken modulo
// 64, so 70 - 64 = 6 clears six bits, and 32 shows that the arithmetic is 64 bits wide.
TEST_F(QmxDataTest, BlockSizeMask) {
    struct Case {
        uint8_t shift;
        uint64_t mask;
    } cases[] = {{0, ~0ULL}, {7, ~0x7FULL}, {32, 0xFFFFFFFF00000000ULL}, {70, ~0x3FULL}};
    for (const Case& c : cases) {
        uint64_t mask = 0;
        EXPECT_EQ(QmxData::getPdBlkSzMask(c.shift, &mask), 0);
        EXPECT_EQ(mask, c.mask) << int(c.shift);
    }
}

TEST_F(QmxDataTest, OneSpareAndNoVirtualDriveNeedsOneRead) {
    std::vector<uint8_t> record(32 + 40, 0);
    // The record is a 32-byte header followed by one 40-byte spare, hence the size of 72 with no
    // arrays and no virtual drives. Byte 32 is the first byte of the spare and shows that the tail
    // arrived with the first read.
    HX_CONFIG_DATA* header = reinterpret_cast<HX_CONFIG_DATA*>(record.data());
    *header = {72, 0, 288, 0, 256, 1, 40, {}};
    record[32] = 13;
    provider.answer(0x04010000, record);
    QmxData* data = QmxData::getInstance(&controller);
    HX_CONFIG_DATA* config = nullptr;
    ASSERT_EQ(data->getHxCfgData(&config, 0), 0);
    EXPECT_EQ(config->sparesCount, 1);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(config)[32], 13);
    EXPECT_EQ(provider.calls(0x04010000).size(), 1u);
    ASSERT_EQ(data->getHxCfgData(&config, 0), 0); // cached
    EXPECT_EQ(provider.calls(0x04010000).size(), 1u);
    ASSERT_EQ(data->getHxCfgData(&config, 1), 0); // asked again
    EXPECT_EQ(provider.calls(0x04010000).size(), 2u);
}

TEST_F(QmxDataTest, ListCountsBeyondWhatWasReadAreFailures) {
    QmxData* data = QmxData::getInstance(&controller);
    // The drive list grows between the header and the full read.
    int reads = 0;
    // The first reply claims one drive and later ones three, so the count in the full read exceeds
    // what the header promised.
    provider.on(0x02010000, [&](const SentDcmd&, std::vector<uint8_t>& reply) {
        reply.assign(8 + 24 * 3, 0);
        reply[4] = ++reads == 1 ? 1 : 3;
        return 0;
    });
    HX_PD_LIST* list = nullptr;
    EXPECT_EQ(data->getHxPdList(&list), -1);
    // An LD list claiming more than its 256 entries.
    std::vector<uint8_t> ld(sizeof(HX_LD_LIST), 0);
    // This is the second byte of a little-endian count, so 0x10 here means 0x1000.
    ld[1] = 0x10; // 4096
    provider.answer(0x03010000, ld);
    HX_LD_LIST* lds = nullptr;
    EXPECT_EQ(data->getHxLdList(&lds), -1);
    EXPECT_EQ(data->getLastLdListStatus(), -1);
}

TEST_F(QmxDataTest, PinnedTargetIdsAreSkipped) {
    std::vector<uint8_t> info(2384, 0);
    info[1343] = 8;       // eight virtual drives at most
    info[1507] = 1u << 6; // snapshots: pinned ids count
    provider.answer(0x01010000, info);
    // Read as little-endian fields: size 32, no arrays of 288 bytes, no virtual drives of 256
    // bytes, no spares of 40 bytes. No target id is therefore taken by the configuration itself.
    provider.answer(0x04010000, std::vector<uint8_t>{32, 0, 0, 0, 0, 0, 32, 1, 0, 0, 0, 1, 0, 0, 40});
    std::vector<uint8_t> pinned(32, 0);
    pinned[0] = 32;
    // Two ids are pinned, 0 and 1, stored from byte 11 on. With a limit of eight, the lowest id
    // left is 2.
    pinned[4] = 2;
    pinned[11] = 0;
    pinned[12] = 1;
    provider.answer(0x03010100, pinned);
    QmxData* data = QmxData::getInstance(&controller);
    HX_CONFIG_DATA* config = nullptr;
    ASSERT_EQ(data->getHxCfgData(&config, 0), 0);
    uint8_t target = 0xFF;
    EXPECT_EQ(data->getAvailableTargetId(&target), 0);
    EXPECT_EQ(target, 2);
    // A pinned list that cannot be read makes every id count as pinned.
    provider.on(0x03010100, [](const SentDcmd&, std::vector<uint8_t>&) { return 4; });
    EXPECT_EQ(data->getAvailableTargetId(&target), -1);
}

} // namespace
