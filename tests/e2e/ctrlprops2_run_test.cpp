// /cx show with the remaining property keywords through the binary: single
// settings and their value texts, emergency spares, backplane and
// auto-balance, rows that stand in the failure form among the successes, and
// the failure texts of refused reads.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// A world of one controller with the given members inside its object.
std::string oneController(const std::string& members, const std::string& faults = "[]") {
    // The members are pasted in as raw JSON text, so a caller passes them without surrounding
    // braces and without a leading comma. For example, members of "bios": {} give [{"id": 0,
    // "bios": {}}] for the controllers, and empty members give [{"id": 0}] because the comma is
    // left out with them. The faults must be a complete JSON array, since they too go in
    // unchanged.
    return R"({"format": 1, "controllers": [{"id": 0)" + (members.empty() ? "" : ", " + members) +
           R"(}], "faults": )" + faults + "}";
}

// The reply of one controller under J.
Json reply(Kelvane& k, std::vector<std::string> args, int* exitCode = nullptr) {
    // args is a copy, so adding J here leaves the caller's list alone. J must not be among the
    // keywords already, as every caller gets the JSON form through this one place.
    args.push_back("J");
    simtest::RunResult r = k(args);
    // Callers that look at the rows alone pass no pointer and so leave the exit code unchecked.
    if (exitCode)
        *exitCode = r.exitCode;
    // With exceptions turned off, text that is not JSON comes back as a discarded value instead of
    // a throw that would end the test before the streams are printed.
    Json doc = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << r.out << r.err;
    // After a parse failure the empty object lets the caller go on: member() finds nothing in it
    // and rows() gives an empty list. The failed expectation above still marks the test, even
    // where the caller expects no rows. Just the first controller of the reply is handed back,
    // which is enough for commands addressed to one controller.
    return doc.is_discarded() ? Json::object() : doc["Controllers"][0];
}

// Ctrl_Prop and Value of every row of a list; a failure-form row reads its ErrMsg after "!".
Rows rows(const Json& list) {
    // A list that is missing arrives here as null from member() and gives no rows, so the tests
    // cannot tell a missing list from an empty one.
    Rows out;
    if (!list.is_array())
        return out;
    for (const Json& row : list) {
        // A row without a Value reads as an empty text. The member has to be a JSON string where
        // it exists, because value() throws a type error when it would have to turn a number into
        // a string.
        std::string value = row.value("Value", "");
        // ErrMsg replaces the Value, and the "!" marks this form in the expected rows. ErrMsg
        // "getccRate failed" with ErrCd 3 becomes "!getccRate failed (3)"; a missing ErrCd counts
        // as 0. A row in the failure list that has no ErrMsg keeps its plain Value and gets no
        // "!", which is how a missing capability differs from a refused read in the tests below.
        if (row.contains("ErrMsg"))
            value = "!" + row.value("ErrMsg", "") + " (" + std::to_string(row.value("ErrCd", 0L)) + ")";
        // Rows keep the order of the reply and repeats are not merged, so comparing two Rows also
        // checks the order and the number of rows.
        out.emplace_back(row.value("Ctrl_Prop", ""), value);
    }
    return out;
}

// A member of a member, null when either is missing.
Json member(const Json& object, const char* outer, const char* inner) {
    // The type and presence checks come before the last line's lookups because operator[] on a
    // const object has undefined behaviour when the key is absent. They also cover a controller
    // that is null or an empty object after a bad reply.
    if (!object.is_object() || !object.contains(outer) || !object[outer].is_object() ||
        !object[outer].contains(inner))
        return Json();
    return object[outer][inner];
}

// Which list a row stands in and which form it has are separate things: this list can hold rows
// with an ErrMsg too, such as "!Disabled (3)" for PR on SSD.
Rows successes(const Json& controller) {
    return rows(member(controller, "Response Data", "Controller Properties"));
}

// This list holds both refused reads, which show as "!text (status)", and missing capabilities,
// which show as plain text.
Rows failures(const Json& controller) {
    return rows(member(controller, "Command Status", "Detailed Status"));
}

// Whether the last run sent the opcode.
bool sent(Kelvane& k, const char* opcode) {
    // The opcode is compared as text, so the caller has to write it exactly as the journal does,
    // with the same padding and letter case. An entry without an opcode reads as an empty string
    // and does not match. Call this after the run whose requests are of interest, on the same
    // Kelvane.
    for (const auto& line : k.journal())
        if (line.value("opcode", "") == opcode)
            return true;
    return false;
}

// /c0 show with the keywords in the world; both row lists as expected. The reply back.
Json expectRows(const std::string& world, const std::vector<std::string>& keywords, const Rows& success,
                const Rows& failure) {
    // Each call starts from its own Kelvane, so nothing one case leaves behind reaches the next.
    // The world has to be written before the run that reads it.
    Kelvane k;
    k.writeWorld(world);
    std::vector<std::string> args = {"/c0", "show"};
    args.insert(args.end(), keywords.begin(), keywords.end());
    Json controller = reply(k, args);
    // Both lists are compared in full, so an extra row or a row that moved to the other list fails
    // the case. The exit code is not looked at here; tests that need it call reply() themselves.
    EXPECT_EQ(successes(controller), success);
    EXPECT_EQ(failures(controller), failure);
    // The controller goes back to the caller so that it can check more, such as the command's
    // Status, without a second run.
    return controller;
}

// The backplane command stands here twice on the same world, with and without J, each with its own
// expected file, because the two forms lay the rows out differently. The schedules world is asked
// once through /c0 and once through /c1, so the patrol read and the consistency check are seen on
// different controllers.
const e2e::GoldenCase kCases[] = {
    {"rates and intervals in order",
     "ctrlprops2-settings",
     {"/c0", "show", "bgirate", "cacheflushint", "coercion"},
     0,
     "ctrlprops2/rates.txt"},
    {"backplane state without a name",
     "ctrlprops2-settings",
     {"/c0", "show", "backplane", "J"},
     0,
     "ctrlprops2/backplane-unnamed.json"},
    {"backplane state without a name, text: the second row under its own columns",
     "ctrlprops2-settings",
     {"/c0", "show", "backplane"},
     0,
     "ctrlprops2/backplane-unnamed.txt"},
    {"clock year first", "ctrlprops2-settings", {"/c0", "show", "time"}, 0, "ctrlprops2/time.txt"},
    {"personality and behaviour",
     "ctrlprops2-personality",
     {"/c0", "show", "personality", "J"},
     0,
     "ctrlprops2/personality.json"},
    {"patrol read ready, printed first",
     "ctrlprops2-schedules",
     {"/c0", "show", "pr"},
     0,
     "ctrlprops2/pr-ready.txt"},
    {"consistency check, legend under the OEM wording",
     "ctrlprops2-schedules",
     {"/c1", "show", "cc"},
     0,
     "ctrlprops2/cc-oem.txt"},
};

TEST(CtrlProps2Run, Golden) {
    // The plain text layout, with its columns and legends, is checked here. The tests below go
    // through reply(), which asks for J, so they see row names and values but not the printed
    // table.
    e2e::runGoldenCases(kCases);
}

