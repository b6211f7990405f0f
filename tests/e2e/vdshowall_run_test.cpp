// The virtual-drive detail display through the binary: "show all" of one and of
// every virtual drive in text and JSON, the JBOD details of a drive command,
// the wording of the OEM edition, and failing reads, on the default world and
// on a small world with an SSD cache, a two-node controller and a JBOD.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

// Each row pairs a command line with the golden file for its output. The Golden test hands over
// the whole table, so a further display needs only a new row here.
const e2e::GoldenCase kCases[] = {
    {"details of a RAID 5 on a two-node controller",
     "vdshowall",
     {"/c0/v0", "show", "all"},
     0,
     "vdshowall/v0-show-all.txt"},
    {"details of every drive, SSD cache included",
     "vdshowall",
     {"/c0/vall", "show", "all", "J"},
     0,
     "vdshowall/vall-show-all.json"},
    {"JBOD details of a directly attached drive",
     "vdshowall",
     {"/c0/s3", "show", "jbod", "all"},
     0,
     "vdshowall/jbod-show-all.txt"},
};

TEST(VdShowAllRun, Golden) {
    e2e::runGoldenCases(kCases);
}

// The member names in the order of the output, which ordered_json keeps. Comparing the result with
// a list therefore checks that no section is missing, added or out of place; a null value gives an
// empty list.
std::vector<std::string> names(const Json& object) {
    std::vector<std::string> out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.push_back(it.key());
    return out;
}

// The first controller's part of the reply. A helper that returns a value cannot use ASSERT_FALSE,
// so unreadable output is recorded as a failure and an empty object goes back, which the caller
// can still index.
Json reply(const simtest::RunResult& r) {
    Json j = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    return j.is_discarded() ? Json::object() : j["Controllers"][0];
}

// Writes the small world, after letting edit change its first controller in place. The parameter
// is a plain function pointer, so only lambdas without captures fit; a test that needs a local
// value reads the world back with worldJson() and writes it again.
void writeSmallWorld(Kelvane& k, void (*edit)(Json& controller) = nullptr) {
    Json world = Json::parse(simtest::readFile(e2e::e2eSourcePath("worlds/vdshowall.json")));
    if (edit)
        edit(world["controllers"][0]);
    k.writeWorld(world.dump());
}

// The expected property names in display order, compared as a whole through names(). The OEM
// wording replaces some of them, so this list holds for the default edition only.
const std::vector<std::string> kDefaultProperties = {"Strip Size",
                                                     "Number of Blocks",
                                                     "VD has Emulated PD",
                                                     "Span Depth",
                                                     "Number of Drives Per Span",
                                                     "Write Cache(initial setting)",
                                                     "Disk Cache Policy",
                                                     "Encryption",
                                                     "Data Protection",
                                                     "Active Operations",
                                                     "Exposed to OS",
                                                     "OS Drive Name",
                                                     "Creation Date",
                                                     "Creation Time",
                                                     "Emulation type",
                                                     "Cachebypass size",
                                                     "Cachebypass Mode",
                                                     "Is LD Ready for OS Requests",
                                                     "SCSI NAA Id",
                                                     "Unmap Enabled"};

