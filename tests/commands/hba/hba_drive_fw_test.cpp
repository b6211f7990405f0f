// The drive firmware download of host bus adapters against a fake library:
// the busy preparation and the permission reads with their waits (through
// the sleep seam), and the mode-5 fallback that later drives keep.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/hba/ITDrEnFwCp.h"
#include "grammar/TokenCodes.h"
#include "tests/commands/hba/HbaFixture.h"
#include "tests/support/StatusRows.h"
#include "transport/System.h"
#include "transport/abi/HxDriveRecords.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

const uint32_t kCtrlId = 9;

struct FakeLibrary {
    int busyPreparations = 0;  // the first k preparations answer 50
    int refusedPermission = 0; // the first k information reads have the bit clear
    bool infoFails = false;
    int failModeSevenPieces = 0; // mode-07h pieces refused with CHECK CONDITION
    int preparations = 0, infoReads = 0;
    std::vector<std::string> cdbs;

    uint32_t answer(QV_LIB_CMD_PARAM* r) {
        if (r->cmdType == QV_SYSTEM_CMD_TYPE)
            return 0;
        if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_PD_LIST) {
            HX_PD_LIST* list = static_cast<HX_PD_LIST*>(r->pData);
            list->count = 2;
            for (uint16_t i = 0; i < 2; ++i) {
                list->addr[i].deviceId = static_cast<uint16_t>(10 + i);
                list->addr[i].enclDeviceId = 2;
                list->addr[i].slotNumber = static_cast<uint8_t>(i);
            }
            return 0;
        }
        if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_ENCL_LIST) {
            HX_ENCL_LIST* list = static_cast<HX_ENCL_LIST*>(r->pData);
            list->count = 1;
            list->encl[0].deviceId = 2;
            return 0;
        }
        if (r->cmdType == QV_ENCL_CMD_TYPE)
            return 0;
        if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_CTRL_INFO) {
            ++infoReads;
            if (infoFails)
                return 0x8135;
            static_cast<uint8_t*>(r->pData)[1528] = infoReads > refusedPermission ? 1 : 0;
            return 0;
        }
        if (r->cmdType == QV_PD_CMD_TYPE && r->cmd == 0) {
            HX_PD_INFO* info = static_cast<HX_PD_INFO*>(r->pData);
            info->deviceId = r->devId;
            info->enclDeviceId = 2;
            info->slotNumber = static_cast<uint8_t>(r->devId - 10);
            info->intf.deviceInterface = 2;
            return 0;
        }
        if (r->cmdType == QV_PASSTHRU_CMD_TYPE && r->cmd == QV_DCMD_PASSTHRU) {
            const QV_DCMD_INPUT_S* input = static_cast<const QV_DCMD_INPUT_S*>(r->pData);
            if (input->opcode != 0x01130200)
                return QV_ERR_INVALID_COMMAND;
            ++preparations;
            return preparations <= busyPreparations ? 50 : 0;
        }
        if (r->cmdType == QV_PASSTHRU_CMD_TYPE && r->cmd == QV_SCSI_PASSTHRU) {
            uint8_t* head = static_cast<uint8_t*>(r->pData);
            char text[8];
            std::snprintf(text, sizeof(text), "%02x%02x", head[12], head[13]);
            cdbs.push_back(text);
            if (head[13] == 0x07 && failModeSevenPieces > 0) {
                --failModeSevenPieces;
                head[10] = 2;
            }
            return 0;
        }
        return QV_ERR_INVALID_COMMAND;
    }
};

FakeLibrary gLibrary;
uint32_t entry(QV_LIB_CMD_PARAM* record) {
    return gLibrary.answer(record);
}

std::vector<uint32_t> gSleeps;
uint32_t recordSleep(uint32_t seconds) {
    gSleeps.push_back(seconds);
    return 0;
}

