// The system show (count, summary, overview with the drives that need
// attention) and the controller show, through the binary against small worlds.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using e2e::plainWorld;
using Json = nlohmann::ordered_json;

// Exceptions are switched off by the third argument, so output that is not JSON comes back as a
// discarded value. Callers test is_discarded() before they index into the result.
Json parse(const std::string& out) {
    return Json::parse(out, nullptr, false);
}

// The name goes in without folder or extension: "system-attention" becomes
// worlds/system-attention.json under the test sources. The result is the file's text, ready for
// writeWorld().
std::string world(const char* name) {
    return simtest::readFile(e2e::e2eSourcePath(std::string("worlds/") + name + ".json"));
}

TEST(SystemRun, ControllerCountInBothModes) {
    // Zero is included because the count must still be a successful answer when there is nothing
    // to count. Each number has its own golden file, so a new number here needs a file such as
    // system/ctrlcount-2.txt.
    for (int controllers : {0, 1, 3}) {
        SCOPED_TRACE(controllers);
        Kelvane k;
        k.writeWorld(plainWorld(controllers));
        auto text = k({"show", "ctrlcount"});
        EXPECT_EQ(text.exitCode, 0);
        e2e::expectGolden(text.out, "system/ctrlcount-" + std::to_string(controllers) + ".txt");
        auto json = k({"show", "ctrlcount", "J"});
        EXPECT_EQ(json.exitCode, 0);
        Json doc = parse(json.out);
        ASSERT_FALSE(doc.is_discarded()) << json.out;
        // The count is an answer of the system, not of one controller. The list therefore holds
        // one entry for 0, 1 and 3 controllers alike, and its status carries no "Controller"
        // member.
        ASSERT_EQ(doc["Controllers"].size(), 1u);
        const Json& reply = doc["Controllers"][0];
        EXPECT_EQ(reply["Command Status"]["Status"], "Success");
        EXPECT_FALSE(reply["Command Status"].contains("Controller"));
        // Comparing the whole object, instead of looking up the one member, also catches an extra
        // member or a count written as text.
        EXPECT_EQ(reply["Response Data"],
                  Json::parse("{\"Controller Count\": " + std::to_string(controllers) + "}"));
    }
}

