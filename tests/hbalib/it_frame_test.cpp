// The IT library frame through its entry, as the test driver program sends
// it: the order of the checks, library-level commands, the command table's
// refusals, the reset latch, the settings file and the parameter block.
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "tests/hbalib/DriverRun.h"
#include "tests/hbalib/HbaTestWorld.h"
#include "transport/abi/HbaLibEntries.h"

namespace {

using hbatest::drive;

// A copy of the simulated management library in folder, with this mode, for
// the system port to load.
void installManagementLibrary(const std::string& folder, mode_t mode) {
    std::ifstream in(VMKMGMT_LIBRARY, std::ios::binary);
    std::string copy = folder + "/libvmkmgmt.so";
    {
        // The inner block closes and flushes the copy before its mode is set and a driver process
        // can load it.
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
    }
    // Set explicitly because the mode of a newly created file is cut by the umask: with a umask of
    // 022, 0775 would come out without the group write bit the test needs.
    chmod(copy.c_str(), mode);
}

// One driver run: the arguments are handled in order within it, so the library state that one
// command leaves is what the next command meets. The expected text is the whole output.
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* expected;
};

// EXPECT rather than ASSERT, so a failing case does not hide the results of those after it.
void check(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(drive(c.arguments), c.expected) << c.name;
}

// Starts the library with this settings text and returns the output from the settings line on.
// When that line is missing the whole output comes back, so the caller's failure message shows
// what was printed instead.
std::string settingsWith(const std::string& ini) {
    std::string out = drive({"--ini=" + ini, "0,0", "settings"});
    size_t at = out.find("settings ");
    return at == std::string::npos ? out : out.substr(at);
}

} // namespace

// The codes show which check answers first. 0,3 with size 259 and no data gives 0x800C, and with
// the right size of 260 it gives 0x800B, so the size is checked before the pointer. 0,8 is not
// served, yet without data it gives 0x800B, so the pointer is checked before the command is
// refused.
TEST(ItFrame, ChecksComeInOrderBeforeAndAfterInitialisation) {
    // In the last case 0,3 ignores the controller id it is given, a second exit succeeds like the
    // first, and a start after the exit works again.
    check({
        {"null record", {"null"}, "null -> 0x800B\n"},
        {"before initialisation only the extended version answers",
         {"0,4", "0,3", "1,0,ctrl=0x05000000", "7,0", "0,9", "0,12", "0,0", "0,4"},
         "0,4 -> 0x801A\n0,3 -> 0x801A\n1,0 -> 0x801A\n7,0 -> 0x801A\n0,9 -> 0x801A\n"
         "0,12 -> 0x0000 07.0906.0200.0000\n0,0 -> 0x0000 count=0\n0,4 -> 0x0000 \"06-\" \"07\"\n"},
        {"library-level sizes and pointers",
         {"0,0", "0,4,size=14", "0,12,size=27", "0,3,size=259,nodata", "0,3,size=260,nodata", "0,0,nodata",
          "0,8,size=16", "0,8,nodata", "0,10", "0,11", "0,13"},
         "0,0 -> 0x0000 count=0\n0,4 -> 0x800C\n0,12 -> 0x800C\n0,3 -> 0x800C\n0,3 -> 0x800B\n0,0 -> 0x800B\n"
         "0,8 -> 0x800E\n0,8 -> 0x800B\n0,10 -> 0x800E\n0,11 -> 0x800E\n0,13 -> 0x800E\n"},
        {"a controller command names an existing controller; exit twice",
         {"0,0", "1,0,ctrl=0x05000000", "2,0,ctrl=0", "0,3,ctrl=0x05000000", "0,9", "0,9", "0,0"},
         "0,0 -> 0x0000 count=0\n1,0 -> 0x800A\n2,0 -> 0x800A\n0,3 -> 0x0000 count=0\n0,9 -> 0x0000\n"
         "0,9 -> 0x0000\n0,0 -> 0x0000 count=0\n"},
    });
}

