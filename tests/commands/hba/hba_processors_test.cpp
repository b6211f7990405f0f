// The restart and locate processors of host bus adapters against a fake HBA
// library: the requests they send, their rows, descriptions and statuses.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/hba/ITDrlocateCp.h"
#include "commands/hba/ITRestartCp.h"
#include "commands/hba/ITShwDrvCp.h"
#include "commands/hba/ITStopDrCp.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "grammar/TokenCodes.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "output/OutputSink.h"
#include "tests/commands/hba/HbaFixture.h"
#include "tests/support/StatusRows.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/PellixItDp.h"
#include "transport/abi/HxDriveRecords.h"

namespace {

const uint32_t kCtrlId = 7;

struct FakeDrive {
    uint16_t device;
    uint16_t enclosure;
    uint8_t slot;
    uint8_t scsiType;
};

struct Call {
    uint8_t type, cmd;
    uint16_t devId;
};

struct FakeHba {
    std::vector<FakeDrive> drives;
    std::vector<uint16_t> enclosures;
    std::map<uint16_t, uint32_t> locateStatus; // by device
    uint16_t pdInfoFailsFor = 0xFFFF;
    uint32_t resetStatus = 0;
    std::vector<Call> calls;

    uint32_t answer(QV_LIB_CMD_PARAM* r) {
        if (r->cmdType == QV_SYSTEM_CMD_TYPE)
            return 0;
        if (r->ctrlId != kCtrlId)
            return QV_ERR_INVALID_CTRL;
        if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_PD_LIST) {
            HX_PD_LIST* list = static_cast<HX_PD_LIST*>(r->pData);
            list->count = static_cast<uint32_t>(drives.size());
            for (size_t i = 0; i < drives.size(); ++i) {
                list->addr[i].deviceId = drives[i].device;
                list->addr[i].enclDeviceId = drives[i].enclosure;
                list->addr[i].slotNumber = drives[i].slot;
            }
            return 0;
        }
        if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_ENCL_LIST) {
            HX_ENCL_LIST* list = static_cast<HX_ENCL_LIST*>(r->pData);
            list->count = static_cast<uint32_t>(enclosures.size());
            for (size_t i = 0; i < enclosures.size(); ++i)
                list->encl[i].deviceId = enclosures[i];
            return 0;
        }
        if (r->cmdType == QV_ENCL_CMD_TYPE && r->cmd == QV_GET_ENCL_CONFIG) {
            for (uint16_t e : enclosures) {
                if (e == r->devId)
                    return 0;
            }
            return 0x12;
        }
        calls.push_back({r->cmdType, r->cmd, r->devId});
        if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_CTRL_INFO)
            return r->dataSize == QV_CTRL_INFO_SIZE ? 0u : static_cast<uint32_t>(QV_ERR_INCORRECT_DATA_SIZE);
        if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == 26)
            return r->dataSize == 0 && !r->pData ? resetStatus : QV_ERR_INCORRECT_DATA_SIZE;
        if (r->cmdType != QV_PD_CMD_TYPE)
            return QV_ERR_INVALID_COMMAND;
        const FakeDrive* drive = nullptr;
        for (const FakeDrive& d : drives)
            drive = d.device == r->devId ? &d : drive;
        if (!drive)
            return 12;
        if (r->cmd == 0) {
            if (r->dataSize != HX_PD_INFO_SIZE || r->devId == pdInfoFailsFor)
                return QV_ERR_INCORRECT_DATA_SIZE;
            HX_PD_INFO* info = static_cast<HX_PD_INFO*>(r->pData);
            info->deviceId = drive->device;
            info->deviceType = drive->scsiType;
            info->enclDeviceId = drive->enclosure;
            info->slotNumber = drive->slot;
            return 0;
        }
        if (r->cmd == 8 || r->cmd == 9) {
            auto it = locateStatus.find(r->devId);
            return it == locateStatus.end() ? 0 : it->second;
        }
        return QV_ERR_INVALID_COMMAND;
    }
};

FakeHba gIt;
uint32_t itEntry(QV_LIB_CMD_PARAM* record) {
    return gIt.answer(record);
}

class HbaProcessors : public hbatest::Fixture {
protected:
    HbaProcessors() : Fixture(kCtrlId, 1) {}
    void SetUp() override {
        gIt = FakeHba();
        begin(&itEntry);
        // Enclosure 2 with its own device 2, a disk outside any enclosure.
        gIt.enclosures = {2};
        gIt.drives = {{10, 2, 0, 0}, {2, 2, 8, 13}, {11, 2, 1, 0}, {12, 2, 3, 0}, {40, 0xFFFF, 5, 0}};
    }
    void locate(const std::string& enclosure, const std::string& slot) {
        option(TOKEN_OBJ_ENCLOSURE, enclosure);
        option(TOKEN_OBJ_SLOT, slot);
        option(TOKEN_LOCATE, "");
    }
    std::vector<std::string> rows() { return support::statusRows(*getReplyContainers().detailedStatus); }
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const Call& c : gIt.calls)
            out.push_back(std::to_string(c.type) + "," + std::to_string(c.cmd) + ":" +
                          std::to_string(c.devId));
        return out;
    }
    bool has(const std::string& text) const { return printed.find(text) != std::string::npos; }
};