// Every single setting's value text, at the edges of its field.
TEST(CtrlProps2Run, SingleSettingTexts) {
    // properties is the inside of the "properties" object, without its braces. The rows are
    // expected in the order of the keywords, not in the order of the members in the world.
    struct Case {
        const char* properties;
        std::vector<std::string> keywords;
        Rows expected;
    };
    // Several settings read the other way round: batteryWarningState 1 gives OFF and its absence
    // ON, loadBalanceMode 0 gives ON and 1 OFF, and the flags cacheBypass and ncq give OFF when
    // set. Other values fall together or have no name: coercionMode 1 and 3 both read 128MB,
    // maintainPdFailHistory 2 reads OFF, and loadBalanceMode 2 gives an empty text but still a
    // row. In the second case the absent reconRate is shown as 0% through migraterate.
    const Case cases[] = {
        {R"("cacheFlushInterval": 0, "bgiRate": 255, "predFailPollInterval": 65535, "eccBucketLeakRate": 0,
            "eccBucketSize": 255, "patrolReadRate": 7, "ccRate": 100, "reconRate": 1, "loadBalanceMode": 2,
            "coercionMode": 1, "batteryWarningState": 1, "abortCcOnError": 1, "maintainPdFailHistory": 2,
            "flags": ["cacheBypass", "ncq", "forceSgpio"])",
         {"cacheflushint", "bgirate", "smartpollinterval", "eccbucketleakrate", "eccbucketsize", "prrate",
          "ccrate", "reconrate", "loadbalancemode", "coercion", "batterywarning", "abortcconerror",
          "maintainpdfailhistory", "cachebypass", "ncq", "sgpioforce"},
         {{"Cache Flush Interval", "0 sec"},
          {"BGI Rate", "255%"},
          {"SmartPollInterval", "65535 sec"},
          {"EccBucketLeakRate", "0 min"},
          {"EccBucketSize", "255"},
          {"Patrol Read Rate", "7%"},
          {"CC Rate", "100%"},
          {"ReconRate", "1%"},
          {"Load Balance", ""},
          {"Coercion Mode", "128MB"},
          {"BatteryWarning", "OFF"},
          {"AbortCCOnError", "ON"},
          {"maintainPdFailHistory", "OFF"},
          {"Cache By Pass", "OFF"},
          {"NCQ", "OFF"},
          {"SGPIOFORCE", "ON"}}},
        {R"("loadBalanceMode": 1, "coercionMode": 3, "maintainPdFailHistory": 1,
            "flags": ["useFdeOnlyEncrypt", "prCorrectUncfgdAreas", "autoEnhancedImport"])",
         {"loadbalancemode", "coercion", "cachebypass", "ncq", "usefdeonlyencrypt",
          "prcorrectunconfiguredareas", "foreignautoimport", "maintainpdfailhistory", "migraterate",
          "batterywarning", "sgpioforce", "abortcconerror"},
         {{"Load Balance", "OFF"},
          {"Coercion Mode", "128MB"},
          {"Cache By Pass", "ON"},
          {"NCQ", "ON"},
          {"Use FDE Only Encrypt", "ON"},
          {"PR Correct UnConfigured Areas", "ON"},
          {"ForeignAutoImport", "ON"},
          {"maintainPdFailHistory", "ON"},
          {"ReconRate", "0%"},
          {"BatteryWarning", "ON"},
          {"SGPIOFORCE", "OFF"},
          {"AbortCCOnError", "OFF"}}},
        {R"("coercionMode": 0, "loadBalanceMode": 0)",
         {"coercion", "loadbalancemode", "usefdeonlyencrypt", "foreignautoimport"},
         {{"Coercion Mode", "Disabled"},
          {"Load Balance", "ON"},
          {"Use FDE Only Encrypt", "OFF"},
          {"ForeignAutoImport", "OFF"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        Kelvane k;
        // The case's text is wrapped in a "properties" object here, which is why the cases carry
        // no braces of their own.
        k.writeWorld(oneController(std::string(R"("properties": {)") + c.properties + "}"));
        std::vector<std::string> args = {"/c0", "show"};
        args.insert(args.end(), c.keywords.begin(), c.keywords.end());
        // Starting at -1 keeps an exit code that was not filled in from passing for the 0 expected
        // below.
        int exitCode = -1;
        // reply() is called directly instead of through expectRows() because this test wants the
        // exit code and the Status next to the rows.
        Json controller = reply(k, args, &exitCode);
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(controller["Command Status"]["Status"], "Success");
        EXPECT_EQ(successes(controller), c.expected);
    }
}

// Under the OEM wording the reconstruction rate is the transformation rate,
// in its row and in its failure text.
TEST(CtrlProps2Run, ReconstructionRateNamesFollowTheWording) {
    // oem is put straight in front of the "properties" member, so a value that is not empty has to
    // end in a comma. The empty string leaves the controller without an oem member and so with the
    // usual wording.
    struct Case {
        const char* oem;
        const char* faults;
        Rows success;
        Rows failure;
    };
    // Each row is expected twice because reconrate and migraterate are two keywords for the same
    // setting and each gives a row. With oemId 3 the label changes to TransRate and the failure
    // text to getTransRate. The injected status 3 on the properties read moves both rows to the
    // failure list, where the number in brackets is that status.
    const Case cases[] = {
        {R"("oem": {"oemId": 3}, )", "[]", {{"TransRate", "30%"}, {"TransRate", "30%"}}, {}},
        {"", "[]", {{"ReconRate", "30%"}, {"ReconRate", "30%"}}, {}},
        {R"("oem": {"oemId": 3}, )",
         R"([{"opcode": "0x01020100", "status": 3}])",
         {},
         {{"TransRate", "!getTransRate failed (3)"}, {"TransRate", "!getTransRate failed (3)"}}},
        {"",
         R"([{"opcode": "0x01020100", "status": 3}])",
         {},
         {{"ReconRate", "!getReconRate failed (3)"}, {"ReconRate", "!getReconRate failed (3)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oem) + c.faults);
        // The same two keywords run in each case, so a difference between the cases comes from the
        // wording or from the fault alone.
        expectRows(oneController(std::string(c.oem) + R"("properties": {"reconRate": 30})", c.faults),
                   {"reconrate", "migraterate"}, c.success, c.failure);
    }
}

// Refused reads: each keyword's own failure text with the status, the loop
// goes on, and DPM describes the firmware's status (nothing for an unknown one).
TEST(CtrlProps2Run, RefusedReadsGiveTheirFailureTexts) {
    Kelvane k;
    // Status 3 on 0x01020100 refuses the properties read that most keywords here depend on. The
    // two entries for 0x0A010000 are for the dpm keyword, which is given twice: the entry with
    // "call": 1 answers the first request with status 1, and the entry without a call number
    // answers the second with 200. Keep the two dpm keywords together with these entries, since
    // the last two expected rows depend on that order.
    k.writeWorld(oneController(R"("properties": {"bgiRate": 30})",
                               R"([{"opcode": "0x01020100", "status": 3}, {"opcode": "0x0A010000", "call": 1,
                                    "status": 1}, {"opcode": "0x0A010000", "status": 200}])"));
    int exitCode = -1;
    // Ten keywords give eleven failure rows, because backplane reads two settings and reports each
    // refusal under its own label.
    Json controller = reply(k,
                            {"/c0", "show", "cachebypass", "ccrate", "prrate", "smartpollinterval",
                             "eccbucketleakrate", "coercion", "eghs", "backplane", "dpm", "dpm"},
                            &exitCode);
    // The exit code is the status of the last failure, 200 from the second dpm, and not the 3 of
    // the first one. Moving dpm forward in the command would change this number.
    EXPECT_EQ(exitCode, 200);
    EXPECT_EQ(controller["Command Status"]["Status"], "Failure");
    // The Emergency Spare sentence stands here as an ErrMsg with status 3, although the cause is
    // the refused read; without a fault the same sentence appears as a plain value. In "! (200)"
    // nothing stands between the mark and the bracket, which is the empty description of a status
    // that has no text.
    Rows expected = {{"Cache By Pass", "!getCacheBypassState failed (3)"},
                     {"CC Rate", "!getccRate failed (3)"},
                     {"Patrol Read Rate", "!Failed to get Patrol Read Rate (3)"},
                     {"SmartPollInterval", "!getpredFailPollInterval failed (3)"},
                     {"EccBucketLeakRate", "!getEccBucketLeakRate failed (3)"},
                     {"Coercion Mode", "!getcoercionMode failed (3)"},
                     {"EmergencySmarter", "!Controller does not support Emergency Spare (3)"},
                     {"BackPlaneState", "!getautoDetectBackPlaneState failed (3)"},
                     {"Expose Backplane", "!getExposeEnclDevicesState failed (3)"},
                     {"DPMENABLE", "!command is not supported (1)"},
                     {"DPMENABLE", "! (200)"}};
    EXPECT_EQ(failures(controller), expected);
    EXPECT_TRUE(successes(controller).empty());
}

// Emergency spares and configuration auto-balance need their capability; a
// missing one is a row in the failure list carrying the command status.
TEST(CtrlProps2Run, SparesAndAutoBalanceNeedTheirCapability) {
    // Rows in failure without a "!" carry no ErrMsg: the controller answered, but it lacks the
    // capability. Those with a "!" come from a refused read.
    struct Case {
        const char* members;
        const char* faults;
        std::vector<std::string> keywords;
        Rows success;
        Rows failure;
    };
    // In the first case the spare flag is set in the properties and still not shown, because the
    // capability decides first. With the capability, eghs gives three rows, and EmergencyUG is OFF
    // because neither of the two spare flags belongs to it. In the last two cases the read is
    // refused with 4 and the capability alone picks the text. Spaces inside these texts count:
    // "Not Supported " ends in one, so two stand before "(4)".
    const Case cases[] = {
        {R"("properties": {"flags": ["useGlobalSparesForEmergency"]})",
         "[]",
         {"eghs", "configautobalance"},
         {},
         {{"EmergencySmarter", "Controller does not support Emergency Spare"},
          {"CONFIGAUTOBALANCE", "Configuration AutoBalance Not Supported "}}},
        {R"("info": {"flags": ["adapterOperations2.supportEmergencySpares",
                                "adapterOperations2.supportConfigAutoBalance"]},
            "properties": {"flags": ["useGlobalSparesForEmergency", "useEmergencySparesForSmartError",
                                     "configAutoBalance"]})",
         "[]",
         {"eghs", "configautobalance"},
         {{"EmergencySmarter", "ON"},
          {"EmergencyGHS", "ON"},
          {"EmergencyUG", "OFF"},
          {"CONFIGAUTOBALANCE", "ON"}},
         {}},
        // The auto-balance property is read before the capability is tested.
        {R"("properties": {"rebuildRate": 1})",
         R"([{"opcode": "0x01020100", "status": 4}])",
         {"configautobalance"},
         {},
         {{"CONFIGAUTOBALANCE", "!Configuration AutoBalance Not Supported  (4)"}}},
        {R"("info": {"flags": ["adapterOperations2.supportConfigAutoBalance"]})",
         R"([{"opcode": "0x01020100", "status": 4}])",
         {"configautobalance"},
         {},
         {{"CONFIGAUTOBALANCE", "!getConfigAutoBalance  failed (4)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        Json controller = expectRows(oneController(c.members, c.faults), c.keywords, c.success, c.failure);
        // One row in the failure list is enough to turn the whole command into a Failure, even
        // when that row only reports a missing capability.
        EXPECT_EQ(controller["Command Status"]["Status"], c.failure.empty() ? "Success" : "Failure");
    }
}

// The backplane states by name, and the enclosure exposure: ON only for 1.
TEST(CtrlProps2Run, BackplaneTexts) {
    // The four numbers are the values of disableAutoDetectBackplane, each with its text. The
    // second setting stays at 2 throughout, a value that is neither 0 nor 1, to show that being
    // nonzero is not enough for ON.
    const std::pair<int, const char*> states[] = {{0, "auto detect logic of backplanes like SGPIO & i2c SEP"},
                                                  {1, "disable auto detect SGPIO"},
                                                  {2, "disable i2c SEP auto detect"},
                                                  {3, "disable both auto detect"}};
    for (const auto& state : states) {
        Kelvane k;
        k.writeWorld(oneController(R"("properties": {"disableAutoDetectBackplane": )" +
                                   std::to_string(state.first) + R"(, "exposeEnclDevices": 2})"));
        Json controller = reply(k, {"/c0", "show", "backplane"});
        // One keyword gives both rows, with the state before the exposure, so the order inside a
        // keyword is checked as well.
        Rows expected = {{"BackPlaneState", state.second}, {"Expose Backplane", "OFF"}};
        EXPECT_EQ(successes(controller), expected);
        EXPECT_EQ(controller["Command Status"]["Status"], "Success");
    }
}

// The key identifier: refused while security is off (status -1, which the
// writers show as 255), shown as data when on.
TEST(CtrlProps2Run, KeyIdentifier) {
    // A case sets the security object, the capability flag, or both; which row appears depends on
    // the two together.
    struct Case {
        const char* members;
        Rows success;
        Rows failure;
    };
    // Without the capability the stored keyId is not shown, and the status -1 appears as 255, its
    // value as an unsigned byte. The second key is full of percent signs and has to come out
    // unchanged: used as a printf format, its "%%" would shrink to a single "%". In the third case
    // security is supported but no key is assigned, which is a different refusal with its own
    // status, 71.
    const Case cases[] = {
        {R"("security": {"keyId": "ignored"})", {}, {{"KeyID", "!Security is disabled. (255)"}}},
        {R"("info": {"flags": ["adapterOperations.supportSecurity"]}, "security": {"keyId": "%s%n%d-id%%"})",
         {{"KeyID", "%s%n%d-id%%"}},
         {}},
        {R"("info": {"flags": ["adapterOperations.supportSecurity"]}, "security": {"keyAssigned": false})",
         {},
         {{"KeyID", "!re-key not allowed, device must secured first (71)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // securitykey and keyid are two words of one request, so one row is expected and not two.
        expectRows(oneController(c.members), {"securitykey", "keyid"}, c.success, c.failure);
    }
}

// Values shown by one or two rows each, with their capability checks.
TEST(CtrlProps2Run, ValueTexts) {
    // The members are whole parts of the controller object, so one case can combine capabilities,
    // properties and other settings.
    struct Case {
        const char* members;
        std::vector<std::string> keywords;
        Rows success;
        Rows failure;
    };
    // badBlocks 4294967296 is 2 to the 32nd, so a count cut to 32 bits would show 0. An absent
    // alarm is the value Missing among the successes, while alarmEnable 2 on a present one reads
    // UNKNOWN. PI Import is ON until preventPiImport is set, and pi can put one row in each list.
    // Further down, disableSesMonitoring and immediateIo give OFF when set, jbodWriteCache 3 gives
    // an empty text and 2 gives Disabled, and the thermal intervals are tried at 0 and 65535, the
    // ends of a 16-bit field.
    const Case cases[] = {
        {R"("info": {"flags": ["hwPresent.alarm"]}, "properties": {"alarmEnable": 2},
            "settings": {"flash": {"badBlocks": 4294967296}})",
         {"alarm", "badblocks", "restorehotspare", "failpdonsmarterror", "pi", "limitmaxratesata"},
         {{"Alarm", "UNKNOWN"},
          {"Bad Block Count", "4294967296"},
          {"restoreHot SpareOnInsertion", "OFF"},
          {"failPdOnSmartError", "OFF"},
          {"PI Import", "ON"}},
         {{"PI Support", "Controller does not support Data Protection"},
          {"LimitMaxRateSATAto3G", "Controller does not support LimitMaxRateSATAto3G"}}},
        {R"("info": {"flags": ["adapterOperations2.supportPi", "pdOperations.supportMaxRateSata"]},
            "properties": {"restoreHotSpareOnInsert": 1,
                           "flags": ["failPdOnSmartError", "preventEnablePi", "preventPiImport",
                                     "limitMaxRateSata3g"]}, "settings": {"flash": {"badBlocks": 0}})",
         {"alarm", "badblocks", "restorehotspare", "failpdonsmarterror", "pi", "limitmaxratesata"},
         {{"Alarm", "Missing"},
          {"Bad Block Count", "0"},
          {"restoreHot SpareOnInsertion", "ON"},
          {"failPdOnSmartError", "ON"},
          {"PI Support", "ON"},
          {"PI Import", "OFF"},
          {"LimitMaxRateSATAto3G", "ON"}},
         {}},
        // The OEM edition's terms.
        {R"("oem": {"oemId": 3})",
         {"restorehotspare", "pi"},
         {{"restoreSpareOnInsertion", "OFF"}, {"PI Import", "ON"}},
         {{"PI Support", "Controller does not support Data Integrity"}}},
        {R"("info": {"flags": ["adapterOperations3.supportThermalPollInterval",
                                "adapterOperations2.supportMaintenanceMode",
                                "adapterOperations3.supportSesMonitoring",
                                "adapterOperations3.supportDisableImmediateIo",
                                "adapterOperations3.supportDrvActivityLedSetting",
                                "adapterOperations3.supportJbodWriteCache",
                                "adapterOperations3.supportFlushWriteVerify", "adapterOperations3.supportLargeQd",
                                "adapterOperations5.supportFwBasedDeviceOrdering"],
                      "ctrlStatus.maintenanceMode": 2},
            "properties": {"hddThermalPollInterval": 0, "ssdThermalPollInterval": 65535, "jbodWriteCache": 3,
                           "flags": ["disableSesMonitoring", "immediateIo", "driveActivityLed",
                                     "flushWriteVerify", "largeQd", "firmwareBasedDeviceOrdering"]},
            "settings": {"iov": "fd ff"})",
         {"hddthermalpollinterval", "ssdthermalpollinterval", "maintenance", "sesmonitoring", "iov",
          "immediateio", "driveactivityled", "jbodwritecache", "flushwriteverify", "largeqd",
          "deviceorderbyfirmware"},
         {{"HDD ThermalPollInterval", "0 sec"},
          {"SSD ThermalPollInterval", "65535 sec"},
          {"Maintenance mode Support", "NoDevices"},
          {"SesMonitoring", "OFF"},
          {"IOV support Reset NowEx", "Enabled"},
          {"Immediate IO", "OFF"},
          {"Drive Activity LED", "ON"},
          {"JBOD Write Cache", ""},
          {"Flush Write Verify", "ON"},
          {"Large Queue Depth", "ON"},
          {"Firmware based device ordering", "ON"}},
         {}},
        {R"("info": {"flags": ["adapterOperations3.supportJbodWriteCache"]},
            "properties": {"jbodWriteCache": 2}, "settings": {"iov": "fe"})",
         {"jbodwritecache", "sesmonitoring", "immediateio", "iov", "largeqd"},
         {{"JBOD Write Cache", "Disabled"}, {"IOV support Reset NowEx", "Disabled"}},
         {{"SesMonitoring", "Controller does not support sesMonitoring"},
          {"Immediate IO", "Controller does not support enable/disable Legacy ImmeditateIO"},
          {"Large Queue Depth", "Controller does not support enable/disable Large Queue Depth"}}},
        // The thermal check answers from the adapter's copy of the information.
        {R"("info": {"raw": [{"offset": "0x7E8", "hex": "00"}]})",
         {"hddthermalpollinterval", "ssdthermalpollinterval", "jbodwritecache", "flushwriteverify",
          "maintenance"},
         {},
         {{"HDD ThermalPollInterval", "Controller does not support ThermalPollInterval"},
          {"SSD ThermalPollInterval", "Controller does not support ThermalPollInterval"},
          {"JBOD Write Cache", "Controller does not support write cache for JBODs"},
          {"Flush Write Verify", "Controller does not support write verify during cache flush"},
          {"Maintenance mode Support", "Controller does not support Maintenance mode."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // Since the two lists are separate, an expected row keeps its keyword's place within its
        // own list; where it stood relative to rows of the other list is not checked.
        expectRows(oneController(c.members), c.keywords, c.success, c.failure);
    }
}

// Refused reads of this group: each its own text, the loop goes on.
TEST(CtrlProps2Run, RefusedValueReads) {
    Kelvane k;
    // The flags grant the capabilities these keywords test first, so that the reads are reached
    // and can be refused; without them the rows would say "does not support" instead. Each opcode
    // is refused with its own status, so the number in a row shows which request failed: 4 for the
    // time, 5 for the alarm, 6 for the bad blocks, 7 for iov, and 3 for the rows that depend on
    // the properties.
    k.writeWorld(oneController(
        R"("info": {"flags": ["hwPresent.alarm", "adapterOperations3.supportSesMonitoring",
                              "adapterOperations5.supportFwBasedDeviceOrdering", "pdOperations.supportDegradedMedia",
                              "adapterOperations3.supportThermalPollInterval"]})",
        R"([{"opcode": "0x01020100", "status": 3}, {"opcode": "0x01080101", "status": 4},
            {"opcode": "0x01030100", "status": 5}, {"opcode": "0x010F0600", "status": 6},
            {"opcode": "0x01190200", "status": 7}, {"opcode": "0x011C0100", "status": 8}])"));
    int exitCode = -1;
    Json controller = reply(k,
                            {"/c0", "show", "time", "alarm", "badblocks", "iov", "sesmonitoring",
                             "deviceorderbyfirmware", "hddthermalpollinterval", "pdfaileventoptions"},
                            &exitCode);
    // This is the status of the last failure again: the 7 of iov is larger and comes earlier, yet
    // the exit code is 3, from pdfaileventoptions at the end.
    EXPECT_EQ(exitCode, 3);
    // Eight keywords give ten rows because pdfaileventoptions reports each of its three reads.
    // When refused, the three share one label, while their successful rows each have their own.
    // The text "invalid arguments " ends in a space, hence the two before its status.
    Rows expected = {{"Time", "!CTRL_TIME_GET failed (4)"},
                     {"Alarm", "!getalarmState failed (5)"},
                     {"Bad Block Count", "!BadBlockCount failed (6)"},
                     {"IOV support Reset NowEx", "!getIOVPrivateInfo failed (7)"},
                     {"SesMonitoring", "!getDisableSESMonitoring failed (3)"},
                     {"Firmware based device ordering", "!invalid arguments  (3)"},
                     {"HDD ThermalPollInterval", "!getHDDThermalPollInterval failed (3)"},
                     {"Drive Failure Event Options", "!getPDDgdDetectionType failed (3)"},
                     {"Drive Failure Event Options", "!getPDDgdCorrectiveAction failed (3)"},
                     {"Drive Failure Event Options", "!getPDDgdErrorThreshold failed (3)"}};
    EXPECT_EQ(failures(controller), expected);
    EXPECT_TRUE(successes(controller).empty());
}

