// /cx set <property>=... through the binary: the rows of accepted and refused
// options, the one properties write at the end and how its answer is
// reported, and the bytes each option sends (from the journal).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

// Compared as plain text with the journal's opcode field, so its case and leading zeros must stay
// as the journal writes them.
const char kPropWrite[] = "0x01020200";

// One controller with a properties record, a BIOS record and the given
// information flags; faults as given.
Json smallWorld(const Json& flags = Json::array(), const Json& faults = Json::array()) {
    // The starting numbers are part of the tests: seqNum 7 has to come back in byte 0 of the
    // write, the rates of 20 show which bytes a refused option left alone, and maxLds 16 is the
    // limit the DeviceExposure rows run into.
    Json controller = {
        {"id", 0},
        {"properties", {{"seqNum", 7}, {"rebuildRate", 20}, {"patrolReadRate", 20}, {"alarmEnable", 1}}},
        {"bios", {{"disableBios", 1}, {"continueOnError", 1}, {"autoBootSelect", 0}}},
        {"info", {{"maxLds", 16}, {"flags", flags}}},
    };
    // Json::array keeps the one controller inside an array; braces alone could be taken as a plain
    // copy of the object.
    return {{"format", 1}, {"controllers", Json::array({controller})}, {"faults", faults}};
}

// Makes the fault list for smallWorld's second parameter, so callers must pass the flags first,
// even when empty. The extra brace level matters: without it the two pairs would become two arrays
// of two strings or numbers instead of one object with two keys.
Json statusFault(const char* opcode, unsigned status) {
    return Json::array({{{"opcode", opcode}, {"status", status}}});
}

// Turns the journal's hex text into bytes, with or without blanks: "0a 1F" and "0a1F" both give
// 10, 31. Empty text gives an empty vector, and text that is not hex makes std::stoul throw, which
// fails the test.
std::vector<uint8_t> bytes(const std::string& hex) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : hex)
        if (c != ' ')
            digits += c;
    // Written as i + 1 < size rather than i < size - 1, which would wrap round on empty input. A
    // last digit without a partner is dropped: "abc" gives only 0xAB.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// The data of every call of the opcode, in order.
std::vector<std::vector<uint8_t>> writes(Kelvane& k, const char* opcode) {
    std::vector<std::vector<uint8_t>> out;
    // A matching line without data still adds an empty record, so the size of the result is the
    // number of calls and not the number of payloads.
    for (auto& line : k.journal())
        if (line.value("opcode", "") == opcode)
            out.push_back(bytes(line.value("data", "")));
    return out;
}

// What the tests look at in a JSON run. When the output cannot be parsed, status and data stay
// null and only exitCode is filled; data is also null when the reply has no "Response Data".
struct Reply {
    int exitCode = 0;
    Json status;
    Json data;
};

// Runs the binary with J added to the caller's arguments and unpacks the first controller's part
// of the reply. The exit code comes from the process and not from the JSON, so a test can check
// the two against each other.
Reply runJson(Kelvane& k, std::vector<std::string> args) {
    args.push_back("J");
    simtest::RunResult r = k(args);
    Reply reply;
    reply.exitCode = r.exitCode;
    // The false argument turns parse exceptions off, so bad output comes back as a discarded value
    // and the failure below can print the text itself.
    Json j = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    if (!j.is_discarded()) {
        reply.status = j["Controllers"][0]["Command Status"];
        // The null default lets a missing "Response Data" be told from an empty one; the tests
        // that expect no accepted rows check is_null().
        reply.data = j["Controllers"][0].value("Response Data", Json());
    }
    return reply;
}

// A refusal row as the JSON reply prints it, for controller 0. The default code 255 belongs to
// refusals by the command itself; when the controller refuses a call, the test passes that status,
// such as 3. ordered_json compares keys in order too, so the order here is part of the check.
Json failureRow(const std::string& prop, const std::string& message, int code = 255) {
    return {{"Ctrl", 0},    {"Status", "Failed"}, {"Ctrl_Prop", prop},
            {"Value", "-"}, {"ErrMsg", message},  {"ErrCd", code}};
}

// The accepted rows in the order given. Comparing against this array checks the order of the
// reply's rows as well as their content.
Json successRows(std::initializer_list<std::pair<const char*, const char*>> rows) {
    Json out = Json::array();
    for (auto& row : rows)
        out.push_back({{"Ctrl_Prop", row.first}, {"Value", row.second}});
    return out;
}

