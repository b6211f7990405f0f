// The drive data object in process: a fake controller whose data provider
// answers from test-built records and records every command it is given.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "firmware/drive/PdDataQmx.h"
#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxPdSpinUpList.h"
#include "model/RaidManager.h"
#include "output/Json.h"
#include "tests/firmware/drive/DriveFakes.h"
#include "tests/model/ModelFakes.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"
#include "transport/PellixItDp.h"
#include "transport/System.h"

namespace {

struct Sent {
    uint32_t opcode;
    uint32_t mbox[3];
    std::vector<uint8_t> data; // what a DCMD to the controller carried
};

// Answers DCMDs: drive information per device id, other opcodes from a table.
class ScriptedProvider : public DataProvider {
public:
    std::map<uint16_t, HX_PD_INFO> drives;
    std::map<uint32_t, uint32_t> statuses;          // opcode -> status
    std::map<uint32_t, std::vector<uint32_t>> next; // opcode -> statuses of the next calls
    std::map<uint32_t, std::vector<uint8_t>> replies;
    std::vector<Sent> sent;

    struct SentFis {
        std::vector<uint8_t> fis;
        uint32_t flags;
        uint32_t length;
    };
    std::vector<SentFis> stp;
    uint32_t stpStatus = 0;

    bool supports(uint16_t type) override { return type == kParamsDcmd || type == kParamsStp; }
    int32_t process(DpParams* params) override {
        if (params->getType() == kParamsStp) {
            StpQmxDpParams* p = static_cast<StpQmxDpParams*>(params);
            stp.push_back({std::vector<uint8_t>(p->getFis(), p->getFis() + p->getFisLength()),
                           p->getStpFlags(), p->getDataLength()});
            return static_cast<int32_t>(stpStatus);
        }
        DcmdQmxDpParams* dcmd = static_cast<DcmdQmxDpParams*>(params);
        Sent s{dcmd->getOpcode(), {dcmd->getMboxWord0(), dcmd->getMboxWord1(), dcmd->getMboxWord2()}, {}};
        uint8_t* buffer = static_cast<uint8_t*>(params->getBuffer());
        uint32_t length = dcmd->getDataLength();
        if (buffer && s.opcode == HX_DCMD_PD_SPIN_UP)
            s.data.assign(buffer, buffer + length);
        if (buffer && s.opcode == HX_DCMD_CFG_MAKE_SPARE)
            s.data.assign(buffer, buffer + length);
        sent.push_back(s);
        auto queued = next.find(s.opcode);
        if (queued != next.end() && !queued->second.empty()) {
            uint32_t status = queued->second.front();
            queued->second.erase(queued->second.begin());
            if (status)
                return static_cast<int32_t>(status);
        }
        auto fixed = statuses.find(s.opcode);
        if (fixed != statuses.end() && fixed->second)
            return static_cast<int32_t>(fixed->second);
        if (s.opcode == HX_DCMD_PD_GET_INFO) {
            auto d = drives.find(static_cast<uint16_t>(s.mbox[0]));
            if (d == drives.end())
                return 12;
            std::memcpy(buffer, &d->second, sizeof(HX_PD_INFO));
            return 0;
        }
        auto reply = replies.find(s.opcode);
        if (reply != replies.end() && buffer)
            std::memcpy(buffer, reply->second.data(), std::min<size_t>(reply->second.size(), length));
        return 0;
    }
    size_t count(uint32_t opcode) const {
        size_t n = 0;
        for (const Sent& s : sent)
            n += s.opcode == opcode;
        return n;
    }
    const Sent* last(uint32_t opcode) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->opcode == opcode)
                return &*it;
        }
        return nullptr;
    }
};

HX_PD_INFO record(uint16_t deviceId, uint16_t seqNum, uint16_t state) {
    return drivetest::driveRecord(deviceId, seqNum, state);
}

class DriveObject : public ::testing::Test {
protected:
    void SetUp() override {
        drivetest::install(&controller, &setup);
        controller.setDataProvider(&provider);
    }
    void TearDown() override {
        RaidManager::releaseAll();
        setup.facades.clear();
    }
    PdDataQmx* drive(uint16_t deviceId) {
        objects.emplace_back(new PdDataQmx(&controller, new PdIdQmx(0xFF, 0xFF, deviceId, 0xFFFF)));
        return objects.back().get();
    }
    modeltest::FakeController controller;
    ScriptedProvider provider;
    drivetest::Setup setup;
    std::vector<std::unique_ptr<PdDataQmx>> objects;
};