// The drive-failure event options: three rows of byte 61, or the refusal.
TEST(CtrlProps2Run, DriveFailureEventOptions) {
    // One property byte feeds all three rows, so a success has three rows and a refusal for lack
    // of the capability has one.
    struct Case {
        const char* members;
        Rows success;
        Rows failure;
    };
    // 55 is binary 00110111, which sets bits 0, 1, 2, 4 and 5, that is every bit outside 3, 6 and
    // 7, so each row shows the text for its highest value. 200 is 11001000, which sets exactly
    // bits 3, 6 and 7, and the rows read as they would for 0. The last two cases lack the
    // capability; with oemId 3 the refusal says Adapter instead of Controller.
    const Case cases[] = {
        {R"("info": {"flags": ["pdOperations.supportDegradedMedia"]}, "properties": {"pdDegradedMedia": 55})",
         {{"Drive Detection Type", "Enabled, Use NVDATA value"},
          {"Drive Corrective Action", "Take Corrective Action"},
          {"Drive Error Threshold", "Every 5 minutes"}},
         {}},
        // Bits 3, 6 and 7 change nothing.
        {R"("info": {"flags": ["pdOperations.supportDegradedMedia"]}, "properties": {"pdDegradedMedia": 200})",
         {{"Drive Detection Type", "Disabled"},
          {"Drive Corrective Action", "Only Log Events"},
          {"Drive Error Threshold", "Every 8 Hours"}},
         {}},
        {R"("properties": {"pdDegradedMedia": 55})",
         {},
         {{"Drive Failure Event Options", "Controller does not support Drive Failure Event Options"}}},
        {R"("oem": {"oemId": 3}, "properties": {"pdDegradedMedia": 55})",
         {},
         {{"Drive Failure Event Options", "Adapter does not support Drive Failure Event Options"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        expectRows(oneController(c.members), {"pdfaileventoptions"}, c.success, c.failure);
    }
}

// The personality: masks named in bit order, the change mask of the first
// entry that matches, the behaviour mode and its settings under the mask.
TEST(CtrlProps2Run, PersonalityTexts) {
    // A world with two entries for the same personality is allowed, and the order of the "changes"
    // list then matters.
    struct Case {
        const char* members;
        Rows success;
        Rows failure;
    };
    // This goes in front of each case's members, so it ends in a comma and the members must not
    // hold an "info" object of their own.
    const std::string capable = R"("info": {"adapterOperations3.supportPersonalityChange": 1}, )";
    // In the first case entries 0 and 3 both match the current personality 8. Entry 0 has
    // changeMask 1, which reads "RAID "; had entry 3 won, the row would read "HBA ". Names taken
    // from a mask keep a trailing space. 240 is binary 11110000, bits 4 to 7, so no name is found
    // for it. The behaviour comes from the second word of autoParams: 00000500 reads "EPD " and
    // 00000300 has no name and shows as 3. Its label is Auto Configure Behavior with oemId 4 and
    // Behavior mode in the cases without an oem.
    const Case cases[] = {
        // JBOD under the alternate OEM id; a requested HBA; entry 0 wins over entry 3; no settings shown.
        {R"("oem": {"oemId": 4}, "settings": {"personality": {"current": 8, "requested": 2, "changes": [
             {"personality": 8, "changeMask": 1}, {"personality": 1, "changeMask": 2}, {"personality": 2},
             {"personality": 8, "changeMask": 2}]}},
            "config": {"autoParams": {"current": "00000000 00000500 FF3F0000 00000000",
                                      "supported": "00000000 00000000 FF3F0000 FF000000"}})",
         {{"Current Personality", "eHBA"},
          {"Requested Personality", "HBA "},
          {"Supported Personalities", "RAID "},
          {"Auto Configure Behavior", "EPD "}},
         {}},
        // Bits 4 to 7 have no name: an empty current personality and no supported row.
        {R"("settings": {"personality": {"current": 240, "changes": [{"personality": 240, "changeMask": 240}]}})",
         {{"Current Personality", ""}, {"Behavior mode", "NONE"}},
         {}},
        // A mode without a name shows its number.
        {R"("settings": {"personality": {"current": 2, "changes": [{"personality": 2, "changeMask": 240}]}},
            "config": {"autoParams": {"current": "00000000 00000300 00000000 00000000"}})",
         {{"Current Personality", "HBA "}, {"Behavior mode", "3"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        expectRows(oneController(capable + c.members), {"personality"}, c.success, c.failure);
    }
}

// Without the capability nothing is read; a failed read ends the display.
TEST(CtrlProps2Run, PersonalityRefused) {
    // asked says whether the personality request should reach the firmware at all, which the rows
    // alone cannot show.
    struct Case {
        const char* members;
        const char* faults;
        Rows failure;
        bool asked;
    };
    // The first world holds a personality but not the capability, so the refusal has to come
    // without a request. The second sets the capability to 2 where the test above uses 1, and it
    // still counts as present; the request then goes out and is refused with 8.
    const Case cases[] = {
        {R"("settings": {"personality": {"current": 1}})",
         "[]",
         {{"Current Personality", "Controller does not support personality"}},
         false},
        {R"("info": {"adapterOperations3.supportPersonalityChange": 2})",
         R"([{"opcode": "0x011C0100", "status": 8}])",
         {{"Current Personality", "!getPersonality failed (8)"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // expectRows() keeps its Kelvane to itself, and this test needs the journal after the run,
        // so the steps are written out here.
        Kelvane k;
        k.writeWorld(oneController(c.members, c.faults));
        Json controller = reply(k, {"/c0", "show", "personality"});
        EXPECT_TRUE(successes(controller).empty());
        EXPECT_EQ(failures(controller), c.failure);
        EXPECT_EQ(sent(k, "0x011C0100"), c.asked);
    }
}

// The four BIOS rows at the edges of their bytes, and their refusal.
TEST(CtrlProps2Run, BiosTexts) {
    // bios is a whole object with its braces, unlike the members of other tests; the loop puts the
    // name in front of it.
    struct Case {
        const char* bios;
        const char* faults;
        Rows success;
        Rows failure;
    };
    // disableBios works the other way round: 0 or absent gives ON, and another value such as 5
    // gives OFF. For autoBootSelect a nonzero value such as 7 is ON. deviceExposure 0 and 1 both
    // read Expose All, while 2 is shown as its number. In the last case a single fault refuses all
    // four rows, each with its own text and the same status 3.
    const Case cases[] = {
        {R"({"disableBios": 0, "autoBootSelect": 7, "continueOnError": 3, "deviceExposure": 1})",
         "[]",
         {{"Basic Input/Output System (BIOS)", "ON"},
          {"Auto Boot Select(ABS)", "ON"},
          {"BIOS Boot Mode", "Safe mode on errors"},
          {"Device Exposure", "Expose All"}},
         {}},
        {R"({"disableBios": 5, "autoBootSelect": 0, "continueOnError": 4, "deviceExposure": 2})",
         "[]",
         {{"Basic Input/Output System (BIOS)", "OFF"},
          {"Auto Boot Select(ABS)", "OFF"},
          {"BIOS Boot Mode", "Stop on errors"},
          {"Device Exposure", "2"}},
         {}},
        {R"({"continueOnError": 2, "deviceExposure": 0})",
         "[]",
         {{"Basic Input/Output System (BIOS)", "ON"},
          {"Auto Boot Select(ABS)", "OFF"},
          {"BIOS Boot Mode", "Ignore errors"},
          {"Device Exposure", "Expose All"}},
         {}},
        {"{}",
         R"([{"opcode": "0x010C0100", "status": 3}])",
         {},
         {{"Basic Input/Output System (BIOS)", "!Bios failed (3)"},
          {"Auto Boot Select(ABS)", "!getbiosABS failed (3)"},
          {"BIOS Boot Mode", "!getBIOSBootMode failed (3)"},
          {"Device Exposure", "!get bios Device Exposure failed (3)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bios);
        expectRows(oneController(std::string(R"("bios": )") + c.bios, c.faults), {"bios"}, c.success,
                   c.failure);
    }
}

// The boot device: a virtual drive by its kind and target id, a drive by
// enclosure and slot, or none.
TEST(CtrlProps2Run, BootDriveTexts) {
    // Enclosure 252 with drives 20 (slot 0), 21 (slot 1) and 23 (slot 3); drive
    // 30 is attached directly at slot 7. VD 2 is a RAID 0 on drive 20, VD 5 the
    // EPD volume of drive 21.
    const std::string config = R"(
        "enclosures": [{"id": 252, "deviceId": 252, "slots": 12}],
        "drives": [
          {"deviceId": 20, "enclosure": 252, "slot": 0, "interface": "SAS", "medium": "HDD", "sectors": 16785408,
           "state": "online"},
          {"deviceId": 21, "enclosure": 252, "slot": 1, "interface": "SAS", "medium": "HDD", "sectors": 16785408,
           "state": "online"},
          {"deviceId": 23, "enclosure": 252, "slot": 3, "interface": "SAS", "medium": "HDD", "sectors": 16785408,
           "state": "unconfiguredGood"},
          {"deviceId": 30, "enclosure": null, "slot": 7, "interface": "SATA", "medium": "SSD", "sectors": 16785408,
           "state": "unconfiguredGood"}],
        "config": {"arrays": [{"ref": 0, "drives": [20]}, {"ref": 1, "drives": [21]}],
                   "virtualDrives": [
                     {"targetId": 2, "name": "v2", "raidLevel": 0, "arrays": [0], "sizeBlocks": 8388608,
                      "state": "optimal"},
                     {"targetId": 5, "name": "v5", "raidLevel": 0, "arrays": [1], "sizeBlocks": 8388608,
                      "state": "optimal", "epd": true}],
                   "spares": [],
                   "autoParams": {"current": "00000000 00000500 00000000 00000000"}})";
    // The flag changes how the same EPD volume is named: target 5 reads EPD:5 without it and
    // JBOD:5 with it. The text ends in a comma, so members have to follow it.
    const std::string jbod = R"("info": {"flags": ["adapterOperations2.supportJbod"]}, )";
    struct Case {
        std::string members;
        const char* text;
    };
    // Without bootDeviceIsPd the id is a virtual drive's target id; with it, a drive's device id.
    // So 23 becomes enclosure 252, slot 3, and drive 30, which has no enclosure, shows its slot 7
    // alone. With oemId 4, target 5 is traced to its drive: VD 5 uses array 1, array 1 holds drive
    // 21, and that drive sits at 252_1. Target 9 is no virtual drive of this configuration, so it
    // reads like the id 0xFFFF. oemId 3 changes the prefixes to LD and Drive.
    const Case cases[] = {
        {jbod + R"("bios": {"bootTargetId": 2})", "VD:2"},
        {jbod + R"("oem": {"oemId": 3}, "bios": {"bootTargetId": 2})", "LD:2"},
        {R"("bios": {"bootTargetId": 5})", "EPD:5"},
        {jbod + R"("bios": {"bootTargetId": 5})", "JBOD:5"},
        {jbod + R"("oem": {"oemId": 4}, "bios": {"bootTargetId": 5})", "PD:252_1"},
        {jbod + R"("bios": {"bootTargetId": 23, "bootDeviceIsPd": 1})", "PD:252_3"},
        {jbod + R"("oem": {"oemId": 3}, "bios": {"bootTargetId": 23, "bootDeviceIsPd": 1})", "Drive:252_3"},
        {jbod + R"("bios": {"bootTargetId": 30, "bootDeviceIsPd": 1})", "PD:7"},
        {jbod + R"("bios": {"bootTargetId": "0xFFFF"})", "No Boot Drive"},
        {jbod + R"("bios": {"bootTargetId": 9})", "No Boot Drive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // The missing failures matter too: No Boot Drive is an ordinary answer in the success
        // list, not an error.
        expectRows(oneController(c.members + "," + config), {"bootdrive"}, {{"BootDrive", c.text}}, {});
    }
}

// A world of one controller with a patrol-read schedule and status.
std::string patrolWorld(const std::string& schedule, const std::string& more = "",
                        const std::string& faults = "[]") {
    // The schedule goes in without braces and more is a list of further members without a leading
    // comma. For example, a schedule of "state": 0 with nothing more gives "patrolRead": {"state":
    // 0} as the controller's one member besides its id.
    return oneController(R"("patrolRead": {)" + schedule + "}" + (more.empty() ? "" : ", " + more), faults);
}

// The failure list and the exit code are dropped here, so tests that need them call reply()
// directly.
Rows patrolRows(Kelvane& k) {
    return successes(reply(k, {"/c0", "show", "pr"}));
}

// The delay in whole hours, "unknown" for 0 and "Continuous" for all ones.
TEST(CtrlProps2Run, PatrolReadDelays) {
    // The seconds are divided by 3600 and the rest is dropped: 5399 is one second short of 1.5
    // hours and reads as 1. The two special values are checked apart from that, as neither shows a
    // number. The last entry carries its own quotes because hexadecimal numbers can stand in JSON
    // only as strings.
    const std::pair<const char*, const char*> delays[] = {{"3600", "1 hours"},
                                                          {"5399", "1 hours"},
                                                          {"7200", "2 hours"},
                                                          {"0", "unknown"},
                                                          {"\"0xFFFFFFFF\"", "Continuous"}};
    for (const auto& delay : delays) {
        SCOPED_TRACE(delay.first);
        Kelvane k;
        k.writeWorld(patrolWorld(std::string(R"("execDelay": )") + delay.first));
        Rows got = patrolRows(k);
        // The size is asserted before the index, so a reply with too few rows ends the test
        // instead of reading past the end. The delay is the second row, after the mode.
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[1], (std::pair<std::string, std::string>("PR Execution Delay", delay.second)));
    }
}

// The state row: named states, drives done while active, the paused-drive
// test for the other states (and only for them), and an unnamed state in
// the failure form among the successes.
TEST(CtrlProps2Run, PatrolReadStates) {
    // PAUSED is a placeholder that makes this text valid JSON once it is replaced. Drive 8 is
    // paused in every case but is unconfigured, while drive 9 is online and takes the case's
    // value, so the two tell apart which drive's pause counts.
    const std::string drives = R"("drives": [
        {"deviceId": 8, "enclosure": null, "slot": 0, "interface": "SAS", "medium": "HDD", "sectors": 16785408,
         "state": "unconfiguredGood", "progress": {"patrol": {"percent": 10, "paused": true}}},
        {"deviceId": 9, "enclosure": null, "slot": 1, "interface": "SAS", "medium": "HDD", "sectors": 16785408,
         "state": "online", "progress": {"patrol": {"percent": 40, "paused": PAUSED}}}],
        "config": {"arrays": [{"ref": 0, "drives": [9]}], "spares": [],
                   "virtualDrives": [{"targetId": 0, "name": "v0", "raidLevel": 0, "arrays": [0],
                                      "sizeBlocks": 8388608, "state": "optimal"}]})";
    // walks says whether the command is expected to ask the drives about their patrol read, judged
    // by the journal and not by the text.
    struct Case {
        const char* status;
        const char* paused; // the online drive's patrol read
        const char* text;
        bool walks;
    };
    // State 4 reads Paused with an online drive that is not paused, and state 5 reads Paused only
    // when the online drive is. In the last case drive 8 is still paused and the result is
    // Unknown, so an unconfigured drive does not count. States 0, 2 and 255 are named without
    // asking the drives, whatever their pause flags say. A missing pdDone shows as 0 after Active.
    const Case cases[] = {
        {R"("state": 0)", "true", "Stopped", false},
        {R"("state": 2, "pdDone": 3)", "true", "Active 3", false},
        {R"("state": 2)", "false", "Active 0", false},
        {R"("state": 255)", "true", "Aborted", false},
        {R"("state": 4)", "false", "Paused", true},
        {R"("state": 5)", "true", "Paused", true},
        {R"("state": 5)", "false", "!Unknown (255)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " paused " + c.paused);
        std::string members = drives;
        // The search is case-sensitive, so it passes over the lower-case "paused" keys and finds
        // the placeholder; 6 is the length of that word. The replacement has no quotes, which
        // makes it a JSON boolean.
        members.replace(members.find("PAUSED"), 6, c.paused);
        Kelvane k;
        k.writeWorld(patrolWorld(c.status, members));
        Json controller = reply(k, {"/c0", "show", "pr"});
        Rows got = successes(controller);
        // Rows are picked by position below, which holds as long as all seven are there: mode,
        // delay, iterations, next start, SSD, state and excluded drives.
        ASSERT_EQ(got.size(), 7u);
        EXPECT_EQ(got[5], (std::pair<std::string, std::string>("PR Current State", c.text)));
        // This holds for the Unknown row as well: it has an ErrMsg and the status 255, yet it
        // stands in the success list and does not make the command fail.
        EXPECT_EQ(controller["Command Status"]["Status"], "Success");
        // The drive request is expected for states 4 and 5 and must be absent for the others, so a
        // walk that happens without need is caught too.
        EXPECT_EQ(sent(k, "0x02060000"), c.walks);
    }
}

// Mode, SSD and excluded rows; a mode without a name fails without its row.
TEST(CtrlProps2Run, PatrolReadModeSsdAndExcluded) {
    // properties is a whole object with braces here, and schedule is the inside of "patrolRead"
    // without them.
    struct Case {
        const char* schedule;
        const char* properties;
        Rows success;
        Rows failure;
    };
    // The SSD row depends on two places: the property flag with ssdPatrolRead 1 gives Enabled, the
    // flag with 0 gives OnlyMixed, and without the flag it is Disabled even though the schedule
    // says 1. nextStart counts seconds from the start of 2000, so 7200 is two in the morning and
    // an absent value is midnight. Mode 3 leaves six success rows, since the mode row moves to the
    // failure list without a status and the other rows still follow.
    const Case cases[] = {
        {R"("mode": 1, "ssdPatrolRead": 1, "excluded": [2, 5], "iterations": 9)",
         R"({"flags": ["ssdPatrolRead"]})",
         {{"PR Mode", "Manual"},
          {"PR Execution Delay", "unknown"},
          {"PR iterations completed", "9"},
          {"PR Next Start time", "01/01/2000, 00:00:00"},
          {"PR on SSD", "Enabled"},
          {"PR Current State", "Stopped"},
          {"PR Excluded VDs", "2,5"}},
         {}},
        {R"("mode": 2, "ssdPatrolRead": 0)",
         R"({"flags": ["ssdPatrolRead"]})",
         {{"PR Mode", "Disable"},
          {"PR Execution Delay", "unknown"},
          {"PR iterations completed", "0"},
          {"PR Next Start time", "01/01/2000, 00:00:00"},
          {"PR on SSD", "OnlyMixed"},
          {"PR Current State", "Stopped"},
          {"PR Excluded VDs", "None"}},
         {}},
        {R"("mode": 3, "ssdPatrolRead": 1, "nextStart": 7200)",
         "{}",
         {{"PR Execution Delay", "unknown"},
          {"PR iterations completed", "0"},
          {"PR Next Start time", "01/01/2000, 02:00:00"},
          {"PR on SSD", "Disabled"},
          {"PR Current State", "Stopped"},
          {"PR Excluded VDs", "None"}},
         {{"PR Mode", "getPrMode failed"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schedule);
        expectRows(patrolWorld(c.schedule, std::string(R"("properties": )") + c.properties), {"pr"},
                   c.success, c.failure);
    }
}

// An unreadable patrol-read status: no iterations, and the state reads Paused.
TEST(CtrlProps2Run, PatrolReadStatusRefused) {
    Kelvane k;
    // The world holds state 0 and 6 iterations, so values that did get through would read Stopped
    // and 6. The results 0 and Paused below can therefore come only from the refused status read.
    k.writeWorld(
        patrolWorld(R"("state": 0, "iterations": 6)", "", R"([{"opcode": "0x01070100", "status": 3}])"));
    Rows got = patrolRows(k);
    // The refusal does not remove a row: the list still has its seven successes, and the positions
    // stay valid.
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[2], (std::pair<std::string, std::string>("PR iterations completed", "0")));
    EXPECT_EQ(got[5], (std::pair<std::string, std::string>("PR Current State", "Paused")));
}

// Unreadable patrol-read settings: mode and delay read as zero, the start time
// fails, the SSD row after it carries that status, the excluded list fails.
TEST(CtrlProps2Run, PatrolReadSettingsRefused) {
    Kelvane k;
    // This refuses the settings request, not the status request of the test above. Mode 1 would
    // read Manual, so the Auto expected below shows the zero that stands in for it, while the 2
    // iterations and the state still come through the status request.
    k.writeWorld(patrolWorld(R"("mode": 1, "state": 0, "iterations": 2)", "",
                             R"([{"opcode": "0x01070200", "status": 3}])"));
    int exitCode = -1;
    Json controller = reply(k, {"/c0", "show", "pr"}, &exitCode);
    EXPECT_EQ(exitCode, 3);
    // The SSD row is in failure form within the success list: it has the text Disabled together
    // with the 3 left by the start time before it. Because it takes over that status, moving it
    // ahead of the start time would change the row.
    Rows success = {{"PR Mode", "Auto"},
                    {"PR Execution Delay", "unknown"},
                    {"PR iterations completed", "2"},
                    {"PR on SSD", "!Disabled (3)"},
                    {"PR Current State", "Stopped"}};
    // These two rows are the ones that count as failures, and the exit code 3 is their status.
    Rows failure = {{"PR Next Start time", "!getPatrolReadSchedStartTime failed (3)"},
                    {"PR Excluded VDs", "!getPRproperties failed (3)"}};
    EXPECT_EQ(successes(controller), success);
    EXPECT_EQ(failures(controller), failure);
}

// The next start is local standard time: in summer one hour before the wall
// clock, in winter the wall clock; the consistency check alike.
TEST(CtrlProps2Run, NextStartInStandardTime) {
    // nextStart goes into two places of the same world, the patrol read and the consistency check,
    // so one case covers both rows.
    struct Case {
        const char* nextStart;
        const char* text;
    };
    // 615524400 seconds are 7124 days and 3 hours after the start of 2000, which is 3 o'clock on 4
    // July 2019 when no summer hour is added; the wall clock in that zone would read 4. 600836400
    // is 6954 days and 3 hours, 3 o'clock on 15 January, where both agree.
    const Case cases[] = {{"615524400", "07/04/2019, 03:00:00"}, {"600836400", "01/15/2019, 03:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextStart);
        Kelvane k;
        // The zone is spelled out with its rules, standard time five hours behind UTC and summer
        // time from March to November, so the result does not depend on the zone or the zone files
        // of the machine running the test.
        k.setEnv("TZ=EST5EDT,M3.2.0,M11.1.0");
        // The consistency check gets mode 2 because a disabled schedule has no start row, and the
        // count of 14 and the position 9 below rely on that row.
        k.writeWorld(oneController(std::string(R"("patrolRead": {"nextStart": )") + c.nextStart +
                                   R"(}, "ccSchedule": {"mode": 2, "nextStart": )" + c.nextStart + "}"));
        Json controller = reply(k, {"/c0", "show", "pr", "cc"});
        Rows got = successes(controller);
        // Seven patrol rows come first and seven consistency-check rows after them. The start time
        // is the fourth patrol row, index 3, and the third row of the second group, index 7 + 2 =
        // 9.
        ASSERT_EQ(got.size(), 14u);
        EXPECT_EQ(got[3], (std::pair<std::string, std::string>("PR Next Start time", c.text)));
        EXPECT_EQ(got[9], (std::pair<std::string, std::string>("CC Next Starttime", c.text)));
    }
}

// The consistency-check schedule: hours without a unit, no start row while
// disabled, its state and excluded texts.
TEST(CtrlProps2Run, ConsistencyCheckTexts) {
    // The cases list success rows alone; the loop expects an empty failure list for each of them.
    struct Case {
        const char* schedule;
        Rows success;
    };
    // 604800 seconds are 168 hours, and 3599 are cut down to 0, which is shown as a number and not
    // as "unknown" as the patrol read does. Mode 0 drops the start row although nextStart is set.
    // Mode 3 is shown as Invalid and state 4 as Unknown, both as ordinary successes, unlike the
    // patrol read's unnamed mode, which fails. An absent nextStart shows the start of 2000.
    const Case cases[] = {
        {R"("mode": 0, "execDelay": 604800, "nextStart": 3600, "state": 4, "excluded": [1, 4])",
         {{"CC Operation Mode", "Disabled"},
          {"CC Execution Delay", "168"},
          {"CC Current State", "Unknown"},
          {"CC Number of iterations", "0"},
          {"CC Number of VD completed", "0"},
          {"CC Excluded VDs", "1,4"}}},
        {R"("mode": 3, "execDelay": 3599, "nextStart": 3600, "state": 2, "iterations": 7, "ldDone": 2)",
         {{"CC Operation Mode", "Invalid"},
          {"CC Execution Delay", "0"},
          {"CC Next Starttime", "01/01/2000, 01:00:00"},
          {"CC Current State", "Active"},
          {"CC Number of iterations", "7"},
          {"CC Number of VD completed", "2"},
          {"CC Excluded VDs", "None"}}},
        {R"("mode": 1, "execDelay": "0xFFFFFFFF", "state": 3)",
         {{"CC Operation Mode", "Sequential"},
          {"CC Execution Delay", "Continuous"},
          {"CC Next Starttime", "01/01/2000, 00:00:00"},
          {"CC Current State", "Aborted"},
          {"CC Number of iterations", "0"},
          {"CC Number of VD completed", "0"},
          {"CC Excluded VDs", "None"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schedule);
        expectRows(oneController(std::string(R"("ccSchedule": {)") + c.schedule + "}"), {"cc"}, c.success,
                   {});
    }
}

// A controller without scheduling: every settings step fails with its own
// text (the start-time row too), the status steps still answer.
TEST(CtrlProps2Run, ConsistencyCheckWithoutScheduling) {
    Kelvane k;
    // The state and the iterations are set although scheduling is unsupported, so that the status
    // rows have values of their own to show: 1 reads Ready and 5 is the count.
    k.writeWorld(oneController(R"("ccSchedule": {"supported": false, "state": 1, "iterations": 5})"));
    // The long keyword is used here where the other tests use cc, and it gives the same rows.
    Json controller = reply(k, {"/c0", "show", "consistencycheck"});
    Rows success = {
        {"CC Current State", "Ready"}, {"CC Number of iterations", "5"}, {"CC Number of VD completed", "0"}};
    // The four settings rows all carry status 2 and each names its own step. The start row is
    // asked for even though the mode could not be read, so an unreadable mode is not treated like
    // a disabled schedule.
    Rows failure = {{"CC Operation Mode", "!getCcSchedMode failed (2)"},
                    {"CC Execution Delay", "!getCcSchedExecDelay failed (2)"},
                    {"CC Next Starttime", "!getCcSchedStartTime failed (2)"},
                    {"CC Excluded VDs", "!getCcSchedExcludedLdList failed (2)"}};
    EXPECT_EQ(successes(controller), success);
    EXPECT_EQ(failures(controller), failure);
}

} // namespace
