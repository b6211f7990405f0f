// /cx show with property keywords through the binary: the rows of each
// display, failures that stay in Detailed Status, displays that reply at once
// (link configuration, SBR) and the exit code of the last controller call.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

// Runs show commands through the binary and compares the output and exit code with recorded
// expectations. A table row holds a title, a named world or null for the default one, the
// arguments, the exit code and the golden file, and one test hands the whole table to the shared
// runner. The later tests write a small world as JSON, run one command under J and parse standard
// output; the SBR test also reads the journal of controller calls. A refused controller call gives
// its status, 3 here, as the exit code, while failures the tool finds itself give 255 or, for a
// keyword without a display, 0.
const e2e::GoldenCase kCases[] = {
    {"rebuild rate, default world", nullptr, {"/c0", "show", "rebuildrate"}, 0, "ctrlprops/rebuildrate.txt"},
    {"properties read refused",
     "ctrlprops-refused",
     {"/c0", "show", "rebuildrate"},
     3,
     "ctrlprops/rebuildrate-refused.txt"},
    {"settings and capability checks",
     nullptr,
     {"/c0", "show", "spinupdelay", "ocr", "jbod", "unmap", "largeiosupport", "sesmultipathcfg", "J"},
     0,
     "ctrlprops/settings.json"},
    {"edge values, capabilities missing",
     "ctrlprops-bare",
     {"/c0", "show", "rebuildrate", "spinupdelay", "spinupdrivecount", "autorebuild", "jbod", "ldlimit", "J"},
     0,
     "ctrlprops/settings-bare.json"},
    {"no performance tuning, then a good keyword",
     nullptr,
     {"/c1", "show", "perfmode", "rebuildrate"},
     0,
     "ctrlprops/perfmode-missing.txt"},
    {"performance tuning",
     nullptr,
     {"/c0", "show", "perfmode", "perfmodevalues", "J"},
     0,
     "ctrlprops/perfmode.json"},
    {"copyback", nullptr, {"/c0", "show", "copyback"}, 0, "ctrlprops/copyback.txt"},
    {"auto configuration, mode JBOD, nothing supported",
     nullptr,
     {"/c0", "show", "autoconfig", "autopdcache"},
     0,
     "ctrlprops/autoconfig.txt"},
    {"auto configuration for the alternate OEM, mask gating; tuning values scaled",
     "ctrlprops-autoconfig",
     {"/c0", "show", "autoconfig", "perfmode", "perfmodevalues", "J"},
     0,
     "ctrlprops/autoconfig-oem.json"},
    {"power saving", nullptr, {"/c0", "show", "vq"}, 0, "ctrlprops/vq.txt"},
    {"write back possible", nullptr, {"/c0", "show", "wbsupport"}, 0, "ctrlprops/wbsupport.txt"},
    {"write back without a pack",
     "ctrlprops-bare",
     {"/c0", "show", "wbsupport"},
     255,
     "ctrlprops/wbsupport-nopack.txt"},
    {"power monitor", nullptr, {"/c0", "show", "powermonitoringinfo", "J"}, 0, "ctrlprops/power.json"},
    {"power monitor refused",
     "ctrlprops-refused",
     {"/c0", "show", "powermonitoringinfo"},
     3,
     "ctrlprops/power-refused.txt"},
    {"pci location", nullptr, {"/c0", "show", "pci", "J"}, 0, "ctrlprops/pci.json"},
    {"sbr dump after the reply", nullptr, {"/c0", "show", "sbr"}, 0, "ctrlprops/sbr.txt"},
    {"sbr refused", "ctrlprops-refused", {"/c0", "show", "sbr"}, 3, "ctrlprops/sbr-refused.txt"},
    {"no lane configuration",
     "ctrlprops-bare",
     {"/c0", "show", "rebuildrate", "linkconfig"},
     255,
     "ctrlprops/linkconfig-missing.txt"},
    {"link configuration in force and on offer",
     nullptr,
     {"/c0", "show", "rebuildrate", "linkconfig", "J"},
     0,
     "ctrlprops/linkconfig.json"},
    {"link configuration in two groups, pending, clamped links",
     "ctrlprops-links",
     {"/c0", "show", "linkconfig", "J"},
     0,
     "ctrlprops/linkconfig-groups.json"},
    {"second link configuration read refused",
     "ctrlprops-refused",
     {"/c0", "show", "linkconfig"},
     3,
     "ctrlprops/linkconfig-refused.txt"},
    {"a keyword without a display",
     nullptr,
     {"/c0", "show", "rebuildrate", "spindownhsp"},
     0,
     "ctrlprops/unsupported.txt"},
};

TEST(CtrlPropsRun, Golden) {
    e2e::runGoldenCases(kCases);
}