TEST_F(DriveObject, RecordIsReadOnceAndAgainAfterAFailure) {
    provider.drives[8] = record(8, 3, HX_PD_STATE_ONLINE);
    provider.next[HX_DCMD_PD_GET_INFO] = {45};
    PdDataQmx* pd = drive(8);
    uint16_t state = 0xEEEE;
    EXPECT_EQ(pd->getFwState(&state), 45u);
    EXPECT_EQ(state, 0xEEEE); // untouched on failure
    uint8_t slot = 0;
    EXPECT_EQ(pd->getFwState(&state), 0u);
    EXPECT_EQ(pd->getSlotNumber(&slot), 0u);
    EXPECT_EQ(state, HX_PD_STATE_ONLINE);
    EXPECT_EQ(provider.count(HX_DCMD_PD_GET_INFO), 2u);
    EXPECT_EQ(provider.last(HX_DCMD_PD_GET_INFO)->mbox[0], 8u);
    uint32_t ref = 0;
    EXPECT_EQ(pd->getPdRef(&ref), 0u);
    EXPECT_EQ(ref, 8u | (3u << 16));
}

TEST_F(DriveObject, NullIdentityAnswersFailureAndSendsNothing) {
    PdDataQmx pd(&controller, nullptr);
    uint16_t value = 7;
    uint8_t missing = 0;
    EXPECT_EQ(pd.getDeviceId(&value), kPdFailure);
    EXPECT_EQ(pd.setState(16), kPdFailure);
    EXPECT_EQ(pd.isPdMissing(&missing), 0u);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(provider.sent.empty());
}

TEST_F(DriveObject, AccessorValues) {
    HX_PD_INFO info = record(9, 1, HX_PD_STATE_UNCONFIGURED_GOOD);
    info.blockSize = 0;
    std::memcpy(info.inquiryData + 8, "LONGVENDORNAME", 14);
    provider.drives[9] = info;
    PdDataQmx* pd = drive(9);
    uint16_t block = 0;
    EXPECT_EQ(pd->getBlockSize(&block), 0u);
    EXPECT_EQ(block, 512);
    char vendor[16];
    std::memset(vendor, 'x', sizeof(vendor));
    EXPECT_EQ(pd->getPDVendorName(vendor), 0u);
    EXPECT_STREQ(vendor, "LONGVEND");
    EXPECT_EQ(vendor[9], 'x');
}

TEST_F(DriveObject, StateChangeUpdatesTheHeldState) {
    provider.drives[8] = record(8, 5, HX_PD_STATE_ONLINE);
    PdDataQmx* pd = drive(8);
    EXPECT_EQ(pd->setState(HX_PD_STATE_ONLINE), kPdFailure);
    EXPECT_EQ(provider.count(HX_DCMD_PD_STATE_SET), 0u);
    provider.next[HX_DCMD_PD_STATE_SET] = {50};
    EXPECT_EQ(pd->setState(HX_PD_STATE_OFFLINE), 50u); // refused: the held state stays
    uint16_t state = 0;
    pd->getFwState(&state);
    EXPECT_EQ(state, HX_PD_STATE_ONLINE);
    EXPECT_EQ(pd->setState(HX_PD_STATE_OFFLINE), 0u);
    pd->getFwState(&state);
    EXPECT_EQ(state, HX_PD_STATE_OFFLINE);
    EXPECT_EQ(provider.count(HX_DCMD_PD_GET_INFO), 1u);
    const Sent* change = provider.last(HX_DCMD_PD_STATE_SET);
    EXPECT_EQ(change->mbox[0], 8u | (5u << 16));
    EXPECT_EQ(change->mbox[1], 16u);
}

