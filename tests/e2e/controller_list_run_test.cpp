// The RAID library's controller list on the default world: a busy list is asked
// again, a second apart; a list that stays busy or names an id twice gives no
// controller a number, so every command addressed to one fails and sends
// nothing; a list that fails otherwise, or a library that does not start,
// means no RAID controller, and the adapters are numbered from 0.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using hbaworlds::Json;
using hbaworlds::reply;

const std::string kHead = "CLI Version = 007.0916.0000.0000 Apr 05, 2019\nOperating system = @OS@\n";

// The one failure of a command when the list could not be read.
Json refusal(int controller) {
    Json status = Json::object();
    status["CLI Version"] = "007.0916.0000.0000 Apr 05, 2019";
    status["Operating system"] = "@OS@";
    if (controller >= 0)
        status["Controller"] = controller;
    status["Status"] = "Failure";
    status["Description"] = "Failed to get controller list";
    Json doc = Json::object();
    doc["Controllers"] = Json::array({Json{{"Command Status", status}}});
    return doc;
}

std::string productOf(Kelvane& k, const char* controller) {
    return reply(k({controller, "show", "J"}))["Response Data"].value("Product Name", "");
}

// The journal lines of the RAID library (the waits in between) and of the adapters.
std::vector<std::string> raidCalls(Kelvane& k) {
    std::vector<std::string> calls;
    for (const Json& line : k.journal())
        if (line.value("lib", "") != "hba")
            calls.push_back(line.value("name", ""));
    return calls;
}

std::vector<std::string> adapterCalls(Kelvane& k) {
    std::vector<std::string> calls;
    for (const Json& line : k.journal())
        if (line.value("lib", "") == "hba")
            calls.push_back(std::to_string(line.value("adapter", -1)) + " " + line.value("name", "") + " " +
                            line.value("function", ""));
    return calls;
}

// The RAID library's calls of a run that reads the list `lists` times.
std::vector<std::string> listing(int lists) {
    std::vector<std::string> calls = {"QV_INIT_LIB", "QV_GET_CTRL_LIST"};
    for (int i = 1; i < lists; ++i) {
        calls.push_back("sleep");
        calls.push_back("QV_GET_CTRL_LIST");
    }
    return calls;
}

enum class Outcome { Numbered, Refused, AdaptersFromZero };

struct ListCase {
    const char* what;
    const char* faults;
    int lists; // QV_GET_CTRL_LIST calls of a run, a second's wait between two
    Outcome outcome;
};

const ListCase kCases[] = {
    {"busy once", R"([{"command": "QV_GET_CTRL_LIST", "busy": 1}])", 2, Outcome::Numbered},
    {"busy three times", R"([{"command": "QV_GET_CTRL_LIST", "busy": 3}])", 4, Outcome::Numbered},
    {"busy throughout", R"([{"command": "QV_GET_CTRL_LIST", "busy": 4}])", 4, Outcome::Refused},
    {"busy with the other status", R"([{"command": "QV_GET_CTRL_LIST", "status": 86}])", 4, Outcome::Refused},
    {"ids repeat", R"([{"command": "QV_GET_CTRL_LIST", "shortData": 2}])", 1, Outcome::Refused},
    {"status 3", R"([{"command": "QV_GET_CTRL_LIST", "status": 3}])", 1, Outcome::AdaptersFromZero},
    {"no library start", R"([{"command": "QV_INIT_LIB", "status": 1}])", 0, Outcome::AdaptersFromZero},
};

