// Drive table rows built from small worlds.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/firmware/drive/DriveWorlds.h"
#include "tests/sim/SimWorkspace.h"

namespace {

class DriveRows : public ::testing::Test {
protected:
    std::string rows(const std::vector<std::string>& args) {
        simtest::RunResult r = ws.run(DRIVE_HARNESS, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
    simtest::SimWorkspace ws;
};

// The expected members of one drive's row, as the harness prints them.
struct RowCase {
    const char* drive;
    const char* expected;
};

TEST_F(DriveRows, ColumnsOfEachKindOfDrive) {
    ws.writeWorld(drivetest::driveWorld(R"(,
      {"deviceId": 16, "enclosure": 252, "slot": 7, "interface": "SAS", "deviceType": 1, "vendor": "TAPE",
       "model": "LTO", "state": "unconfiguredGood"},
      {"deviceId": 17, "enclosure": 252, "slot": 2, "interface": "SAS", "medium": "HDD", "vendor": "VARTEK",
       "model": "VK1200S12E", "sectors": 2344225968, "state": "unconfiguredGood", "foreign": true,
       "notSupported": true, "pi": true, "security": {"capable": true}, "powerState": "transition"})"));
    const RowCase cases[] = {
        // Enclosure device id and slot; an unconfigured SATA SSD with its ATA model.
        {"10",
         "row status=0 EID:Slt=\"252:3\" DID=10 State=\"UGood\" DG=\"-\" Size=\"447.129 GB\" Intf=\"SATA\" "
         "Med=\"SSD\" SED=\"N\" PI=\"N\" SeSz=\"512B\" Model=\"QUILLON QT480E\" Sp=\"U\" Type=\"-\"\n"},
        // Directly attached: a blank for the enclosure; spun down.
        {"11",
         "row status=0 EID:Slt=\" :5\" DID=11 State=\"UGood\" DG=\"-\" Size=\"558.910 GB\" Intf=\"SAS\" "
         "Med=\"HDD\" SED=\"N\" PI=\"N\" SeSz=\"512B\" Model=\"VK600S12        \" Sp=\"D\" Type=\"-\"\n"},
        // A dedicated spare of drive groups 0 and 2.
        {"12", "row status=0 EID:Slt=\"252:4\" DID=12 State=\"DHS\" DG=\"0,2\""},
        // A 4 KB drive: sizes count 4 KiB per block.
        {"13", "Size=\"3.492 TB\" Intf=\"SAS\" Med=\"SSD\" SED=\"N\" PI=\"N\" SeSz=\"4 KB\""},
        // A drive of drive group 0: the number.
        {"8", "row status=0 EID:Slt=\"252:0\" DID=8 State=\"Onln\" DG=0 "},
        // NVMe: the identify model, untrimmed.
        {"15", "Model=\"QUILLON QN3200 1.6TB                    \" Sp=\"U\""},
        // A tape: no row at all.
        {"16", "row status=0\n"},
        // Foreign, unsupported, secure, protection information, in transition.
        {"17", "State=\"UGUnsp\" DG=\"F\" Size=\"1.090 TB\" Intf=\"SAS\" Med=\"HDD\" SED=\"Y\" PI=\"Y\" "
               "SeSz=\"512B\" Model=\"VK1200S12E      \" Sp=\"T\""},
    };
    for (const RowCase& c : cases) {
        std::string out = rows({"--groups", "0:8,9|1:|2:", "--spare", "12:0,2", "row", c.drive});
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.drive << "\n" << out;
    }
}

TEST_F(DriveRows, DedicatedSpareServesOnlyWholeGroups) {
    // A spare for one of the two arrays of a group does not serve that group;
    // EPD volumes take no number.
    ws.writeWorld(drivetest::driveWorld());
    std::string out = rows({"--groups", "5::epd|0:8,9;1:|2:", "--spare", "12:0,2", "dglist", "12"});
    EXPECT_NE(out.find("dglist status=0 1\n"), std::string::npos) << out;
    out = rows({"--groups", "0:8,9", "--spare", "14:0", "dglist", "12"});
    EXPECT_NE(out.find("dglist status=0\n"), std::string::npos) << out; // no entry of its own
}

TEST_F(DriveRows, JbodRowCopiesTheDriveRow) {
    ws.writeWorld(drivetest::driveWorld());
    std::string out = rows({"jbodrow", "10"});
    EXPECT_NE(
        out.find("jbodrow status=0 EID:Slt=\"252:3\" DID=10 State=\"UGood\" Intf=\"SATA\" Med=\"SSD\" "
                 "Size=\"447.129 GB\" SeSz=\"512B\" Model=\"QUILLON QT480E\" Vendor=\"ATA     \" Port="),
        std::string::npos)
        << out;
}

TEST_F(DriveRows, OemEditionShowsDecimalSizes) {
    ws.writeWorld(drivetest::driveWorld());
    std::string out = rows({"--oem", "row", "11"});
    EXPECT_NE(out.find("Size=\"600.00 GB\""), std::string::npos) << out;
}

} // namespace
