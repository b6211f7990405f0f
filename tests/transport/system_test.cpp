// Host-system services that need no library: priorities, environment, host
// facts, the library file check and the sleep seam.
#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <syslog.h>
#include <unistd.h>

#include "tests/sim/SimWorkspace.h"
#include "transport/System.h"

namespace {

// Severities climb from info at 0 to emergency at 3, which 4 shares. The last case, 7, must come
// back as a warning, so high numbers are not simply clamped to the top priority.
TEST(SystemVmware, SyslogPriorities) {
    EXPECT_EQ(SystemVmware::syslogPriority(0), LOG_INFO);
    EXPECT_EQ(SystemVmware::syslogPriority(1), LOG_WARNING);
    EXPECT_EQ(SystemVmware::syslogPriority(2), LOG_CRIT);
    EXPECT_EQ(SystemVmware::syslogPriority(3), LOG_EMERG);
    EXPECT_EQ(SystemVmware::syslogPriority(4), LOG_EMERG);
    EXPECT_EQ(SystemVmware::syslogPriority(7), LOG_WARNING);
}

TEST(SystemVmware, EnvironmentAndHostFacts) {
    System* system = System::getInstance();
    ASSERT_NE(system, nullptr);
    // Cleared first so that the unset case does not depend on the environment the tests are
    // started in.
    unsetenv("KELVANE_TEST_UNSET_VARIABLE");
    EXPECT_EQ(system->getEnv("KELVANE_TEST_UNSET_VARIABLE"), "");
    setenv("KELVANE_TEST_VARIABLE", "value 1", 1);
    EXPECT_EQ(system->getEnv("KELVANE_TEST_VARIABLE"), "value 1");
    EXPECT_STREQ(system->getInstallDir(), "/usr/bin");

    // uname supplies the expected texts, so the test holds on any host: sysname "Linux" with
    // release "5.10" must give "Linux 5.10".
    struct utsname names;
    ASSERT_EQ(uname(&names), 0);
    char text[System::kTextOutputSize];
    ASSERT_EQ(system->getOsName(text), 0);
    EXPECT_EQ(std::string(text), std::string(names.sysname) + " " + names.release);
    ASSERT_EQ(system->getHostName(text), 0);
    EXPECT_STREQ(text, names.nodename);

    // The real address differs per host, so only a change is checked: the 0xEE filling exposes a
    // call that returns 0 without writing anything.
    uint8_t address[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_EQ(system->getLocalIpAddress(address), 0);
    EXPECT_NE(std::memcmp(address, "\xEE\xEE\xEE\xEE", 4), 0);
}

TEST(SystemVmware, LibraryFileMustBeOwnedAndNotWritableByOthers) {
    simtest::SimWorkspace ws(false);
    std::string file = ws.path("libcheck.so");
    std::string reason;
    ASSERT_TRUE(simtest::writeFile(file, "x", 0755));
    EXPECT_TRUE(SystemVmware::isTrustedLibraryFile(file.c_str(), &reason)) << reason;
    chmod(file.c_str(), 0775);
    EXPECT_FALSE(SystemVmware::isTrustedLibraryFile(file.c_str(), &reason));
    EXPECT_EQ(reason, "writable by group or others");
    // 0775 above adds write permission for the group, 0757 for others, so each bit is refused on
    // its own.
    chmod(file.c_str(), 0757);
    EXPECT_FALSE(SystemVmware::isTrustedLibraryFile(file.c_str(), &reason));
    // Back to the accepted mode, so that ownership is the one thing left to refuse below.
    chmod(file.c_str(), 0755);
    // Giving a file to another user takes root, so other users skip this case.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(file.c_str(), 4242, 4242), 0);
        EXPECT_FALSE(SystemVmware::isTrustedLibraryFile(file.c_str(), &reason));
        EXPECT_EQ(reason, "owned by another user");
    }
    EXPECT_FALSE(SystemVmware::isTrustedLibraryFile(ws.path("missing.so").c_str(), &reason));
    EXPECT_FALSE(SystemVmware::isTrustedLibraryFile(ws.dir().c_str(), &reason));
}

// Adds up the seconds handed to the hook, so one total proves both calls: 30 + 5 = 35.
uint32_t gSlept = 0;
uint32_t recordSleep(uint32_t seconds) {
    gSlept += seconds;
    return 0;
}

TEST(SystemVmware, SleepGoesThroughTheSeam) {
    SystemVmware::setSleepHook(&recordSleep);
    EXPECT_EQ(System::getInstance()->sleep(30), 0u);
    EXPECT_EQ(System::getInstance()->sleep(5), 0u);
    EXPECT_EQ(gSlept, 35u);
    // The hook is static and would outlive this test, so it is removed before the last call.
    SystemVmware::setSleepHook(nullptr);
    EXPECT_EQ(System::getInstance()->sleep(0), 0u); // the clock, without waiting
}

} // namespace
