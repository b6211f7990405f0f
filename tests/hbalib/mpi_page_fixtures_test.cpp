// The MPI configuration pages of tests/fixtures/records/ (mpi-*), given to the
// simulated adapter in place of the page it builds: discovery reads them and
// takes no more than the bytes read, whatever the page claims.
#include <gtest/gtest.h>

#include <dirent.h>

#include <set>
#include <string>
#include <vector>

#include "tests/hbalib/HbaTestWorld.h"
#include "tests/support/Support.h"

using hbatest::HbaWorld;
using hbatest::Json;

namespace {

std::string fixtureFolder() {
    return support::sourceDir() + "/tests/fixtures/records/";
}

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

struct PageCase {
    const char* file;
    unsigned phys; // the PHYs discovery counts
};

const PageCase kCases[] = {
    // 24 bytes of PHY data behind the 16-byte head, whatever NumPhys says.
    {"mpi-sas-io-unit0-phys-past-end.bin", 24 / sizeof(MPI2_SAS_IO_UNIT0_PHY_DATA)},
    {"mpi-sas-io-unit0-header-only.bin", 0},
};

TEST(MpiPageFixtures, SasIoUnitPage0CountsOnlyThePhysItHolds) {
    for (const PageCase& c : kCases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = support::readFile(fixtureFolder() + c.file);
        ASSERT_FALSE(bytes.empty()) << "no fixture " << c.file;
        HbaWorld w;
        Json adapter = hbatest::smallAdapter();
        adapter["pages"] = Json::array({{{"type", MPI2_CONFIG_PAGETYPE_EXTENDED},
                                         {"extType", MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT},
                                         {"number", 0},
                                         {"hex", hexOf(bytes)}}});
        w.writeWorld(Json::array({adapter}));
        w.discover();
        ASSERT_EQ(gQVSystemIT.ctrlCount, 1u);
        EXPECT_EQ(gQVSystemIT.ctrls[0].numPhys, c.phys);
    }
}

TEST(MpiPageFixtures, EveryMpiFixtureHasARow) {
    std::set<std::string> listed, files;
    for (const PageCase& c : kCases)
        listed.insert(c.file);
    DIR* folder = opendir(fixtureFolder().c_str());
    ASSERT_NE(folder, nullptr);
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.compare(0, 4, "mpi-") == 0)
            files.insert(name);
    }
    closedir(folder);
    EXPECT_EQ(files, listed);
}

} // namespace
