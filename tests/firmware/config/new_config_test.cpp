// Records of new virtual drives on fresh drives and their commit, over a
// scripted controller that holds a configuration and captures what is added.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "firmware/FirmwareObjects.h"
#include "firmware/config/ElementIds.h"
#include "firmware/config/UnConfiguredVd.h"
#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLists.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/RmCfg.h"
#include "tests/firmware/config/TestDataObjects.h"
#include "transport/DataProvider.h"
#include "transport/DpParams.h"

namespace {

// A configuration record with the given array references (two drives each,
// 288-byte form) and one virtual drive per target id.
std::vector<uint8_t> configWith(const std::vector<uint16_t>& refs, const std::vector<uint8_t>& targetIds) {
    std::vector<uint8_t> bytes(32 + refs.size() * 288 + targetIds.size() * 256, 0);
    HX_CONFIG_DATA* header = reinterpret_cast<HX_CONFIG_DATA*>(bytes.data());
    header->size = static_cast<uint32_t>(bytes.size());
    header->arrayCount = static_cast<uint16_t>(refs.size());
    header->arraySize = 288;
    header->logDrvCount = static_cast<uint16_t>(targetIds.size());
    header->logDrvSize = 256;
    header->sparesSize = 40;
    for (size_t i = 0; i < refs.size(); ++i) {
        HX_ARRAY* array = reinterpret_cast<HX_ARRAY*>(bytes.data() + 32 + i * 288);
        array->arrayRef = refs[i];
        array->numDrives = 2;
        array->pd[0].deviceId = static_cast<uint16_t>(100 + 2 * i);
        array->pd[1].deviceId = static_cast<uint16_t>(101 + 2 * i);
    }
    for (size_t i = 0; i < targetIds.size(); ++i) {
        HX_LD_CONFIG* ld = reinterpret_cast<HX_LD_CONFIG*>(bytes.data() + 32 + refs.size() * 288 + i * 256);
        ld->targetId = targetIds[i];
        ld->primaryRaidLevel = 1;
        ld->numDrives = 2;
        ld->spanDepth = 1;
        ld->state = 3;
        ld->span[0].arrayRef = refs[i % refs.size()];
        ld->span[0].numBlocks = 1000;
    }
    return bytes;
}

class ScriptedConfig : public DataProvider {
public:
    std::vector<uint8_t> config = configWith({}, {});
    std::vector<uint8_t> added; // the record of the last CFG_ADD
    std::vector<uint32_t> opcodes;