TEST(ItFrame, TheCommandTableRefusesWhatTheLibraryDoesNotServe) {
    hbatest::HbaWorld w;
    w.writeWorld(hbatest::Json::array({hbatest::smallAdapter()}));
    std::string world = "--world=" + w.worldPath;
    std::vector<std::string> commands = {world, "0,0", "discover", "0,3"};
    // All of these are sent to the controller that exists, so the answer comes from the command
    // table and not from the controller lookup.
    const char* refused[] = {"1,2", "1,7", "1,18", "1,43", "2,1", "2,21", "3,0",  "4,0",
                             "5,0", "6,5", "7,3",  "8,3",  "8,6", "9,0",  "1,46", "1,47"};
    for (const char* pair : refused)
        commands.push_back(std::string(pair) + ",ctrl=0x05000000");
    // One past the only controller: the lookup answers 0x800A.
    commands.push_back("1,0,ctrl=0x05000001");
    std::string expected =
        "0,0 -> 0x0000 count=1 0x05000000\ndiscover controllers=1\n0,3 -> 0x0000 count=1 0x05000000\n";
    // Built in the same order as the commands above. 1,46 and 1,47 have a refusal code of their
    // own, 0x800D, and the other pairs give 0x800E.
    for (const char* pair : refused)
        expected += std::string(pair) + " -> " +
                    (std::string(pair) == "1,46" || std::string(pair) == "1,47" ? "0x800D\n" : "0x800E\n");
    expected += "1,0 -> 0x800A\n";
    EXPECT_EQ(drive(commands), expected);
}

// 0,12 answers even before initialisation, but not under the latch. 2,9 gives 0x7115 for the
// existing controller and 0x800A for an unknown one, so for this command the controller lookup
// comes before the latch. Of the commands sent here only the exit, 0,9, succeeds.
TEST(ItFrame, TheResetLatchRefusesEverythingButCode9) {
    hbatest::HbaWorld w;
    w.writeWorld(hbatest::Json::array({hbatest::smallAdapter()}));
    EXPECT_EQ(drive({"--world=" + w.worldPath, "0,0", "discover", "latch", "0,12", "0,3",
                     "1,0,ctrl=0x05000000", "2,9,ctrl=0x05000000", "2,9,ctrl=0x05000009", "0,9"}),
              "0,0 -> 0x0000 count=1 0x05000000\ndiscover controllers=1\nlatch\n0,12 -> 0x7115\n0,3 -> "
              "0x7115\n1,0 -> 0x7115\n"
              "2,9 -> 0x7115\n2,9 -> 0x800A\n0,9 -> 0x0000\n");
}