TEST(ControllerListRun, EachAnswerOfTheListNumbersAsItMeans) {
    for (const ListCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Kelvane k;
        k.skipSleeps();
        Json world = hbaworlds::prepare(k);
        const Json working = reply(k({"show", "J"}));
        ASSERT_EQ(working["Response Data"]["Number of Controllers"], 4) << working.dump();
        k({"help"});
        const std::vector<std::string> libraryStart = adapterCalls(k);
        world["faults"] = Json::parse(c.faults);
        k.writeWorld(world.dump(2));
        const std::string before = k.world();

        if (c.outcome == Outcome::Numbered) {
            auto r = k({"show", "J"});
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(reply(r), working);
            std::vector<std::string> calls = raidCalls(k);
            calls.resize(std::min<size_t>(calls.size(), 2 * c.lists));
            EXPECT_EQ(calls, listing(c.lists));
            EXPECT_EQ(productOf(k, "/c0"), "VEK Halvorn 9560-16i");
            EXPECT_EQ(productOf(k, "/c2"), "VEK HB-9608i");
            continue;
        }
        if (c.outcome == Outcome::AdaptersFromZero) {
            auto r = k({"show", "J"});
            Json data = reply(r)["Response Data"];
            EXPECT_EQ(data["Number of Controllers"], 2) << r.out;
            EXPECT_FALSE(data.contains("System Overview")) << r.out;
            Json adapters = working["Response Data"]["IT System Overview"];
            ASSERT_EQ(adapters.size(), 2u);
            adapters[0]["Ctl"] = 0;
            adapters[1]["Ctl"] = 1;
            EXPECT_EQ(data["IT System Overview"], adapters) << r.out;
            EXPECT_EQ(k.journal("sleep").size(), 0u);
            EXPECT_EQ(productOf(k, "/c0"), "VEK HB-9608i");
            EXPECT_EQ(productOf(k, "/c1"), "VEK HB-9610-8i");
            continue;
        }

        // Refused: the system show says so, in text and JSON.
        auto r = k({"show"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.out, kHead + "Status = Failure\nDescription = Failed to get controller list\n\n\n");
        EXPECT_EQ(r.err, "");
        for (const char* form : {"ctrlcount", "all"}) {
            r = k({"show", form, "J"});
            EXPECT_EQ(r.exitCode, 255) << form;
            EXPECT_EQ(Json::parse(r.out, nullptr, false), refusal(-1)) << form << "\n" << r.out;
        }

        // Every command addressed to a number fails and reaches no controller.
        r = k({"/c1", "set", "rebuildrate=7"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.out,
                  kHead +
                      "Controller = 1\nStatus = Failure\nDescription = Failed to get controller list\n\n");
        const std::vector<std::vector<std::string>> commands = {{"/c0", "show", "J"},
                                                                {"/c1", "set", "rebuildrate=7", "J"},
                                                                {"/c2", "restart", "J"},
                                                                {"/c3/p1", "set", "state=off", "J"},
                                                                {"/call", "show", "J"}};
        for (const auto& args : commands) {
            r = k(args);
            const int number = args[0] == "/call" ? -1 : args[0][2] - '0';
            EXPECT_EQ(r.exitCode, 255) << args[0];
            EXPECT_EQ(Json::parse(r.out, nullptr, false), refusal(number)) << args[0] << "\n" << r.out;
            std::vector<std::string> expected = listing(c.lists);
            expected.push_back("QV_EXIT_LIB");
            EXPECT_EQ(raidCalls(k), expected) << args[0];
            EXPECT_EQ(adapterCalls(k), libraryStart) << args[0];
            EXPECT_EQ(k.world(), before) << args[0];
        }
    }
}

// Adapters listed IR first in the world still number IT first, after the RAID controllers.
TEST(ControllerListRun, NumbersRaidControllersThenItThenIr3Adapters) {
    Kelvane k;
    Json world = hbaworlds::prepare(k);
    Json adapters = world["adapters"];
    ASSERT_EQ(adapters.size(), 2u);
    world["adapters"] = Json::array({adapters[1], adapters[0]});
    k.writeWorld(world.dump(2));
    EXPECT_EQ(productOf(k, "/c0"), "VEK Halvorn 9560-16i");
    EXPECT_EQ(productOf(k, "/c1"), "VEK Halvorn 9540-8i");
    EXPECT_EQ(productOf(k, "/c2"), "VEK HB-9608i");
    EXPECT_EQ(productOf(k, "/c3"), "VEK HB-9610-8i");
}

} // namespace