    bool supports(uint16_t type) override { return type == kParamsDcmd; }
    int32_t process(DpParams* params) override {
        DcmdQmxDpParams* dcmd = dynamic_cast<DcmdQmxDpParams*>(params);
        if (!dcmd)
            return -1;
        opcodes.push_back(dcmd->getOpcode());
        uint8_t* buffer = static_cast<uint8_t*>(dcmd->getBuffer());
        uint32_t length = dcmd->getDataLength();
        std::vector<uint8_t> reply;
        switch (dcmd->getOpcode()) {
        case 0x01010000:
            reply.assign(2384, 0);
            reply[1343] = 64;
            break;
        case 0x04010000:
            reply = config;
            break;
        case 0x03010000: {
            reply.assign(sizeof(HX_LD_LIST), 0);
            HX_CONFIG_DATA* header = reinterpret_cast<HX_CONFIG_DATA*>(config.data());
            reply[0] = static_cast<uint8_t>(header->logDrvCount);
            break;
        }
        case 0x03010100:
            reply.assign(16, 0);
            break;
        case 0x02010000:
        case 0x02010100:
            reply = {8, 0, 0, 0, 0, 0, 0, 0}; // no drives listed
            break;
        case 0x04020000:
            added.assign(buffer, buffer + length);
            return 0;
        default:
            return 1;
        }
        memset(buffer, 0, length);
        memcpy(buffer, reply.data(), reply.size() < length ? reply.size() : length);
        return 0;
    }
};

class NewConfig : public ::testing::Test {
protected:
    void SetUp() override {
        controller.setDataProvider(&provider);
        configtest::adapterFlags() = configtest::AdapterFlags();
        configtest::adapterConfig() = modeltest::AdapterConfig();
    }
    void TearDown() override {
        delete plan;
        for (auto* span : spanLists)
            delete span;
        delete spans;
        for (auto* drive : drives)
            delete drive;
        RaidManager::releaseAll();
    }
    PhysicalDevice* drive(uint16_t deviceId) {
        RaidElementId* id = new PdIdQmx(0, static_cast<uint8_t>(deviceId), deviceId, 252);
        PdData* data = createPdDataQmx(&controller, id);
        PhysicalDevice* made = dynamic_cast<PhysicalDevice*>(PhysicalDevice::create(data, &controller));
        drives.push_back(made);
        return made;
    }
    // A fresh plan of the level over spans of the given drive counts; the size
    // is what the drives offer unless given.
    void makePlan(uint8_t level, std::initializer_list<int> spanSizes, uint64_t size = 0) {
        RaidManager* manager = RaidManager::getInstance(&controller);
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->refresh(), 0);
        plan = UnCfgdVdOnFreshPd::create(&controller);
        ASSERT_NE(plan, nullptr);
        plan->setRaidLevel(level);
        plan->setName("newvd");
        spans = new PlanSpanLists(4);
        *plan->getPdList() = spans;
        uint16_t next = 20;
        for (int n : spanSizes) {
            PlanDriveList* span = new PlanDriveList(4);
            spanLists.push_back(span);
            spans->add(span);
            for (int i = 0; i < n; ++i)
                span->add(drive(next++));
        }
        plan->setPdPerSpan(static_cast<uint8_t>(*spanSizes.begin()));
        uint64_t available = 0;
        ASSERT_EQ(plan->getSizeAvailable(&available), 0);
        ASSERT_GT(available, 0u);
        uint64_t chosen = size ? size : available;
        plan->setSize(static_cast<uint32_t>(chosen), static_cast<uint32_t>(chosen >> 32));
    }
    // Commits the plan; the new drive's identity is the caller's, kept until
    // the test ends.
    int32_t commit() {
        int32_t status = RaidManager::getInstance(&controller)->commitConfig(plan);
        RaidElementId* id = nullptr;
        if (plan->getElementId(&id) == 0 && id && (ids.empty() || ids.back().get() != id))
            ids.emplace_back(id);
        return status;
    }
    const HX_CONFIG_DATA& header() const {
        return *reinterpret_cast<const HX_CONFIG_DATA*>(provider.added.data());
    }
    const HX_LD_CONFIG& ld() const {
        return *reinterpret_cast<const HX_LD_CONFIG*>(provider.added.data() + 32 +
                                                      header().arrayCount * header().arraySize);
    }
    template <class T> T at(size_t offset) const {
        T value;
        memcpy(&value, provider.added.data() + offset, sizeof(T));
        return value;
    }

    modeltest::FakeController controller{5};
    ScriptedConfig provider;
    UnCfgdVdOnFreshPd* plan = nullptr;
    PlanSpanLists* spans = nullptr;
    std::vector<PlanDriveList*> spanLists;
    std::vector<PhysicalDevice*> drives;
    std::vector<std::unique_ptr<RaidElementId>> ids;
};

TEST_F(NewConfig, RaidOneOnTwoFreshDrives) {
    makePlan(1, {2});
    ASSERT_EQ(commit(), 0);
    ASSERT_EQ(provider.added.size(), 32u + 288 + 256);
    EXPECT_EQ(header().size, 32u + 288 + 256);
    EXPECT_EQ(header().arrayCount, 1);
    EXPECT_EQ(header().arraySize, 288);
    EXPECT_EQ(header().logDrvCount, 1);
    EXPECT_EQ(header().sparesCount, 0);
    EXPECT_EQ(at<uint16_t>(32 + 10), 0); // the first array reference
    EXPECT_EQ(provider.added[32 + 8], 2);
    EXPECT_EQ(at<uint16_t>(32 + 32), 20);
    EXPECT_EQ(at<uint16_t>(32 + 32 + 2), 20); // its sequence number
    EXPECT_EQ(at<uint16_t>(32 + 32 + 4), 24); // online
    EXPECT_EQ(at<uint16_t>(32 + 40), 21);
    EXPECT_EQ(ld().targetId, 0);
    EXPECT_STREQ(ld().name, "newvd");
    EXPECT_EQ(ld().primaryRaidLevel, 1);
    EXPECT_EQ(ld().raidLevelQualifier, 0);
    EXPECT_EQ(ld().numDrives, 2);
    EXPECT_EQ(ld().spanDepth, 1);
    EXPECT_EQ(ld().state, 3);
    uint64_t size = 0;
    plan->getSize(&size);
    EXPECT_EQ(ld().span[0].numBlocks, 2 * size / 2);
    EXPECT_EQ(ld().span[0].arrayRef, 0);
    RaidElementId* id = nullptr;
    ASSERT_EQ(plan->getElementId(&id), 0);
    VdIdQmx* vdId = dynamic_cast<VdIdQmx*>(id);
    ASSERT_NE(vdId, nullptr);
    EXPECT_EQ(vdId->getSeqNum(), 0xFFFF);
}