TEST(SystemRun, SummaryRowsAndLegend) {
    Kelvane k;
    // The IT library answers its version only on the (simulated) hypervisor.
    ASSERT_TRUE(k.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so"));
    k.writeWorld(world("system-attention"));
    auto r = k({"show"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    e2e::expectGolden(r.out, "system/show.txt");

    auto j = k({"show", "J"});
    Json doc = parse(j.out);
    ASSERT_FALSE(doc.is_discarded()) << j.out;
    const Json& data = doc["Controllers"][0]["Response Data"];
    EXPECT_TRUE(data.contains("Operating System ")); // the trailing blank is part of the name
    EXPECT_FALSE(data.contains("Legacy Message"));
    ASSERT_EQ(data["System Overview"].size(), 2u);
    // Json is the ordered variant, whose objects keep their members in a list, so this equality
    // also depends on the order of the members. Reordering the columns of the overview fails here
    // even when all the values are right.
    EXPECT_EQ(
        data["System Overview"][0],
        Json::parse(R"({"Ctl": 0, "Model": "VEKHalvorn9560-16i", "Ports": 16, "PDs": 4, "DGs": 0, "DNOpt": 0,
                              "VDs": 0, "VNOpt": 0, "BBU": "N/A", "sPR": "On", "VQ": "2", "EHS": "N",
                              "Hlth": "NdAtn"})"));

    // Without controllers only the host block answers, with success.
    Kelvane none;
    none.writeWorld(plainWorld(0));
    auto empty = none({"show"});
    EXPECT_EQ(empty.exitCode, 0);
    // find() gives npos when the text is absent, so EXPECT_EQ with npos demands absence and
    // EXPECT_NE demands presence. The section has to be gone altogether here, not shown as an
    // empty table.
    EXPECT_EQ(empty.out.find("System Overview"), std::string::npos);
    EXPECT_NE(empty.out.find("Number of Controllers = 0\n"), std::string::npos);
}

// A row that cannot be read is left out; the status is the last controller's.
TEST(SystemRun, AFailedRowIsDroppedAndTheLastControllerSetsTheStatus) {
    // With controller 0 failing, the last controller (1) still succeeds, so the status is 0 and
    // the row of controller 1 remains. With controller 1 failing, the last one gives its 3 as the
    // status and the row of controller 0 remains.
    const struct {
        int failing;
        int status;
        int shownController;
    } cases[] = {{0, 0, 1}, {1, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        Kelvane k;
        // The second argument is the world's fault list as JSON text. For the second case it reads
        // [{"opcode": "0x01010000", "controller": 1, "status": 3}], which leaves the same request
        // to controller 0 working.
        k.writeWorld(plainWorld(2, R"([{"opcode": "0x01010000", "controller": )" + std::to_string(c.failing) +
                                       R"(, "status": 3}])"));
        auto r = k({"show", "J"});
        // The exit code stays 0 in both cases, although the status code inside the reply is 3 in
        // the second one. The two are separate results and are checked separately.
        EXPECT_EQ(r.exitCode, 0);
        Json doc = parse(r.out);
        ASSERT_FALSE(doc.is_discarded()) << r.out;
        const Json& reply = doc["Controllers"][0];
        EXPECT_EQ(reply["Command Status"]["Status Code"], c.status);
        const Json& rows = reply["Response Data"]["System Overview"];
        ASSERT_EQ(rows.size(), 1u) << r.out;
        EXPECT_EQ(rows[0]["Ctl"], c.shownController);
    }
}

// A controller that failed discovery keeps its number and its place in the
// controller list: RAID controller 0 busy (status 85) at its information and
// the IT adapter (/c2) failing its adapter information are listed first in
// their tables, in text (numbers aligned as in the working rows) and in JSON.
TEST(SystemRun, AnUnavailableControllerIsListedAtItsNumber) {
    Kelvane k;
    Json world = hbaworlds::prepare(k);
    // This run comes before any fault is put in, so it records how the healthy rows look. Rows 1
    // of both tables are later taken from it, which saves spelling them out and shows that a
    // failing neighbour does not change them.
    const Json working = parse(k({"show", "J"}).out)["Controllers"][0]["Response Data"];
    // The first controller-information call of every run is controller 0's.
    world["faults"] = Json::parse(R"([{"command": "QV_GET_CTRL_INFO", "call": 1, "status": 85}])");
    // The adapter is edited inside world itself, so both faults have to be in place before world
    // is dumped and written.
    hbaworlds::itAdapter(world)["faults"] = Json::parse(R"([{"callback": "IOC_INFO", "status": "EIO"}])");
    k.writeWorld(world.dump(2));

    const std::string tables =
        "System Overview :\n"
        "===============\n"
        "\n"
        "-------------------------------------------------------------------------------------------\n"
        "Ctl Model                                Ports PDs DGs DNOpt VDs VNOpt BBU sPR VQ EHS Hlth \n"
        "-------------------------------------------------------------------------------------------\n"
        "  0 Failed to get controller information     -   -   -     -   -     - -   -   -  -   -    \n"
        "  1 VEKHalvorn9540-8i                        8   2   0     0   0     0 Opt On  2  N   Opt  \n"
        "-------------------------------------------------------------------------------------------\n"
        "\n"
        "\n"
        "IT System Overview :\n"
        "==================\n"
        "\n"
        "--------------------------------------------------------------------------------------------------\n"
        "Ctl Model                                AdapterType  VendId DevId SubVendId SubDevId PCI Address \n"
        "--------------------------------------------------------------------------------------------------\n"
        "  2 Failed to get controller information -                 -     -         -        - -           \n"
        "  3 VEK HB-9610-8i                         KV3308(A0) 0x1D4B  0x97    0x1D4B   0x4060 00:5f:00:00 \n"
        "--------------------------------------------------------------------------------------------------"
        "\n";
    // The dashes are texts even in members that hold numbers in a working row, such as "Ports".
    // "Ctl" alone keeps its number, which is what ties the row to its controller.
    const Json failedRaid = Json::parse(R"({"Ctl": 0, "Model": "Failed to get controller information",
        "Ports": "-", "PDs": "-", "DGs": "-", "DNOpt": "-", "VDs": "-", "VNOpt": "-", "BBU": "-", "sPR": "-",
        "VQ": "-", "EHS": "-", "Hlth": "-"})");
    const Json failedAdapter = Json::parse(R"({"Ctl": 2, "Model": "Failed to get controller information",
        "AdapterType": "-", "VendId": "-", "DevId": "-", "SubVendId": "-", "SubDevId": "-",
        "PCI Address": "-"})");
    // The first element spells out its type because the type of the list is deduced from it. The
    // bare {"show", "all"} after it is then converted to the same vector type.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"show"}, {"show", "all"}}) {
        SCOPED_TRACE(args.back());
        auto text = k(args);
        EXPECT_EQ(text.exitCode, 0) << text.err;
        // The same words end the heading "IT System Overview :", so the search relies on the RAID
        // table coming first. Were that table gone, the match would land in the IT heading and the
        // comparison below would fail.
        size_t start = text.out.find("System Overview :\n");
        ASSERT_NE(start, std::string::npos) << text.out;
        // Both tables are compared as one piece, so nothing may be printed between them and the
        // blank lines count. Text after the second table is cut off by the length and not looked
        // at.
        EXPECT_EQ(text.out.substr(start, tables.size()), tables);

        std::vector<std::string> withJ = args;
        withJ.push_back("J");
        auto json = k(withJ);
        EXPECT_EQ(json.exitCode, 0) << json.err;
        const Json data = parse(json.out)["Controllers"][0]["Response Data"];
        // Index 1 is the row of the working controller in each table: /c1 in the RAID table and
        // /c3 in the IT table. The failed row has to stand before it, not be dropped or moved to
        // the end.
        EXPECT_EQ(data["System Overview"], Json::array({failedRaid, working["System Overview"][1]}))
            << json.out;
        EXPECT_EQ(data["IT System Overview"], Json::array({failedAdapter, working["IT System Overview"][1]}))
            << json.out;
    }
}

TEST(SystemRun, OverviewListsTheDrivesNeedingAttentionByEnclosureAndSlot) {
    Kelvane k;
    k.writeWorld(world("system-attention"));
    auto r = k({"show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json doc = parse(r.out);
    ASSERT_FALSE(doc.is_discarded()) << r.out;
    const Json& data = doc["Controllers"][0]["Response Data"];
    // Indexing a const Json with a key it does not have is not allowed, so the presence of the
    // member is asserted first and the test ends here if it is missing.
    ASSERT_TRUE(data.contains("Need Attention")) << r.out;
    const Json& attention = data["Need Attention"];
    ASSERT_EQ(attention.size(), 1u) << "the healthy controller has no member";
    std::vector<std::string> order;
    for (const Json& row : attention["Controller 0"])
        order.push_back(row["EID:Slt"].get<std::string>() + " " + row["State"].get<std::string>());
    // Enclosures sort as numbers: 8:9 comes before 252:1, where a sort of the texts would put
    // "252" ahead of "8". Within enclosure 252 the slots decide, 1 before 3.
    EXPECT_EQ(order, (std::vector<std::string>{"8:9 UBad", "252:1 UBad", "252:3 UBad"}));

    auto text = k({"show", "all"});
    EXPECT_NE(text.out.find("Need Attention :\n==============\n\nController 0 :\n"), std::string::npos)
        << text.out;
    // The tables come first and the drives after them. Had the overview been left out, find()
    // would give npos, the largest value, and this check would fail as well.
    EXPECT_LT(text.out.find("System Overview :"), text.out.find("Need Attention :"));
}

TEST(SystemRun, BusyControllerAnswersBusyForEveryForm) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show"}, {"show", "all"}, {"show", "ctrlcount"}}) {
        Kelvane k;
        // Controller 1 alone is given the busy answer. Controller 0 would work, yet the whole
        // command must end as busy, with the firmware status 250 as the exit code of the process.
        k.writeWorld(plainWorld(2, R"([{"opcode": "0x010E8481", "controller": 1, "status": 250}])"));
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 250) << args[0];
        EXPECT_NE(r.out.find("Description = At least one controller is busy, try after some time\n"),
                  std::string::npos)
            << r.out;
        // Neither the count nor the host block may appear, so a busy controller has to be noticed
        // before any part of the normal answer is printed.
        EXPECT_EQ(r.out.find("Controller Count"), std::string::npos);
        EXPECT_EQ(r.out.find("Host Name"), std::string::npos);
    }
}