TEST_F(DriveObject, MailboxesOfTheDriveOperations) {
    provider.drives[8] = record(8, 2, HX_PD_STATE_ONLINE);
    provider.drives[9] = record(9, 7, HX_PD_STATE_UNCONFIGURED_GOOD);
    PdDataQmx* pd = drive(8);
    PhysicalDevice* target = drivetest::facade(&controller, &setup, 9);
    struct Case {
        const char* name;
        uint32_t (*run)(PdDataQmx*, PhysicalDevice*);
        uint32_t opcode;
        uint32_t mbox0;
        uint32_t mbox1;
    };
    const uint32_t ref8 = 8 | (2 << 16);
    const Case cases[] = {
        {"locate", [](PdDataQmx* p, PhysicalDevice*) { return p->startLocate(0x1234); },
         HX_DCMD_PD_LOCATE_START, 8 | (0x1234u << 16), 0},
        {"stopLocate", [](PdDataQmx* p, PhysicalDevice*) { return p->stopLocate(); }, HX_DCMD_PD_LOCATE_STOP,
         8, 0},
        {"rebuild", [](PdDataQmx* p, PhysicalDevice*) { return p->startRebuild(); }, HX_DCMD_PD_REBUILD_START,
         ref8, 0},
        {"suspendRebuild", [](PdDataQmx* p, PhysicalDevice*) { return p->suspendRebuild(); },
         HX_DCMD_PD_REBUILD_SUSPEND_RESUME, ref8, 0},
        {"resumeRebuild", [](PdDataQmx* p, PhysicalDevice*) { return p->resumeRebuild(); },
         HX_DCMD_PD_REBUILD_SUSPEND_RESUME, ref8, 1},
        {"resumeCopyBack", [](PdDataQmx* p, PhysicalDevice*) { return p->resumeCopyBack(); },
         HX_DCMD_PD_COPYBACK_SUSPEND_RESUME, ref8, 1},
        {"copyBack", [](PdDataQmx* p, PhysicalDevice* t) { return p->startCopyBack(t); },
         HX_DCMD_PD_COPYBACK_START, 9 | (7u << 16), ref8},
        {"replaceMissing", [](PdDataQmx* p, PhysicalDevice*) { return p->replaceMissingDrive(0x0102, 3); },
         HX_DCMD_PD_MISSING_REPLACE, ref8, 0x00030102},
        {"erase", [](PdDataQmx* p, PhysicalDevice*) { return p->startSecureErase(2, 0x0F, 0xF0); },
         HX_DCMD_PD_SECURE_ERASE_START, ref8, 0x00F00F02},
        {"sanitizeNoFlag",
         [](PdDataQmx* p, PhysicalDevice*) {
             uint8_t flag = 0;
             return p->startSanitize(0x44, &flag);
         },
         HX_DCMD_PD_SECURE_ERASE_START, ref8, 0x00000044},
        {"removeSpare", [](PdDataQmx* p, PhysicalDevice*) { return p->removeHsp(); },
         HX_DCMD_CFG_REMOVE_SPARE, ref8, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(pd, target), 0u) << c.name;
        const Sent& s = provider.sent.back();
        EXPECT_EQ(s.opcode, c.opcode) << c.name;
        EXPECT_EQ(s.mbox[0], c.mbox0) << c.name;
        EXPECT_EQ(s.mbox[1], c.mbox1) << c.name;
    }
    size_t before = provider.sent.size();
    EXPECT_EQ(pd->spinDown(), kPdFailure);
    EXPECT_EQ(provider.sent.size(), before);
}

TEST_F(DriveObject, FailedProgressLeavesZeros) {
    provider.drives[8] = record(8, 1, HX_PD_STATE_REBUILD);
    provider.statuses[HX_DCMD_PD_GET_PROGRESS] = 3;
    uint8_t progress[32];
    std::memset(progress, 0xEE, sizeof(progress));
    EXPECT_EQ(drive(8)->getProgress(progress), 3u);
    for (uint8_t byte : progress)
        EXPECT_EQ(byte, 0);
    EXPECT_EQ(provider.last(HX_DCMD_PD_GET_PROGRESS)->mbox[0], 8u);
}

TEST_F(DriveObject, SpinUpGivesUpAfterBoundedBusyAnswers) {
    HX_PD_INFO info = record(11, 1, HX_PD_STATE_UNCONFIGURED_GOOD);
    info.powerState = 1;
    provider.drives[11] = info;
    std::vector<uint8_t> ctrlInfo(2384, 0);
    ctrlInfo[0x5ED] = 0x02; // the controller manages drive power states
    provider.replies[HX_DCMD_CTRL_GET_INFO] = ctrlInfo;
    provider.statuses[HX_DCMD_PD_SPIN_UP] = 86;
    SystemVmware::setSleepHook([](uint32_t) -> uint32_t { return 0; });
    EXPECT_EQ(drive(11)->spinUp(), 86u);
    SystemVmware::setSleepHook(nullptr);
    EXPECT_EQ(provider.count(HX_DCMD_PD_SPIN_UP), static_cast<size_t>(kPdSpinUpMaxTries));
    const Sent* last = provider.last(HX_DCMD_PD_SPIN_UP);
    ASSERT_EQ(last->data.size(), 12u);
    HX_PD_SPINUP_LIST_ONE list;
    std::memcpy(&list, last->data.data(), sizeof(list));
    EXPECT_EQ(list.size, 12u);
    EXPECT_EQ(list.count, 1u);
    EXPECT_EQ(list.deviceId[0], 11);
}