TEST_F(NewConfig, ExtendedArraysAndRaidFive) {
    configtest::adapterFlags().extendedArrays = 1;
    makePlan(5, {3});
    ASSERT_EQ(commit(), 0);
    EXPECT_EQ(header().arraySize, 544);
    EXPECT_EQ(provider.added.size(), 32u + 544 + 256);
    EXPECT_EQ(at<uint16_t>(32 + 8), 3);  // u16 drive count
    EXPECT_EQ(at<uint16_t>(32 + 12), 0); // array reference
    EXPECT_EQ(at<uint16_t>(32 + 32 + 16), 21);
    EXPECT_EQ(ld().primaryRaidLevel, 5);
    EXPECT_EQ(ld().raidLevelQualifier, 3);
    uint64_t size = 0;
    plan->getSize(&size);
    EXPECT_EQ(ld().span[0].numBlocks, size / 2);
}

TEST_F(NewConfig, NewArrayReferencesFollowThoseInUse) {
    struct Case {
        std::vector<uint16_t> refs;
        std::vector<uint8_t> targetIds;
        uint16_t firstRef;
        uint8_t targetId;
    } cases[] = {
        {{0, 1, 2}, {0, 1}, 3, 2},
        // A gap left by a deleted array: the count alone would give 1 again.
        {{1}, {3}, 2, 0},
    };
    for (const Case& c : cases) {
        provider.config = configWith(c.refs, c.targetIds);
        makePlan(1, {2});
        ASSERT_EQ(commit(), 0);
        EXPECT_EQ(at<uint16_t>(32 + 10), c.firstRef);
        EXPECT_EQ(ld().span[0].arrayRef, c.firstRef);
        EXPECT_EQ(ld().targetId, c.targetId);
        TearDown();
        plan = nullptr;
        spans = nullptr;
        spanLists.clear();
        drives.clear();
    }
}

TEST_F(NewConfig, RaidTenOverTwoSpans) {
    makePlan(32, {2, 2});
    ASSERT_EQ(commit(), 0);
    EXPECT_EQ(header().arrayCount, 2);
    EXPECT_EQ(ld().primaryRaidLevel, 1);
    EXPECT_EQ(ld().secondaryRaidLevel, 0);
    EXPECT_EQ(ld().spanDepth, 2);
    uint64_t mask = 0;
    plan->getStripeMask(&mask);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(ld().span[s].numBlocks, modeltest::PdState().coerced & mask);
        EXPECT_EQ(ld().span[s].arrayRef, s);
        EXPECT_EQ(ld().span[s].startBlock, 0u);
    }
}

TEST_F(NewConfig, LevelCodesAndSlices) {
    struct Case {
        uint8_t level;
        std::initializer_list<int> spans;
        bool half; // a slice of half the available size
        uint8_t prl;
        uint8_t drivesPerSpan;
    } cases[] = {
        {1, {2}, false, 1, 2},
        {1, {4}, false, 17, 4}, // four mirrored drives without RAID 1E support
        {32, {2, 2}, true, 1, 2},
        {33, {3, 3}, true, 5, 3},
    };
    for (const Case& c : cases) {
        makePlan(c.level, c.spans);
        uint64_t size = 0;
        plan->getSizeAvailable(&size);
        if (c.half) {
            size /= 2;
            plan->setSize(static_cast<uint32_t>(size), static_cast<uint32_t>(size >> 32));
            uint64_t valid = 0;
            plan->getValidSize(&valid);
            size = valid;
            plan->setSize(static_cast<uint32_t>(size), static_cast<uint32_t>(size >> 32));
        }
        int32_t status = commit();
        if (c.half && status != 0) {
            // Slicing with spanning is not supported by the fake controller.
            configtest::adapterConfig().slicing = 1;
            status = commit();
        }
        ASSERT_EQ(status, 0) << int(c.level);
        EXPECT_EQ(ld().primaryRaidLevel, c.prl) << int(c.level);
        EXPECT_EQ(ld().numDrives, c.drivesPerSpan) << int(c.level);
        uint64_t spanCount = c.spans.size();
        if (c.level == 32) {
            EXPECT_EQ(ld().span[0].numBlocks, 2 * (size / spanCount) / c.drivesPerSpan);
        }
        if (c.level == 33) {
            EXPECT_EQ(ld().span[1].numBlocks, (size / spanCount) / (c.drivesPerSpan - 1));
        }
        TearDown();
        SetUp();
        plan = nullptr;
        spans = nullptr;
        spanLists.clear();
        drives.clear();
        provider.added.clear();
    }
}

