// /cx show all through the binary: the sections in their order in text and
// JSON, and a failing section that leaves the rest of the report.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

// These 17 names serve twice: as the keys that open "Response Data" in JSON and as the headings in
// text, so spelling and order must fit both. Tables such as "PD LIST" follow them and are left out
// here. A section added to the report among these has to be added at the same place in this list.
const std::vector<std::string> kSectionOrder = {"Basics",
                                                "Version",
                                                "Bus",
                                                "Pending Images in Flash",
                                                "Status",
                                                "Supported Adapter Operations",
                                                "Enterprise Key management", // drive security is supported
                                                "Supported PD Operations",
                                                "Supported VD Operations",
                                                "HwCfg",
                                                "Policies",
                                                "Boot",
                                                "High Availability",
                                                "Defaults",
                                                "Capabilities",
                                                "Scheduled Tasks",
                                                "Secure Boot"};

// Gives the keys in document order, which works only because Json is ordered_json here. Plain
// nlohmann::json would sort them by name and the order checks would mean nothing.
std::vector<std::string> memberNames(const Json& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it)
        names.push_back(it.key());
    return names;
}

// Where each section heading stands in the text reply; npos when missing.
std::vector<size_t> headingPlaces(const std::string& out) {
    std::vector<size_t> places;
    // The underline is as long as the bare name, without " :", so "Boot" is searched as "\nBoot
    // :\n====\n". The leading line break matters: it keeps "Boot" from matching inside "\nSecure
    // Boot :\n", where a space stands before it.
    for (const std::string& name : kSectionOrder)
        places.push_back(out.find("\n" + name + " :\n" + std::string(name.size(), '=') + "\n"));
    return places;
}

// Runs the same command twice on one world, first as text and then as JSON, and holds both replies
// to kSectionOrder.
TEST(ShowAllRun, TheDefaultWorldInTextAndJson) {
    Kelvane k;
    // The result of unlink is ignored on purpose: a world file that does not exist yet serves just
    // as well.
    unlink(k.worldPath().c_str()); // the built-in default world
    auto text = k({"/c0", "show", "all"});
    EXPECT_EQ(text.exitCode, 0);
    const std::string progress =
        "Generating detailed summary of the adapter, it may take a while to complete.\n\n";
    // The progress line has to be the very start of the output, not merely somewhere in it.
    ASSERT_EQ(text.out.compare(0, progress.size(), progress), 0) << text.out;
    std::vector<size_t> places = headingPlaces(text.out);
    for (size_t i = 0; i < places.size(); ++i) {
        // This check is needed beside the order check: npos is the largest size_t, so a missing
        // heading would still count as standing after the one before it.
        EXPECT_NE(places[i], std::string::npos) << kSectionOrder[i] << "\n" << text.out;
        if (i) {
            EXPECT_LT(places[i - 1], places[i]) << kSectionOrder[i];
        }
    }
    // Several of these strings span line breaks, so they also fix which rows are neighbours, for
    // example Model directly after Controller = 0.
    for (const char* row :
         {"Controller = 0\nModel = VEK Halvorn 9560-16i\nSerial Number = SKA1928M0A\n",
          "PCI Address = 00:3b:00:00\n", "Vendor Id = 0x1D4B\n", "Driver Name = halvorn_sas\n",
          "Image name = No pending images\n", "BBU Status = 0\n",
          "Supported Adapter Operations :\n============================\nRebuild Rate = Yes\n",
          "Min Strip Size = 64 KB\nMax Strip Size = 1.000 MB\n", "TOPOLOGY :\n", "PD LIST :\n",
          "BBU_Info :\n"})
        EXPECT_NE(text.out.find(row), std::string::npos) << row << "\n" << text.out;

    auto json = k({"/c0", "show", "all", "J"});
    EXPECT_EQ(json.exitCode, 0);
    // In JSON mode the progress line has to stay away, since text ahead of the document would make
    // the parse below throw.
    EXPECT_EQ(json.out.find("Generating detailed summary"), std::string::npos);
    Json reply = Json::parse(json.out);
    // This refers into reply and copies nothing, so reply must outlive it. Through a const
    // reference operator[] must not be used on a missing key, which is why presence is tested with
    // contains or find.
    const Json& response = reply["Controllers"][0]["Response Data"];
    std::vector<std::string> names = memberNames(response);
    // Stops the test before begin() + 17 could run past the end of a shorter list.
    ASSERT_GE(names.size(), kSectionOrder.size());
    // Only the first 17 names are compared, so what follows the sections may grow without touching
    // this test.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + kSectionOrder.size()), kSectionOrder);
    EXPECT_EQ(response["Basics"]["Controller"], 0);
    EXPECT_EQ(response["Bus"]["Vendor Id"], 0x1D4B); // a number in JSON
    EXPECT_EQ(response["Version"]["Driver Version"], "7.719.04.00-1vek");
    EXPECT_EQ(response["Status"]["Controller Status"], "Needs Attention"); // the world has a degraded array
    EXPECT_TRUE(response.contains("PD LIST"));
    EXPECT_EQ(response.find("Legacy Message"), response.end());
}