TEST(SystemRun, ControllerSummaryFromTheDefaultWorld) {
    Kelvane k;
    unlink(k.worldPath().c_str()); // the built-in default world
    // In text mode this line comes before everything else, which the comparison at position 0
    // checks. The JSON run below must leave it out, since any text ahead of the document would
    // make it unparsable.
    const std::string progress =
        "Generating detailed summary of the adapter, it may take a while to complete.\n\n";
    auto text = k({"/c0", "show"});
    ASSERT_EQ(text.out.compare(0, progress.size(), progress), 0) << text.out;
    for (const char* section : {"Product Name = VEK Halvorn 9560-16i\n", "TOPOLOGY :\n", "VD LIST :\n",
                                "PD LIST :\n", "BBU_Info :\n"})
        EXPECT_NE(text.out.find(section), std::string::npos) << section << "\n" << text.out;
    // The blanks before the line break are the padding of the last column and belong to the match.
    // This is the same drive whose "State" is checked as "Dgrd" in the JSON answer further down.
    EXPECT_NE(text.out.find("1/1   RAID5 Dgrd  RW     No      RWBD  -   ON  7.276 TB data   \n"),
              std::string::npos)
        << text.out;
    // The long description is wrapped in the text output, and the second line is indented by 11
    // blanks to stand under the first line's text.
    EXPECT_NE(text.out.find("Mode 4: 24+ Hrs retention with a transparent learn cycle \n"
                            "           and balanced service life.\n"),
              std::string::npos)
        << text.out;

    auto json = k({"/c0", "show", "J"});
    EXPECT_EQ(json.out.find("Generating detailed summary"), std::string::npos);
    Json doc = parse(json.out);
    ASSERT_FALSE(doc.is_discarded()) << json.out;
    const Json& data = doc["Controllers"][0]["Response Data"];
    // The number and the list are separate members, so both are checked: 2 virtual drives with 2
    // rows here, 11 physical drives with 11 rows below. The sizes are asserted before a row is
    // indexed.
    EXPECT_EQ(data["Virtual Drives"], 2);
    ASSERT_EQ(data["VD LIST"].size(), 2u);
    EXPECT_EQ(data["VD LIST"][0],
              Json::parse(R"({"DG/VD": "0/0", "TYPE": "RAID1", "State": "Optl", "Access": "RW",
        "Consist": "No", "Cache": "RWBD", "Cnd": "-", "sCC": "ON", "Size": "1.090 TB", "Name": "system"})"));
    EXPECT_EQ(data["VD LIST"][1]["State"], "Dgrd");
    EXPECT_EQ(data["Physical Drives"], 11);
    ASSERT_EQ(data["PD LIST"].size(), 11u);
    EXPECT_EQ(data["PD LIST"][4]["State"], "Rbld");
    // The raw string has the delimiter x because "48 hour(s)" contains a closing bracket followed
    // by a quote, which would end a plain raw string in the middle of the text.
    EXPECT_EQ(data["BBU_Info"], Json::parse(R"x([{"Model": "VEK-EP05", "State": "Optimal",
        "RetentionTime": "48 hour(s)", "Temp": "28C", "Mode": "4", "MfgDate": "2024/11/18",
        "Next Learn": "2025/03/28  09:30:00"}])x"));

    // The second controller has no energy pack: no section, and no failure for it.
    auto second = k({"/c1", "show", "J"});
    Json other = parse(second.out);
    ASSERT_FALSE(other.is_discarded()) << second.out;
    EXPECT_FALSE(other["Controllers"][0]["Response Data"].contains("BBU_Info"));
}

