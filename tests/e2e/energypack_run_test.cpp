// /cx/bbu and /cx/fq show and set through the binary, on small worlds: the
// sections and rows of each view, the object checks and refusals, and the
// properties records the set command writes (from the journal).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

// One controller with the given energy pack (empty: none); extra members go
// into the controller, faults into the world.
std::string world(const std::string& pack, const std::string& extra = "", const std::string& faults = "[]") {
    // The text is pasted together, so extra must start with its own comma, as in ', "clock":
    // 383415', and faults must be a complete JSON array. The hwPresent.bbu flag is set even
    // without a pack, so the tests of a missing pack depend on the energyPack member alone.
    std::string text = R"({"format": 1, "controllers": [{"id": 0, "info": {"flags": ["hwPresent.bbu"]})";
    if (!pack.empty())
        text += ", \"energyPack\": " + pack;
    return text + extra + "}], \"faults\": " + faults + "}";
}

// Many values sit on an edge of the display: a gauge charge of 150 percent, 65535 and 65534
// minutes, a time to full of 0, a retention of 49 hours, and a name that is twelve characters
// long. The reserved bytes count up from 01 so that a set command which dropped or moved them
// would show in the record it writes.
const char* kBattery = R"({"type": 1, "voltage": 4010, "current": -200, "temperature": 25, "fwStatus": 72,
    "retentionTime": 49,
    "gauge": {"gasGaugeStatus": "0x00A0", "relativeStateOfCharge": 150, "chargerSystemState": 7,
              "chargerSystemCtrl": 9, "chargingCurrent": 65000, "absoluteStateOfCharge": 150, "maxError": 2},
    "capacity": {"relativeStateOfCharge": 65535, "runTimeToEmpty": 65535, "averageTimeToEmpty": 65534,
                 "averageTimeToFull": 0, "maxError": 3, "remainingCapacityAlarm": 100, "remainingTimeAlarm": 10},
    "design": {"deviceName": "BAT-ONE", "manufactureName": "TWELVECHARSX", "mfgYear": 2015, "mfgMonth": 6,
               "mfgDay": 23, "packStatConfiguration": "0x0AB0", "moduleVersion": "MV123456",
               "specificationInfo": 33, "serialNumber": 4660},
    "properties": {"autoLearnPeriod": 2592000, "nextLearnTime": 5097600, "autoLearnMode": 0,
                   "learnDelayInterval": 3, "reserved": "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10"},
    "fru": {"battery": "FRU12345"}})";

// fwStatus 394240 is 0x60400, that is bits 10, 17 and 18. In pages, the null stands for page 1,
// which is not served, and the object for page 2. Its mfgDate packs years since 1980, month and
// day in 7, 4 and 5 bits: 0x4063 gives 32, 3 and 3, shown as 03/03/2012.
const char* kModule = R"({"type": 6, "temperature": 30, "fwStatus": 394240,
    "gauge": {"packEnergy": 528, "capacitance": 90, "remainingReserveSpace": 4},
    "design": {"deviceName": "FQ-MOD", "designCapacity": 400, "mfgYear": 2012, "mfgMonth": 3, "mfgDay": 5},
    "properties": {"autoLearnPeriod": 604800, "autoLearnMode": 1},
    "pages": [null, {"pcbVersion": "01", "serialNo": "12 0A", "mfgDate": "0x4063", "pcbAssmNo": "PCB-ASSM-01",
                     "batPackAssmNo": "PACK-00001"}]})";

// Unreadable output is recorded as a failure together with its text, and the empty object returned
// lets the caller go on to its own checks without an exception.
Json reply(const simtest::RunResult& r) {
    Json doc = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << r.out;
    return doc.is_discarded() ? Json::object() : doc["Controllers"][0];
}

// The value of the row named property in a section, or null.
Json row(const Json& section, const std::string& property) {
    // A section that is missing arrives as null and loops zero times, so a missing section and a
    // missing row both give null. Tests that expect null therefore do not tell the two apart.
    for (const Json& r : section)
        if (r.value("Property", "") == property)
            return r["Value"];
    return nullptr;
}

// Returns the data of the properties writes in the order they were sent. The journal covers the
// latest command only: SetCarriesEarlierOptionsAndKeepsTheRest runs two commands on one Kelvane
// and finds a single write after the second.
std::vector<std::string> propertyWrites(const Kelvane& k) {
    std::vector<std::string> data;
    for (const Json& line : k.dcmds("0x05050200"))
        data.push_back(line["data"]);
    return data;
}

