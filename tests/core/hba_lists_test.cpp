// Drive-selection expansion of the root processor for host bus adapters, and the
// two library helpers it reads, against a fake HBA library that answers from a
// table of drives and enclosures.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "grammar/TokenCodes.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "output/OutputSink.h"
#include "tests/support/StatusRows.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/ITUtils.h"
#include "transport/PellixItDp.h"

namespace {

const uint32_t kCtrlId = 7;
const uint32_t kEnclMissing = 0x12; // what the fake answers for an unknown enclosure

struct FakeDrive {
    uint16_t device;
    uint16_t enclosure;
    uint8_t slot;
    uint64_t sas;
};

struct Call {
    uint8_t type, cmd;
    uint32_t ctrlId;
    uint16_t devId;
    uint32_t dataSize;
    bool hasData;
};

struct FakeHba {
    std::vector<FakeDrive> drives;
    std::vector<uint16_t> enclosures;
    uint32_t pdListStatus = 0;
    uint32_t enclListStatus = 0;
    uint32_t reportedCount = 0xFFFFFFFF; // the drives' count unless set
    std::vector<Call> calls;

    uint32_t answer(QV_LIB_CMD_PARAM* r) {
        if (r->cmdType == QV_SYSTEM_CMD_TYPE)
            return 0; // init, exit
        calls.push_back({r->cmdType, r->cmd, r->ctrlId, r->devId, r->dataSize, r->pData != nullptr});
        if (r->ctrlId != kCtrlId)
            return QV_ERR_INVALID_CTRL;
        if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_PD_LIST) {
            if (r->dataSize != HX_PD_LIST_SIZE)
                return QV_ERR_INCORRECT_DATA_SIZE;
            if (pdListStatus)
                return pdListStatus;
            HX_PD_LIST* list = static_cast<HX_PD_LIST*>(r->pData);
            list->count = reportedCount != 0xFFFFFFFF ? reportedCount : static_cast<uint32_t>(drives.size());
            list->size = 32 + 24 * list->count;
            for (size_t i = 0; i < drives.size() && i < HX_PD_LIST_MAX_ENTRIES; ++i) {
                list->addr[i].deviceId = drives[i].device;
                list->addr[i].enclDeviceId = drives[i].enclosure;
                list->addr[i].slotNumber = drives[i].slot;
                list->addr[i].sasAddr[0] = drives[i].sas;
                list->addr[i].sasAddr[1] = ~drives[i].sas;
            }
            return 0;
        }
        if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_ENCL_LIST) {
            if (r->dataSize != HX_ENCL_LIST_SIZE)
                return QV_ERR_INCORRECT_DATA_SIZE;
            if (enclListStatus)
                return enclListStatus;
            HX_ENCL_LIST* list = static_cast<HX_ENCL_LIST*>(r->pData);
            list->count = static_cast<uint32_t>(enclosures.size());
            for (size_t i = 0; i < enclosures.size(); ++i)
                list->encl[i].deviceId = enclosures[i];
            return 0;
        }
        if (r->cmdType == QV_ENCL_CMD_TYPE && r->cmd == QV_GET_ENCL_CONFIG) {
            if (r->dataSize != 2048 || !r->pData)
                return QV_ERR_INCORRECT_DATA_SIZE;
            for (uint16_t e : enclosures) {
                if (e == r->devId)
                    return 0;
            }
            return kEnclMissing;
        }
        return QV_ERR_INVALID_COMMAND;
    }
};

FakeHba gIt;
FakeHba gIr3;
uint32_t itEntry(QV_LIB_CMD_PARAM* record) {
    return gIt.answer(record);
}
uint32_t ir3Entry(QV_LIB_CMD_PARAM* record) {
    return gIr3.answer(record);
}

// Exposes the drive table and the enclosure flag.
class HbaRoot : public JqCliRootCp {
public:
    const std::vector<HbaDriveRecord>* table() const { return hbaDriveTable; }
    uint8_t notFound() const { return enclosureNotFound; }
};

