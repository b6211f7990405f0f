// The IR3 entry: the initialisation gate, the command table's own answers,
// the refusal of RAID commands to an adapter with IT firmware, the settings
// file found through PELLIX_INI_FILE_PATH and the debug lines in the system
// log.
#include <chrono>
#include <gtest/gtest.h>
#include <pthread.h>
#include <thread>

#include "hbalib/ir3/Ir3System.h"
#include "tests/hbalib/DriverRun.h"
#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using hbatest::drive;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

TEST(Ir3Frame, BeforeInitOnlyTheVersionAnswers) {
    EXPECT_EQ(drive({"--ir3", "0,4,size=15", "0,12", "1,0", "0,9", "0,4,size=14"}),
              "0,4 -> 0x0000 \"05-0\" \"16\"\n0,12 -> 0x801A\n1,0 -> 0x801A\n0,9 -> 0x801A\n0,4 -> 0x800C\n");
}

TEST(Ir3Frame, TheCommandTableAnswersItsOwnCodes) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    Json listed = w.run(QV_SYSTEM_CMD_TYPE, QV_GET_CTRL_LIST, 0, QV_CTRL_LIST_SIZE).u32(4);
    EXPECT_EQ(listed, kCtrl);
    struct Case {
        uint8_t type, cmd;
        uint32_t ctrl, expected;
    };
    const Case cases[] = {
        {0, 12, 0, 0x800E},     {1, 32, kCtrl, 0x8119},    {1, 43, kCtrl, 0x8119},
        {1, 44, kCtrl, 0x8128}, {1, 45, kCtrl, 0x800E},    {1, 47, kCtrl, 0x800E},
        {6, 4, kCtrl, 0x800E},  {1, 0, kCtrl + 1, 0x800A}, {7, 0, 0x05000000, 0x800A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "," + std::to_string(c.cmd));
        EXPECT_EQ(w.run(c.type, c.cmd, c.ctrl).status, c.expected);
    }
}

// An adapter without integrated RAID, and one whose IOC page 6 allows no
// volume, are served as IT adapters: RAID commands are refused without
// taking the controller's lock, drive commands keep information, locate and
// allowed operations.
TEST(Ir3Frame, AnAdapterInItModeRefusesRaidCommands) {
    Json itFirmware = ir3test::irAdapter();
    itFirmware["iocFacts"]["iocCapabilities"] = "0x007A85DC";
    Json noVolumes = ir3test::irAdapter();
    noVolumes["raid"]["limits"]["maxVolumes"] = 0;
    for (const Json& adapter : {itFirmware, noVolumes}) {
        Ir3World w(Json::array({adapter}));
        ASSERT_EQ(w.init(), 1u);
        EXPECT_EQ(w.run(QV_LD_CMD_TYPE, 0, kCtrl).status, 0x800Du);
        EXPECT_EQ(w.run(QV_CONFIG_CMD_TYPE, 9, kCtrl).status, 0x800Du);
        EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 1, kCtrl).status, 0x800Eu);
        EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 7, kCtrl).status, 0x800Eu);
        EXPECT_EQ(w.driveInfo(0).status, 0u);
        // The refusal left the lock free for another thread (the library's
        // monitor threads may hold it a moment: a few tries).
        int locked = -1;
        std::thread other([&] {
            pthread_mutex_t* lock = &__VEK_PELLIX_IR3__::gQVSystemIR.ctrls[0].lock;
            for (int attempt = 0; attempt < 500 && locked != 0; ++attempt) {
                locked = pthread_mutex_trylock(lock);
                if (locked != 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (locked == 0)
                pthread_mutex_unlock(lock);
        });
        other.join();
        EXPECT_EQ(locked, 0);
    }
}

TEST(Ir3Frame, SettingsComeFromTheFolderTheEnvironmentNames) {
    struct Case {
        const char* name;
        bool here, there;
        uint8_t retries;
    };
    const Case cases[] = {
        {"only in the named folder", false, true, 3},
        {"the current folder first", true, true, 7},
        {"neither", false, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ir3World w(Json::array({ir3test::irAdapter()}));
        w.port.environment["PELLIX_INI_FILE_PATH"] = "/cfg";
        if (c.there)
            w.port.paths["/cfg/pellixconf.ini"] = "DEBUGLEVEL=1\nSCSI_COMMAND_RETRY_COUNT=3\n";
        if (c.here)
            w.port.paths["pellixconf.ini"] = "DEBUGLEVEL=1\nSCSI_COMMAND_RETRY_COUNT=7\n";
        ASSERT_EQ(w.init(), 1u);
        EXPECT_EQ(__VEK_PELLIX_IR3__::gQVSystemIR.scsiCommandRetryCount, c.retries);
        bool logged = false;
        for (const std::string& line : w.port.syslogLines)
            logged = logged || line == "Entering DiscoverCtrl";
        EXPECT_EQ(logged, c.here || c.there);
    }
}

} // namespace
