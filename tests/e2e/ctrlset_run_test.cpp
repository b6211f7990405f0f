// /cx set <property>=... through the binary: the rows of accepted and refused
// options, the one properties write at the end and how its answer is
// reported, and the bytes each option sends (from the journal).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

const char kPropWrite[] = "0x01020200";

// One controller with a properties record, a BIOS record and the given
// information flags; faults as given.
Json smallWorld(const Json& flags = Json::array(), const Json& faults = Json::array()) {
    Json controller = {
        {"id", 0},
        {"properties", {{"seqNum", 7}, {"rebuildRate", 20}, {"patrolReadRate", 20}, {"alarmEnable", 1}}},
        {"bios", {{"disableBios", 1}, {"continueOnError", 1}, {"autoBootSelect", 0}}},
        {"info", {{"maxLds", 16}, {"flags", flags}}},
    };
    return {{"format", 1}, {"controllers", Json::array({controller})}, {"faults", faults}};
}

Json statusFault(const char* opcode, unsigned status) {
    return Json::array({{{"opcode", opcode}, {"status", status}}});
}

std::vector<uint8_t> bytes(const std::string& hex) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : hex)
        if (c != ' ')
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// The data of every call of the opcode, in order.
std::vector<std::vector<uint8_t>> writes(Kelvane& k, const char* opcode) {
    std::vector<std::vector<uint8_t>> out;
    for (auto& line : k.journal())
        if (line.value("opcode", "") == opcode)
            out.push_back(bytes(line.value("data", "")));
    return out;
}

struct Reply {
    int exitCode = 0;
    Json status;
    Json data;
};

Reply runJson(Kelvane& k, std::vector<std::string> args) {
    args.push_back("J");
    simtest::RunResult r = k(args);
    Reply reply;
    reply.exitCode = r.exitCode;
    Json j = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    if (!j.is_discarded()) {
        reply.status = j["Controllers"][0]["Command Status"];
        reply.data = j["Controllers"][0].value("Response Data", Json());
    }
    return reply;
}

Json failureRow(const std::string& prop, const std::string& message, int code = 255) {
    return {{"Ctrl", 0},    {"Status", "Failed"}, {"Ctrl_Prop", prop},
            {"Value", "-"}, {"ErrMsg", message},  {"ErrCd", code}};
}

Json successRows(std::initializer_list<std::pair<const char*, const char*>> rows) {
    Json out = Json::array();
    for (auto& row : rows)
        out.push_back({{"Ctrl_Prop", row.first}, {"Value", row.second}});
    return out;
}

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

TEST(CtrlSetRun, RatesTravelInOneWriteAndShowAsTypedOrAsNumber) {
    Kelvane k;
    k.writeWorld(smallWorld().dump());
    simtest::RunResult text = k({"/c0", "set", "rebuildrate=030", "prrate=030"});
    EXPECT_EQ(text.exitCode, 0) << text.out;
    EXPECT_NE(text.out.find("Rebuildrate      30%   \nPatrol Read Rate 030%  \n"), std::string::npos)
        << text.out;
    auto sent = writes(k, kPropWrite);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 64u);
    EXPECT_EQ(sent[0][8], 30);
    EXPECT_EQ(sent[0][9], 30);
    EXPECT_EQ(sent[0][0], 7); // the sequence number as read
    EXPECT_EQ(k.worldJson()["controllers"][0]["properties"]["seqNum"], 8);
}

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
    EXPECT_EQ(sent[0][8], 20);
    EXPECT_EQ(sent[0][9], 40);
    EXPECT_EQ(sent[0][17], 0);
}

TEST(CtrlSetRun, TheAnswerOfTheWriteDecidesTheReply) {
    struct Case {
        const char* name;
        unsigned status;
        int exitCode;
        const char* description;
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
            failures.push_back(
                failureRow("-", "Failed to set controller properties", static_cast<int>(c.status)));
            EXPECT_TRUE(r.data.is_null()) << r.data;
        }
        EXPECT_EQ(r.status["Detailed Status"], failures);
        EXPECT_EQ(writes(k, kPropWrite).size(), 1u);
    }
}

TEST(CtrlSetRun, RebootRequiredAloneIsSuccess) {
    Kelvane k;
    k.writeWorld(smallWorld(Json::array(), statusFault(kPropWrite, 116)).dump());
    Reply r = runJson(k, {"/c0", "set", "rebuildrate=40"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_FALSE(r.status.contains("Detailed Status"));
    EXPECT_EQ(r.data["Controller Properties"], successRows({{"Rebuildrate", "40%"}}));
}

TEST(CtrlSetRun, AKeyNotBuiltYetAnswersAsAnUnbuiltCommand) {
    Kelvane k;
    k.writeWorld(smallWorld().dump());
    Reply r = runJson(k, {"/c0", "set", "rebuildrate=40", "ocr=on"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Description"], "Un-supported command");
    EXPECT_TRUE(writes(k, kPropWrite).empty());
}

} // namespace