TEST_F(DriveObject, ConfigurableAndNeedsAttention) {
    struct Case {
        uint16_t state;
        uint8_t deviceType;
        uint8_t foreign;
        uint8_t configurable;
        uint8_t attention;
    };
    const Case cases[] = {
        {HX_PD_STATE_UNCONFIGURED_GOOD, 0, 0, 1, 0}, {HX_PD_STATE_UNCONFIGURED_GOOD, 1, 0, 0, 0},
        {HX_PD_STATE_UNCONFIGURED_GOOD, 0, 1, 0, 1}, {HX_PD_STATE_ONLINE, 0, 0, 0, 0},
        {HX_PD_STATE_REBUILD, 0, 0, 0, 1},           {HX_PD_STATE_SANITIZE, 0, 0, 0, 1},
    };
    uint16_t id = 20;
    for (const Case& c : cases) {
        HX_PD_INFO info = record(id, 1, c.state);
        info.deviceType = c.deviceType;
        info.state.isForeign = c.foreign;
        provider.drives[id] = info;
        uint8_t configurable = 9, attention = 9;
        PdDataQmx* pd = drive(id++);
        EXPECT_EQ(pd->isConfigurable(&configurable), 0u);
        EXPECT_EQ(pd->doesItNdAttn(&attention), 0u);
        EXPECT_EQ(configurable, c.configurable) << c.state << "/" << int(c.deviceType);
        EXPECT_EQ(attention, c.attention) << c.state;
    }
}

TEST_F(DriveObject, ValidityChecksWithAndWithoutSupport) {
    provider.drives[8] = record(8, 1, HX_PD_STATE_ONLINE);
    provider.replies[HX_DCMD_PD_GET_ALLOWED_OPS] = {0x00, 0x10, 0x00, 0x00};
    PdDataQmx* pd = drive(8);
    uint8_t clear = 9, locate = 9;
    EXPECT_EQ(pd->isPdValidToClear(&clear), 0u);
    EXPECT_EQ(pd->isPdValidToLocate(&locate), 0u);
    EXPECT_EQ(clear, 1);
    EXPECT_EQ(locate, 0);
    EXPECT_EQ(provider.count(HX_DCMD_PD_GET_ALLOWED_OPS), 2u);
    EXPECT_EQ(provider.last(HX_DCMD_PD_GET_ALLOWED_OPS)->mbox[0], 8u);

    setup.caps.validationStatus = 4; // the support query fails
    EXPECT_EQ(pd->isPdValidToClear(&clear), 4u);
    EXPECT_TRUE(pd->isStartSecureEraseAllowed());
    EXPECT_FALSE(pd->isSMARTSupported());
    setup.caps.validationStatus = 0;
    setup.caps.validation = 0;
    locate = 0;
    EXPECT_EQ(pd->isPdValidToLocate(&locate), 0u);
    EXPECT_EQ(locate, 1);
    EXPECT_EQ(provider.count(HX_DCMD_PD_GET_ALLOWED_OPS), 2u);
}

TEST_F(DriveObject, SpareRecordNamesAtMostSixteenArrays) {
    provider.drives[8] = record(8, 1, HX_PD_STATE_UNCONFIGURED_GOOD);
    std::vector<drivetest::ArraySpec> arrays;
    for (uint16_t ref = 0; ref < 17; ++ref) {
        drivetest::ArraySpec spec;
        spec.ref = ref;
        arrays.push_back(spec);
    }
    setup.groups.push_back(arrays);
    RaidManager* manager = RaidManager::getInstance(&controller);
    ASSERT_NE(manager, nullptr);
    manager->refresh();
    ArrayList<Array*>* all = nullptr;
    ASSERT_EQ(manager->getArrayList(&all), 0);
    ArrayList<Array*> wanted(4);
    for (uint16_t i = 0; i < all->getCount(); ++i)
        wanted.add(all->get(i));
    PdDataQmx* pd = drive(8);
    EXPECT_EQ(pd->makeSpare(&wanted, 1, 1), kPdFailure);
    EXPECT_EQ(provider.count(HX_DCMD_CFG_MAKE_SPARE), 0u);
    ArrayList<Array*> two(4);
    two.add(all->get(3));
    two.add(all->get(16));
    EXPECT_EQ(pd->makeSpare(&two, 1, 1), 0u);
    const Sent* sent = provider.last(HX_DCMD_CFG_MAKE_SPARE);
    ASSERT_EQ(sent->data.size(), 40u);
    EXPECT_EQ(sent->data[4], 0x07); // dedicated, revertible, enclosure affinity
    EXPECT_EQ(sent->data[7], 2);
    EXPECT_EQ(sent->data[8], 3);
    EXPECT_EQ(sent->data[10], 16);
}