// A controller of the OEM edition: its wording, the energy pack by status bits,
// the drive groups as one count, the drive table's other name, no pack section.
TEST(SystemRun, OemEditionWording) {
    Kelvane k;
    k.writeWorld(world("system-oem"));
    auto summary = k({"show"});
    EXPECT_NE(summary.out.find("  0           0   0   1     0   0     0 Chrg On  2  N   Opt  \n"),
              std::string::npos)
        << summary.out;
    // The legend is matched as whole lines, so the wording, the order of the entries and the place
    // where a line ends are all fixed by these two checks.
    EXPECT_NE(summary.out.find("Ctl=Adapter Index|DGs=Arrays|VDs=Virtual drives/Logical drives|Fld=Failed\n"),
              std::string::npos);
    EXPECT_NE(summary.out.find("Y=Yes|N=No|BBU=Energy Pack\n"), std::string::npos);

    auto r = k({"/c0", "show", "J"});
    Json doc = parse(r.out);
    ASSERT_FALSE(doc.is_discarded()) << r.out;
    const Json& data = doc["Controllers"][0]["Response Data"];
    // The drive groups are given as a plain number under another name, so the topology table has
    // to be absent as well; the same goes for the drive table, which must not appear under both
    // names.
    EXPECT_EQ(data["Arrays"], 1);
    EXPECT_FALSE(data.contains("TOPOLOGY"));
    EXPECT_FALSE(data.contains("PD LIST"));
    ASSERT_TRUE(data.contains("Drive LIST"));
    EXPECT_EQ(data["Drive LIST"].size(), 2u);
    EXPECT_FALSE(data.contains("BBU_Info"));
}