class HbaDriveFw : public hbatest::Fixture {
protected:
    HbaDriveFw() : Fixture(kCtrlId, 0) {}
    void SetUp() override {
        gLibrary = FakeLibrary();
        gSleeps.clear();
        SystemVmware::setSleepHook(&recordSleep);
        begin(&entry);
        // One file per test process: ctest runs the cases side by side.
        path = testing::TempDir() + "hba_drive_fw_image_" + std::to_string(getpid()) + ".bin";
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::vector<uint8_t> bytes(40000, 0x5A);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void TearDown() override {
        SystemVmware::setSleepHook(nullptr);
        std::remove(path.c_str());
        Fixture::TearDown();
    }
    void download(const std::string& slots) {
        option(TOKEN_OBJ_ENCLOSURE, "2");
        option(TOKEN_OBJ_SLOT, slots);
        option(TOKEN_SOURCE_PATH, path);
    }
    std::vector<std::string> rows() { return support::statusRows(*getReplyContainers().detailedStatus); }
    bool has(const std::string& text) const { return printed.find(text) != std::string::npos; }

    std::string path;
};

// Busy answers of the preparation are waited out 30 s each, at most 11
// attempts; the eleventh busy answer ends the drive with status 50.
TEST_F(HbaDriveFw, BusyPreparationsAreWaitedOut) {
    gLibrary.busyPreparations = 2;
    download("0");
    ITDrEnFwCp processor;
    run(processor);
    EXPECT_EQ(gLibrary.preparations, 3);
    EXPECT_EQ(gSleeps, std::vector<uint32_t>(2, 30));
    EXPECT_EQ(gLibrary.cdbs.size(), 2u);
    EXPECT_TRUE(rows().empty());
}

TEST_F(HbaDriveFw, ABusyPreparationGivesUpAfterElevenAttempts) {
    gLibrary.busyPreparations = 100;
    download("0");
    ITDrEnFwCp processor;
    run(processor);
    EXPECT_EQ(gLibrary.preparations, 11);
    EXPECT_EQ(gSleeps, std::vector<uint32_t>(11, 30));
    EXPECT_TRUE(gLibrary.cdbs.empty());
    EXPECT_EQ(rows(), std::vector<std::string>({"/c0/e2/s0 Failure 50 Prepare for download failed."}));
}

// A refused permission is read again after the delay, at most ten reads; a
// failed read is followed by the next at once.
TEST_F(HbaDriveFw, PermissionReadsWaitTheDelay) {
    gLibrary.refusedPermission = 2;
    download("0");
    setOutputMode(2); // the progress lines on standard output
    ITDrEnFwCp waited;
    run(waited);
    EXPECT_EQ(gSleeps, std::vector<uint32_t>({15, 15}));
    EXPECT_TRUE(has("MicroCode Update Operation not allowed. Retrying...")) << printed;
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(gLibrary.cdbs.size(), 2u);
}

TEST_F(HbaDriveFw, PermissionNeverGivenRefusesTheDrive) {
    gLibrary.refusedPermission = 100;
    download("0");
    option(TOKEN_DELAY, "7");
    ITDrEnFwCp refused;
    run(refused);
    EXPECT_EQ(gSleeps, std::vector<uint32_t>(10, 7));
    EXPECT_EQ(rows(), std::vector<std::string>({"/c0/e2/s0 Failure 255 Operation not allowed."}));
    EXPECT_TRUE(gLibrary.cdbs.empty());
}

TEST_F(HbaDriveFw, UnreadablePermissionRefusesWithoutWaiting) {
    gLibrary.infoFails = true;
    download("0");
    ITDrEnFwCp refused;
    run(refused);
    EXPECT_EQ(gLibrary.infoReads, 10);
    EXPECT_TRUE(gSleeps.empty());
    EXPECT_EQ(rows(), std::vector<std::string>({"/c0/e2/s0 Failure 255 Operation not allowed."}));
}

// After a fallback the later drives go straight to mode 5.
TEST_F(HbaDriveFw, AFallbackHoldsForTheLaterDrives) {
    gLibrary.failModeSevenPieces = 1;
    download("704"); // every slot of the enclosure
    ITDrEnFwCp processor;
    run(processor);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(gLibrary.cdbs, std::vector<std::string>({"3b07", "3b05", "3b05"}));
    EXPECT_EQ(gLibrary.preparations, 1 + 1 + 2);
}

} // namespace