TEST_F(DriveObject, DriveGroupSpanAndRow) {
    // Groups A (normal), B (holds an EPD drive), C (normal): a drive of C at
    // span 0 row 2 is in drive group 1.
    for (uint16_t id : {30, 31, 32, 33, 34, 35, 36}) {
        HX_PD_INFO info = record(id, 1, HX_PD_STATE_ONLINE);
        info.properties.isEpd = id == 32;
        provider.drives[id] = info;
    }
    drivetest::ArraySpec a, b, c;
    a.ref = 0;
    a.drives = {30, 31};
    b.ref = 1;
    b.drives = {32};
    c.ref = 2;
    c.drives = {33, 34, 35};
    c.prl = 1;
    setup.groups = {{a}, {b}, {c}};
    uint8_t group = 99, span = 99, row = 99, flag = 99;
    EXPECT_EQ(drive(35)->getPdConfigInfo(&group, &span, &row, &flag), 0);
    EXPECT_EQ(group, 1);
    EXPECT_EQ(span, 0);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(flag, 1);
    // An EPD drive is never found.
    EXPECT_EQ(drive(32)->getPdConfigInfo(&group, &span, &row), -1);
    // A three-drive RAID 1 with Enhanced RAID 1E support: the drive group only.
    setup.caps.raid1e = 1;
    RaidManager::releaseAll();
    group = span = row = 99;
    EXPECT_EQ(drive(35)->getPdConfigInfo(&group, &span, &row, &flag), 0);
    EXPECT_EQ(group, 1);
    EXPECT_EQ(span, 99);
    EXPECT_EQ(flag, 0);
    // The same drives as a RAID 0 (each array with a virtual drive of its
    // own): span and row are given.
    for (size_t g = 0; g < setup.groups.size(); ++g)
        setup.groups[g][0].target = static_cast<uint16_t>(g);
    setup.groups[2][0].prl = 0;
    RaidManager::releaseAll();
    EXPECT_EQ(drive(35)->getPdConfigInfo(&group, &span, &row, &flag), 0);
    EXPECT_EQ(span, 0);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(flag, 1);
}

TEST_F(DriveObject, ConnectorNamesOfAPort) {
    HX_PD_INFO info = record(8, 1, HX_PD_STATE_ONLINE);
    provider.drives[8] = info;
    setup.caps.connectors = {"C0.0", "C0.1", "C0.0"};
    setup.caps.phys = {
        {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, // port 1: four PHYs of connector 0
        {2, 1, 1}, {2, 1, 0}, {2, 0, 0},            // port 2: connectors 1 then 0; one invalid PHY
        {3, 1, 0}, {3, 1, 2},                       // port 3: two connectors of the same name
    };
    PdDataQmx* pd = drive(8);
    ASSERT_EQ(pd->getHxPdInfo(), 0u);
    struct Case {
        uint8_t port;
        uint8_t noWidth;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, "C0.0 x4"}, {2, 0, "C0.0 & C0.1 x2"}, {3, 0, "C0.0 x2"}, {1, 1, "C0.0 "}, {9, 0, ""},
    };
    for (const Case& c : cases) {
        char text[50];
        std::memset(text, 0, sizeof(text));
        EXPECT_EQ(pd->getConnectorName(c.port, text, c.noWidth), 0u);
        EXPECT_STREQ(text, c.text) << int(c.port);
    }
}

TEST_F(DriveObject, SortingAndSplittingConnectorNames) {
    PdDataQmx* pd = drive(8);
    struct Case {
        const char* first;
        const char* second;
        const char* joined;
    };
    const Case cases[] = {
        {"C1 x4", "C0 x4", "C0 x4 & C1 x4"},
        {"C0 x2", "C1 x2", "C0 x2 & C1 x2"},
        {"Bport", "Aport", "Aport & Bport"},
        {"", "C3 x1", "C3 x1"},
        {"C3 x1", "", "C3 x1"},
    };
    for (const Case& c : cases) {
        char out[30] = "unchanged";
        EXPECT_EQ(pd->sortConName(c.first, c.second, out), 0u);
        EXPECT_STREQ(out, c.joined);
    }
    char out[30] = "unchanged";
    pd->sortConName("", "", out);
    EXPECT_STREQ(out, "unchanged");
    uint32_t number = 0;
    EXPECT_EQ(pd->splitConnectorName("Port 12 and 3", &number), 0u);
    EXPECT_EQ(number, 12u);
    EXPECT_EQ(pd->splitConnectorName("none", &number), 1u);
    EXPECT_EQ(number, 0xFFFFFFFFu);
}