TEST(SystemRun, MissingDriveOfAnArray) {
    Kelvane k;
    k.writeWorld(world("system-missing"));
    auto r = k({"/c0", "show", "J"});
    Json doc = parse(r.out);
    ASSERT_FALSE(doc.is_discarded()) << r.out;
    const Json& data = doc["Controllers"][0]["Response Data"];
    EXPECT_EQ(data["Missing Drives Count"], 1);
    // A missing drive has no enclosure and slot to show, so its row gives its place in the array
    // instead: array 0, row 1. The virtual drive on that array is expected to be degraded at the
    // same time.
    EXPECT_EQ(data["Missing Drives"], Json::parse(R"([{"Array": 0, "Row": 1, "Size": "1.090 TB"}])"));
    EXPECT_EQ(data["VD LIST"][0]["State"], "Dgrd");
}

TEST(SystemRun, AllControllersShowIsOneDocument) {
    Kelvane k;
    k.writeWorld(plainWorld(3));
    auto r = k({"/call", "show", "J"});
    Json doc = parse(r.out);
    // The parser accepts one document and nothing after it. Three documents printed one after the
    // other, one for each controller, would therefore be discarded here.
    ASSERT_FALSE(doc.is_discarded()) << r.out;
    ASSERT_EQ(doc["Controllers"].size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Unlike the replies of the system, these carry the number of their controller, and they
        // come in rising order from 0.
        EXPECT_EQ(doc["Controllers"][i]["Command Status"]["Controller"], i);
        EXPECT_TRUE(doc["Controllers"][i].contains("Response Data"));
    }
    EXPECT_EQ(r.out.find("Generating"), std::string::npos);
}

TEST(SystemRun, KeywordsWithoutADisplayAnswerAsUnsupported) {
    Kelvane k;
    k.writeWorld(plainWorld(1));
    auto r = k({"/c0", "show", "spindownhsp", "J"});
    // The refusal is told in the reply alone: the process still ends with 0, and the reply has a
    // status block but no "Response Data".
    EXPECT_EQ(r.exitCode, 0);
    Json doc = parse(r.out);
    ASSERT_FALSE(doc.is_discarded()) << r.out;
    ASSERT_EQ(doc["Controllers"].size(), 1u);
    EXPECT_EQ(doc["Controllers"][0]["Command Status"]["Description"], "Un-supported command");
    EXPECT_FALSE(doc["Controllers"][0].contains("Response Data"));
}

} // namespace