// Under J standard output holds the one document; the dump goes to standard
// error. The read asks for 256 bytes of the SBR into 263.
TEST(CtrlPropsRun, SbrDumpUnderJsonGoesToStandardError) {
    Kelvane k;
    // The world holds just three SBR bytes, so the rest of the dump has to come out as zeros.
    k.writeWorld(R"({"format": 1, "controllers": [{"id": 0, "sbr": "5a a5 01"}], "faults": []})");
    // The SBR display replies at once, so the rebuildrate after it adds no rows and the reply has
    // no Response Data.
    auto r = k({"/c0", "show", "sbr", "rebuildrate", "J"});
    EXPECT_EQ(r.exitCode, 0);
    // With exceptions turned off, bad text gives a discarded value, and the assertion below can
    // then print the raw output instead of the test ending in a throw.
    Json doc = Json::parse(r.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << r.out;
    const Json& status = doc["Controllers"][0]["Command Status"];
    EXPECT_EQ(status["Status"], "Success");
    EXPECT_EQ(status["Description"], "SBR");
    EXPECT_FALSE(doc["Controllers"][0].contains("Response Data"));
    // One dump row is 16 groups of three characters, 48 in all, with a blank after the last byte
    // too.
    std::string zeros;
    for (int i = 0; i < 16; ++i)
        zeros += "00 ";
    // Dropping 9 characters removes three zero groups, so the three real bytes plus 13 zeros fill
    // the first row of 16.
    std::string dump = "\n5a a5 01 " + zeros.substr(9) + "\n";
    // Fifteen more rows bring the dump to 16 x 16 = 256 bytes, the size asked for and not the 263
    // of the buffer.
    for (int line = 1; line < 16; ++line)
        dump += zeros + "\n";
    EXPECT_NE(r.err.find(dump), std::string::npos) << r.err;
    // Without this flag the test would pass when the journal holds no SBR read, since the checks
    // in the loop would not run.
    bool asked = false;
    for (const auto& line : k.journal()) {
        if (line.value("opcode", "") != "0x010EE100")
            continue;
        asked = true;
        EXPECT_EQ(line["mbox"], Json::parse("[4, 0, 256]"));
        EXPECT_EQ(line["length"], 263);
    }
    EXPECT_TRUE(asked);
}

// The hold-off byte of the manufacturing defaults picks the power-saving
// row: the first matching bit, or with bit 6 the interval and time.
TEST(CtrlPropsRun, PowerSavingHoldOffTexts) {
    struct Case {
        int holdOff;
        std::vector<std::pair<std::string, std::string>> rows;
    };
    // The values test precedence as well as single bits. 0x07 also contains the hot spare bit
    // 0x02, yet the configured drives text wins. 0xFF also contains bit 6 (0x40), yet it gives the
    // "all disabled" text and no interval or time.
    const Case cases[] = {
        {0x07, {{"DsblPwStt", "Don't auto spin down configured drives is set"}}},
        {0x02, {{"DsblPwStt", "Don't auto spin down Hot Spare drives is set"}}},
        {0x00, {{"DsblPwStt", "-"}}},
        {0xFF, {{"DsblPwStt", "All power saving options are disabled!!"}}},
        {0x40, {{"DsblLdPsInterval", "2 hours"}, {"DsblLdPsTime", "30 minutes"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holdOff);
        Kelvane k;
        // Both power flags are set so that the full display is reached. The interval of 2 and the
        // time of 30 are the same in each case, but they show up just for 0x40, as "2 hours" and
        // "30 minutes".
        k.writeWorld(R"({"format": 1, "controllers": [{"id": 0,
            "info": {"flags": ["pdOperations.supportPowerState", "ldOperations.powerSavings"]},
            "properties": {"defaultLdPowerSavePolicy": 6, "disableLdPsInterval": 2, "disableLdPsTime": 30,
                           "spinupEncDriveCount": 4},
            "mfc": {"powerSavingOption": )" +
                     std::to_string(c.holdOff) + R"(}}], "faults": []})");
        auto r = k({"/c0", "show", "vq", "J"});
        EXPECT_EQ(r.exitCode, 0);
        Json doc = Json::parse(r.out, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << r.out;
        // Rows are collected as an ordered list of pairs, so the comparison catches a row out of
        // place as well as a wrong value.
        std::vector<std::pair<std::string, std::string>> rows;
        for (const Json& row : doc["Controllers"][0]["Response Data"]["Controller Properties"])
            rows.emplace_back(row["Ctrl_Prop"], row["Value"]);
        // Policy 6 without the caching bit reads Maximum; the count keeps its blank.
        std::vector<std::pair<std::string, std::string>> expected = {{"SpnDwnUncDrv", "Disabled"},
                                                                     {"SpnDwnHS", "Enabled"},
                                                                     {"SpnDwnTm", "0 minute(s)"},
                                                                     {"SpnDwnCfgDrv", "Enabled"},
                                                                     {"DefaultLdPSPolicy", "Maximum"}};
        // The rows that depend on the hold-off byte belong between the default policy and the
        // encoder delay, one row for the first four cases and two for 0x40.
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        expected.push_back({"SpnUpEncDly", "0 second(s)"});
        expected.push_back({"spinUpEncDrvCnt", "4 "});
        EXPECT_EQ(rows, expected);
    }
}

// Without power-state support the display stops at one row and the command fails.
TEST(CtrlPropsRun, PowerSavingUnsupported) {
    Kelvane k;
    k.writeWorld(e2e::plainWorld(1));
    auto r = k({"/c0", "show", "vq", "J"});
    EXPECT_EQ(r.exitCode, 255);
    Json doc = Json::parse(r.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << r.out;
    const Json& status = doc["Controllers"][0]["Command Status"];
    EXPECT_EQ(status["Status"], "Failure");
    // The expected array has exactly one element, which proves that no further power-saving row
    // follows the refusal.
    EXPECT_EQ(status["Detailed Status"],
              Json::parse(R"([{"Ctrl_Prop": "VQ", "Value": "Controller does not support Power savings."}])"));
}

} // namespace