TEST(EnergyPackRun, SummaryOfABattery) {
    Kelvane k;
    // Learn times are printed through the time zone, so it is fixed here to keep the expected text
    // the same on any machine.
    k.setEnv("TZ=UTC");
    k.writeWorld(world(R"({"type": 1, "temperature": 25, "retentionTime": 49,
        "design": {"mfgYear": 2015, "mfgMonth": 6, "mfgDay": 23},
        "properties": {"nextLearnTime": 5097600, "autoLearnMode": 0, "bbuMode": 0},
        "modes": [{"mode": 1, "retention": 48, "serviceLife": 5}]})"));
    auto r = k({"/c0/bbu", "show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json data = reply(r)["Response Data"];
    ASSERT_TRUE(data.contains("BBU_Info")) << r.out;
    const Json& info = data["BBU_Info"][0];
    // The world says 49 hours; past 48 the view stops counting and prints the limit with a plus.
    EXPECT_EQ(info["RetentionTime"], "48 hours +");
    EXPECT_EQ(info["Temp"], "25C");
    EXPECT_EQ(info["MfgDate"], "2015/06/23");
    // Times count seconds from 2000-01-01. 5097600 is 59 days of 86400 seconds, which lands on 29
    // February, so the leap day of 2000 is covered too.
    EXPECT_EQ(info["Next Learn"], "2000/02/29  00:00:00");
    EXPECT_FALSE(data.contains("Legacy Message"));
}

TEST(EnergyPackRun, RefusalsOfTheShowCommand) {
    struct Case {
        const char* name;
        std::string world;
        std::vector<std::string> args;
        const char* errMsg;
        int errCd;
    };
    // The cases fall into two groups: a missing pack gives 34, with a message worded for the
    // object asked for, while a pack of the other kind or a view the object does not have gives
    // 255. Type 1 belongs to /cx/bbu and type 6 to /cx/fq.
    const Case cases[] = {
        {"no pack", world(""), {"/c0/bbu", "show", "learn", "J"}, "Battery is absent!", 34},
        {"no module", world(""), {"/c0/fq", "show", "J"}, "Ferrix is absent!", 34},
        {"module on bbu", world(kModule), {"/c0/bbu", "show", "J"}, "use /cx/fq", 255},
        {"battery on fq", world(kBattery), {"/c0/fq", "show", "J"}, "Ferrix doesn't exist", 255},
        {"modes of a module", world(kModule), {"/c0/fq", "show", "modes", "J"}, "Invalid command", 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        k.writeWorld(c.world);
        auto r = k(c.args);
        // The process exits with the same number the row carries as ErrCd, unlike a failed
        // enclosure page, where the exit code stays 0.
        EXPECT_EQ(r.exitCode, c.errCd == 34 ? 34 : 255) << r.out;
        Json status = reply(r)["Command Status"];
        EXPECT_EQ(status["Status"], "Failure");
        // Asserted and not just expected, because the next lines index the first row.
        ASSERT_EQ(status["Detailed Status"].size(), 1u) << r.out;
        EXPECT_EQ(status["Detailed Status"][0]["ErrMsg"], c.errMsg);
        EXPECT_EQ(status["Detailed Status"][0]["ErrCd"], c.errCd);
    }
}

TEST(EnergyPackRun, ControllerOfOemThreeSendsNothing) {
    Kelvane k;
    // The battery is present and valid, so the refusal can come from nothing but oemId 3. It must
    // be decided before the pack is asked for its status, which the empty list for 0x05010000
    // below confirms.
    k.writeWorld(world(kBattery, R"(, "oem": {"oemId": 3})"));
    auto r = k({"/c0/bbu", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(reply(r)["Command Status"]["Description"], "Unsupported Command");
    EXPECT_TRUE(k.dcmds("0x05010000").empty());
}

TEST(EnergyPackRun, StatusOfAGaugeBattery) {
    Kelvane k;
    k.setEnv("TZ=UTC");
    k.writeWorld(world(kBattery));
    auto r = k({"/c0/bbu", "show", "status", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json data = reply(r)["Response Data"];
    EXPECT_EQ(row(data["BBU_Info"], "Type"), "BBU-A");
    // Current is signed and may be negative, while the charging current further down prints 65000
    // mA, a value that would turn negative if it were read as signed 16 bits.
    EXPECT_EQ(row(data["BBU_Info"], "Current"), "-200 mA");
    EXPECT_EQ(row(data["BBU_Info"], "Voltage"), "4010 mV");
    EXPECT_EQ(row(data["BBU_Firmware_Status"], "Charging Status"), "Charging");
    EXPECT_EQ(row(data["BBU_Firmware_Status"], "Learn Cycle Active"), "Yes");
    // The whole array is compared, so the order of the rows counts. 0x00A0 sets bits 5 and 7,
    // which answer Yes to Fully Charged and Initialized. Of the two charges of 150, the relative
    // one is capped at 100% and the absolute one is printed as it is.
    EXPECT_EQ(data["GasGaugeStatus"], Json::parse(R"([
        {"Property": "Fully Discharged", "Value": "No"}, {"Property": "Fully Charged", "Value": "Yes"},
        {"Property": "Discharging", "Value": "No"}, {"Property": "Initialized", "Value": "Yes"},
        {"Property": "Remaining Time Alarm", "Value": "No"}, {"Property": "Terminate Discharge Alarm", "Value": "No"},
        {"Property": "Over Temperature", "Value": "No"}, {"Property": "Charging Terminated", "Value": "No"},
        {"Property": "Over Charged", "Value": "No"},
        {"Property": "Relative State of Charge", "Value": "100%"}, {"Property": "Charger System State", "Value": 7},
        {"Property": "Charger System Ctrl", "Value": 9}, {"Property": "Charging current", "Value": "65000 mA"},
        {"Property": "Absolute state of charge", "Value": "150%"}, {"Property": "Max Error", "Value": "2%"},
        {"Property": "Battery backup charge time", "Value": "48 hours +"}])"));
    // The capacity section belongs to show all; AllOfABattery reads it from the same pack.
    EXPECT_FALSE(data.contains("BBU_Capacity_Info"));
}

TEST(EnergyPackRun, AllOfABattery) {
    Kelvane k;
    k.setEnv("TZ=UTC");
    k.writeWorld(world(kBattery, R"(, "oem": {"oemId": 6})"));
    auto r = k({"/c0/bbu", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json data = reply(r)["Response Data"];
    const Json& capacity = data["BBU_Capacity_Info"];
    // This relative charge comes from the capacity data and is not capped, unlike the one in the
    // gauge section. For the times, 65535 means unavailable, 65534 is still an ordinary number of
    // minutes, and an average time to full of 0 prints "N/A " with its trailing space.
    EXPECT_EQ(row(capacity, "Relative State of Charge"), "65535%");
    EXPECT_EQ(row(capacity, "Run time to empty"), "Unavailable");
    EXPECT_EQ(row(capacity, "Average time to empty"), "65534 min");
    EXPECT_EQ(row(capacity, "Average Time to full"), "N/A ");
    EXPECT_EQ(row(capacity, "Max Error"), "3%");
    EXPECT_EQ(row(capacity, "Remaining Capacity Alarm"), "100 mAh");
    EXPECT_EQ(row(capacity, "Remaining Time Alarm"), "10 minutes(s)");
    // The reference to the capacity section is finished with before this lookup, and the design
    // one before the next. ordered_json keeps its members in a vector, so a lookup that has to add
    // a missing key can move the others and leave older references dangling.
    const Json& design = data["BBU_Design_Info"];
    std::vector<std::string> labels;
    for (const Json& r : design)
        labels.push_back(r.value("Property", ""));
    // Compares the labels as a list, so an added, missing or moved row fails here even though the
    // values below are looked up by name.
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Date of Manufacture", "Design Capacity", "Design Voltage",
                                        "Specification Info", "Serial Number", "Pack Stat Configuration",
                                        "Manufacture Name", "Device Name", "Device Chemistry", "Battery FRU",
                                        "Transparent Learn", "App Data", "Module Version"}));
    EXPECT_EQ(row(design, "Specification Info"), 33);
    EXPECT_EQ(row(design, "Serial Number"), 4660);
    // The same date is printed as 2015/06/23 in the summary, with the year first; the design
    // section puts the day first.
    EXPECT_EQ(row(design, "Date of Manufacture"), "23/06/2015");
    // Printed in hex without a prefix or leading zero, so 0x0AB0 becomes AB0.
    EXPECT_EQ(row(design, "Pack Stat Configuration"), "AB0");
    EXPECT_EQ(row(design, "Manufacture Name"), "TWELVECHARSX");
    EXPECT_EQ(row(design, "Battery FRU"), "FRU12345");
    EXPECT_EQ(row(design, "Module Version"), "MV123456");
    const Json& properties = data["BBU_Properties"];
    // 2592000 seconds divided by 86400 is 30 days.
    EXPECT_EQ(row(properties, "Auto Learn Period"), "30d (2592000 seconds)");
    EXPECT_EQ(row(properties, "Next Learn time"), "2000/02/29  00:00:00 (5097600 seconds)");
    EXPECT_EQ(row(properties, "Learn Delay Interval"), "3 hour(s)");
    // Mode 0 means enabled and 1 disabled, the reverse of a usual flag. The world sets no bbuMode,
    // and the BBU Mode row is then left out and not shown as 0.
    EXPECT_EQ(row(properties, "Auto-Learn Mode"), "Enabled");
    EXPECT_EQ(row(properties, "BBU Mode"), nullptr);
}

TEST(EnergyPackRun, AllOfAModule) {
    Kelvane k;
    k.setEnv("TZ=UTC");
    // The flash size feeds the Ferrix Flash Size row: 4096 MiB is printed as 4.000 GB.
    k.writeWorld(world(kModule, R"(, "settings": {"flash": {"sizeMiB": 4096}})"));
    auto r = k({"/c0/fq", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json data = reply(r)["Response Data"];
    EXPECT_EQ(data["Ferrix_Info"][0], Json::parse(R"({"Property": "Type", "Value": "FQ-MOD"})"));
    EXPECT_EQ(row(data["Ferrix_Info"], "Voltage"), nullptr);
    // Comes from fwStatus 0x60400: two conditions are set and the one about offload space is not.
    // ModuleReportingItsCacheState uses the same word, but its controller flag adds a cache state
    // row at the front.
    EXPECT_EQ(data["Firmware_Status"], Json::parse(R"([
        {"Property": "Replacement required", "Value": "Yes"}, {"Property": "No space to cache offload", "Value": "No"},
        {"Property": "Module microcode update required", "Value": "Yes"}])"));
    EXPECT_EQ(data["GasGaugeStatus"], Json::parse(R"([
        {"Property": "Pack Energy", "Value": "528 J"}, {"Property": "Capacitance", "Value": "90 %"},
        {"Property": "Remaining Reserve Space", "Value": 4}])"));
    EXPECT_FALSE(data.contains("Capacity_Info"));
    EXPECT_FALSE(data.contains("BBU_Design_Info"));
    // The memory-module page is not served: its rows are left out, the capacitor page's stand.
    EXPECT_EQ(data["Design_Info"], Json::parse(R"([
        {"Property": "Date of Manufacture", "Value": "05/03/2012"}, {"Property": "Serial Number", "Value": 0},
        {"Property": "Manufacture Name", "Value": ""}, {"Property": "Design Capacity", "Value": "400 J"},
        {"Property": "Device Name", "Value": "FQ-MOD"}, {"Property": "zvmFru", "Value": "N/A"},
        {"Property": "Ferrix Flash Size", "Value": "4.000 GB"},
        {"Property": "scapBatversionNo", "Value": "0x0"}, {"Property": "scapSerialNo", "Value": "0x120a"},
        {"Property": "scap Date of Manufacture", "Value": "03/03/2012"},
        {"Property": "scapPcbAssmNo", "Value": "PCB-ASSM-01"}, {"Property": "scapPCBversionNo", "Value": "0x01"},
        {"Property": "scapBatPackAssmNo", "Value": "PACK-00001"}])"));
    // The world gives a period of 604800 seconds, yet with auto-learn disabled the period and the
    // next learn time both read None. The second has a trailing space that is part of the output.
    EXPECT_EQ(row(data["Properties"], "Auto Learn Period"), "None");
    EXPECT_EQ(row(data["Properties"], "Next Learn time"), "None ");
    EXPECT_EQ(row(data["Properties"], "Auto-Learn Mode"), "Disabled");
    std::vector<int> pages;
    for (const Json& line : k.dcmds("0x05070200"))
        pages.push_back(line["mbox"][0]);
    // Both pages are asked for, in order. The failure of page 1 must not keep page 2 from being
    // read, otherwise the scap rows above would be lost.
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
}

TEST(EnergyPackRun, ModuleReportingItsCacheState) {
    Kelvane k;
    // Written out by hand because world() has a fixed list of flags and this test needs a second
    // one in it.
    k.writeWorld(R"({"format": 1, "controllers": [{"id": 0, "info": {"flags": ["hwPresent.bbu",
        "adapterOperations5.reportsNvCacheState"]}, "energyPack": )" +
                 std::string(kModule) + "}], \"faults\": []}");
    auto r = k({"/c0/fq", "show", "status", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json status = reply(r)["Response Data"]["Firmware_Status"];
    // Stops the test when the section is missing or empty, since the next line takes its first
    // row.
    ASSERT_FALSE(status.empty()) << r.out;
    EXPECT_EQ(status[0], Json::parse(R"({"Property": "NVCache State", "Value": "Faulty"})"));
}

TEST(EnergyPackRun, LearnView) {
    struct Case {
        const char* name;
        const char* tz;
        std::string properties;
        Json rows;
    };
    // The last successful learn time has special values: 1 reads Unknown, 4294967295 reads as
    // completed at an unknown time, and a world without it, as in the summer time case, gets no
    // row. 86400 is one day after Saturday 2000-01-01, hence Sunday the 2nd. 15768000 is 182.5
    // days, noon on July 1. A period of 30 days is 4 weeks and 2 days. In the disabled case the
    // next learn time is set but the schedule still reads None.
    const Case cases[] = {
        {"no next learn", "UTC",
         R"({"autoLearnPeriod": 2592000, "autoLearnMode": 0, "lastSuccessfulLearnTime": 1})",
         Json::parse(R"([{"Property": "Auto Learn Mode", "Value": "Enabled"},
             {"Property": "Schedule Time", "Value": "None"}, {"Property": "Interval", "Value": "4 Weeks 2 Days"},
             {"Property": "Learn Cycle Active", "Value": "No"},
             {"Property": "Last Successful Learn status", "Value": "Unknown"}])")},
        {"utc", "UTC", R"({"nextLearnTime": 86400, "autoLearnMode": 0, "lastSuccessfulLearnTime": 86400})",
         Json::parse(R"([{"Property": "Auto Learn Mode", "Value": "Enabled"},
             {"Property": "Schedule Time", "Value": "SUN, January 2, 2000 at 00:00:00"},
             {"Property": "Interval", "Value": "0 Weeks 0 Days"}, {"Property": "Learn Cycle Active", "Value": "No"},
             {"Property": "Last Successful Learn status",
              "Value": "Completed, SUN, January 2, 2000 at 00:00:00"}])")},
        // Summer time shows the same wall-clock time as standard time would.
        {"summer time", "CET-1CEST,M3.5.0,M10.5.0/3", R"({"nextLearnTime": 15768000, "autoLearnMode": 0})",
         Json::parse(R"([{"Property": "Auto Learn Mode", "Value": "Enabled"},
             {"Property": "Schedule Time", "Value": "SAT, July 1, 2000 at 12:00:00"},
             {"Property": "Interval", "Value": "0 Weeks 0 Days"},
             {"Property": "Learn Cycle Active", "Value": "No"}])")},
        {"disabled", "UTC",
         R"({"nextLearnTime": 86400, "autoLearnMode": 1, "lastSuccessfulLearnTime": 4294967295})",
         Json::parse(R"([{"Property": "Auto Learn Mode", "Value": "Disabled"},
             {"Property": "Schedule Time", "Value": "None"}, {"Property": "Interval", "Value": "0 Weeks 0 Days"},
             {"Property": "Learn Cycle Active", "Value": "No"},
             {"Property": "Last Successful Learn status", "Value": "Completed, time unknown"}])")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        // The zone is given as a full POSIX rule, so the summer time case does not depend on the
        // zone files of the machine.
        k.setEnv(std::string("TZ=") + c.tz);
        k.writeWorld(world(R"({"type": 1, "properties": )" + c.properties + "}"));
        auto r = k({"/c0/bbu", "show", "learn", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        Json ctrl = reply(r);
        EXPECT_EQ(ctrl["Command Status"]["Description"], "Get BBU Learn Succeeded.");
        // Exact comparison of the list, so a row that should be left out fails the test if it
        // appears.
        EXPECT_EQ(ctrl["Response Data"]["BBU Learn"], c.rows);
    }
}

TEST(EnergyPackRun, ModesView) {
    const char* twoModes = R"([{"mode": 1, "retention": 36, "serviceLife": 4},
                               {"mode": 2, "retention": 48, "serviceLife": 5, "transparent": 1}])";
    struct Case {
        const char* name;
        std::string pack;
        std::string faults;
        int exitCode;
        const char* description;
        // Null means that the section must not appear, while an empty object means that it must
        // appear without entries, as for the empty list.
        Json modes;
    };
    // The list is read in two calls of 0x05070100: call 1 for the 4-byte count, call 2 for the
    // count and its 8-byte entries. So 3 bytes cut the count itself and 12 bytes hold the count
    // and one entry. With 0x20000001 entries the size would be 0x100000008 bytes, which wraps to 8
    // in 32 bits and would look like a single entry. Status 0x0102 on call 2 ends the command with
    // its low byte, 2.
    const Case cases[] = {
        {"two modes", std::string(R"({"type": 5, "properties": {"bbuMode": 1}, "modes": )") + twoModes + "}",
         "[]", 0, "Get BBU Modes Succeeded.",
         Json::parse(
             R"({"Mode-1": "12+ Hrs retention with a non-transparent learn cycle and moderate service life.",
                          "Mode-2": "48+ Hrs retention with a transparent learn cycle and best service life."})")},
        {"empty list", R"({"type": 5, "properties": {"bbuMode": 1}})", "[]", 0, "Get BBU Modes Succeeded.",
         Json::object()},
        {"no mode set", R"({"type": 5})", "[]", 255, "Undefined BBU Modes.", nullptr},
        // A count no transfer can carry is a failure, not a wrapped length.
        {"broken count", R"({"type": 5, "properties": {"bbuMode": 1}, "modeCount": "0x20000001"})", "[]", 254,
         "Get BBU Mode Failed.", nullptr},
        // A list shorter than its count is a failed read: its status is the short read's (254).
        {"list cut after the first entry",
         std::string(R"({"type": 5, "properties": {"bbuMode": 1}, "modes": )") + twoModes + "}",
         R"([{"opcode": "0x05070100", "call": 2, "shortData": 12}])", 254, "Get BBU Mode Failed.", nullptr},
        {"count past the listed modes",
         R"({"type": 5, "properties": {"bbuMode": 1}, "modeCount": 2, "modes": [{"mode": 1, "retention": 24}]})",
         "[]", 254, "Get BBU Mode Failed.", nullptr},
        {"not even the count", R"({"type": 5, "properties": {"bbuMode": 1}})",
         R"([{"opcode": "0x05070100", "call": 1, "shortData": 3}])", 254, "Get BBU Mode Failed.", nullptr},
        {"not available", R"({"type": 5, "properties": {"bbuMode": 1}})",
         R"([{"opcode": "0x05070100", "call": 2, "status": "0x0102"}])", 2,
         "BBU Mode Information not available.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        k.writeWorld(world(c.pack, "", c.faults));
        auto r = k({"/c0/bbu", "show", "modes", "J"});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        Json ctrl = reply(r);
        EXPECT_EQ(ctrl["Command Status"]["Description"], c.description);
        // Keeps the two kinds of expectation apart: comparing a missing section with null would
        // also pass for one that is present but null.
        if (c.modes.is_null())
            EXPECT_FALSE(ctrl.contains("Response Data") &&
                         ctrl["Response Data"].contains("Available BBU Modes"));
        else
            EXPECT_EQ(ctrl["Response Data"]["Available BBU Modes"], c.modes);
    }
}

TEST(EnergyPackRun, GasGaugeBytes) {
    Kelvane k;
    // Sixteen zero bytes put 34 12 at offset 16. Read as a little-endian number they are 0x1234,
    // the 4660 expected below.
    k.writeWorld(world(R"({"type": 1, "eeprom": "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 34 12"})"));
    auto r = k({"/c0/bbu", "show", "gasgauge", "offset=0x10010", "numbytes=2", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(reply(r)["Response Data"]["GasGauge"],
              Json::parse(R"([{"Property": "Data Received (in decimal) = ", "Value": " 4660"}])"));
    auto reads = k.dcmds("0x010EE100");
    ASSERT_EQ(reads.size(), 1u);
    // The offset 0x10010 is 65536 + 16; it travels as 1 and 16, followed by the byte count 2. The
    // data still comes from byte 16 of the eeprom.
    EXPECT_EQ(reads[0]["mbox"], Json::parse("[1, 16, 2]"));

    // The same pack without an eeprom member: the read then fails, and the command reports the gas
    // gauge as unsupported.
    k.writeWorld(world(R"({"type": 1})"));
    r = k({"/c0/bbu", "show", "gasgauge", "offset=10", "numbytes=2", "J"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(reply(r)["Command Status"]["Description"], "BBU GasGuage not supported.");
}

// The properties record as the journal shows it: bytes 0-31.
std::string record(const std::string& head) {
    return head + " 00 00 00 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10";
}

TEST(EnergyPackRun, SetRefusesBeforeWriting) {
    struct Case {
        const char* name;
        std::string pack;
        std::vector<std::string> args;
        const char* description;
    };
    // Values one past the limit, such as 169 hours against 168, or 256 where a byte has to hold
    // the value. The limit for autolearnmode depends on the pack type, so 3 is tried on type 2. In
    // the case with two options the first is valid and the second is not, which shows that the
    // options are checked before the first write.
    const Case cases[] = {
        {"delay 169",
         kBattery,
         {"learnDelayInterval=169"},
         "learnDelayInterval shouldn't be not greater than 168 hours (7days)"},
        {"auto-learn 256", kBattery, {"autolearnmode=256"}, "Invalid AutoLearn mode."},
        {"auto-learn 3 on type 2", R"({"type": 2})", {"autolearnmode=3"}, "Invalid AutoLearn mode."},
        {"mode on type 1", kBattery, {"learnDelayInterval=10", "bbuMode=3"}, "BBU Mode not supported "},
        {"mode 256", R"({"type": 5, "design": {"designMode": 1}})", {"bbuMode=256"}, "bbuMode range 0-255"},
        {"hour 24", kBattery, {"learnStartTime=SUN", "24"}, "not valid hour."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        k.writeWorld(world(c.pack));
        std::vector<std::string> args = {"/c0/bbu", "set"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("J");
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 255) << r.out;
        EXPECT_EQ(reply(r)["Command Status"]["Description"], c.description);
        // Even the valid learnDelayInterval=10 ahead of a refused bbuMode must leave no write
        // behind, or a refused command would have changed the pack halfway.
        EXPECT_TRUE(propertyWrites(k).empty());
    }
}

TEST(EnergyPackRun, SetCarriesEarlierOptionsAndKeepsTheRest) {
    Kelvane k;
    k.writeWorld(world(kBattery));
    auto r = k({"/c0/bbu", "set", "learnDelayInterval=10", "autolearnmode=1", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // One write is sent for each option, and each carries the whole record. 00 8d 27 00 is 2592000
    // and 80 c8 4d 00 is 5097600, both kept from the pack. Byte 8 turns from 3 to 0a in the first
    // write; the second adds 01 in byte 9 and must still have the 0a, or it would undo the first
    // option.
    EXPECT_EQ(propertyWrites(k), (std::vector<std::string>{record("00 8d 27 00 80 c8 4d 00 0a 00 00 00"),
                                                           record("00 8d 27 00 80 c8 4d 00 0a 01 00 00")}));
    // The raw string needs a delimiter of its own: the text contains hour(s) directly followed by
    // a quote, which would end a plain raw string.
    EXPECT_EQ(reply(r)["Response Data"]["BBU_Set_Prop"], Json::parse(R"j([
        {"BBU-Prop": "learnDelayInterval", "Description": "10 hour(s)"},
        {"BBU-Prop": "autolearnmode", "Description": "1"}])j"));

    // The world is not written again, so this command starts from the record the previous one
    // left, and delay 10 is still in it. Turning the start time off sets byte 9 to 1 and leaves
    // the next learn time as it was.
    r = k({"/c0/bbu", "set", "learnStartTime=off", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(propertyWrites(k), (std::vector<std::string>{record("00 8d 27 00 80 c8 4d 00 0a 01 00 00")}));
    EXPECT_EQ(reply(r)["Response Data"]["BBU_Set_Prop"],
              Json::parse(R"([{"BBU-Prop": "learnStartTime", "Description": "OFF"}])"));
}

TEST(EnergyPackRun, SetLearnStartTime) {
    struct Case {
        const char* name;
        const char* tz;
        uint32_t clock;
        std::vector<std::string> when;
        // Wider than the 32-bit time it is compared with, so that -1 cannot be mistaken for a
        // time.
        int64_t next; // -1: refused, nothing written
    };
    // 383415 is 4 days and 37815 seconds, that is 10:30:15 on January 5. WED 12 is still ahead, at
    // 4.5 days or 388800. WED 10 has begun, so it moves on a week to 986400. At 10:00:30, however,
    // the same request is refused. In the summer case the controller's clock stands at 09:30:15
    // while local time is 10:30:15, and noon is stored as 12:00, the hour that the learn view
    // shows unshifted. The day is accepted in lower case too.
    const Case cases[] = {
        // Wednesday 2000-01-05 10:30:15.
        {"later today", "UTC", 383415, {"WED", "12"}, 388800},
        {"next week", "UTC", 383415, {"WED", "10"}, 986400},
        {"friday", "UTC", 383415, {"FRI", "8"}, 547200},
        {"next monday", "UTC", 383415, {"MON", "8"}, 806400},
        {"this very hour", "UTC", 381630, {"WED", "10"}, -1},
        // Wednesday 2000-07-05 10:30:15 summer time: stored one hour later.
        {"summer time", "CET-1CEST,M3.5.0,M10.5.0/3", 16104615, {"wed", "12"}, 16113600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        k.setEnv(std::string("TZ=") + c.tz);
        k.writeWorld(world(kBattery, ", \"clock\": " + std::to_string(c.clock)));
        // The day and the hour are separate arguments, and the hour belongs to the option in front
        // of it.
        auto r = k({"/c0/bbu", "set", "learnStartTime=" + c.when[0], c.when[1], "J"});
        auto writes = k.dcmds("0x05050200");
        if (c.next < 0) {
            EXPECT_EQ(r.exitCode, 255) << r.out;
            EXPECT_TRUE(writes.empty());
            // A refused case has no record to decode, so the rest of the loop body is skipped.
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.out;
        // This leaves the whole test, later cases included, because the code below indexes the
        // first write.
        ASSERT_EQ(writes.size(), 1u) << r.out;
        std::string data = writes[0]["data"];
        uint32_t next = 0;
        // Puts the next learn time together from bytes 4-7, starting with the highest. Byte n is
        // at position 3n of the hex text, so for 388800, which is 0x0005EEC0, the loop reads 00,
        // 05, ee and c0.
        for (int i = 3; i >= 0; --i)
            next = next << 8 | static_cast<uint32_t>(std::stoul(data.substr((4 + i) * 3, 2), nullptr, 16));
        EXPECT_EQ(next, static_cast<uint32_t>(c.next));
        EXPECT_EQ(data.substr(9 * 3, 2), "00"); // auto-learn enabled
    }
}

TEST(EnergyPackRun, SetWithAFailedWriteIsAFailure) {
    Kelvane k;
    // Only the first properties write fails. The second option is still tried and goes through, so
    // the reply has to report one failure and one success.
    k.writeWorld(world(kBattery, "", R"([{"opcode": "0x05050200", "call": 1, "status": 3}])"));
    auto r = k({"/c0/bbu", "set", "learnDelayInterval=10", "autolearnmode=1", "J"});
    EXPECT_NE(r.exitCode, 0) << r.out;
    Json ctrl = reply(r);
    EXPECT_EQ(ctrl["Command Status"]["Status"], "Failure");
    // The failed row spells its key Bbu-Prop and the successful one BBU-Prop. The comparison is
    // exact, so both spellings are part of the expected output.
    EXPECT_EQ(ctrl["Command Status"]["Detailed Status"], Json::parse(R"([
        {"Ctrl": 0, "Status": "Failed", "Bbu-Prop": "learnDelayInterval", "ErrMsg": "BBU set prop failed", "ErrCd": 3},
        {"Ctrl": 0, "Status": "Success", "BBU-Prop": "autolearnmode", "ErrMsg": "-", "ErrCd": 0}])"));
    // Lists the option that was written and leaves out the failed one, which appears in the
    // detailed status alone.
    EXPECT_EQ(ctrl["Response Data"]["BBU_Set_Prop"],
              Json::parse(R"([{"BBU-Prop": "autolearnmode", "Description": "1"}])"));
}

TEST(EnergyPackRun, SetOnModulesAndActions) {
    Kelvane k;
    k.writeWorld(world(kModule));
    // Learn times cannot be set on a module, although starting a learn by hand is allowed, as the
    // third command shows.
    auto r = k({"/c0/fq", "set", "learnStartTime=off", "J"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(reply(r)["Command Status"]["Description"], "learnStartTime Not supported ");
    // The action goes through the same object check as the show command: a module addressed as
    // /c0/bbu is sent to /cx/fq.
    r = k({"/c0/bbu", "start", "learn", "J"});
    EXPECT_EQ(reply(r)["Command Status"]["Description"], "use /cx/fq");
    r = k({"/c0/fq", "start", "learn", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(reply(r)["Response Data"]["Ferrix_Set_Prop"],
              Json::parse(R"([{"Ferrix-Prop": "Start Learn", "Description": "Success"}])"));
    // Counts the learn requests of the last command, which must send the request once.
    EXPECT_EQ(k.dcmds("0x05040000").size(), 1u);

    k.writeWorld(world(kBattery));
    r = k({"/c0/bbu", "set", "powermode=sleep", "writeaccess=sealed", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Neither option goes through the properties record. The two of them lead to two commands with
    // opcodes of their own, each sent once.
    EXPECT_EQ(k.dcmds("0x05060100").size(), 1u);
    EXPECT_EQ(k.dcmds("0x05060200").size(), 1u);

    // The fault has no call number and the world stays in place for both commands below. A pack
    // whose design data cannot be read refuses bbuMode, which depends on that data, but
    // learnDelayInterval must still be written.
    k.writeWorld(world(kBattery, "", R"([{"opcode": "0x05030000", "status": 3}])"));
    r = k({"/c0/bbu", "set", "bbuMode=1", "J"});
    EXPECT_EQ(reply(r)["Command Status"]["Description"], "Get BBU Design Info Failed");
    r = k({"/c0/bbu", "set", "learnDelayInterval=5", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(propertyWrites(k).size(), 1u);
}

} // namespace