TEST_F(DriveObject, TrimAndNandVendor) {
    struct Trim {
        const char* in;
        const char* out;
    };
    const Trim trims[] = {{"  abc  ", "abc"}, {"     ", " "}, {"", ""}, {"\tx y\n", "x y"}};
    for (const Trim& t : trims) {
        char text[16];
        std::strcpy(text, t.in);
        EXPECT_STREQ(PdDataQmx::trimSpaces(text), t.out);
    }
    EXPECT_EQ(PdDataQmx::trimSpaces(nullptr), nullptr);
    PdDataQmx* pd = drive(8);
    std::string vendor = "keep";
    EXPECT_FALSE(pd->getPdNandVendor(&vendor, "NODASH"));
    EXPECT_TRUE(pd->getPdNandVendor(&vendor, "SSD-X100"));
    EXPECT_EQ(vendor, "keep");
    EXPECT_TRUE(pd->getPdNandVendor(&vendor, "SSD-m500-T"));
    EXPECT_EQ(vendor, "Morlux");
}

TEST_F(DriveObject, SmartCommandsThroughSataPassThrough) {
    HX_PD_INFO info = record(10, 0, HX_PD_STATE_UNCONFIGURED_GOOD);
    info.intf.deviceInterface = HX_PD_INTF_SATA;
    provider.drives[10] = info;
    PdDataQmx* pd = drive(10);
    std::vector<uint8_t> data(1024, 0);
    EXPECT_EQ(pd->PdSmartInfo(data.data(), 1024), 0u);
    EXPECT_EQ(pd->HandleSmartCommand(4, 1, data.data(), 512), 0u);
    provider.stpStatus = 0x2D;
    EXPECT_EQ(pd->HandleSmartCommand(2, 0, data.data(), 512), 1u);
    ASSERT_EQ(provider.stp.size(), 3u);
    const std::vector<uint8_t> readData = {0x27, 0x80, 0xB0, 0xD0, 0x00, 0x4F, 0xC2, 0x10, 0, 0, 0, 0, 2};
    EXPECT_EQ(std::vector<uint8_t>(provider.stp[0].fis.begin(), provider.stp[0].fis.begin() + 13), readData);
    EXPECT_EQ(provider.stp[0].flags, 17u);
    EXPECT_EQ(provider.stp[0].length, 1024u);
    // SMART WRITE LOG to the SCT data-transfer log: data to the drive, flags 18.
    EXPECT_EQ(provider.stp[1].fis[3], 0xD6);
    EXPECT_EQ(provider.stp[1].fis[4], 0xE1);
    EXPECT_EQ(provider.stp[1].fis[7], 0x00);
    EXPECT_EQ(provider.stp[1].fis[12], 1);
    EXPECT_EQ(provider.stp[1].flags, 18u);
    EXPECT_EQ(provider.stp[2].fis[4], 0xE0);
}

TEST_F(DriveObject, EnclosurePlacement) {
    HX_PD_INFO direct = record(11, 0, HX_PD_STATE_UNCONFIGURED_GOOD);
    direct.enclDeviceId = HX_PD_NO_ENCLOSURE;
    provider.drives[11] = direct;
    HX_PD_INFO enclosure = record(252, 0, HX_PD_STATE_UNCONFIGURED_GOOD);
    enclosure.enclosurePosition = 2;
    enclosure.pathCount = 1;
    enclosure.connectorIndex[0] = 1;
    provider.drives[252] = enclosure;
    HX_PD_INFO inside = record(8, 0, HX_PD_STATE_ONLINE);
    inside.pathCount = 2;
    inside.paths.passivePaths = 3; // both paths passive: no own connector index
    inside.connectorIndex[0] = HX_PD_NO_CONNECTOR;
    inside.connectorIndex[1] = 0;
    provider.drives[8] = inside;
    setup.others = {252};
    RaidManager::getInstance(&controller)->refresh();
    EXPECT_EQ(drive(11)->isPdInEnclosure(), 0u);
    EXPECT_EQ(drive(252)->isPdInEnclosure(), 1u);
    EXPECT_EQ(drive(8)->isPdInEnclosure(), 1u); // the enclosure's connector is below the count
    uint8_t position = 0, index = 0;
    EXPECT_EQ(drive(8)->getEnclosurePosition(&position, 1), 0u);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(drive(8)->getEnclosureConnectorIndex(&index, 0), 0u);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(drive(11)->getEnclosurePosition(&position, 0), kPdFailure);
    // A drive that is its own enclosure device and has only passive paths falls
    // back by the partner-id support: entry 1 when entry 0 is none.
    inside.enclDeviceId = 8;
    provider.drives[8] = inside;
    setup.caps.partnerDevId = 1;
    std::string name;
    void* target = &name;
    EXPECT_EQ(drive(8)->getEnclosureConnectorName(&target, 1), 0u);
    EXPECT_EQ(name, "C0.0");
    // With 8 PHYs or fewer a drive has no port names: the buffer stays.
    setup.caps.more8 = 0;
    char port[30] = "keep";
    EXPECT_EQ(drive(11)->getPDConnectorName(port), 0u);
    EXPECT_STREQ(port, "keep");
}