TEST_F(HbaProcessors, StartLocateSendsOnePerDiskAndSkipsTheEnclosureDevice) {
    locate("704", "704");
    ITDrlocateCp cp;
    EXPECT_EQ(run(cp), 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"2,0:10", "2,8:10", "2,0:11", "2,8:11", "2,0:12", "2,8:12"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c1/e2/s0 Success 0 -", "/c1/e2/s1 Success 0 -",
                                                "/c1/e2/s3 Success 0 -"}));
    EXPECT_TRUE(has("\"Description\" : \"Start Drive Locate Succeeded\"")) << printed;
}

TEST_F(HbaProcessors, StopLocateSendsOnlyTheStopAndNamesADirectDriveWithoutEnclosure) {
    locate("65535", "5");
    ITStopDrCp cp;
    EXPECT_EQ(run(cp), 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"2,0:40", "2,9:40"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c1/s5 Success 0 -"}));
    EXPECT_TRUE(has("\"Description\" : \"Stop Drive Locate Succeeded\"")) << printed;
}

// A failing disk: its row carries the library status, the others go on, and
// the command status is the status's low byte.
TEST_F(HbaProcessors, ALocateFailureKeepsTheOtherDisksAndReportsTheLowByte) {
    gIt.locateStatus[11] = 0x8107;
    locate("2", "704");
    ITDrlocateCp cp;
    EXPECT_EQ(run(cp), 7);
    EXPECT_EQ(rows(), (std::vector<std::string>{"/c1/e2/s0 Success 0 -", "/c1/e2/s1 Failure 33031 -",
                                                "/c1/e2/s3 Success 0 -"}));
    EXPECT_TRUE(has("\"Description\" : \"Start Drive Locate Failed.\"")) << printed;
    EXPECT_TRUE(has("\"ErrCd\" : 33031")) << printed;
}

// An unreadable drive stops the command there; the twins differ in the result.
TEST_F(HbaProcessors, AnUnreadableDriveEndsTheCommandAtThatDrive) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stop" : "start");
        SetUp();
        cmd.getKeyValueList()->clear();
        values.clear();
        gIt.pdInfoFailsFor = 11;
        locate("2", "704");
        ITDrlocateCp start;
        ITStopDrCp stopCp;
        int result = stop ? run(stopCp) : run(start);
        EXPECT_EQ(result, stop ? static_cast<int>(QV_ERR_INCORRECT_DATA_SIZE) : -1);
        EXPECT_EQ(sent(), (std::vector<std::string>{"2,0:10", stop ? "2,9:10" : "2,8:10", "2,0:11"}));
        EXPECT_EQ(rows().size(), 1u);
        EXPECT_TRUE(has("\"Description\" : \"Failed to get PD Info!\"")) << printed;
    }
}

// The drive show asks the library once for each drive's record and, for the
// details, once for the controller information: the row and the detail of a
// drive are built from the same answers.
TEST_F(HbaProcessors, TheDriveShowAsksEachRecordOnce) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "show all" : "show");
        SetUp();
        cmd.getKeyValueList()->clear();
        values.clear();
        option(TOKEN_OBJ_ENCLOSURE, "2");
        option(TOKEN_OBJ_SLOT, "704");
        if (all)
            option(TOKEN_ALL, "");
        ITShwDrvCp cp;
        EXPECT_EQ(run(cp), 0) << printed;
        std::map<uint16_t, int> drives;
        int controller = 0;
        for (const Call& c : gIt.calls) {
            if (c.type == QV_PD_CMD_TYPE && c.cmd == 0)
                ++drives[c.devId];
            controller += c.type == QV_CTRL_CMD_TYPE && c.cmd == QV_GET_CTRL_INFO;
        }
        EXPECT_EQ(drives, (std::map<uint16_t, int>{{10, 1}, {11, 1}, {12, 1}})) << printed;
        EXPECT_EQ(controller, all ? 1 : 0);
        EXPECT_TRUE(has(all ? "\"Drive /c1/e2/s3 - Detailed Information\"" : "\"EID:Slt\" : \"2:3\""))
            << printed;
    }
}

TEST_F(HbaProcessors, LocateWithoutTheKeywordIsRefusedWithoutARequest) {
    option(TOKEN_OBJ_ENCLOSURE, "2");
    option(TOKEN_OBJ_SLOT, "0");
    ITDrlocateCp cp;
    EXPECT_EQ(run(cp), -1);
    EXPECT_TRUE(gIt.calls.empty());
    EXPECT_TRUE(has("\"Description\" : \"Unsupported command\"")) << printed;
}

TEST_F(HbaProcessors, ASuccessfulResetShowsTheRestartRow) {
    ITRestartCp cp;
    EXPECT_EQ(run(cp), 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"1,26:0"}));
    EXPECT_TRUE(has("\"Description\" : \"Reset Controller successful\"")) << printed;
    EXPECT_TRUE(has("\"Detailed Status\" : [\n\t\t\t{\n\t\t\t\t\"Ctrl\" : 1,\n\t\t\t\t\"Property\" : "
                    "\"Adapter Restart\",\n\t\t\t\t\"Value\" : 0\n\t\t\t}\n\t\t]"))
        << printed;
}

TEST_F(HbaProcessors, AFailedResetReportsTheStatusWithoutARow) {
    gIt.resetStatus = 0x800E;
    ITRestartCp cp;
    EXPECT_EQ(run(cp), 0x800E);
    EXPECT_TRUE(has("\"Description\" : \"Reset Controller failed\\n\"")) << printed;
    EXPECT_FALSE(has("Detailed Status")) << printed;
}

} // namespace
