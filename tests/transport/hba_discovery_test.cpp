// HBA library providers and HBA discovery, against fake IT and IR3 entry points.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "base/Globals.h"
#include "transport/PellixItDp.h"

namespace {

struct FakeAdapter {
    uint32_t ctrlId;
    uint32_t bus;
    uint8_t device;
    uint8_t function;
    uint32_t infoStatus;
    uint32_t pciStatus;
};

struct FakeLibrary {
    uint32_t initStatus = 0;
    uint32_t reportedCount = 0xFFFFFFFF; // the adapters' count unless set
    std::vector<FakeAdapter> adapters;
    std::vector<std::pair<uint8_t, uint8_t>> calls;

    uint32_t answer(QV_LIB_CMD_PARAM* record) {
        calls.emplace_back(record->cmdType, record->cmd);
        uint8_t* data = static_cast<uint8_t*>(record->pData);
        if (record->cmdType == QV_SYSTEM_CMD_TYPE && record->cmd == QV_INIT_LIB)
            return initStatus;
        if (record->cmdType == QV_SYSTEM_CMD_TYPE && record->cmd == QV_EXIT_LIB)
            return 0;
        if (record->cmdType == QV_SYSTEM_CMD_TYPE && record->cmd == QV_GET_CTRL_LIST) {
            QV_CTRL_LIST* list = static_cast<QV_CTRL_LIST*>(record->pData);
            list->count =
                reportedCount != 0xFFFFFFFF ? reportedCount : static_cast<uint32_t>(adapters.size());
            for (size_t i = 0; i < adapters.size() && i < QV_CTRL_LIST_MAX_IDS; ++i)
                list->ctrlId[i] = adapters[i].ctrlId;
            return 0;
        }
        for (const FakeAdapter& a : adapters) {
            if (a.ctrlId != record->ctrlId)
                continue;
            if (record->cmd == QV_GET_CTRL_INFO) {
                data[0] = 0x4B;
                data[1] = 0x1D;
                return a.infoStatus;
            }
            if (record->cmd == QV_GET_PCI_INFO) {
                std::memcpy(data, &a.bus, 4);
                data[4] = a.device;
                data[5] = a.function;
                return a.pciStatus;
            }
        }
        return QV_ERR_INVALID_CTRL;
    }
};

FakeLibrary gIt;
FakeLibrary gIr3;
uint32_t itEntry(QV_LIB_CMD_PARAM* record) {
    return gIt.answer(record);
}
uint32_t ir3Entry(QV_LIB_CMD_PARAM* record) {
    return gIr3.answer(record);
}

class HbaDiscovery : public ::testing::Test {
protected:
    void SetUp() override {
        gIt = FakeLibrary();
        gIr3 = FakeLibrary();
        gHxOnly = gDownloadCommand = gEraseCommand = gSetGetCommand = 0;
        PellixItDp::resetForTest(&itEntry, &ir3Entry);
    }
    void TearDown() override {
        gHxOnly = gDownloadCommand = gEraseCommand = gSetGetCommand = 0;
        PellixItDp::resetForTest(nullptr, nullptr);
        for (ControllerId* id : found)
            delete id;
    }
    // Explores and keeps the identities for deletion.
    std::vector<QvItCtrlId*> explore() {
        std::vector<QvItCtrlId*> out;
        ArrayList<ControllerId*>* ids = QvItControllerExplorer::getInstance()->explore(nullptr);
        for (uint16_t i = 0; ids && i < ids->getCount(); ++i) {
            found.push_back(ids->get(i));
            out.push_back(static_cast<QvItCtrlId*>(ids->get(i)));
        }
        exploredNull = ids == nullptr;
        delete ids;
        return out;
    }
    std::vector<ControllerId*> found;
    bool exploredNull = false;
};

TEST_F(HbaDiscovery, ItAdaptersFirstThenIr3) {
    gIt.adapters = {{10, 2, 0, 0, 0, 0}, {11, 3, 1, 0, 0, 0}};
    gIr3.adapters = {{20, 5, 0, 1, 0, 0}};
    std::vector<QvItCtrlId*> ids = explore();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0]->getCtrlId(), 10u);
    EXPECT_EQ(ids[0]->getType(), 15u);
    EXPECT_EQ(ids[1]->getCtrlId(), 11u);
    EXPECT_EQ(ids[1]->getBus(), 3u);
    EXPECT_EQ(ids[1]->getDevice(), 1);
    EXPECT_EQ(ids[2]->getCtrlId(), 20u);
    EXPECT_EQ(ids[2]->getType(), 16u);
    EXPECT_EQ(ids[2]->getFunction(), 1);
    for (QvItCtrlId* id : ids) {
        EXPECT_EQ(id->getIndex(), 255);
        EXPECT_EQ(id->getState(), 1u);
    }
}

