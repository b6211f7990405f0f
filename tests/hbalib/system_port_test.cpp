// The system port loads the management and the user library from the working
// folder, each through the descriptor it checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include "hbalib/port/SystemHbaPort.h"
#include "tests/support/Support.h"

namespace {

// The user library is loaded after the management library's descriptor is
// closed, so it gets the same descriptor number: it must still be the user
// library that answers, not the management library loaded again.
TEST(SystemPort, EachLibraryIsItsOwnThroughAReusedDescriptorNumber) {
    support::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(support::writeFile(folder.path("libvmkmgmt.so"), support::readFile(VMKMGMT_LIBRARY), 0755));
    ASSERT_TRUE(support::writeFile(folder.path("libvmkuser.so"), support::readFile(VMKUSER_LIBRARY), 0755));
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    ASSERT_EQ(chdir(folder.dir().c_str()), 0);
    SystemHbaPort& port = SystemHbaPort::instance();
    bool management = port.mgmtAvailable();
    uint32_t status = 1, inConsole = 0;
    port.vmkuserInCOS(&status, &inConsole);
    ASSERT_EQ(chdir(here), 0);
    EXPECT_TRUE(management);
    EXPECT_EQ(status, 0u) << "the user library's console check was not found";
}

} // namespace