// Gets the default world from a first run, adds one fault to it and runs the report on the result.
// The failure has to show in the command's status while the sections remain.
TEST(ShowAllRun, AFailingPciQueryStillGivesTheWholeReport) {
    Kelvane k;
    unlink(k.worldPath().c_str());
    // An assertion, because the file read next exists only after this run.
    ASSERT_EQ(k({"/c0", "show"}).exitCode, 0); // writes the default world out
    Json world = Json::parse(simtest::readFile(k.worldPath()));
    world["faults"] = Json::parse(R"([{"command": "QV_GET_PCI_INFO", "status": 3}])");
    k.writeWorld(world.dump());
    auto json = k({"/c0", "show", "all", "J"});
    Json reply = Json::parse(json.out);
    const Json& status = reply["Controllers"][0]["Command Status"];
    const Json& response = reply["Controllers"][0]["Response Data"];
    EXPECT_EQ(status["Status"], "Failure") << json.out;
    // The unread address is shown as "NA" and its row is kept, so a reader of the report still
    // finds the key.
    EXPECT_EQ(response["Basics"]["PCI Address"], "NA") << json.out;
    // Only the type is fixed here; the value is left open.
    EXPECT_EQ(response["Basics"]["Revision No"].is_string(), true);
    std::vector<std::string> names = memberNames(response);
    ASSERT_GE(names.size(), kSectionOrder.size());
    // The full order is expected again, "Bus" included, although the PCI query behind the fault
    // failed.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + kSectionOrder.size()), kSectionOrder);
    EXPECT_TRUE(response.contains("PD LIST"));
}

} // namespace

