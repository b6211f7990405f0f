// A virtual drive whose information cannot be read (as when another host
// deletes it while this one shows it): the details report the drive as gone
// and go on with the next one, and nothing reads the record that the failure
// dropped (the sanitizer build shows such a read).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

// The first read of a virtual drive's information fails with status 12.
void writeFailingWorld(Kelvane& k) {
    k({"show", "ctrlcount"});
    Json world = k.worldJson();
    world["faults"] = Json::parse(R"([{"opcode": "0x03020000", "call": 1, "status": 12}])");
    k.writeWorld(world.dump());
}

const char* const kVdList = R"([
  {"DG/VD": "0/0", "TYPE": "RAID1", "State": "Optl", "Access": "RW", "Consist": "No", "Cache": "RWBD",
   "Cnd": "-", "sCC": "ON", "Size": "1.090 TB", "Name": "system"},
  {"DG/VD": "1/1", "TYPE": "RAID5", "State": "Dgrd", "Access": "RW", "Consist": "No", "Cache": "RWBD",
   "Cnd": "-", "sCC": "ON", "Size": "7.276 TB", "Name": "data"}])";

// The list rows come from the configuration: the failed read takes nothing from them.
TEST(VdReReadRun, TheListRowsNeedNoInformationRead) {
    const std::vector<std::vector<std::string>> lines = {
        {"/c0", "show", "J"}, {"/c0", "show", "all", "J"}, {"/call", "show", "J"}};
    for (const auto& args : lines) {
        SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
        Kelvane k;
        writeFailingWorld(k);
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 0);
        Json reply = Json::parse(r.out)["Controllers"][0];
        EXPECT_EQ(reply["Command Status"]["Status"], "Success");
        EXPECT_EQ(reply["Response Data"]["VD LIST"], Json::parse(kVdList));
    }
}

TEST(VdReReadRun, TheDetailsReportTheDriveThatIsGone) {
    Kelvane k;
    writeFailingWorld(k);
    auto r = k({"/c0/vall", "show", "all", "J"});
    Json reply = Json::parse(r.out)["Controllers"][0];
    EXPECT_EQ(reply["Command Status"]["Status"], "Failure");
    EXPECT_EQ(reply["Command Status"]["Detailed Status"], Json::parse(R"([
        {"VD": 0, "Status": "Failed", "ErrCd": 12, "ErrMsg": "device does not exist"},
        {"VD": 1, "Status": "Success", "ErrCd": 0, "ErrMsg": "-"}])"));
    EXPECT_FALSE(reply["Response Data"].contains("/c0/v0"));
    EXPECT_EQ(reply["Response Data"]["/c0/v1"][0]["Name"], "data");
}

} // namespace