TEST_F(DriveObject, CorruptRecordsAreWalkedWithinTheirBounds) {
    // A VPD page 0x83 copy whose lengths reach past the 128 bytes held.
    HX_PD_INFO sas = record(8, 0, HX_PD_STATE_ONLINE);
    sas.vpdPage83[3] = 0xFF;
    sas.vpdPage83[5] = 0x08; // SCSI name string
    sas.vpdPage83[7] = 0xF0;
    std::memset(sas.vpdPage83 + 8, 'N', sizeof(sas.vpdPage83) - 8);
    std::memset(sas.vpdPage83Ext, 'M', sizeof(sas.vpdPage83Ext));
    provider.drives[8] = sas;
    HX_PD_INFO nvme = sas;
    nvme.deviceId = 15;
    nvme.deviceInterfaceType = HX_PD_INTF_NVME;
    nvme.vpdPage83[5] = 0x03;
    provider.drives[15] = nvme;
    for (uint16_t id : {8, 15}) {
        PdDataQmx* pd = drive(id);
        ASSERT_EQ(pd->getHxPdInfo(), 0u);
        char text[512];
        std::memset(text, 0, sizeof(text));
        pd->getPdWwn(text);
        EXPECT_LT(std::strlen(text), sizeof(text)) << id;
    }
    // A configuration whose spare count reaches past its own size: the entries
    // that lie outside are not read, and the drive is no dedicated spare of any group.
    HX_CONFIG_DATA header;
    std::memset(&header, 0, sizeof(header));
    header.size = sizeof(header) + sizeof(HX_SPARE);
    header.sparesCount = 500;
    header.sparesSize = sizeof(HX_SPARE);
    setup.cfgOverride.assign(sizeof(header) + sizeof(HX_SPARE), 0);
    std::memcpy(setup.cfgOverride.data(), &header, sizeof(header));
    drivetest::ArraySpec array;
    array.ref = 0;
    setup.groups = {{array}};
    ArrayList<uint8_t> groups(4);
    EXPECT_EQ(drive(9)->getDedicatedDGList(&groups), 0u);
    EXPECT_EQ(groups.getCount(), 0u);
}

// A row's members as name=value text (texts quoted), in order.
std::string rowText(const json::Object& row) {
    struct Printer : json::ConstVisitor {
        std::string text;
        void Visit(const json::Array&) override {}
        void Visit(const json::Object&) override {}
        void Visit(const json::TrivialType_T<long>& n) override { text = std::to_string(n.Value()); }
        void Visit(const json::TrivialType_T<unsigned long long>& n) override {
            text = std::to_string(n.Value());
        }
        void Visit(const json::TrivialType_T<std::string>& t) override { text = "\"" + t.Value() + "\""; }
        void Visit(const json::TrivialType_T<bool>&) override {}
        void Visit(const json::Null&) override { text = "null"; }
    };
    std::string out;
    for (json::Object::iterator it = row.Begin(); it != row.End(); ++it) {
        Printer printer;
        (*it).element.Accept(printer);
        out += (out.empty() ? "" : " ") + (*it).name + "=" + printer.text;
    }
    return out;
}