TEST_F(HbaDiscovery, NothingReportedIsNull) {
    explore();
    EXPECT_TRUE(exploredNull);
}

TEST_F(HbaDiscovery, HxOnlyAsksNoLibrary) {
    gHxOnly = 1;
    gIt.adapters = {{10, 2, 0, 0, 0, 0}};
    explore();
    EXPECT_TRUE(exploredNull);
    EXPECT_EQ(PellixItDp::getInstance(15), nullptr);
    EXPECT_EQ(PellixItDp::getInstance(16), nullptr);
    EXPECT_TRUE(gIt.calls.empty());
    EXPECT_TRUE(gIr3.calls.empty());
}

// One library failing to start does not hide the other's adapters.
TEST_F(HbaDiscovery, FailedIr3KeepsItAdapters) {
    gIr3.initStatus = 0x8002;
    gIt.adapters = {{10, 2, 0, 0, 0, 0}};
    std::vector<QvItCtrlId*> ids = explore();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0]->getType(), 15u);
    // The failed library is initialised again on the next request.
    size_t before = gIr3.calls.size();
    EXPECT_EQ(PellixItDp::getInstance(16), nullptr);
    EXPECT_EQ(gIr3.calls.size(), before + 1);
}

TEST_F(HbaDiscovery, FailedItKeepsIr3Adapters) {
    gIt.initStatus = 0x8002;
    gIr3.adapters = {{20, 5, 0, 0, 0, 0}};
    std::vector<QvItCtrlId*> ids = explore();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0]->getType(), 16u);
}

TEST_F(HbaDiscovery, AdapterStatesFollowTheMaintenanceFlag) {
    gIt.adapters = {{10, 2, 0, 0, QV_STATE_INVALID_RECOVERABLE, 0},
                    {11, 3, 0, 0, QV_STATE_INVALID_TAMPERED, 0},
                    {12, 4, 0, 0, 0x800A, 0}};
    gIr3.adapters = {{20, 5, 2, 1, 0, QV_STATE_INVALID_RECOVERABLE}, {21, 6, 0, 0, 0x800A, 0}};
    // Every adapter listed keeps its place; one whose information failed is unavailable.
    std::vector<QvItCtrlId*> show = explore();
    ASSERT_EQ(show.size(), 5u);
    EXPECT_EQ(show[0]->getState(), 0x8135u);
    EXPECT_EQ(show[0]->getBus(), 2u); // IT keeps the location
    EXPECT_EQ(show[1]->getState(), 0x8161u);
    EXPECT_EQ(show[2]->getCtrlId(), 12u);
    EXPECT_EQ(show[2]->getState(), 0u);
    EXPECT_EQ(show[3]->getCtrlId(), 20u);
    EXPECT_EQ(show[3]->getState(), 0x8135u);
    EXPECT_EQ(show[3]->getBus(), 0u); // IR3 clears it without a maintenance verb
    EXPECT_EQ(show[3]->getDevice(), 0);
    EXPECT_EQ(show[4]->getCtrlId(), 21u);
    EXPECT_EQ(show[4]->getState(), 0u);

    gDownloadCommand = 1;
    std::vector<QvItCtrlId*> download = explore();
    ASSERT_EQ(download.size(), 5u);
    EXPECT_EQ(download[0]->getState(), 1u);
    EXPECT_EQ(download[1]->getState(), 0x8161u);
    EXPECT_EQ(download[2]->getState(), 0u);
    EXPECT_EQ(download[3]->getState(), 1u);
    EXPECT_EQ(download[3]->getBus(), 5u);
    EXPECT_EQ(download[3]->getDevice(), 2);
    EXPECT_EQ(download[4]->getState(), 0u);
}