// Every capability the set command asks the controller information for.
Json allCapabilities() {
    // Goes in as smallWorld's flags, so that a test of values and bytes is not stopped by a
    // capability refusal.
    return Json::array({"adapterOperations.ccRate",
                        "adapterOperations3.supportThermalPollInterval",
                        "ldOperations.supportVdScsiUnmap",
                        "adapterOperations4.supportSesMultipathCfg",
                        "adapterOperations3.supportLargeIo",
                        "adapterOperations3.supportLargeQd",
                        "adapterOperations3.supportFlushWriteVerify",
                        "adapterOperations3.supportDisableImmediateIo",
                        "adapterOperations3.supportDrvActivityLedSetting",
                        "adapterOperations5.supportFwBasedDeviceOrdering",
                        "adapterOperations2.supportConfigAutoBalance",
                        "adapterOperations2.supportEmergencySpares",
                        "pdOperations.supportMaxRateSata",
                        "adapterOperations3.supportSesMonitoring",
                        "adapterOperations2.supportPi",
                        "pdOperations.supportDegradedMedia",
                        "adapterOperations3.supportJbodWriteCache",
                        "adapterOperations2.supportMaintenanceMode",
                        "adapterOperations3.supportExtendedLd",
                        "adapterOperations2.supportJbod",
                        "hwPresent.alarm"});
}

// The only row of a reply, success or failure.
Json onlyRow(const Reply& r) {
    // Collects refusals and accepted rows into one list before counting, so a reply with one of
    // each fails here instead of hiding the other row. The contains checks are needed because
    // operator[] on a const Json must not be given a missing key.
    Json rows = Json::array();
    if (r.status.contains("Detailed Status"))
        for (auto& row : r.status["Detailed Status"])
            rows.push_back(row);
    if (r.data.is_object() && r.data.contains("Controller Properties"))
        for (auto& row : r.data["Controller Properties"])
            rows.push_back(row);
    // EXPECT and not ASSERT, since ASSERT can only be used in functions returning void. An empty
    // list therefore goes on to return null, which equals no expected row.
    EXPECT_EQ(rows.size(), 1u) << r.status << r.data;
    return rows.empty() ? Json() : rows[0];
}

// Bit 0 is the lowest: for a byte of 0x04, bit 2 gives (4 >> 2) & 1 = 1. at() throws on a record
// that is too short, so a truncated write fails the test instead of reading past the end.
unsigned bit(const std::vector<uint8_t>& record, size_t byte, unsigned bitNumber) {
    return (record.at(byte) >> bitNumber) & 1u;
}

// Reads the low byte first: the bytes 01 02 give 1 | (2 << 8) = 513.
unsigned u16(const std::vector<uint8_t>& record, size_t at) {
    return record.at(at) | (record.at(at + 1) << 8);
}

// The one properties write of a run.
std::vector<uint8_t> propertyWrite(Kelvane& k) {
    // The journal keeps growing over the runs of one Kelvane, so a test that runs twice must call
    // clearJournal before asking for the second write. The failed count does not stop the caller,
    // and the 64 zero bytes keep its indexing in range when nothing was sent.
    auto sent = writes(k, kPropWrite);
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? std::vector<uint8_t>(64, 0) : sent[0];
}

// One option with its expected row. A value that is set means success and message is not read;
// when value is null, message must be set, because a string is built from it.
struct RowCase {
    const char* option;
    const char* label;
    const char* value;   // the success value, or null
    const char* message; // the refusal, or null
};

// Each option alone on the world; its one row.
void expectRows(const Json& world, const std::vector<RowCase>& cases) {
    // Each case gets its own Kelvane and a fresh copy of the world, so no accepted option can
    // influence a later row and the order of the table does not matter.
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.option);
        Kelvane k;
        k.writeWorld(world.dump());
        std::vector<std::string> args = {"/c0", "set"};
        std::string option = c.option;
        // Splits the option at blanks into separate arguments. "eghs smarter=on" first gives
        // "eghs" and moves at to 5, then finds no further blank, adds "smarter=on" and ends with
        // at = npos. Two blanks in a row would pass an empty argument.
        for (size_t at = 0; at != std::string::npos;) {
            size_t blank = option.find(' ', at);
            args.push_back(option.substr(at, blank == std::string::npos ? blank : blank - at));
            at = blank == std::string::npos ? blank : blank + 1;
        }
        Reply r = runJson(k, args);
        // Refusals here must exit with 255 and carry ErrCd 255, so the table suits only those the
        // command makes itself. A refusal with a controller status has another code and is tested
        // separately.
        if (c.value) {
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_EQ(onlyRow(r), Json({{"Ctrl_Prop", c.label}, {"Value", c.value}}));
        } else {
            EXPECT_EQ(r.exitCode, 255);
            EXPECT_EQ(onlyRow(r), failureRow(c.label, c.message));
        }
    }
}