// Numbers are narrowed to the width of their field first and limited afterwards. 258 is 0x102 and
// becomes 2, a valid level; 300 becomes 300 - 256 = 44, which is under the limit of 64 that 100 is
// cut to; 70000 becomes 70000 - 65536 = 4464. A level of 3 falls back to 0 instead of being cut to
// 2.
TEST(ItFrame, SettingsValuesAreClampedAsTheFileRuleSays) {
    // A trailing space in the expected piece ends the value, so that "level=2 " cannot match a
    // longer number. In the settings text, "|" separates one setting from the next.
    struct Setting {
        const char* ini;
        const char* expected; // a piece of the settings line
    } cases[] = {
        {"DEBUGLEVEL=3", "settings level=0 "},
        {"DEBUGLEVEL=0x2", "settings level=2 "},
        {"DEBUGLEVEL=258", "settings level=2 "},
        {"DEBUGLEVEL =2", "settings level=0 "},
        {"# DEBUGLEVEL=2", "settings level=0 "},
        {"OVERWRITE=1", "append=0 "},
        {"OVERWRITE=2", "append=1 "},
        {"MAXMANPAGECOUNT=100", "maxManPage=64 "},
        {"MAXMANPAGECOUNT=300", "maxManPage=44 "},
        {"SCSI_COMMAND_RETRY_COUNT=260", "scsiRetries=4 "},
        {"FWDOWNLOADTIMEOUT=30", "fwDownloadTimeout=30 "},
        {"ENCLOSUREPOLLING=5", "enclPolling=10 "},
        {"ENCLOSUREPOLLING=0", "enclPolling=0 "},
        {"ENCLOSUREPOLLING=", "enclPolling=300 "},
        {"ENCLOSUREPOLLING=99999999999", "enclPolling=300 "},
        {"UPLOADSIZE=", "uploadSize=0"},
        {"MAXDRVRBUFSIZE=70000", "maxDrvrBufSize=4464 "},
        {"MAXDRVRBUFSIZE=99999999999", "maxDrvrBufSize=0 "},
        {"VENDORID=0x1234", "vendorId=0x1234 "},
        {"VENDORID=99999999999", "vendorId=0x1D4B "},
        {"DEVICEIDS=1 2 3", "deviceIds=3:1,2,3 "},
        {"DEVICEIDS=1 2 3 4 5 6 7 8 9 10 11 12", "deviceIds=10:1,2,3,4,5,6,7,8,9,10 "},
        {"DEVICEIDS=1 99999999999 3", "deviceIds=1:1 "},
        {"I2C_RETRY_COUNT=9|I2C_DRIVER_NAME=i2c-dev", "i2cRetries=9 i2cDriver=\"i2c-dev\""},
    };
    // A number too large to parse gives the field's fallback: 300 for the polling time, as for an
    // empty value, 0 for the buffer size and 0x1D4B for the vendor. In the device list it ends the
    // list, so "1 99999999999 3" keeps just the 1. The list holds at most ten ids. A polling time
    // of 5 is raised to 10, while 0 stays 0.
    for (const Setting& c : cases) {
        std::string line = settingsWith(c.ini);
        EXPECT_NE(line.find(c.expected), std::string::npos) << c.ini << "\n" << line;
    }
    // 120 characters go in and 91 come out. Both quotes are part of the text searched for, so a
    // longer or shorter cut fails too.
    std::string longLine = "LIBPATH=" + std::string(120, 'a');
    std::string line = settingsWith(longLine);
    EXPECT_NE(line.find("libPath=\"" + std::string(91, 'a') + "\""), std::string::npos) << line;
}

// Both runs offer level 2 in the second place. It is taken when there is no file here, but a file
// here that is refused still counts as present, and the level stays at 0.
TEST(ItFrame, TheSettingsFileIsLookedForInVarLogOnlyWhenAbsentHere) {
    std::string there = drive({"--var-ini=DEBUGLEVEL=2", "0,0", "settings"});
    EXPECT_NE(there.find("settings level=2 "), std::string::npos) << there;
    std::string refused = drive({"--ini-refused", "--var-ini=DEBUGLEVEL=2", "0,0", "settings"});
    EXPECT_NE(refused.find("settings level=0 "), std::string::npos) << refused;
}

// Both failing calls must leave no part behind. The second one carries a valid level of 2 and
// fails on its directory, so a block stored piece by piece would show level=2 in the first
// settings line instead of the 1 from the file.
TEST(ItFrame, SetLibParamsChangesNothingWhenItFails) {
    std::string out = drive(
        {"--ini=DEBUGLEVEL=1", "0,0", "0,7,level=3,dir=/tmp", "0,7,level=2,dir=/nonexistent", "settings",
         "0,7,level=2,flags=1,dir=/tmp,vendor=0x1234", "0,6", "settings", "0,6,size=2568", "0,7,size=2568"});
    std::vector<std::string> got;
    size_t start = 0;
    // Splits the output into lines without their newlines, relying on the last line ending in one
    // as well.
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        got.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    // Nine commands follow the settings option, and each prints one line. This is an ASSERT
    // because the checks below index up to got[8].
    ASSERT_EQ(got.size(), 9u) << out;
    EXPECT_EQ(got[1], "0,7 -> 0x8019");
    EXPECT_EQ(got[2], "0,7 -> 0x8019");
    // 25 characters cover exactly "settings level=1 append=1", the two values that a stored call
    // would change.
    EXPECT_EQ(got[3].substr(0, 25), "settings level=1 append=1");
    EXPECT_NE(got[3].find("dir=\"\""), std::string::npos) << "the stored block is unchanged";
    EXPECT_EQ(got[4], "0,7 -> 0x0000");
    EXPECT_EQ(got[5],
              "0,6 -> 0x0000 level=2 flags=1 dir=\"/tmp\" maxDrvrBufSize=0 vendorId=0x1234 deviceIds=0 "
              "enclPolling=0 uploadSize=0");
    // After the successful call with flags=1, level is 2 and append has gone from 1 to 0.
    EXPECT_EQ(got[6].substr(0, 25), "settings level=2 append=0");
    EXPECT_EQ(got[7], "0,6 -> 0x800C");
    EXPECT_EQ(got[8], "0,7 -> 0x800C");
}

