// The drive show of a host bus adapter through the binary: the drive table of
// the selected disks with the legend, the detail of each device with "show
// all", the tape hint, and the selections that are refused or find nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;
using hbaworlds::keys;
using hbaworlds::reply;

// The default world with the SATA disk (slot 2) of 4096-byte blocks.
Json fourKbWorld(Json world) {
    for (Json& d : hbaworlds::itAdapter(world)["devices"]) {
        if (d.value("interface", "") == "SATA") {
            d["blockSize"] = 4096;
            d["sectors"] = 234421142;
        }
    }
    return world;
}

TEST(HbaDriveShowRun, EveryDiskGetsItsRowAndTheTableTheLegend) {
    Kelvane k;
    k.writeWorld(fourKbWorld(hbaworlds::prepare(k)).dump(2));
    auto r = k({"/c2/eall/sall", "show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json one = reply(r);
    ASSERT_FALSE(one.is_null()) << r.out;
    EXPECT_EQ(one["Command Status"]["Status"], "Success");
    EXPECT_EQ(one["Command Status"]["Description"], "Show Drive Information Succeeded.");
    const Json& rows = one["Response Data"]["Drive Information"];
    std::vector<std::string> places;
    for (const Json& row : rows) {
        places.push_back(row.value("EID:Slt", ""));
        EXPECT_EQ(row.size(), 12u) << row.dump();
    }
    EXPECT_EQ(places, (std::vector<std::string>{"3:0", "3:1", "3:2"})) << "the disks, not the enclosure";
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]["Model"], "QUILLON QT960E") << "the SATA model from its IDENTIFY data";
    EXPECT_EQ(rows[2]["SeSz"], "4 KB");
    EXPECT_EQ(rows[0]["SeSz"], "512B");

    auto text = k({"/c2/eall/sall", "show"});
    EXPECT_NE(text.out.find("Drive Information :"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("EID=Enclosure Device ID|Slt=Slot No.|DID=Device ID|DG=DriveGroup\n"),
              std::string::npos)
        << text.out;

    // A slot without a drive fails the command; the disks found keep their rows.
    auto missing = k({"/c2/e3/s0,1,7", "show", "J"});
    EXPECT_EQ(missing.exitCode, 255);
    one = reply(missing);
    EXPECT_EQ(one["Command Status"]["Description"], "Show Drive Information Failed.");
    EXPECT_EQ(one["Command Status"]["Detailed Status"], Json::parse(R"([
        {"Drive": "/c2/e3/s7", "Status": "Failure", "ErrCd": 255, "ErrMsg": "Drive not found"},
        {"Drive": "/c2/e3/s0", "Status": "Success", "ErrCd": 0, "ErrMsg": "-"},
        {"Drive": "/c2/e3/s1", "Status": "Success", "ErrCd": 0, "ErrMsg": "-"}])"));
    EXPECT_EQ(one["Response Data"]["Drive Information"].size(), 2u);
}

TEST(HbaDriveShowRun, ShowAllGivesEachDevicesTableDetailAndInquiryData) {
    Kelvane k;
    k.writeWorld(fourKbWorld(hbaworlds::prepare(k)).dump(2));
    auto r = k({"/c2/e3/s0,2", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json data = reply(r)["Response Data"];
    EXPECT_EQ(keys(data),
              (std::vector<std::string>{"Drive /c2/e3/s0", "Drive /c2/e3/s0 - Detailed Information",
                                        "Drive /c2/e3/s2", "Drive /c2/e3/s2 - Detailed Information"}))
        << r.out;
    const Json& sata = data["Drive /c2/e3/s2 - Detailed Information"];
    EXPECT_EQ(keys(sata),
              (std::vector<std::string>{"Drive /c2/e3/s2 State", "Drive /c2/e3/s2 Device attributes",
                                        "Drive /c2/e3/s2 Policies/Settings", "Inquiry Data"}));
    EXPECT_EQ(sata["Drive /c2/e3/s2 Device attributes"], Json::parse(R"({
        "Manufacturer Id": "ATA     ", "Model Number": "QUILLON QT960E", "NAND Vendor": "NA",
        "SN": "QT96B2209D", "WWN": "5001D4B0C2A5F0C2", "Firmware Revision": "T1R5",
        "Raw size": "894.245 GB [0xdf8fb95 Sectors]", "Coerced size": "894.245 GB [0xdf8fb95 Sectors]",
        "Non Coerced size": "894.245 GB [0xdf8fb95 Sectors]", "Device Speed": "6.0Gb/s",
        "Link Speed": "12.0Gb/s", "NCQ setting": "N/A", "Sector Size": "4 KB", "Config ID": "NA",
        "Number of Blocks": 234421141})"));
    // A SATA drive's inquiry data is its IDENTIFY data: the serial number from byte 20, bytes swapped.
    std::string dump = sata.value("Inquiry Data", "");
    ASSERT_EQ(dump.size(), 128u * 3) << dump;
    EXPECT_EQ(dump.substr(20 * 3, 12), "54 51 36 39 ") << dump;

    const Json& sas = data["Drive /c2/e3/s0 - Detailed Information"];
    const Json& attributes = sas["Drive /c2/e3/s0 Device attributes"];
    EXPECT_EQ(attributes.value("SN", ""), "WBN0AX1Q") << "the unit serial number page";
    EXPECT_FALSE(attributes.contains("NCQ setting"));
    const Json& settings = sas["Drive /c2/e3/s0 Policies/Settings"];
    EXPECT_EQ(settings["Port Information"], Json::parse(R"([{"Port": 0, "Status": "Active",
        "Linkspeed": "12.0Gb/s", "SAS address": "0x5000c500a1b2c301"}])"));
    EXPECT_EQ(settings.value("Successful diagnostics completion on", ""), "N/A");
    EXPECT_EQ(dump.size(), sas.value("Inquiry Data", "").size());

    // A drive outside an enclosure is named without one.
    auto direct = k({"/c2/s4", "show", "all", "J"});
    EXPECT_EQ(direct.exitCode, 0) << direct.err;
    data = reply(direct)["Response Data"];
    EXPECT_EQ(keys(data), (std::vector<std::string>{"Drive /c2/s4", "Drive /c2/s4 - Detailed Information"}));
    EXPECT_TRUE(data["Drive /c2/s4 - Detailed Information"].contains("Drive /c2/s4 Device attributes"));
}

TEST(HbaDriveShowRun, ATapeOnlySelectionGetsTheHintAndItsDetailWithShowAll) {
    Kelvane k;
    k.writeWorld(hbaworlds::tapeAndEnclosureOnly(hbaworlds::prepare(k)).dump(2));
    auto r = k({"/c2/eall/sall", "show", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.err;
    Json one = reply(r);
    EXPECT_EQ(one["Command Status"]["Description"],
              "For tape drives use \"/cx/eall/sall show all\" . Show Drive Info Failed.");
    EXPECT_FALSE(one.contains("Response Data")) << r.out;

    auto all = k({"/c2/eall/sall", "show", "all", "J"});
    EXPECT_EQ(all.exitCode, 0) << all.err;
    one = reply(all);
    EXPECT_EQ(one["Command Status"]["Status"], "Success");
    const Json& data = one["Response Data"];
    ASSERT_EQ(keys(data).size(), 1u) << all.out;
    const std::string key = keys(data)[0];
    EXPECT_EQ(key.rfind("Tape Drive /c2/e", 0), 0u) << key;
    EXPECT_EQ(key.substr(key.size() - 3), "/s5");
    Json tape = data[key];
    tape.erase("Inquiry Data");
    tape.erase("Device Id");
    EXPECT_EQ(tape, Json::parse(R"({"Slot No": 5, "SCSI Device Type": "Tape",
        "SAS address": "0x5000e1110a0b0c01", "Interface Type": "SAS", "Link Speed": "12.0Gb/s",
        "Manufacturer Id": "TERNLOW ", "Model Number": "LTX-9 TAPE      ", "SN": "TL90412",
        "Firmware Revision": "T9A1", "State": "JBOD"})"));
}

// Selections the command refuses or that find nothing, and an adapter that
// fails after discovery: the reply's description and exit code.
TEST(HbaDriveShowRun, RefusedAndEmptySelections) {
    const struct {
        const char* what;
        Json (*world)(Json);
        std::vector<std::string> args;
        const char* description;
    } cases[] = {
        {"power-on hours", nullptr, {"/c2/e3/s0", "show", "poh"}, "Un-supported command"},
        {"security key id", nullptr, {"/c2/e3/s0", "show", "securitykey", "keyid"}, "Un-supported command"},
        {"no drives", hbaworlds::withoutDrives, {"/c2/eall/sall", "show"}, "No drive found!"},
        {"no drives, show all", hbaworlds::withoutDrives, {"/c2/e3/s0", "show", "all"}, "No drive found!"},
        {"failing adapter",
         hbaworlds::failingAfterDiscovery,
         {"/c2/eall/sall", "show", "all"},
         "No drive found!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = hbaworlds::runJson(c.world, c.args);
        EXPECT_EQ(r.exitCode, 255) << r.out;
        Json one = reply(r);
        EXPECT_EQ(one["Command Status"]["Status"], "Failure") << r.out;
        EXPECT_EQ(one["Command Status"]["Description"], c.description);
        EXPECT_FALSE(one.contains("Response Data")) << r.out;
    }
}

// The controller show of an adapter without drives has none of the drive members.
TEST(HbaDriveShowRun, ControllerShowWithoutDrivesHasNoDriveTable) {
    Kelvane k;
    k.writeWorld(hbaworlds::withoutDrives(hbaworlds::prepare(k)).dump(2));
    auto r = k({"/c2", "show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const Json data = reply(r)["Response Data"];
    EXPECT_EQ(data.value("Product Name", ""), "VEK HB-9608i") << r.out;
    for (const char* member : {"Physical Drives", "PD LIST", "Requested Boot Drive"})
        EXPECT_FALSE(data.contains(member)) << member;
}

} // namespace