namespace {

// The world with its first controller in a two-node cluster whose peer is
// incompatible, auto balance enabled.
Json clusteredWorld(Kelvane& k) {
    // The default world is fetched by running the tool once without a world file. The changed
    // world is only returned: the caller has to write it before it takes effect.
    unlink(k.worldPath().c_str());
    // EXPECT and not ASSERT, because ASSERT_ macros return without a value and so do not compile
    // in a function that returns Json.
    EXPECT_EQ(k({"/c0", "show"}).exitCode, 0); // writes the default world out
    Json world = Json::parse(simtest::readFile(k.worldPath()));
    // A reference into world, so the edits below land in the returned object. The other
    // controllers keep their default settings.
    Json& controller = world["controllers"][0];
    controller["info"]["clusterPermitted"] = 2;
    // Sixteen bytes in upper case with spaces. The report is expected to print them joined, in
    // lower case and without the FF byte: "...000A FF 10..." becomes "...000a10...", 30 digits in
    // place of 32.
    controller["info"]["clusterId"] = "01 23 45 67 89 AB CD EF 00 0A FF 10 20 30 40 50";
    // The flags are appended to those the controller already has. Of these five, the hardware and
    // security key flags each give a row under "Incompatible Details";
    // cluster.exclusiveLdNotSupported is expected to give none.
    for (const char* flag : {"cluster.peerIsPresent", "cluster.peerIsIncompatible", "cluster.hwIncompatible",
                             "cluster.securityKeyMismatch", "cluster.exclusiveLdNotSupported"})
        controller["info"]["flags"].push_back(flag);
    // Auto balance is set among the properties, not in info with the cluster flags.
    controller["properties"]["flags"].push_back("configAutoBalance");
    return world;
}

// A missing name yields names.size(), one past the last index, so it counts as later than the
// names present. With 20 names and no "Boot" the result is 20, which the bounds check at the call
// catches.
size_t indexOf(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return i;
    return names.size();
}

// Checks the same sections in three ways: exact text, the return codes in the debug log, and the
// JSON members with their neighbours.
TEST(ShowAllRun, BootHighAvailabilityAndSecureBootSections) {
    Kelvane k;
    unlink(k.worldPath().c_str());
    // Has to come before the first run, since the return codes checked further down are read from
    // that run's debug log.
    k.writeSettings("DEBUGLEVEL=4\n");
    auto text = k({"/c0", "show", "all"});
    EXPECT_EQ(text.exitCode, 0);
    // One string covers both sections, so it also proves that nothing stands between them and
    // fixes the blank lines. It shows the short, three-row form of "High Availability" that a
    // controller outside a cluster gets.
    const std::string boot = "\nBoot :\n====\n"
                             "BIOS Enumerate VDs = 1\n"
                             "Stop BIOS on Error = Off\n"
                             "Delay during POST = 0\n"
                             "Spin Down Mode = all\n"
                             "Enable Ctrl-R = Yes\n"
                             "Enable Qavo = No\n"
                             "Enable PreBoot CLI = Yes\n"
                             "Enable BIOS = Yes\n"
                             "Max Drives to Spinup at One Time = 4\n"
                             "Maximum number of direct attached drives to spin up in 1 min = 2\n"
                             "Delay Among Spinup Groups (sec) = 2\n"
                             "Allow Boot with Preserved Cache = Off\n\n\n"
                             "High Availability :\n=================\n"
                             "Topology Type = None\n"
                             "Cluster Permitted = No\n"
                             "Cluster Active = No\n\n\n";
    const std::string secureBoot = "\nSecure Boot :\n===========\n"
                                   "Secure Boot Enabled = Yes\n"
                                   "Controller in Soft Secure Mode = No\n"
                                   "Controller in Hard Secure Mode = Yes\n"
                                   "Key Update Pending = No\n"
                                   "Remaining Secure Boot Key Slots = 7\n";
    const size_t bootAt = text.out.find(boot);
    const size_t secureAt = text.out.find(secureBoot);
    EXPECT_NE(bootAt, std::string::npos) << text.out;
    EXPECT_NE(secureAt, std::string::npos) << text.out;
    // If the left-hand text were missing, find would give npos and the comparison would fail, so
    // these lines check presence as well as order.
    EXPECT_LT(text.out.find("\nPolicies :\n"), bootAt);
    EXPECT_LT(text.out.find("\nCapabilities :\n"), secureAt);
    EXPECT_LT(secureAt, text.out.find("TOPOLOGY :\n"));
    EXPECT_LT(text.out.find("Rework Date = 02/09/21\nRevision No = 03002\n"), bootAt);
    // None of the three sections failed.
    const std::string log = k.debugLog();
    for (const char* line :
         {"SwCtAlCp::process getShowBoot retCode=0\n", "SwCtAlCp::process getShowClusterInfo retCode=0\n",
          "SwCtAlCp::process getSecureBootDetails retCode=0\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;

    auto json = k({"/c0", "show", "all", "J"});
    Json reply = Json::parse(json.out);
    const Json& response = reply["Controllers"][0]["Response Data"];
    std::vector<std::string> names = memberNames(response);
    const size_t bootIndex = indexOf(names, "Boot");
    // Covers a missing "Boot" too: its index would then be names.size(), and one more than that is
    // never below the size.
    ASSERT_LT(bootIndex + 1, names.size());
    EXPECT_EQ(names[bootIndex - 1], "Policies");
    EXPECT_EQ(names[bootIndex + 1], "High Availability");
    EXPECT_LT(indexOf(names, "Capabilities"), indexOf(names, "Secure Boot"));
    EXPECT_LT(indexOf(names, "Secure Boot"), indexOf(names, "PD LIST"));
    EXPECT_EQ(response["Boot"]["Max Drives to Spinup at One Time"], 4); // numbers stay numbers
    EXPECT_EQ(response["Boot"]["Spin Down Mode"], "all");
    // Objects of ordered_json compare as sequences, so a different order or an extra member fails
    // this, not just a wrong value.
    EXPECT_EQ(response["High Availability"],
              Json::parse(R"({"Topology Type": "None", "Cluster Permitted": "No", "Cluster Active": "No"})"));
    EXPECT_EQ(response["Secure Boot"]["Remaining Secure Boot Key Slots"], 7);

    // The second controller has no secure boot: no section.
    Json second = Json::parse(k({"/c1", "show", "all", "J"}).out);
    const Json& other = second["Controllers"][0]["Response Data"];
    // Shows that the second controller's report was really produced, so the missing "Secure Boot"
    // below is not the effect of an empty reply.
    EXPECT_TRUE(other.contains("Boot"));
    EXPECT_FALSE(other.contains("Secure Boot"));
}

TEST(ShowAllRun, AClusteredControllerWithAnIncompatiblePeer) {
    Kelvane k;
    // The argument is evaluated first: the helper runs the tool on the default world, and only
    // then is the clustered world written over it.
    k.writeWorld(clusteredWorld(k).dump());
    auto json = k({"/c0", "show", "all", "J"});
    Json reply = Json::parse(json.out);
    EXPECT_EQ(reply["Controllers"][0]["Response Data"]["High Availability"], Json::parse(R"({
        "Topology Type": "Server Storage Cluster",
        "Domain Id": "0123456789abcdef000a1020304050",
        "Peer Controller Status": "Incompatible",
        "Maximum Controller Nodes": 2,
        "ConfigAutoBalance": "Enable",
        "Incompatible Details": [{"Details": "Hardware Incompatible"},
                                 {"Details": "Security key mismatch between controllers"}]})"));
    auto text = k({"/c0", "show", "all"});
    // In text the list of details becomes a table under its own heading. The column takes the
    // width of its longest cell, the 41 characters of the security key row plus a space, and
    // shorter cells are padded, so the trailing spaces belong to the expected output.
    const std::string expected = "\nHigh Availability :\n=================\n"
                                 "Topology Type = Server Storage Cluster\n"
                                 "Domain Id = 0123456789abcdef000a1020304050\n"
                                 "Peer Controller Status = Incompatible\n"
                                 "Maximum Controller Nodes = 2\n"
                                 "ConfigAutoBalance = Enable\n\n"
                                 "Incompatible Details :\n====================\n\n"
                                 "------------------------------------------\n"
                                 "Details                                   \n"
                                 "------------------------------------------\n"
                                 "Hardware Incompatible                     \n"
                                 "Security key mismatch between controllers \n"
                                 "------------------------------------------\n";
    EXPECT_NE(text.out.find(expected), std::string::npos) << text.out;
}

TEST(ShowAllRun, DefaultsCapabilitiesAndScheduledTasksOfTheDefaultWorld) {
    Kelvane k;
    k.setEnv("TZ=UTC0"); // the schedule's launch times are local times
    unlink(k.worldPath().c_str());
    auto json = k({"/c0", "show", "all", "J"});
    EXPECT_EQ(json.exitCode, 0);
    Json reply = Json::parse(json.out);
    const Json& response = reply["Controllers"][0]["Response Data"];
    std::vector<std::string> names = memberNames(response);
    // With "High Availability" missing, ha equals names.size() and the next assertion stops the
    // test. In the expected order ha is 12, so the slice takes indexes 13 to 15.
    const size_t ha = std::find(names.begin(), names.end(), "High Availability") - names.begin();
    ASSERT_LT(ha + 3, names.size()) << json.out;
    EXPECT_EQ(std::vector<std::string>(names.begin() + ha + 1, names.begin() + ha + 4),
              (std::vector<std::string>{"Defaults", "Capabilities", "Scheduled Tasks"}));

    const Json& defaults = response["Defaults"];
    // An exact count, so a row added to or dropped from "Defaults" shows up here; the last test of
    // the file expects the same 35.
    EXPECT_EQ(defaults.size(), 35u) << defaults.dump();
    EXPECT_EQ(defaults["Phy Polarity"], 0); // a number in JSON
    EXPECT_EQ(defaults["Strip Size"], "128 KB");
    EXPECT_EQ(defaults["Write Policy"], "WB");
    EXPECT_EQ(defaults["Default spin down time (mins)"], 30);
    EXPECT_EQ(defaults["Restore Hot Spare on Insertion"], "No");
    EXPECT_EQ(defaults["Auto Enhanced Import"], "Yes");
    EXPECT_EQ(defaults["BreakMirror RAID Support"], "supported for all redundant RAID levels");
    EXPECT_EQ(memberNames(defaults).back(), "Time taken to detect CME");

    const Json& caps = response["Capabilities"];
    std::vector<std::string> capNames = memberNames(caps);
    // An assertion, because the next check steps back three places from the end.
    ASSERT_EQ(capNames.size(), 24u) << caps.dump();
    // The strip sizes close the section. They are also the two rows that remain when the
    // manufacturing defaults cannot be read, as the next test shows.
    EXPECT_EQ(std::vector<std::string>(capNames.end() - 3, capNames.end()),
              (std::vector<std::string>{"FDE Drive Mix Support", "Min Strip Size", "Max Strip Size"}));
    EXPECT_EQ(caps["Supported Drives"], "SAS, SATA, NVMe");
    EXPECT_EQ(caps["RAID Level Supported"], "RAID0, RAID1, RAID5, RAID6, RAID00, RAID10, RAID50, RAID60");
    EXPECT_EQ(caps["Max Parallel Commands"], 5101);
    EXPECT_EQ(caps["Max Data Transfer Size"], "2048 sectors");

    // The whole section is compared, seven members in order. The intervals are in hours: 672 hrs
    // is 28 days and 168 hrs is 7 days.
    EXPECT_EQ(response["Scheduled Tasks"], Json::parse(R"({
        "Consistency Check Reoccurrence": "672 hrs",
        "Next Consistency check launch": "03/18/2025, 08:00:00",
        "Patrol Read Reoccurrence": "168 hrs",
        "Next Patrol Read launch": "03/17/2025, 12:00:00",
        "Battery learn Reoccurrence": "672 hrs",
        "Next Battery Learn": "03/28/2025, 09:00:00",
        "OEMID": "VEK"})"));
    // If the reply has no "Detailed Status", operator[] on the non-const reply inserts a null, and
    // looping over null does nothing.
    for (const Json& row : reply["Controllers"][0]["Command Status"]["Detailed Status"]) {
        for (const char* fallback : {"Failed to get Defaults Information", "Failed to get Capabilities",
                                     "Failed to get Schedule Task Information"})
            EXPECT_NE(row.value("ErrMsg", ""), fallback) << row.dump();
    }

    auto text = k({"/c0", "show", "all"});
    EXPECT_EQ(text.exitCode, 0);
    // Heading and first rows are searched together, which ties the rows to this section.
    const size_t defaultsAt =
        text.out.find("\nDefaults :\n========\nPhy Polarity = 0\nPhy PolaritySplit = 0\n");
    const size_t capsAt =
        text.out.find("\nCapabilities :\n============\nSupported Drives = SAS, SATA, NVMe\n");
    const size_t tasksAt = text.out.find("\nScheduled Tasks :\n===============\n"
                                         "Consistency Check Reoccurrence = 672 hrs\n"
                                         "Next Consistency check launch = 03/18/2025, 08:00:00\n"
                                         "Patrol Read Reoccurrence = 168 hrs\n"
                                         "Next Patrol Read launch = 03/17/2025, 12:00:00\n"
                                         "Battery learn Reoccurrence = 672 hrs\n"
                                         "Next Battery Learn = 03/28/2025, 09:00:00\n"
                                         "OEMID = VEK\n");
    // Assertions, so that the order checks below compare real positions and not npos.
    ASSERT_NE(defaultsAt, std::string::npos) << text.out;
    ASSERT_NE(capsAt, std::string::npos) << text.out;
    ASSERT_NE(tasksAt, std::string::npos) << text.out;
    EXPECT_LT(defaultsAt, capsAt);
    EXPECT_LT(capsAt, tasksAt);
    EXPECT_NE(text.out.find("FDE Drive Mix Support = No\nMin Strip Size = 64 KB\n"), std::string::npos);
}

// Each case starts from an untouched copy of the default world, so one case's change never reaches
// the next.
TEST(ShowAllRun, UnscheduledAndFailingReadsOfTheLaterSections) {
    Kelvane k;
    k.setEnv("TZ=UTC0");
    unlink(k.worldPath().c_str());
    ASSERT_EQ(k({"/c0", "show"}).exitCode, 0); // writes the default world out
    const Json original = Json::parse(simtest::readFile(k.worldPath()));
    // The return type auto drops the reference, so the controller's reply is copied out before the
    // parsed document is destroyed.
    auto reply = [&k](const Json& world) {
        k.writeWorld(world.dump());
        auto run = k({"/c0", "show", "all", "J"});
        // Exit code 0 is expected in the failing cases too: there the failure shows only in the
        // reply's "Command Status".
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return Json::parse(run.out)["Controllers"][0];
    };

    // No scheduling: the section is the text "NA", and that is no failure.
    Json world = original;
    world["controllers"][0]["ccSchedule"]["supported"] = false;
    Json controller = reply(world);
    EXPECT_EQ(controller["Response Data"]["Scheduled Tasks"], "NA");
    for (const Json& row : controller["Command Status"]["Detailed Status"])
        EXPECT_NE(row.value("ErrCd", 0), 2) << row.dump();
    k.writeWorld(world.dump());
    auto text = k({"/c0", "show", "all"});
    // In text "NA" makes the section a plain row after a blank line, with no heading and no
    // underline.
    EXPECT_NE(text.out.find("\nMax Strip Size = 1.000 MB\n\nScheduled Tasks = NA\n"), std::string::npos)
        << text.out;

    // Unreadable manufacturing defaults: "Defaults" stays empty, "Capabilities"
    // holds only the strip sizes, and the failure is the firmware's text.
    world = original;
    world["faults"] = Json::parse(R"([{"opcode": "0x010E0201", "status": 3}])");
    controller = reply(world);
    // Valid only until controller is assigned again. The last case therefore reads through
    // controller and not through this reference.
    const Json& response = controller["Response Data"];
    EXPECT_EQ(controller["Command Status"]["Status"], "Failure");
    // One row is expected, although both "Defaults" and "Capabilities" lose their data. ErrCd is
    // the fault's status 3, and the space at the end of the message is part of the text.
    EXPECT_EQ(
        controller["Command Status"]["Detailed Status"],
        Json::parse(R"([{"Ctrl": 0, "Status": "Failed", "ErrCd": 3, "ErrMsg": "invalid arguments "}])"));
    // The key has to be there with an empty object; a null or a missing member would not compare
    // equal.
    EXPECT_EQ(response["Defaults"], Json::object());
    EXPECT_EQ(response["Capabilities"],
              Json::parse(R"({"Min Strip Size": "64 KB", "Max Strip Size": "1.000 MB"})"));
    EXPECT_EQ(response["Scheduled Tasks"].size(), 7u);
    // "Basics" suffers from the same failed read: its SAS Address is left out, not shown as "NA".
    EXPECT_FALSE(response["Basics"].contains("SAS Address"));

    // An unreadable patrol-read schedule leaves "Scheduled Tasks" out.
    world = original;
    world["faults"] = Json::parse(R"([{"opcode": "0x01070200", "status": 3}])");
    controller = reply(world);
    // A failed read removes the key, unlike the unsupported schedule above, which leaves it with
    // the text "NA".
    EXPECT_FALSE(controller["Response Data"].contains("Scheduled Tasks"));
    EXPECT_EQ(controller["Response Data"]["Defaults"].size(), 35u);
    EXPECT_EQ(controller["Command Status"]["Detailed Status"][0]["ErrCd"], 3);
    // The drive list comes after the failed section, so its presence shows that the report went
    // on.
    EXPECT_TRUE(controller["Response Data"].contains("PD LIST"));
}

} // namespace
