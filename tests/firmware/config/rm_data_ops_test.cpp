// RmDataQmx wrappers over a scripted controller: which foreign clears are
// sent, and how the SSD-caching list is changed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLists.h"
#include "model/RaidManager.h"
#include "tests/firmware/config/ScriptedProvider.h"
#include "tests/firmware/config/TestDataObjects.h"

namespace {

using configtest::ScriptedProvider;
using configtest::SentDcmd;

// Scripts a controller with no drives, no virtual drives and an empty configuration, and lets the
// two changing commands succeed. The answers are in place before the manager is requested, so
// nothing it reads can go unanswered by these opcodes. Tests then replace single answers through
// the helpers below.
class RmDataOps : public ::testing::Test {
protected:
    void SetUp() override {
        configtest::adapterFlags() = configtest::AdapterFlags();
        controller.setDataProvider(&provider);
        provider.answer(0x02010000, std::vector<uint8_t>(8, 0));
        provider.answer(0x03010000, std::vector<uint8_t>(sizeof(HX_LD_LIST), 0));
        std::vector<uint8_t> empty(872, 0);
        empty[0] = 32;
        provider.answer(0x04010000, empty);
        for (uint32_t opcode : {0x04060500u, 0x03100100u})
            provider.on(opcode, [](const SentDcmd&, std::vector<uint8_t>&) { return 0; });
        manager = RaidManager::getInstance(&controller);
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { RaidManager::releaseAll(); }
    // The handler runs long after this call returns, so it captures both arguments by value. The
    // count is filled in even when the status is a failure, which lets a test show that the status
    // decides and not the count.
    void foreignCount(int32_t status, uint32_t count) {
        provider.on(0x04060100, [=](const SentDcmd&, std::vector<uint8_t>& reply) {
            reply.assign(196, 0);
            memcpy(reply.data(), &count, 4);
            return status;
        });
    }
    // Imitates a list query with a selector: 255 returns all ids, any other value returns that id
    // if it is listed and an empty list if not. With {3, 5}, selector 5 yields one id and selector
    // 7 none.
    void sscList(const std::vector<uint8_t>& ids) {
        provider.on(0x03100200, [ids](const SentDcmd& call, std::vector<uint8_t>& reply) {
            uint8_t selector = call.mbox[0] & 0xFF;
            std::vector<uint8_t> picked;
            for (uint8_t id : ids) {
                if (selector == 255 || id == selector)
                    picked.push_back(id);
            }
            // Ids start at byte 11, and the size field counts those 11 bytes plus one per id. The
            // buffer has 16 bytes per id and at least 16 in total, so two ids give a size of 13 in
            // 32 bytes and an empty list still has room for its header.
            reply.assign(16 * (picked.empty() ? 1 : picked.size()), 0);
            uint32_t size = static_cast<uint32_t>(11 + picked.size()),
                     count = static_cast<uint32_t>(picked.size());
            memcpy(reply.data(), &size, 4);
            memcpy(reply.data() + 4, &count, 4);
            for (size_t i = 0; i < picked.size(); ++i)
                reply[11 + i] = picked[i];
            return 0;
        });
    }

    modeltest::FakeController controller{4};
    ScriptedProvider provider;
    RaidManager* manager = nullptr;
};

// An index below 255 must be smaller than the scanned count, so with two foreign configurations 1
// is sent and 2 is refused. Index 255 is sent without regard to the scan, even after a failed one.
TEST_F(RmDataOps, ForeignClearIndexes) {
    struct Case {
        int32_t scanStatus;
        uint32_t count;
        uint8_t index;
        int32_t result;
        bool sent;
    } cases[] = {
        {0, 2, 1, 0, true},   {0, 2, 2, -1, false},
        {0, 2, 255, 0, true}, {3, 2, 0, -1, false}, // a failed scan refuses every index below 255
        {3, 2, 255, 0, true},
    };
    for (const Case& c : cases) {
        foreignCount(c.scanStatus, c.count);
        // Forgets the commands of the previous case, so the number of clears found below belongs
        // to this case alone.
        provider.sent.clear();
        EXPECT_EQ(manager->clearFrnCfg(c.index), c.result) << int(c.index);
        auto clears = provider.calls(0x04060500);
        ASSERT_EQ(clears.size(), c.sent ? 1u : 0u) << int(c.index);
        if (c.sent) {
            EXPECT_EQ(clears[0].mbox[0] & 0xFF, c.index);
        }
    }
    foreignCount(0, 2);
    // Starts from a value the call would not report, to show that the status is really written.
    uint8_t status = 9;
    EXPECT_EQ(manager->getFrnCfgCount(&status), 2);
    EXPECT_EQ(status, 0);
}

// The second argument is 1 to add an id and 0 to remove it. The manager first asks for the list
// and sends a change only when membership would differ. The scripted list stays {3, 5} throughout,
// because the set command merely returns success.
TEST_F(RmDataOps, SscdListChanges) {
    sscList({3, 5});
    // Already in the list, or not in it: nothing to send.
    EXPECT_EQ(manager->setSscdTargetIdsList(3, 1), 0);
    EXPECT_EQ(manager->setSscdTargetIdsList(7, 0), 0);
    EXPECT_TRUE(provider.calls(0x03100100).empty());
    EXPECT_EQ(manager->setSscdTargetIdsList(7, 1), 0);
    EXPECT_EQ(manager->setSscdTargetIdsList(5, 0), 0);
    auto sets = provider.calls(0x03100100);
    ASSERT_EQ(sets.size(), 2u);
    // Adding 7 to the (empty) list of selector 7: count + 16 bytes, count 1.
    EXPECT_EQ(sets[0].mbox[0] & 0xFF, 7u);
    // Eleven header bytes and one id need 12 bytes, yet 16 are sent. The list without ids further
    // down has the same length.
    ASSERT_EQ(sets[0].length, 16u);
    EXPECT_EQ(sets[0].data[4], 1);
    EXPECT_EQ(sets[0].data[11], 7);
    // Removing the only id of selector 5 sends a list with count 0.
    ASSERT_EQ(sets[1].length, 16u);
    EXPECT_EQ(sets[1].data[4], 0);
    uint8_t cached = 9;
    // Id 3 is still in the scripted list and 4 is not, so the flag becomes 1 and then 0, with a
    // successful return both times.
    EXPECT_EQ(manager->getSSDCachingStatus(3, &cached), 0);
    EXPECT_EQ(cached, 1);
    EXPECT_EQ(manager->getSSDCachingStatus(4, &cached), 0);
    EXPECT_EQ(cached, 0);
}

namespace {

// Drives 8 to 11 sit in slots 0 to 3 of enclosure 24. Fields not set here stay zero, so the drives
// do not differ in kind. The cut leaves 8 + 24 * 4 = 104 bytes, matching the size field.
std::vector<uint8_t> fourDrives() {
    // Built in a whole list, then cut to what the firmware sends for four drives.
    std::vector<uint8_t> bytes(sizeof(HX_PD_LIST), 0);
    HX_PD_LIST* list = reinterpret_cast<HX_PD_LIST*>(bytes.data());
    list->size = 8 + 24 * 4;
    list->count = 4;
    for (uint16_t i = 0; i < 4; ++i) {
        list->addr[i].deviceId = static_cast<uint16_t>(8 + i);
        list->addr[i].enclDeviceId = 24;
        list->addr[i].slotNumber = static_cast<uint8_t>(i);
    }
    bytes.resize(8 + 24 * 4);
    return bytes;
}

} // namespace

// Shows how the supported levels choose the layout. 0x14 sets bits 2 and 4, and RAID 6 is taken
// over RAID 5. A stripe of 64 KiB is 128 blocks of 512 bytes, and 1,000,000 / 128 rounds down to
// 7812 stripes, or 999,936 blocks per drive.
TEST_F(RmDataOps, AutomaticConfigurationOverFourLikeDrives) {
    provider.answer(0x02010000, fourDrives());
    struct Case {
        uint8_t levels; // byte 1500: bit 2 RAID 5, bit 4 RAID 6
        uint16_t arrays, vds;
        uint8_t prl;
        uint8_t drives;
        uint64_t perDrive; // 1,000,000 blocks cut to the default 64 KiB stripe
    } cases[] = {
        {0x14, 1, 1, 6, 4, 999936}, // one array of four, RAID 6 of 2 x the drive size
        {0x00, 2, 2, 1, 2, 999936}, // without RAID 5 and 6: RAID 1 pairs
    };
    for (const Case& c : cases) {
        // A new manager for each case keeps controller data read in the previous case from
        // deciding this one. The refresh has to come after the new answer is scripted.
        RaidManager::releaseAll();
        manager = RaidManager::getInstance(&controller);
        std::vector<uint8_t> info(2384, 0);
        info[1340] = 32;
        info[1342] = 8;
        info[1343] = 64;
        info[1500] = c.levels;
        info[1920] = 240;
        provider.answer(0x01010000, info);
        ASSERT_EQ(manager->refresh(), 0);
        // The call gets a bare pointer and no length, so the buffer must be large enough
        // beforehand. It has room for a header, 8 arrays and 64 virtual drives.
        std::vector<uint8_t> record(32 + 8 * 288 + 64 * 256, 0);
        ASSERT_EQ(manager->createAutoConfig(record.data(), 1, 0, 0), 0) << int(c.levels);
        const HX_CONFIG_DATA* header = reinterpret_cast<const HX_CONFIG_DATA*>(record.data());
        EXPECT_EQ(header->arrayCount, c.arrays);
        EXPECT_EQ(header->logDrvCount, c.vds);
        // One array and one virtual drive give 32 + 288 + 256 = 576 bytes; two of each give 1120.
        EXPECT_EQ(header->size, 32u + c.arrays * 288 + c.vds * 256);
        const HX_ARRAY* array = reinterpret_cast<const HX_ARRAY*>(record.data() + 32);
        EXPECT_EQ(array->numDrives, c.drives);
        // Virtual drive records follow the last array record, so their offset moves with the array
        // count.
        const HX_LD_CONFIG* ld = reinterpret_cast<const HX_LD_CONFIG*>(record.data() + 32 + c.arrays * 288);
        EXPECT_EQ(ld->primaryRaidLevel, c.prl);
        EXPECT_EQ(ld->numDrives, c.drives);
        EXPECT_EQ(ld->span[0].numBlocks, c.perDrive);
        if (c.arrays == 2) {
            EXPECT_EQ(reinterpret_cast<const HX_ARRAY*>(record.data() + 32 + 288)->arrayRef, 1);
        }
    }
}

// Each case starts from a healthy controller and changes just what its rule looks at. The case
// with two bits set fixes the order: failed flash reports 3 although the safe mode bit alone would
// report 2. The same flash bit without the 2 in byte 2027 is ignored and leaves the health at 0.
TEST_F(RmDataOps, ControllerHealthFirstRuleThatApplies) {
    provider.answer(0x02010000, fourDrives());
    provider.answer(0x09010000, std::vector<uint8_t>(4616, 0));
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
        uint8_t health;
    } cases[] = {
        {"optimal", [](std::vector<uint8_t>&) {}, 0},
        {"flash warning", [](std::vector<uint8_t>& i) { i[2027] = 2, i[1529] = 0x20; }, 1},
        {"flash failed before safe mode", [](std::vector<uint8_t>& i) { i[2027] = 2, i[1529] = 0x40 | 0x04; },
         3},
        {"flash status not valid", [](std::vector<uint8_t>& i) { i[1529] = 0x40; }, 0},
        {"safe mode", [](std::vector<uint8_t>& i) { i[1529] = 0x04; }, 2},
        {"memory errors", [](std::vector<uint8_t>& i) { i[1494] = 1; }, 1},
        {"energy pack", [](std::vector<uint8_t>&) { configtest::adapterFlags().batteryState = 2; }, 1},
        {"predictive failure", [](std::vector<uint8_t>&) { configtest::predFailCounts()[9] = 1; }, 1},
        {"failed drive", [](std::vector<uint8_t>&) { configtest::driveStates()[10] = 17; }, 1},
    };
    for (const Case& c : cases) {
        // Flags, failure counts and drive states are shared by all cases and must be reset before
        // the change runs. Otherwise the battery state of one case would still lower the health in
        // the next.
        configtest::adapterFlags() = configtest::AdapterFlags();
        configtest::predFailCounts().clear();
        configtest::driveStates().clear();
        std::vector<uint8_t> info(2384, 0);
        c.change(info);
        provider.answer(0x01010000, info);
        // The manager is replaced only after the change and the new controller info are in place,
        // so its refresh sees both.
        RaidManager::releaseAll();
        manager = RaidManager::getInstance(&controller);
        ASSERT_EQ(manager->refresh(), 0) << c.name;
        EXPECT_EQ(manager->getControllerStatus(), c.health) << c.name;
    }
    // The last case leaves drive 10 marked as failed, and SetUp of this fixture does not clear
    // drive states.
    configtest::driveStates().clear();
}

} // namespace