class HbaLists : public ::testing::Test {
protected:
    void SetUp() override {
        gIt = FakeHba();
        gIr3 = FakeHba();
        gHxOnly = 0;
        PellixItDp::resetForTest(&itEntry, &ir3Entry);
        id.setType(kLibTypeIt);
        setOutputMode(1);
        getOutputSink().totalReplies = 0;
        getOutputSink().remainingReplies = 0;
        getReplyContainers().detailedStatus->Clear();
        gReplyPrinted = 0;
        gCtrlIndex = 1;
        gNoController = 0;
    }
    void TearDown() override {
        gHxOnly = 0;
        PellixItDp::resetForTest(nullptr, nullptr);
        setOutputMode(2);
        gCtrlIndex = 0;
    }
    // Options in the order the grammar gives them.
    void option(uint16_t key, const std::string& value) {
        values.emplace_back(new KeyValue(key, value));
        cmd.getKeyValueList()->pushBack(values.back().get());
    }
    void select(const std::string& enclosures, const std::vector<std::string>& slots) {
        size_t start = 0;
        while (true) {
            size_t comma = enclosures.find(',', start);
            option(TOKEN_OBJ_ENCLOSURE, enclosures.substr(start, comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        for (const std::string& s : slots)
            option(TOKEN_OBJ_SLOT, s);
    }
    int expand() {
        ArrayList<unsigned short> ids(0);
        testing::internal::CaptureStdout();
        int result = root.qvExtractDriveList(&wrapper, &cmd, &ids);
        printed = testing::internal::GetCapturedStdout();
        got.clear();
        for (uint16_t i = 0; i < ids.getCount(); ++i)
            got.push_back(ids.get(i));
        EXPECT_EQ(root.table(), nullptr) << "the drive table outlives the expansion";
        return result;
    }
    std::vector<std::string> rows() { return support::statusRows(*getReplyContainers().detailedStatus); }
    bool described(const std::string& text) const {
        return printed.find("\"Status\" : \"Failure\",\n\t\t\"Description\" : \"" + text + "\"") !=
               std::string::npos;
    }
    // Two enclosures, listed 20 before 10; enclosure 10's own device (10) is in
    // the drive list, so is an empty slot record and a directly attached drive.
    void standardWorld() {
        gIt.enclosures = {20, 10};
        gIt.drives = {{31, 20, 3, 0x5000000000000031ull},
                      {30, 20, 1, 0x30},
                      {12, 10, 2, 0x12},
                      {11, 10, 0, 0x11},
                      {10, 10, 5, 0x10},
                      {0xFFFF, 10, 4, 0},
                      {40, 0xFFFF, 0, 0x40}};
    }

    QvItCtrlId id{kCtrlId, 2, 0, 0, kAdapterGood, 1};
    QvItController hba{&id};
    ITCpController wrapper{&hba, nullptr};
    HbaRoot root;
    CmdObject cmd;
    std::vector<std::unique_ptr<KeyValue>> values;
    std::string printed;
    std::vector<unsigned short> got;
};

TEST_F(HbaLists, AllEnclosuresWithoutEnclosureRepliesNoEnclosure) {
    gIt.drives = {{40, 0xFFFF, 0, 0x40}};
    select("704", {"704"});
    EXPECT_EQ(expand(), -1);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(described("No Enclosure found.")) << printed;
    EXPECT_NE(printed.find("\"Controller\" : 1,"), std::string::npos) << printed;
}

TEST_F(HbaLists, AllEnclosuresAllSlotsInListOrderSlotSortedWithoutEnclosureDevices) {
    standardWorld();
    select("704", {"704"});
    EXPECT_EQ(expand(), 0);
    // Enclosures in the list's order, drives by slot; neither the enclosure's
    // own device 10, nor the empty slot, nor the direct drive.
    EXPECT_EQ(got, (std::vector<unsigned short>{30, 31, 11, 12}));
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(printed.empty());
}

TEST_F(HbaLists, AllEnclosuresNamedSlotsRowTheMissingOnes) {
    standardWorld();
    select("704", {"1", "5"});
    EXPECT_EQ(expand(), 0);
    EXPECT_EQ(got, (std::vector<unsigned short>{30}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c1/e20/s5 Failure -1 Drive not found",
                                                "/c1/e10/s1 Failure -1 Drive not found",
                                                "/c1/e10/s5 Failure -1 Drive not found"}));
}

TEST_F(HbaLists, NamedSlotsKeepOrderAndRowTheMissingOne) {
    standardWorld();
    select("10", {"0", "5", "4", "0"});
    EXPECT_EQ(expand(), 0);
    // Slot 5 holds the enclosure's own device and slot 4 no device: neither is a drive.
    EXPECT_EQ(got, (std::vector<unsigned short>{11, 11}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c1/e10/s5 Failure -1 Drive not found",
                                                "/c1/e10/s4 Failure -1 Drive not found"}));
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(root.notFound(), 0);
    // The enclosure was asked for by its configuration page.
    bool asked = false;
    for (const Call& c : gIt.calls) {
        if (c.type == QV_ENCL_CMD_TYPE) {
            asked = true;
            EXPECT_EQ(c.cmd, QV_GET_ENCL_CONFIG);
            EXPECT_EQ(c.ctrlId, kCtrlId);
            EXPECT_EQ(c.devId, 10);
            EXPECT_EQ(c.dataSize, 2048u);
            EXPECT_TRUE(c.hasData);
        }
    }
    EXPECT_TRUE(asked);
}

TEST_F(HbaLists, DirectlyAttachedDrives) {
    struct Case {
        std::vector<std::string> slots;
        bool withDirect;
        int result;
        std::vector<unsigned short> ids;
        std::vector<std::string> rows;
        bool noDriveReply;
    };
    const std::vector<Case> cases = {
        {{"704"}, false, -1, {}, {"/c1/sall Failure -1 Drives not found"}, true},
        {{"704"}, true, 0, {40}, {}, false},
        {{"0", "2"}, true, 0, {40}, {"/c1/s2 Failure -1 Drive not found"}, false},
        {{"2"}, false, -1, {}, {"/c1/s2 Failure -1 Drive not found"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots[0] + (c.withDirect ? " with a direct drive" : " without"));
        gIt = FakeHba();
        gIt.enclosures = {10};
        gIt.drives = {{11, 10, 0, 0x11}, {0xFFFF, 0xFFFF, 2, 0}};
        if (c.withDirect)
            gIt.drives.push_back({40, 0xFFFF, 0, 0x40});
        cmd.getKeyValueList()->clear();
        values.clear();
        getReplyContainers().detailedStatus->Clear();
        gReplyPrinted = 0;
        select("65535", c.slots);
        EXPECT_EQ(expand(), c.result);
        EXPECT_EQ(got, c.ids);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(described("No drive found!"), c.noDriveReply) << printed;
    }
}

TEST_F(HbaLists, NamedEnclosureMissing) {
    standardWorld();
    select("9", {"704"});
    EXPECT_EQ(expand(), static_cast<int>(kEnclMissing)); // the library's status
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c1/e9/sall Failure -1 Enclosure 9 not found"}));
    EXPECT_EQ(root.notFound(), 1);
    EXPECT_TRUE(printed.empty());

    getReplyContainers().detailedStatus->Clear();
    cmd.getKeyValueList()->clear();
    values.clear();
    select("9", {"3", "4"});
    EXPECT_EQ(expand(), static_cast<int>(kEnclMissing));
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c1/e9/s3 Failure -1 Enclosure 9 not found"}));
}

TEST_F(HbaLists, NamedEnclosureWithoutDrives) {
    standardWorld();
    gIt.enclosures.push_back(30);
    select("30", {"704"});
    EXPECT_EQ(expand(), -1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c1/sALL Failure -1 Drives not found"}));
    EXPECT_TRUE(described("No drive found!")) << printed;
}

TEST_F(HbaLists, EmptyEnclosureNamedFirstDoesNotHideTheNext) {
    standardWorld();
    gIt.enclosures.push_back(30);
    select("30,10", {"704"});
    EXPECT_EQ(expand(), 0);
    EXPECT_EQ(got, (std::vector<unsigned short>{11, 12}));
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(printed.empty());
}

TEST_F(HbaLists, LibraryFailuresComeBackUnchanged) {
    standardWorld();
    select("704", {"704"});
    gIt.pdListStatus = 0x8019;
    EXPECT_EQ(expand(), 0x8019);
    EXPECT_TRUE(printed.empty());

    gIt.pdListStatus = 0;
    gIt.enclListStatus = 0x8025;
    EXPECT_EQ(expand(), 0x8025);
    EXPECT_TRUE(printed.empty());

    gIt.enclListStatus = QV_ERR_INVALID_CTRL;
    EXPECT_EQ(expand(), static_cast<int>(QV_ERR_INVALID_CTRL));
    EXPECT_EQ(printed, "Invalid controller ID\n");

    // An adapter without drives: no reply, no rows.
    gIt = FakeHba();
    gIt.enclosures = {10};
    EXPECT_EQ(expand(), -1);
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(got.empty());
}

TEST_F(HbaLists, DriveTableSortedByEnclosureThenSlot) {
    standardWorld();
    HX_PD_LIST list = {};
    ASSERT_EQ(ITUtils::GetPdList(kLibTypeIt, kCtrlId, &list), 0);
    root.buildQvPdTable(&list);
    ASSERT_NE(root.table(), nullptr);
    std::vector<std::pair<int, int>> order;
    for (const HbaDriveRecord& r : *root.table()) {
        order.emplace_back(r.enclDeviceId, r.slot);
        EXPECT_EQ(r.enclDeviceIdCopy, r.enclDeviceId);
        EXPECT_EQ(r.reserved6, 0);
        EXPECT_EQ(r.reserved18, 0);
    }
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{
                         {10, 0}, {10, 2}, {10, 4}, {10, 5}, {20, 1}, {20, 3}, {0xFFFF, 0}}));
    const HbaDriveRecord& high = (*root.table())[5]; // device 31
    EXPECT_EQ(high.deviceId, 31);
    EXPECT_EQ(high.sasAddrLow, 0x31u);
    EXPECT_EQ(high.sasAddrHigh, 0x50000000u);
    // A second build replaces the first.
    list.count = 1;
    root.buildQvPdTable(&list);
    ASSERT_NE(root.table(), nullptr);
    EXPECT_EQ(root.table()->size(), 1u);
}

TEST_F(HbaLists, EnclosureConfigWithoutProviderFails) {
    gIt.enclosures = {10};
    EXPECT_EQ(root.GetEnclConfigInfo(kLibTypeIt, 10, kCtrlId), 0u);
    EXPECT_EQ(root.GetEnclConfigInfo(kLibTypeIt, 11, kCtrlId), kEnclMissing);
    gIt.calls.clear();
    EXPECT_NE(root.GetEnclConfigInfo(kLibTypeRaid, 10, kCtrlId), 0u); // no HBA library of that type
    gHxOnly = 1;
    EXPECT_NE(root.GetEnclConfigInfo(kLibTypeIt, 10, kCtrlId), 0u); // HBA libraries switched off
    EXPECT_TRUE(gIt.calls.empty());
}

TEST(HbaLibraryHelpers, PdListCopiesTheListedEntriesOfTheRightLibrary) {
    gIt = FakeHba();
    gIr3 = FakeHba();
    PellixItDp::resetForTest(&itEntry, &ir3Entry);
    gIt.drives = {{1, 0xFFFF, 0, 0x1}};
    gIr3.drives = {{2, 9, 1, 0x2}, {3, 9, 2, 0x3}};

    EXPECT_EQ(ITUtils::GetPdList(kLibTypeIt, kCtrlId, nullptr), -1);
    EXPECT_TRUE(gIt.calls.empty()); // nothing sent

    HX_PD_LIST list;
    std::memset(&list, 0xAB, sizeof(list));
    ASSERT_EQ(ITUtils::GetPdList(kLibTypeIr3, kCtrlId, &list), 0);
    EXPECT_TRUE(gIt.calls.empty());
    ASSERT_EQ(gIr3.calls.size(), 1u);
    EXPECT_EQ(gIr3.calls[0].type, QV_CTRL_CMD_TYPE);
    EXPECT_EQ(gIr3.calls[0].cmd, QV_GET_PD_LIST);
    EXPECT_EQ(gIr3.calls[0].dataSize, HX_PD_LIST_SIZE);
    EXPECT_EQ(list.count, 2u);
    EXPECT_EQ(list.addr[1].deviceId, 3);
    EXPECT_EQ(list.addr[1].enclDeviceId, 9);
    EXPECT_EQ(list.addr[1].slotNumber, 2);
    EXPECT_EQ(list.addr[2].deviceId, 0xABAB); // only the listed entries are copied

    // A failed read leaves the caller's list alone.
    std::memset(&list, 0xAB, sizeof(list));
    gIt.pdListStatus = 0x8019;
    EXPECT_EQ(ITUtils::GetPdList(kLibTypeIt, kCtrlId, &list), 0x8019);
    EXPECT_EQ(list.count, 0xABABABABu);

    // More entries than the list holds: the count is held to its capacity.
    gIt.pdListStatus = 0;
    gIt.reportedCount = 1000;
    ASSERT_EQ(ITUtils::GetPdList(kLibTypeIt, kCtrlId, &list), 0);
    EXPECT_EQ(list.count, HX_PD_LIST_MAX_ENTRIES);
    PellixItDp::resetForTest(nullptr, nullptr);
}

TEST(HbaLibraryHelpers, EnclosureListIsZeroedAndReportsAnUnknownController) {
    gIt = FakeHba();
    PellixItDp::resetForTest(&itEntry, &ir3Entry);
    gIt.enclosures = {5, 6};
    HX_ENCL_LIST list;
    std::memset(&list, 0xAB, sizeof(list));
    ASSERT_EQ(ITUtils::GetEnclListFunc(kLibTypeIt, &list, kCtrlId), 0);
    EXPECT_EQ(list.count, 2u);
    EXPECT_EQ(list.encl[1].deviceId, 6);
    EXPECT_EQ(list.encl[2].deviceId, 0); // zeroed before the read
    EXPECT_EQ(list.encl[0].slotDeviceId[63], 0);

    testing::internal::CaptureStdout();
    EXPECT_EQ(ITUtils::GetEnclListFunc(kLibTypeIt, &list, kCtrlId + 1),
              static_cast<int>(QV_ERR_INVALID_CTRL));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid controller ID\n");
    EXPECT_EQ(ITUtils::GetEnclListFunc(kLibTypeIt, nullptr, kCtrlId), -1);
    PellixItDp::resetForTest(nullptr, nullptr);
}

} // namespace