// 101 is the first value above the range. As it is the only option, no accepted change is left to
// send, and the reply has neither a properties write nor response data.
TEST(CtrlSetRun, AnOptionOutOfRangeChangesNothing) {
    Kelvane k;
    k.writeWorld(smallWorld().dump());
    Reply r = runJson(k, {"/c0", "set", "prrate=101"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Status"], "Failure");
    // The writers print the tool's own -1 as 255.
    EXPECT_EQ(
        r.status["Detailed Status"],
        Json::array({failureRow("Patrol Read Rate", "Valid range for Patrol read rate is from 0 to 100")}));
    EXPECT_TRUE(r.data.is_null()) << r.data;
    EXPECT_TRUE(writes(k, kPropWrite).empty());
}

// Both options are typed as 030, but Rebuildrate prints the number, 30%, while Patrol Read Rate
// repeats the typed text, 030%. Both must send 30; read as octal, 030 would send 24.
TEST(CtrlSetRun, RatesTravelInOneWriteAndShowAsTypedOrAsNumber) {
    Kelvane k;
    k.writeWorld(smallWorld().dump());
    simtest::RunResult text = k({"/c0", "set", "rebuildrate=030", "prrate=030"});
    EXPECT_EQ(text.exitCode, 0) << text.out;
    // The blanks are part of the expected text, so this also holds the column widths and the order
    // of the two rows.
    EXPECT_NE(text.out.find("Rebuildrate      30%   \nPatrol Read Rate 030%  \n"), std::string::npos)
        << text.out;
    auto sent = writes(k, kPropWrite);
    // ASSERT, because the lines below index into the record and must not run when it is absent or
    // short.
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 64u);
    EXPECT_EQ(sent[0][8], 30);
    EXPECT_EQ(sent[0][9], 30);
    EXPECT_EQ(sent[0][0], 7); // the sequence number as read
    // The simulated controller raises its sequence number from 7 to 8 on taking the write, which
    // shows that the write was applied and not just journaled.
    EXPECT_EQ(k.worldJson()["controllers"][0]["properties"]["seqNum"], 8);
}

// The refused options stand before and after the accepted one, so neither position may keep
// prrate=40 from being sent. The exit code is still 255, although a write took place.
TEST(CtrlSetRun, ARefusedOptionLeavesTheOthersInTheWrite) {
    Kelvane k;
    k.writeWorld(smallWorld().dump());
    Reply r = runJson(k, {"/c0", "set", "rebuildrate=101", "prrate=40", "coercion=3"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Detailed Status"],
              Json::array({failureRow("Rebuildrate", "range 0<=val<=100"),
                           failureRow("Coercion Mode", "Valid range for Coercion mode is from 0 to 2")}));
    EXPECT_EQ(r.data["Controller Properties"], successRows({{"Patrol Read Rate", "40%"}}));
    auto sent = writes(k, kPropWrite);
    ASSERT_EQ(sent.size(), 1u);
    // The whole record is sent, so a refused option shows as its old value: the rebuild rate stays
    // at the 20 that was read, and byte 17 stays 0 instead of taking the refused 3.
    EXPECT_EQ(sent[0][8], 20);
    EXPECT_EQ(sent[0][9], 40);
    EXPECT_EQ(sent[0][17], 0);
}

// Every case sends one accepted and one refused option, so the refusal row is expected whatever
// the write answers. Status 116 counts as a successful write and keeps the accepted row; the other
// statuses drop that row, add a failure row and become the exit code.
TEST(CtrlSetRun, TheAnswerOfTheWriteDecidesTheReply) {
    struct Case {
        const char* name;
        unsigned status;
        int exitCode;
        const char* description;
        // Whether the accepted row is still shown after the write's answer.
        bool rows;
    } cases[] = {
        {"reboot required", 116, 255, "Please reboot the system for the changes to take effect", true},
        {"invalid arguments", 3, 3, "invalid arguments ", false},
        {"stale sequence number", 0x0D, 13, "disk doesn't have enough capacity", false},
        {"no text for the status", 0xEE, 238, "Failed to set controller properties", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        k.writeWorld(smallWorld(Json::array(), statusFault(kPropWrite, c.status)).dump());
        Reply r = runJson(k, {"/c0", "set", "rebuildrate=40", "prrate=101"});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.status["Description"], c.description);
        Json failures = Json::array(
            {failureRow("Patrol Read Rate", "Valid range for Patrol read rate is from 0 to 100")});
        if (c.rows) {
            // The refusal alone makes the command fail.
            EXPECT_EQ(r.status["Status"], "Failure");
            EXPECT_EQ(r.data["Controller Properties"], successRows({{"Rebuildrate", "40%"}}));
        } else {
            // The write comes after the options have been checked, so its row follows the
            // refusals. It stands for the write as a whole and has "-" instead of a property name.
            failures.push_back(
                failureRow("-", "Failed to set controller properties", static_cast<int>(c.status)));
            EXPECT_TRUE(r.data.is_null()) << r.data;
        }
        EXPECT_EQ(r.status["Detailed Status"], failures);
        // A call that fails by an injected fault is journaled as well, so a count of one shows
        // that the write was sent and not repeated, even for the stale sequence number.
        EXPECT_EQ(writes(k, kPropWrite).size(), 1u);
    }
}

// The counterpart of the first case above: with no refused option beside it, status 116 gives exit
// code 0 and no "Detailed Status" key at all.
TEST(CtrlSetRun, RebootRequiredAloneIsSuccess) {
    Kelvane k;
    k.writeWorld(smallWorld(Json::array(), statusFault(kPropWrite, 116)).dump());
    Reply r = runJson(k, {"/c0", "set", "rebuildrate=40"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_FALSE(r.status.contains("Detailed Status"));
    EXPECT_EQ(r.data["Controller Properties"], successRows({{"Rebuildrate", "40%"}}));
}

// The properties read before the options: refused, it ends the command with
// its status and text, and nothing is written.
TEST(CtrlSetRun, ARefusedPropertiesReadEndsTheCommand) {
    Kelvane k;
    // 0x01020100 is the opcode of the read, not of the write in kPropWrite.
    k.writeWorld(smallWorld(Json::array(), statusFault("0x01020100", 3)).dump());
    Reply r = runJson(k, {"/c0", "set", "rebuildrate=40"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(r.status["Description"], "CTRL_PROPERTIES_GET failed");
    // rebuildrate=40 is in range, yet it gets no row: the command ended before any option was
    // reported.
    EXPECT_TRUE(r.data.is_null()) << r.data;
    EXPECT_TRUE(writes(k, kPropWrite).empty());
}

// Every key of the dispatch has its handler: none answers as an unbuilt command.
TEST(CtrlSetRun, NoKeyAnswersAsAnUnbuiltCommand) {
    Kelvane k;
    k.writeWorld(smallWorld().dump());
    Reply r = runJson(k, {"/c0", "set", "rebuildrate=40", "time=systemtime"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.status["Description"], "Un-supported command");
    // The one write belongs to rebuildrate; the time option adds no second one.
    EXPECT_EQ(writes(k, kPropWrite).size(), 1u);
}

TEST(CtrlSetRun, NumericSettingsCheckTheirRangeAndCapability) {
    // Only the thermal poll capability is present, so one table can show thermal values being
    // range-checked and ccrate being refused for lack of its own capability.
    Json capable = smallWorld(Json::array({"adapterOperations3.supportThermalPollInterval"}));
    expectRows(capable,
               {
                   {"prrate=100", "Patrol Read Rate", "100%", nullptr},
                   {"spinupdelay=5", "Spin Up Delay", "5 second(s)", nullptr},
                   {"coercion=2", "Coercion Mode", "2", nullptr},
                   {"coercion=3", "Coercion Mode", nullptr, "Valid range for Coercion mode is from 0 to 2"},
                   {"smartpollinterval=65535", "SmartPollInterval", "65535 second(s)", nullptr},
                   {"smartpollinterval=65536", "SmartPollInterval", nullptr,
                    "Valid range for SmartPollInterval is from 0 to 65535"},
                   {"smartpollinterval=-1", "SmartPollInterval", nullptr,
                    "Valid range for SmartPollInterval is from 0 to 65535"},
                   {"eccbucketleakrate=60", "EccBucketLeakRate", "60 minutes", nullptr},
                   {"HDDThermalPollInterval=0", "HDD ThermalPollInterval", nullptr,
                    "Valid range for ThermalPollInterval is from 0 to 65535"},
                   {"SSDThermalPollInterval=65535", "SSD ThermalPollInterval", "65535 second(s)", nullptr},
                   // No capability: refused whatever the value.
                   {"ccrate=150", "CC Rate", nullptr, "Operation not supported"},
                   {"reconrate=150", "ReconRate", nullptr, "Valid range for Reconstruction is from 0 to 100"},
               });
    // 10 and 40 lie within range, so these refusals can only come from the missing capability.
    expectRows(smallWorld(), {{"HDDThermalPollInterval=10", "HDD ThermalPollInterval", nullptr,
                               "Controller does not support ThermalPollInterval"},
                              {"ccrate=40", "CC Rate", nullptr, "Operation not supported"}});
    // With this oemId the same refusal has another label and text: TransRate and Transformation
    // instead of ReconRate and Reconstruction.
    Json edition = smallWorld();
    edition["controllers"][0]["oem"] = {{"oemId", 3}};
    expectRows(edition,
               {{"reconrate=150", "TransRate", nullptr, "Valid range for Transformation is from 0 to 100"}});
}

// The values differ from one another, so two options that swapped their fields would be noticed.
TEST(CtrlSetRun, NumericSettingsLandInTheirFields) {
    Kelvane k;
    k.writeWorld(smallWorld(allCapabilities()).dump());
    Reply r =
        runJson(k, {"/c0", "set", "bgirate=10", "ccrate=11", "reconrate=12", "cacheflushint=5",
                    "spinupdrivecount=3", "eccbucketsize=8", "smartpollinterval=600",
                    "eccbucketleakrate=1441", "SSDThermalPollInterval=30", "HDDThermalPollInterval=513"});
    EXPECT_EQ(r.exitCode, 0) << r.status;
    std::vector<uint8_t> sent = propertyWrite(k);
    EXPECT_EQ(sent[10], 10);
    EXPECT_EQ(sent[11], 11);
    EXPECT_EQ(sent[12], 12);
    EXPECT_EQ(sent[13], 5);
    EXPECT_EQ(sent[14], 3);
    EXPECT_EQ(sent[21], 8);
    EXPECT_EQ(u16(sent, 2), 600u);
    EXPECT_EQ(u16(sent, 22), 1441u);
    // 513 is 0x0201, so its two bytes differ and a swapped order would read as 258. The SSD
    // interval is typed before the HDD one but lies after it in the record.
    EXPECT_EQ(u16(sent, 56), 513u);
    EXPECT_EQ(u16(sent, 58), 30u);
}

// On is not stored alike for all switches: some set their bit or byte to 1, others clear it
// because the field means "disabled". The test holds this polarity for each option.
TEST(CtrlSetRun, SwitchesStageTheirStateAndShowTheValue) {
    Json world = smallWorld(allCapabilities());
    // A reference into world, so the changes below count only because they are made before
    // world.dump().
    Json& props = world["controllers"][0]["properties"];
    props["autoRbldState"] = 0;
    props["batteryWarningState"] = 1;
    props["loadBalanceMode"] = 1;
    // These flags start as set and their options are switched on below, which must clear them.
    // Left unset, they would read 0 even if the option did nothing.
    props["flags"] =
        Json::array({"onlineCtrlReset", "ncq", "disableScsiUnmap", "immediateIo", "disableSesMonitoring"});
    Kelvane k;
    k.writeWorld(world.dump());
    Reply r = runJson(k, {"/c0", "set", "ocr=on", "ncq=On", "autorebuild=off", "batterywarning=on",
                          "loadbalancemode=on", "restorehotspare=on", "cachebypass=off", "unmap=on",
                          "immediateio=on", "sesmonitoring=on", "largeqd=on"});
    EXPECT_EQ(r.exitCode, 0) << r.status;
    // The rows follow the typed order and show the value in capitals, also for ncq=On.
    EXPECT_EQ(r.data["Controller Properties"], successRows({{"Online Controller Reset", "ON"},
                                                            {"NCQ", "ON"},
                                                            {"AutoRebuild", "OFF"},
                                                            {"BatteryWarning", "ON"},
                                                            {"Load Balance", "ON"},
                                                            {"restoreHot SpareOnInsertion", "ON"},
                                                            {"Cache By Pass", "OFF"},
                                                            {"Scsi Unmap", "ON"},
                                                            {"Immediate IO", "ON"},
                                                            {"SesMonitoring", "ON"},
                                                            {"Large Queue Depth", "ON"}}));
    std::vector<uint8_t> sent = propertyWrite(k);
    EXPECT_EQ(bit(sent, 33, 2), 0u); // on is 0
    EXPECT_EQ(bit(sent, 32, 4), 0u);
    EXPECT_EQ(sent[19], 1);
    EXPECT_EQ(sent[20], 0);
    EXPECT_EQ(sent[29], 0);
    EXPECT_EQ(sent[24], 1);
    EXPECT_EQ(bit(sent, 33, 6), 1u); // off is 1
    EXPECT_EQ(bit(sent, 36, 5), 0u); // the record holds "disabled"
    EXPECT_EQ(bit(sent, 35, 1), 0u);
    EXPECT_EQ(bit(sent, 35, 7), 0u);
    EXPECT_EQ(bit(sent, 36, 1), 1u);
}

TEST(CtrlSetRun, SwitchesTheControllerLacksAreRefused) {
    // With an empty flag list these options are refused for want of a capability, not for their
    // value. The texts are compared in full, so their odd wording and trailing blanks have to stay
    // as they are.
    expectRows(
        smallWorld(),
        {
            {"unmap=on", "Scsi Unmap", nullptr, "Controller does not support enable/disable Scsi Unmap"},
            {"largeiosupport=off", "Large IO Support", nullptr,
             "Controller does not support enable/disable Large IO Support"},
            {"sesmultipathcfg=on", "SesMultiPathCfg", nullptr,
             "Controller does not support SesMultiPathCfg config"},
            {"deviceorderbyfirmware=on", "Firmware based device ordering", nullptr,
             "Controller does not support enable/disable of firmware based device ordering"},
            {"configautobalance=on", "CONFIGAUTOBALANCE", nullptr,
             "Configuration autobalance is not supported "},
            {"eghs smarter=on", "EmergencySmarter", nullptr, "Controller doesn't support Emergency Spare"},
            {"limitMaxRateSATA=on", "LimitMaxRateSATAto3G", nullptr,
             "Controller does not support LimitMaxRateSATAto3G"},
            {"sesmonitoring=off", "SesMonitoring", nullptr, "Controller does not support sesMonitoring"},
            {"pi state=on", "Enable PI", nullptr, "Controller does not support Data Protection"},
            {"jbodwritecache=on", "JBOD Write Cache", nullptr,
             "Controller does not support write cache for JBODs"},
            {"maintenance mode=normal", "Maintenance Mode", nullptr,
             "Controller don't support Maintenance mode"},
            {"ldlimit=max", "LDLimit", nullptr, "Unsupported"},
            {"jbod=on", "JBOD", nullptr, "Controller does not support JBOD"},
            {"pdfaileventoptions detectiontype=1", "Drive Failure Event Options", nullptr,
             "Controller does not support Drive Failure Event Options"},
        });
}

// This switch is a command of its own with the state in the mailbox, 1 for on, and does not touch
// the properties record. That is why no properties write may appear.
TEST(CtrlSetRun, DrivePerformanceMonitoringIsSentAtOnce) {
    Kelvane k;
    k.writeWorld(smallWorld().dump());
    Reply r = runJson(k, {"/c0", "set", "dpm=on"});
    EXPECT_EQ(onlyRow(r), Json({{"Ctrl_Prop", "DPMENABLE"}, {"Value", "ON"}}));
    auto sent = k.journal("QV_DCMD_PASSTHRU");
    // Without this flag the loop would pass when no line has the opcode.
    bool found = false;
    for (auto& line : sent)
        if (line.value("opcode", "") == "0x0A030000") {
            found = true;
            EXPECT_EQ(line["mbox"], Json::array({1, 0, 0}));
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(writes(k, kPropWrite).empty());

    // Here the controller refuses the command, so the row and the exit code carry its status 3
    // instead of 255.
    Kelvane refused;
    refused.writeWorld(smallWorld(Json::array(), statusFault("0x0A030000", 3)).dump());
    r = runJson(refused, {"/c0", "set", "dpm=off"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(onlyRow(r), failureRow("DPMENABLE", "invalid arguments ", 3));
}

// Unlike the properties, which are collected into one write, three BIOS options give three writes
// of the BIOS record.
TEST(CtrlSetRun, BiosOptionsWriteTheRecordOneByOne) {
    Kelvane k;
    k.writeWorld(smallWorld().dump());
    Reply r = runJson(k, {"/c0", "set", "bios", "state=on", "Mode=SME", "abs=on"});
    EXPECT_EQ(r.exitCode, 0) << r.status;
    EXPECT_EQ(r.data["Controller Properties"].size(), 3u);
    auto sent = writes(k, "0x010C0200");
    ASSERT_EQ(sent.size(), 3u);
    // The last record must hold all three changes together. The world starts with disableBios 1
    // and autoBootSelect 0, so state=on and abs=on each have something to change.
    const std::vector<uint8_t>& last = sent.back();
    ASSERT_EQ(last.size(), 64u);
    EXPECT_EQ(last[2], 0);
    EXPECT_EQ(last[3], 3);
    EXPECT_EQ(last[10], 1);
    // All 64 bytes must add up to a multiple of 256, so one of them has to balance the rest: if
    // the others add up to 300, it must be 212, giving 512. A field changed without redoing that
    // byte would break the sum.
    unsigned sum = 0;
    for (uint8_t byte : last)
        sum += byte;
    EXPECT_EQ(sum % 256, 0u);
    // Each write carries what the options before it set.
    EXPECT_NE(sent[0], sent[1]);
    // If an option started again from the record as first read, the changes of the one before it
    // would be lost.
    EXPECT_NE(sent[1], sent[2]);
    EXPECT_TRUE(writes(k, kPropWrite).empty());
}

TEST(CtrlSetRun, BiosRowsAndRefusals) {
    // DeviceExposure has two limits. 17 passes the general range of 0 to 255 but exceeds the
    // world's maxLds of 16; 256 exceeds both and gets the range text, so the range is checked
    // first.
    Json world = smallWorld();
    expectRows(world, {
                          {"bios mode=pe", "BIOS Mode", "PE", nullptr},
                          {"soe=off", "Stop On Error", "OFF", nullptr},
                          {"bios DeviceExposure=16", "Device Exposure", "16", nullptr},
                          {"bios DeviceExposure=17", "Device Exposure", nullptr,
                           "MaxLDs supported by the Controller is 16"},
                          {"bios DeviceExposure=256", "Device Exposure", nullptr,
                           "Valid range for  Maximum device is from 0 to 255"},
                      });
    // When the record's write fails, the row is labelled BIOS and not with the option's own name,
    // and it has a fixed text next to the controller's status.
    Kelvane refused;
    refused.writeWorld(smallWorld(Json::array(), statusFault("0x010C0200", 3)).dump());
    Reply r = runJson(refused, {"/c0", "set", "bios", "state=on"});
    EXPECT_EQ(onlyRow(r), failureRow("BIOS", "setbiosStatus failed", 3));
    EXPECT_EQ(r.exitCode, 3);
}

// Although it concerns booting, this option is stored in the properties record, so the BIOS record
// must not be written.
TEST(CtrlSetRun, BootWithPinnedCacheTravelsWithTheProperties) {
    Json world = smallWorld();
    world["controllers"][0]["properties"]["flags"] = Json::array({"onlineCtrlReset", "jbod"});
    Kelvane k;
    k.writeWorld(world.dump());
    Reply r = runJson(k, {"/c0", "set", "bootwithpinnedcache=on"});
    EXPECT_EQ(onlyRow(r), Json({{"Ctrl_Prop", "Boot With Pinned Cache"}, {"Value", "ON"}}));
    EXPECT_TRUE(writes(k, "0x010C0200").empty());
    std::vector<uint8_t> sent = propertyWrite(k);
    // 0x04 and 0x20 are the onlineCtrlReset and jbod flags the world started with, and 0x08 is the
    // new bit. Comparing the whole byte shows that setting one bit keeps its neighbours.
    EXPECT_EQ(sent[33], 0x04 | 0x08 | 0x20);
}

// Three options share byte 61: the detection type in bits 0-1, the corrective action from bit 2
// and the error threshold in bits 4-5.
TEST(CtrlSetRun, DriveFailureEventOptions) {
    Json world = smallWorld(Json::array({"pdOperations.supportDegradedMedia"}));
    // 0xC8 sets bits 3, 6 and 7, which belong to none of the three options, so a write that
    // rebuilds the byte from the options alone would lose them.
    world["controllers"][0]["properties"]["raw"] = Json::array({{{"offset", 61}, {"hex", "c8"}}});
    Kelvane k;
    k.writeWorld(world.dump());
    Reply r = runJson(
        k, {"/c0", "set", "pdfaileventoptions", "detectionType=2", "correctiveaction=1", "errorThreshold=3"});
    EXPECT_EQ(r.exitCode, 0) << r.status;
    EXPECT_EQ(r.data["Controller Properties"], successRows({{"Drive Detection Type", "2"},
                                                            {"Drive Corrective Action", "1"},
                                                            {"Drive Error Threshold", "3"}}));
    // Threshold 3 gives 3 << 4 = 0x30, action 1 gives 1 << 2 = 0x04 and type 2 gives 0x02; with
    // the 0xC8 already there the byte becomes 0xFE.
    EXPECT_EQ(propertyWrite(k)[61], 0xC8 | 0x30 | 0x04 | 0x02); // bit 3 and bits 6-7 as read

    Kelvane partly;
    partly.writeWorld(world.dump());
    r = runJson(partly, {"/c0", "set", "pdfaileventoptions", "errorThreshold=1", "detectionType=4"});
    EXPECT_EQ(r.exitCode, 255);
    // A refused sub-option is reported under the name of the whole group, while an accepted one
    // has a label of its own.
    EXPECT_EQ(r.status["Detailed Status"],
              Json::array({failureRow("Drive Failure Event Options",
                                      "Valid range for Detection Physical drive is from 0 to 3")}));
    EXPECT_EQ(r.data["Controller Properties"], successRows({{"Drive Error Threshold", "1"}}));
    // The accepted threshold, 1 << 4 = 0x10, is still sent, and the refused type 4 leaves bits 0-1
    // at the 0 that was read.
    EXPECT_EQ(propertyWrite(partly)[61], 0xC8 | 0x10);
}

TEST(CtrlSetRun, SettingsOfMoreThanTwoValues) {
    Json world = smallWorld(allCapabilities());
    // The alarm starts off, so the 1 in byte 18 further down can only come from alarm=on.
    world["controllers"][0]["properties"]["alarmEnable"] = 0;
    Kelvane k;
    k.writeWorld(world.dump());
    // "backplane" is a word of its own that both mode=2 and expose=on belong to.
    Reply r = runJson(k, {"/c0", "set", "alarm=on", "backplane", "mode=2", "expose=on", "jbodwritecache=off",
                          "ldlimit=max", "foreignautoimport=on"});
    EXPECT_EQ(r.exitCode, 0) << r.status;
    EXPECT_EQ(r.data["Controller Properties"], successRows({{"Alarm", "ON"},
                                                            {"BackPlaneState", "disable i2c SEP auto detect"},
                                                            {"ExposeEnclDevice", "ON"},
                                                            {"JBOD Write Cache", "OFF"},
                                                            {"LDLimit", "MAX"},
                                                            {"ForeignAutoImport", "ON"}}));
    // The alarm has its own command, sent once, in addition to the state carried in the properties
    // write.
    EXPECT_EQ(writes(k, "0x01030200").size(), 1u);
    std::vector<uint8_t> sent = propertyWrite(k);
    EXPECT_EQ(sent[18], 1); // the alarm's state rides along in the cached record
    EXPECT_EQ(sent[30], 2);
    EXPECT_EQ(sent[25], 1);
    EXPECT_EQ(sent[60], 2);
    EXPECT_EQ(bit(sent, 35, 3), 1u);
    EXPECT_EQ(bit(sent, 33, 0), 1u);

    // 256 is tested beside 4 because cut down to one byte it would be 0, an allowed mode; the
    // check has to see the full number.
    expectRows(smallWorld(allCapabilities()),
               {
                   {"alarm=silence", "Alarm", "SILENCE", nullptr},
                   {"backplane mode=4", "BackPlaneState", nullptr, "Accetped value are 0,1,2 and 3"},
                   {"backplane mode=256", "BackPlaneState", nullptr, "Accetped value are 0,1,2 and 3"},
                   {"maintenance mode=nodevices", "Maintenance Mode", "NODEVICES", nullptr},
                   {"directpdmapping=on", "Directpdmapping", "ON (Requires reboot for effect)", nullptr},
               });
}

// Each option is sent by its own command. Direct mapping reads a 76-byte record, changes one byte
// and writes it back, so the rest must return as it was read.
TEST(CtrlSetRun, MaintenanceModeAndDirectMappingAreSentAtOnce) {
    Kelvane k;
    Json world = smallWorld(allCapabilities());
    // Gives byte 10 of that record a value other than 0, so that a record built from zeros instead
    // of from the read would be noticed.
    world["controllers"][0]["mfc"] = {{"stripeSize", 8}};
    k.writeWorld(world.dump());
    Reply r = runJson(k, {"/c0", "set", "maintenance", "mode=nodevices"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(k.worldJson()["controllers"][0]["settings"]["maintenanceMode"], 1);
    r = runJson(k, {"/c0", "set", "directpdmapping=on"});
    EXPECT_EQ(r.exitCode, 0);
    auto sent = writes(k, "0x010E0202");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 76u);
    EXPECT_EQ(sent[0][31], 1);
    EXPECT_EQ(sent[0][10], 8); // the other bytes as read

    // The fault is on the read. Without the record there is nothing valid to change, so the write
    // must not follow.
    Kelvane refused;
    refused.writeWorld(smallWorld(allCapabilities(), statusFault("0x010E0201", 3)).dump());
    r = runJson(refused, {"/c0", "set", "directpdmapping=on"});
    EXPECT_EQ(onlyRow(r), failureRow("Directpdmapping", "Directpdmapping failed for get cmd", 3));
    EXPECT_TRUE(writes(refused, "0x010E0202").empty());
}

TEST(CtrlSetRun, JbodOffStopsAtAPartitionedJbodDriveUnlessForced) {
    // The built-in world's second controller has a JBOD drive with a partition table.
    Kelvane k;
    // No writeWorld call comes first, so the run uses the built-in world and addresses its second
    // controller as /c1.
    Reply r = runJson(k, {"/c1", "set", "jbod=off"});
    EXPECT_EQ(r.exitCode, 255);
    Json row = failureRow("JBOD", "Drive has OS/FS! Use -force option to confirm");
    // failureRow fills in controller 0. Assigning to the existing key keeps its place, which
    // matters because the comparison respects key order.
    row["Ctrl"] = 1;
    EXPECT_EQ(r.status["Detailed Status"], Json::array({row}));
    EXPECT_TRUE(writes(k, kPropWrite).empty());

    // An earlier refusal does not stop it.
    k.clearJournal();
    // The out-of-range rate is refused but jbod=off is still carried out, now that force is given.
    r = runJson(k, {"/c1", "set", "rebuildrate=101", "jbod=off", "force"});
    EXPECT_EQ(r.data["Controller Properties"], successRows({{"JBOD", "OFF"}}));
    EXPECT_EQ(bit(propertyWrite(k), 33, 5), 0u);

    // The forced run's write has to leave the journal first, as propertyWrite expects exactly one.
    k.clearJournal();
    r = runJson(k, {"/c1", "set", "jbod=on"});
    EXPECT_EQ(r.exitCode, 0);
    // The run before left JBOD off, so the 1 here is a real change.
    EXPECT_EQ(bit(propertyWrite(k), 33, 5), 1u);
}

// The on or off and the type arrive as separate arguments, and the type decides which bits move:
// on with type=all gives 0x22, with bit 0 clear, while on with type=smarthdd gives 0x23, with bit
// 0 still set. The row shows the type, not on or off.
TEST(CtrlSetRun, CopybackTakesItsTypeFromTheNextOption) {
    struct Case {
        std::vector<std::string> args;
        const char* value;
        unsigned bits; // bits 0, 1 and 5 of byte 32
    } cases[] = {
        {{"copyback=on", "type=all"}, "ALL", 0x22},
        {{"copyback=off", "type=all"}, "ALL", 0x01},
        {{"copyback=on", "type=smarthdd"}, "SMARTHDD", 0x23},
        {{"copyback=off", "type=smartssd"}, "SMARTSSD", 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Json world = smallWorld();
        // Starting with these flags set gives the off cases something to clear.
        world["controllers"][0]["properties"]["flags"] = Json::array({"copyBack", "ssdSmartCopyBack"});
        Kelvane k;
        k.writeWorld(world.dump());
        std::vector<std::string> args = {"/c0", "set"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Reply r = runJson(k, args);
        EXPECT_EQ(onlyRow(r), Json({{"Ctrl_Prop", "Copy Back"}, {"Value", c.value}}));
        // 0x23 is bits 0, 1 and 5 (1 + 2 + 32). The mask leaves out the byte's other switches,
        // such as NCQ in bit 4.
        EXPECT_EQ(propertyWrite(k)[32] & 0x23, c.bits);
    }
}

// The arguments carry no J, so this covers the text form of a reply with both accepted and refused
// rows, which the JSON checks above do not reach.
const e2e::GoldenCase kCases[] = {
    {"accepted and refused rows, text",
     "ctrlset-small",
     {"/c0", "set", "rebuildrate=40", "unmap=on", "jbod=on", "bios", "state=on"},
     255,
     "ctrlset/mixed.txt"},
};

TEST(CtrlSetRun, Golden) {
    e2e::runGoldenCases(kCases);
}

} // namespace