// The three modes differ only in write permission: 0775 adds it for the group and 0757 for others.
// Either one keeps the library from being loaded, which shows as zero controllers and not as an
// error.
TEST(ItFrame, TheSystemPortLoadsTheManagementLibraryOnlyFromATrustedFile) {
    struct Case {
        mode_t mode;
        const char* expected;
    } cases[] = {{0755, "discover controllers=1\n"},
                 {0775, "discover controllers=0\n"},
                 {0757, "discover controllers=0\n"}};
    for (const Case& c : cases) {
        hbatest::HbaWorld w;
        w.writeWorld(hbatest::Json::array({hbatest::smallAdapter()}));
        installManagementLibrary(w.folder, c.mode);
        EXPECT_EQ(drive({"--system-port", "--world=" + w.worldPath, "discover"}, w.folder), c.expected)
            << std::oct << c.mode;
    }
}

// A process that initialised the library and discovered an adapter ends
// without the library's exit: the library's clean-up at program end ends the
// management handles while the port and the management library still stand
// (in process, and loaded from a file as the tool loads it), and the process
// ends normally.
TEST(ItFrame, AProcessEndingWithoutTheExitCommandCleansUpInOneOrder) {
    for (bool systemPort : {false, true}) {
        hbatest::HbaWorld w;
        w.writeWorld(hbatest::Json::array({hbatest::smallAdapter()}));
        if (systemPort)
            installManagementLibrary(w.folder, 0755);
        std::vector<std::string> arguments = {"--world=" + w.worldPath, "0,0", "discover"};
        if (systemPort)
            arguments.insert(arguments.begin(), "--system-port");
        // Starts at a value that is not success, so the check below passes only if drive has
        // stored the real exit status.
        int status = -1;
        // The output is complete before the process begins to end, so it cannot show a failure in
        // the clean-up. The exit status checked below does.
        EXPECT_EQ(drive(arguments, w.folder, &status),
                  "0,0 -> 0x0000 count=1 0x05000000\ndiscover controllers=1\n")
            << systemPort;
        EXPECT_EQ(status, 0) << (systemPort ? "system port" : "simulated port");
    }
}

// Runs in this process and not through the driver program, because the test has to reach the lock
// inside gQVSystemIT. A command path that returned early with the lock held would block the next
// command for that controller.
TEST(ItFrame, RefusedControllerCommandsLeaveTheControllerLockFree) {
    hbatest::HbaWorld w;
    w.writeWorld(hbatest::Json::array({hbatest::smallAdapter()}));
    w.discover();
    const uint8_t pairs[][2] = {{8, 3}, {3, 0}, {4, 0}, {1, 46}, {6, 0}};
    for (const auto& pair : pairs) {
        QV_LIB_CMD_PARAM plcp;
        std::memset(&plcp, 0, sizeof(plcp));
        plcp.cmdType = pair[0];
        plcp.cmd = pair[1];
        plcp.ctrlId = hbatest::firstCtrl();
        ProcessLibCommandIT(&plcp);
        pthread_mutex_t* lock = &gQVSystemIT.ctrls[0].lock;
        int taken = -1;
        // The lock is tried from a second thread because a recursive mutex still held by this
        // thread would let this thread take it again and hide the leak. The thread that took the
        // lock also releases it, so the next pair starts with it free.
        std::thread other([&] {
            taken = pthread_mutex_trylock(lock);
            if (taken == 0)
                pthread_mutex_unlock(lock);
        });
        // The join comes before the read of taken, which the other thread writes.
        other.join();
        EXPECT_EQ(taken, 0) << int(pair[0]) << "," << int(pair[1]);
    }
}