TEST(VdShowAllRun, EveryDriveOfTheDefaultWorldInJson) {
    Kelvane k;
    auto r = k({"/c0/vall", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json data = reply(r)["Response Data"];
    // Each drive brings three sections, its row, its physical drives and its properties, and all
    // three come before those of the next drive.
    EXPECT_EQ(names(data), (std::vector<std::string>{"/c0/v0", "PDs for VD 0", "VD0 Properties", "/c0/v1",
                                                     "PDs for VD 1", "VD1 Properties"}));
    EXPECT_EQ(names(data["VD0 Properties"]), kDefaultProperties);
    EXPECT_EQ(names(data["VD1 Properties"]), kDefaultProperties);
    EXPECT_EQ(data["/c0/v1"][0]["TYPE"], "RAID5");
    EXPECT_EQ(data["PDs for VD 1"].size(), 3u);
    const Json& v1 = data["VD1 Properties"];
    EXPECT_EQ(v1["Strip Size"], "128 KB");
    // The count does not fit in 32 bits. It agrees with the size in the summary row: 15625879552
    // blocks of 512 bytes are 7451 GiB, and 7451 / 1024 gives 7.276.
    EXPECT_EQ(v1["Number of Blocks"], 15625879552LL);
    EXPECT_EQ(v1["Number of Drives Per Span"], 3);
    EXPECT_EQ(v1["Creation Date"], "12-03-2024");
    EXPECT_EQ(v1["Creation Time"], "09:58:04 AM");
    EXPECT_EQ(v1["SCSI NAA Id"], "6001d4b0c1e2f3002d82e3ac00000001");
    EXPECT_EQ(reply(r)["Command Status"]["Status"], "Success");
}

TEST(VdShowAllRun, DefaultWorldTextHasEverySectionInOrder) {
    Kelvane k;
    auto r = k({"/c0/v1", "show", "all"});
    EXPECT_EQ(r.exitCode, 0);
    // Each search starts where the previous piece was found, so a piece that is printed too early
    // is not found and the test fails. This checks the order without fixing the text in between.
    size_t at = 0;
    for (const char* part :
         {"/c0/v1 :\n======\n", "1/1   RAID5 Dgrd  RW     No      RWBD  -   ON  7.276 TB data \n",
          "EID=Enclosure Device ID| VD=Virtual Drive| DG=Drive Group|Rec=Recovery\n",
          "PDs for VD 1 :\n============\n", "252:2    10 Onln   1",
          "EID=Enclosure Device ID|Slt=Slot No.|DID=Device ID|DG=DriveGroup\n",
          "VD1 Properties :\n==============\nStrip Size = 128 KB\n",
          "Active Operations = Consistency Check (37%)\nExposed to OS = Yes\nOS Drive Name = \n",
          "Unmap Enabled = No\n"}) {
        size_t found = r.out.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\n" << r.out;
        at = found;
    }
}

TEST(VdShowAllRun, NewDriveOfTheWalkHasItsDetails) {
    Kelvane k;
    // The new drive is stored in the world of this workspace, where the second run finds it. The
    // default world holds drives 0 and 1, so it becomes VD 2, and slots 8 to 10 account for its
    // three physical drives.
    auto r = k({"/c0", "add", "vd", "r5", "drives=252:8-10"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    r = k({"/c0/v2", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json data = reply(r)["Response Data"];
    EXPECT_EQ(names(data), (std::vector<std::string>{"/c0/v2", "PDs for VD 2", "VD2 Properties"}));
    EXPECT_EQ(data["PDs for VD 2"].size(), 3u);
    // Stamped by the controller's clock when it was created.
    EXPECT_EQ(data["VD2 Properties"]["Creation Date"], "14-03-2025") << data.dump();
    EXPECT_EQ(data["VD2 Properties"]["Creation Time"], "09:30:00 AM");
    EXPECT_EQ(data["VD2 Properties"]["Span Depth"], 1);
}

TEST(VdShowAllRun, OemWordingNamesAndSizes) {
    Kelvane k;
    writeSmallWorld(k, [](Json& c) { c["oem"] = {{"oemId", 3}}; });
    auto r = k({"/c0/v0", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json data = reply(r)["Response Data"];
    // data is not const, so indexing it with a missing name would insert a null. This assertion
    // stops the test first and prints the whole output.
    ASSERT_TRUE(data.contains("VD0 Properties")) << r.out;
    const Json& props = data["VD0 Properties"];
    EXPECT_TRUE(props.contains("VD has Emulated Drive")) << props.dump();
    // The absence is checked as well, so that a property printed under both wordings fails the
    // test.
    EXPECT_FALSE(props.contains("VD has Emulated PD"));
    EXPECT_EQ(props["Write Cache Status"], "Enabled");
    EXPECT_EQ(props["Data Integrity"], "Disabled");
    EXPECT_FALSE(props.contains("Data Protection"));
    EXPECT_EQ(data["/c0/v0"][0]["Size"], "2.182 TiB");
}

TEST(VdShowAllRun, FailingDefaultsReadKeepsThePropertiesAndFails) {
    Kelvane k;
    writeSmallWorld(k);
    Json world = k.worldJson();
    // The braces nest as the list of array elements, one object, and its name and value pairs. The
    // fault gives no call number, unlike one that is meant for a single call.
    world["faults"] = Json::array({{{"opcode", "0x010E0201"}, {"status", 3}}});
    k.writeWorld(world.dump());
    auto r = k({"/c0/v0", "show", "all", "J"});
    // The exit code is the status of the failed read, the same 3 that the detailed row gives as
    // ErrCd.
    EXPECT_EQ(r.exitCode, 3) << r.out;
    Json rep = reply(r);
    EXPECT_EQ(rep["Command Status"]["Status"], "Failure");
    EXPECT_EQ(rep["Command Status"]["Detailed Status"][0]["VD"], 0);
    EXPECT_EQ(rep["Command Status"]["Detailed Status"][0]["ErrCd"], 3);
    const Json& props = rep["Response Data"]["VD0 Properties"];
    EXPECT_FALSE(props.contains("Emulation type")) << props.dump();
    // In the property order this one comes after "Emulation type", so the display went on past the
    // value it could not read.
    EXPECT_EQ(props["Unmap Enabled"], "Yes");
    // Counts the journal's requests with this opcode; a line without an opcode counts as none.
    // Exactly one means that the failed read was not tried again.
    int defaultsReads = 0;
    for (const Json& line : k.journal("QV_DCMD_PASSTHRU"))
        defaultsReads += line.value("opcode", "") == "0x010E0201";
    EXPECT_EQ(defaultsReads, 1);
}

TEST(VdShowAllRun, FailingProgressReadDropsThePropertiesOnly) {
    Kelvane k;
    writeSmallWorld(k);
    Json world = k.worldJson();
    // The mbox0 value limits the fault to virtual drive 0, so that the same read for drive 1
    // succeeds and its properties can be expected below.
    world["faults"] = Json::array({{{"opcode", "0x03080000"}, {"mbox0", 0}, {"status", 12}}});
    k.writeWorld(world.dump());
    auto r = k({"/c0/vall", "show", "all", "J"});
    Json rep = reply(r);
    EXPECT_EQ(rep["Command Status"]["Status"], "Failure");
    Json data = rep["Response Data"];
    // Drive 0 keeps its row and its physical drives and loses only "VD0 Properties"; drive 1 is
    // shown in full.
    EXPECT_EQ(names(data), (std::vector<std::string>{"/c0/v0", "PDs for VD 0", "/c0/v1", "PDs for VD 1",
                                                     "VD1 Properties"}));
    EXPECT_EQ(rep["Command Status"]["Detailed Status"].size(), 2u);
    EXPECT_EQ(rep["Command Status"]["Detailed Status"][0]["Status"], "Failed");
    EXPECT_EQ(rep["Command Status"]["Detailed Status"][1]["Status"], "Success");
}

TEST(VdShowAllRun, EncryptionTypesOfJbods) {
    struct Case {
        int type;
        // Type 7 stands for a value without a wording: the property is still printed, with an
        // empty text, and the command succeeds.
        const char* text;
    } cases[] = {{0, "None"}, {1, "FDE"}, {2, "Controller Based"}, {7, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Kelvane k;
        writeSmallWorld(k);
        Json world = k.worldJson();
        // The third virtual drive entry belongs to the JBOD that the command addresses by its slot
        // as /c0/s3.
        world["controllers"][0]["config"]["virtualDrives"][2]["encryption"] = c.type;
        k.writeWorld(world.dump());
        auto r = k({"/c0/s3", "show", "jbod", "all", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(reply(r)["Response Data"]["JBOD /c0/s3 Properties"]["Encryption"], c.text);
    }
}

} // namespace