// A listed adapter whose PCI information fails keeps its place too, and no
// adapter that failed discovery is asked for its information again.
TEST_F(HbaDiscovery, UnavailableAdapterHasNoController) {
    gIt.adapters = {{10, 2, 0, 0, 0x800A, 0}};
    gIr3.adapters = {{20, 5, 0, 0, 0, 0x1234}};
    std::vector<QvItCtrlId*> ids = explore();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[1]->getCtrlId(), 20u);
    EXPECT_EQ(ids[1]->getState(), 0u);
    size_t itCalls = gIt.calls.size(), ir3Calls = gIr3.calls.size();
    testing::internal::CaptureStderr();
    for (QvItCtrlId* id : ids)
        EXPECT_EQ(QvItControllerMgmt::getInstance(0)->createController(id), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(gIt.calls.size(), itCalls);
    EXPECT_EQ(gIr3.calls.size(), ir3Calls);
}

TEST_F(HbaDiscovery, NoControllerForATamperedAdapter) {
    gIt.adapters = {{10, 2, 0, 0, 0, 0}, {11, 3, 0, 0, QV_STATE_INVALID_TAMPERED, 0}};
    std::vector<QvItCtrlId*> ids = explore();
    ASSERT_EQ(ids.size(), 2u);
    testing::internal::CaptureStderr();
    Controller* good = QvItControllerMgmt::getInstance(0)->createController(ids[0]);
    Controller* tampered = QvItControllerMgmt::getInstance(0)->createController(ids[1]);
    std::string out = testing::internal::GetCapturedStderr();
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(tampered, nullptr);
    EXPECT_EQ(out, "GetCtrlInfo : ProcessLibCommand failed; retCode = 0x8161\n");
    EXPECT_EQ(good->getControllerType(), 15);
    EXPECT_STREQ(good->getName(), "Pellix IT Controller");
    // A DCMD has no provider on an adapter; an HBA record does.
    DcmdQmxDpParams dcmd(0x01010000, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(good->execute(&dcmd), -1);
    QV_LIB_CMD_PARAM record = {};
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = QV_GET_PCI_INFO;
    record.ctrlId = 10;
    uint8_t pci[112] = {};
    record.dataSize = sizeof(pci);
    record.pData = pci;
    PellixItDpParams params(&record);
    EXPECT_EQ(good->execute(&params), 0);
    EXPECT_EQ(pci[0], 2);
    good->release();
}

TEST_F(HbaDiscovery, ProviderBasics) {
    PellixItDp* it = PellixItDp::getInstance(15);
    ASSERT_NE(it, nullptr);
    EXPECT_TRUE(it->isInitialised());
    EXPECT_EQ(PellixItDp::getInstance(15), it);
    EXPECT_EQ(PellixItDp::getInstance(7), nullptr);
    EXPECT_TRUE(it->supports(4));
    EXPECT_FALSE(it->supports(0));
    EXPECT_EQ(gIt.calls.front(), std::make_pair(uint8_t(0), uint8_t(0)));
    PellixItDp unknown("pellixnone");
    QV_LIB_CMD_PARAM record = {};
    EXPECT_EQ(unknown.processLibCommand(&record), 1u);
    PellixItDpParams params(&record);
    EXPECT_EQ(unknown.process(&params), -1);
    // The full 32-bit status comes back on the HBA path.
    gIt.adapters = {{10, 2, 0, 0, 0x12345, 0}};
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = QV_GET_CTRL_INFO;
    record.ctrlId = 10;
    uint8_t info[2384];
    record.pData = info;
    record.dataSize = sizeof(info);
    EXPECT_EQ(it->process(&params), 0x12345);
}

TEST_F(HbaDiscovery, ControllerCountIsBoundedByTheList) {
    for (uint32_t i = 0; i < 64; ++i)
        gIt.adapters.push_back({100 + i, i, 0, 0, 0, 0});
    gIt.reportedCount = 1000;
    std::vector<QvItCtrlId*> ids = explore();
    EXPECT_EQ(ids.size(), 64u);
}

} // namespace