TEST_F(NewConfig, CachePolicyByteOfThePlan) {
    makePlan(1, {2});
    plan->setWritePolicy(3); // always write back
    plan->setReadPolicy(0);  // read ahead
    plan->setIoPolicy(1);    // direct
    ASSERT_EQ(commit(), 0);
    EXPECT_EQ(ld().defaultCachePolicy, 0x15);
    EXPECT_EQ(ld().currentCachePolicy, 0x15);
}

// A RAID 1 of drives 100 and 101 using the first 400000 blocks of array 0.
std::vector<uint8_t> mirrorWithFreeSpace(uint8_t state, bool missingDrive) {
    std::vector<uint8_t> bytes = configWith({0}, {0});
    HX_ARRAY* array = reinterpret_cast<HX_ARRAY*>(bytes.data() + 32);
    array->size = 1000000;
    array->pd[0].fwState = 24;
    array->pd[1].fwState = 24;
    if (missingDrive)
        array->pd[1].deviceId = 0xFFFF;
    HX_LD_CONFIG* ld = reinterpret_cast<HX_LD_CONFIG*>(bytes.data() + 32 + 288);
    ld->state = state;
    ld->span[0].numBlocks = 400000;
    return bytes;
}

TEST_F(NewConfig, FreeSpaceOfADriveGroup) {
    struct Case {
        const char* what;
        uint8_t state;
        bool missingDrive;
        uint8_t maxAllowedVd;
        int32_t status;
    } cases[] = {
        {"optimal: the array from the model", 3, false, 64, 0},
        {"degraded: the firmware's own array record", 2, true, 64, 0},
        {"every target id taken", 3, false, 1, 26},
    };
    for (const Case& c : cases) {
        configtest::driveStates() = {{100, 24}, {101, 24}};
        configtest::adapterFlags().maxAllowedVd = c.maxAllowedVd;
        provider.config = mirrorWithFreeSpace(c.state, c.missingDrive);
        provider.added.clear();
        RaidManager* manager = RaidManager::getInstance(&controller);
        ASSERT_EQ(manager->refresh(), 0) << c.what;
        RmCfg* cfg = nullptr;
        ASSERT_EQ(manager->getRmCfg(&cfg), 0);
        ASSERT_EQ(cfg->getDiskGroupList()->getCount(), 1);
        UnCfgdVdOnFreeSpOnPd* free =
            UnCfgdVdOnFreeSpOnPd::create(&controller, cfg->getDiskGroupList()->get(0));
        ASSERT_NE(free, nullptr) << c.what;
        ArrayList<uint8_t>* levels = nullptr;
        ASSERT_EQ(free->getConfigurableRaidLevelList(&levels, 0), 0);
        delete levels;
        ArrayList<ArraySpaceInfo*>* segments = nullptr;
        ASSERT_EQ(free->getFreeSpaceList(&segments), 0) << c.what;
        ASSERT_GT(segments->getCount(), 0);
        free->setFreeSpace(segments->get(0));
        uint64_t available = 0;
        ASSERT_EQ(free->getSizeAvailable(&available), 0);
        free->setSize(static_cast<uint32_t>(available), static_cast<uint32_t>(available >> 32));
        int32_t status = manager->commitConfig(free);
        RaidElementId* id = nullptr;
        if (free->getElementId(&id) == 0)
            ids.emplace_back(id);
        EXPECT_EQ(status, c.status) << c.what;
        if (c.status == 0) {
            ASSERT_EQ(provider.added.size(), 32u + 288 + 256) << c.what;
            EXPECT_EQ(ld().targetId, 1);
            EXPECT_EQ(ld().primaryRaidLevel, 1);
            EXPECT_EQ(ld().spanDepth, 1);
            EXPECT_EQ(ld().span[0].arrayRef, 0);
            EXPECT_EQ(ld().span[0].startBlock, 400000u);
            EXPECT_EQ(at<uint16_t>(32 + 32), 100);
            EXPECT_EQ(at<uint16_t>(32 + 40), c.missingDrive ? 0xFFFF : 101) << c.what;
            EXPECT_EQ(at<uint16_t>(32 + 32 + 4), 24);
        } else {
            EXPECT_TRUE(provider.added.empty());
        }
        for (uint16_t i = 0; i < segments->getCount(); ++i)
            delete segments->get(i);
        delete segments;
        delete free;
        RaidManager::releaseAll();
    }
}

TEST_F(NewConfig, NothingIsSentWhenTheBuildFails) {
    configtest::adapterConfig().maxAllowedVd = 1;
    configtest::adapterFlags().maxAllowedVd = 1;
    provider.config = configWith({0}, {0}); // target id 0 taken, the only one
    makePlan(1, {2});
    EXPECT_EQ(commit(), -1);
    EXPECT_TRUE(provider.added.empty());
}

} // namespace