TEST_F(DriveObject, SystemDrivesForeignStatesAndMediaInRows) {
    HX_PD_INFO jbod = record(40, 0, HX_PD_STATE_SYSTEM);
    jbod.rawSize = 1000000000;
    jbod.coercedSize = 999000000;
    jbod.properties.isEpd = 1;
    jbod.phyDeviceType = 2; // a media type without a word
    provider.drives[40] = jbod;
    HX_PD_INFO unsupported = record(41, 0, HX_PD_STATE_UNCONFIGURED_GOOD);
    unsupported.notSupported = 1;
    unsupported.coercedSize = 2048;
    provider.drives[41] = unsupported;
    json::Object row;
    EXPECT_EQ(drive(40)->PdInfo(&row), 0u);
    // The raw size of a system drive; auto-configuration 0 makes it "JBOD".
    EXPECT_EQ(rowText(row),
              "EID:Slt=\"252:0\" DID=40 State=\"JBOD\" DG=\"-\" Size=\"476.836 GB\" Intf=\"SAS\" "
              "SED=\"N\" PI=\"N\" SeSz=\"512B\" Model=\"VK1200S12E      \" Sp=\"U\" Type=\"JBOD\"");
    setup.caps.autoPdCache = 5;
    json::Object epd;
    drive(40)->PdInfo(&epd);
    EXPECT_NE(rowText(epd).find("Type=\"EPD\""), std::string::npos);
    setup.caps.autoPdCacheStatus = 3; // unreadable: no "Type"
    json::Object noType;
    EXPECT_EQ(drive(40)->PdInfo(&noType), 0u);
    EXPECT_EQ(rowText(noType).find("Type="), std::string::npos);
    setup.caps.autoPdCacheStatus = 0;
    json::Object jbodRow;
    EXPECT_EQ(drive(40)->PdJbodInfo(&jbodRow), 0u);
    EXPECT_NE(rowText(jbodRow).find("Intf=\"SAS\" Med=null Size="), std::string::npos) << rowText(jbodRow);

    PdDataQmx* pd = drive(41);
    json::Object first;
    pd->PdInfo(&first);
    EXPECT_NE(rowText(first).find("State=\"UGUnsp\" DG=\"-\" Size=\"1.000 MB\""), std::string::npos);
    pd->setFrnFwState(HX_PD_STATE_ONLINE);
    json::Object foreign;
    pd->PdInfo(&foreign);
    EXPECT_NE(rowText(foreign).find("State=\"Onln\""), std::string::npos);
    // A drive whose information cannot be read: nothing appended.
    json::Object none;
    EXPECT_EQ(drive(99)->PdInfo(&none), 12u);
    EXPECT_TRUE(none.Empty());
}

// The HBA library's answer to the unit serial number read.
std::vector<uint8_t> gSerialAnswer;
uint32_t gSerialStatus = 0;
uint32_t fakeItEntry(QV_LIB_CMD_PARAM* record) {
    if (record->cmdType != QV_PASSTHRU_CMD_TYPE)
        return 0;
    uint8_t* data = static_cast<uint8_t*>(record->pData);
    EXPECT_EQ(record->dataSize, 319u);
    EXPECT_EQ(data[11], 6);
    EXPECT_EQ(data[12], 0x12);
    EXPECT_EQ(data[14], 0x80);
    if (gSerialStatus)
        return gSerialStatus;
    std::memcpy(data + 64, gSerialAnswer.data(), gSerialAnswer.size());
    uint32_t length = static_cast<uint32_t>(gSerialAnswer.size());
    std::memcpy(data + 60, &length, sizeof(length));
    return 0;
}

TEST_F(DriveObject, UnitSerialNumberOfAnHbaDrive) {
    PellixItDp::resetForTest(&fakeItEntry, &fakeItEntry);
    controller.getControllerId()->setType(kLibTypeIt);
    std::string page = std::string("\x00\x80\x00\x1e", 4) + " ABCDEFGHIJKLMNOPQRSTUVWXYZ012";
    gSerialAnswer.assign(page.begin(), page.end());
    char text[32];
    EXPECT_EQ(drive(5)->qvReadUnitSerialPage(text), 0);
    EXPECT_STREQ(text, "ABCDEFGHIJKLMNOPQRS"); // 20 characters, trimmed
    gSerialAnswer = {0x00, 0x83, 0x00, 0x04, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(drive(5)->qvReadUnitSerialPage(text), 0);
    EXPECT_STREQ(text, "N/A");
    gSerialStatus = 0x8005;
    EXPECT_EQ(drive(5)->qvReadUnitSerialPage(text), 0x8005);
    EXPECT_STREQ(text, "");
    gSerialStatus = 0;
    controller.getControllerId()->setType(kLibTypeRaid);
    EXPECT_EQ(drive(5)->qvReadUnitSerialPage(text), 0);
    EXPECT_STREQ(text, "");
    PellixItDp::resetForTest(nullptr, nullptr);
}

} // namespace
