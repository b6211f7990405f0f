// The IR3 entry: the initialisation gate, the command table's own answers,
// the refusal of RAID commands to an adapter with IT firmware, the settings
// file found through PELLIX_INI_FILE_PATH and the debug lines in the system
// log.
#include <chrono>
#include <gtest/gtest.h>
#include <pthread.h>
#include <thread>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/ir3/Ir3Init.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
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

// Initialisation writes the version report to the system log at a debug
// level other than 0: the driver of the first adapter, each adapter's image
// components. At level 0 the same requests are sent and nothing is written.
TEST(Ir3Frame, InitWritesTheVersionReport) {
    for (bool logging : {true, false}) {
        SCOPED_TRACE(logging ? "level 1" : "level 0");
        Json adapter = ir3test::irAdapter();
        adapter["driverVersion"] = "35.00.00.00-1vek";
        Ir3World w(Json::array({adapter}));
        w.port.paths["pellixconf.ini"] = logging ? "DEBUGLEVEL=1\n" : "DEBUGLEVEL=0\n";
        ASSERT_EQ(w.init(), 1u);
        auto startsWith = [](const std::string& line, const char* prefix) {
            return line.compare(0, std::strlen(prefix), prefix) == 0;
        };
        std::vector<std::string> report;
        for (const std::string& line : w.port.syslogLines) {
            if (report.empty() && !startsWith(line, "Library version "))
                continue;
            bool reported = false;
            for (const char* prefix :
                 {"Library version ", "OS Name ", "Driver Name ", "Controller ", "ImageComponent["})
                reported = reported || startsWith(line, prefix);
            if (!reported)
                break;
            report.push_back(line);
        }
        if (!logging) {
            EXPECT_TRUE(report.empty());
            continue;
        }
        const std::vector<std::string> expected = {
            "Library version : 05-0.16\n",
            "OS Name : VMkernel   OS Version : 7.0\n",
            "Driver Name : 35.00.00.00   Driver Version : 1vek\n",
            "Controller 0\n",
            // The version fills its 32 bytes without an end.
            "ImageComponent[0] => Name : NVDATA   Version : 14.00.00.00 (default) 14.00.01.0\n",
        };
        EXPECT_EQ(report, expected);
    }
}

// The ioctl path's probe keeps the adapters the driver names as IR3
// adapters, each with the host number its proc-tree entry gives; names that
// hold a '0' are not looked at.
TEST(Ir3Frame, IoctlDiscoveryKeepsTheHostNumber) {
    struct NameCase {
        const char* name;
        int accepted;
    };
    const NameCase names[] = {{"4", 1}, {"12", 1}, {"7x", 1}, {"10", 0}, {"0", 0}, {".", 0}, {"x", 0}};
    for (const NameCase& c : names)
        EXPECT_EQ(__VEK_PELLIX_IR3__::is_int_value(c.name), c.accepted) << c.name;

    using namespace __VEK_PELLIX_IR3__;
    SimHbaPort port;
    HbaPort* previous = setHbaPort(&port);
    port.paths["/dev/mpt3ctl"] = "";
    // "10" sorts before "4" and also names adapter 1: only the filter keeps it out.
    port.paths["/proc/scsi/mptscsih/10"] = "ioc1: VEKSAS";
    port.paths["/proc/scsi/mptscsih/4"] = "ioc1: VEKSAS";
    port.paths["/proc/scsi/mptscsih/5"] = "ioc3: VEKSAS";
    // Adapters 1 and 3 are IR3 adapters, 2 runs IT firmware, the others do not answer.
    port.ioctlHandler = [](uint32_t, void* argument, int* error) {
        MPT3_IOCTL_HEADER* header = static_cast<MPT3_IOCTL_HEADER*>(argument);
        const uint32_t n = header->adapterNumber;
        if (n < 1 || n > 3) {
            *error = ENODEV;
            return -1;
        }
        MPT3_IOCTL_IOC_INFO_DATA* info = reinterpret_cast<MPT3_IOCTL_IOC_INFO_DATA*>(header + 1);
        info->adapterType = n == 2 ? 7 : 6;
        return 0;
    };
    std::memset(static_cast<void*>(&gQVSystemIR), 0, sizeof(gQVSystemIR));
    ASSERT_EQ(QVInitMutex(&gQVSystemIR.lock), 0u);
    VMWARE_NATIVE_DRV_SUPPORT = 0;
    ASSERT_EQ(init_ioctl_handler(), 0u);
    ASSERT_EQ(OSSpecificDiscoverCtrl(), 0u);
    ASSERT_EQ(gQVSystemIR.ctrlCount, 2u);
    const uint32_t drivers[] = {1, 3}, hosts[] = {4, 5};
    for (uint32_t i = 0; i < 2; ++i) {
        CQvCtrl* ctrl = GetCtrlByIndex(i);
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(ctrl->driverIndex, drivers[i]);
        EXPECT_EQ(ctrl->m_portNum, hosts[i]);
    }
    uint32_t host = 0;
    EXPECT_EQ(qv_proc_get_host_no(0x04000009, &host), 0x800Au);
    port.paths.erase("/proc/scsi/mptscsih/5");
    EXPECT_EQ(qv_proc_get_host_no(GetCtrlByIndex(1)->ctrlId, &host), 0x8024u);
    port.paths.erase("/proc/scsi/mptscsih/4");
    EXPECT_EQ(qv_proc_get_host_no(GetCtrlByIndex(1)->ctrlId, &host), 0x8019u); // only "10" is left
    CleanUpSystem();
    gQVSystemIR.ctrlCount = 0;
    hbaPort().closeDevice(ghHalvDev);
    ghHalvDev = -1;
    QVDestroyMutex(&gQVSystemIR.lock);
    setHbaPort(previous);
}

} // namespace
