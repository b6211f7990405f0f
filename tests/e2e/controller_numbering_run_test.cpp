// Controller numbers on the default world when one RAID controller or the IT
// adapter fails a discovery step: the others keep their numbers, the failed one
// is counted and shown with its failure, and a command to it sends nothing.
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

const char* const kFailure = "Failed to get controller information";

Json responseOf(const simtest::RunResult& r) {
    return reply(r).value("Response Data", Json::object());
}

// The row of controller n in a section of the system show (null when none).
Json rowOf(const Json& data, const char* section, int n) {
    for (const Json& row : data.value(section, Json::array()))
        if (row["Ctl"] == n)
            return row;
    return Json();
}

// The product name that a controller's own show reports.
std::string productOf(Kelvane& k, const char* controller) {
    return responseOf(k({controller, "show", "J"})).value("Product Name", "");
}

// What the run sent to one adapter: its management calls and MPI functions.
std::vector<std::string> adapterCalls(Kelvane& k, int adapter) {
    std::vector<std::string> calls;
    for (const Json& line : k.journal())
        if (line.value("lib", "") == "hba" && line.value("adapter", -1) == adapter)
            calls.push_back(line.value("name", "") + " " + line.value("function", ""));
    return calls;
}

// The reply of a command to the failed controller: its number and the failure, exit 255.
void expectRefused(const simtest::RunResult& r, int number, const std::string& what) {
    EXPECT_EQ(r.exitCode, 255) << what << "\n" << r.out;
    Json status = reply(r).value("Command Status", Json::object());
    EXPECT_EQ(status.value("Controller", -1), number) << what << "\n" << r.out;
    EXPECT_EQ(status.value("Status", ""), "Failure") << what;
    EXPECT_EQ(status.value("Description", ""), kFailure) << what;
}

// The failed row: the number, the failure in the model's place, "-" elsewhere.
void expectFailedRow(const Json& row, int number) {
    ASSERT_TRUE(row.is_object()) << number;
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it.key() == "Ctl")
            EXPECT_EQ(it.value(), number);
        else if (it.key() == "Model")
            EXPECT_EQ(it.value(), kFailure);
        else
            EXPECT_EQ(it.value(), "-") << it.key();
    }
}

TEST(ControllerNumberingRun, RaidControllerFailingDiscoveryKeepsItsNumber) {
    Kelvane k;
    Json world = hbaworlds::prepare(k);
    Json working = responseOf(k({"show", "J"}));
    const std::string c1 = productOf(k, "/c1");
    const std::string c3 = productOf(k, "/c3");
    ASSERT_EQ(working["Number of Controllers"], 4) << working.dump();

    // The first controller-information call of every run is controller 0's.
    world["faults"] = Json::parse(R"([{"command": "QV_GET_CTRL_INFO", "call": 1, "status": 3}])");
    k.writeWorld(world.dump(2));
    auto r = k({"show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json data = responseOf(r);
    EXPECT_EQ(data["Number of Controllers"], 4) << r.out;
    expectFailedRow(rowOf(data, "System Overview", 0), 0);
    EXPECT_EQ(rowOf(data, "System Overview", 1), rowOf(working, "System Overview", 1));
    EXPECT_EQ(data["IT System Overview"], working["IT System Overview"]);
    EXPECT_EQ(r.err, "GetCtrlInfo : ProcessLibCommand failed; retCode = 0x3\n");
    EXPECT_EQ(responseOf(k({"show", "ctrlcount", "J"}))["Controller Count"], 4);

    // Text: the library's line stays off standard output; the row follows the working one.
    auto text = k({"show"});
    EXPECT_EQ(text.out.find("GetCtrlInfo"), std::string::npos) << text.out;
    size_t one = text.out.find("\n  1 VEKHalvorn9540-8i ");
    size_t zero = text.out.find("\n  0 Failed to get controller information ");
    EXPECT_NE(one, std::string::npos) << text.out;
    EXPECT_NE(zero, std::string::npos) << text.out;
    EXPECT_LT(one, zero);

    EXPECT_EQ(productOf(k, "/c1"), c1);
    EXPECT_EQ(productOf(k, "/c3"), c3);

    // A write to it changes nothing: no firmware command reaches it, the world stays.
    const std::string before = k.world();
    for (std::vector<std::string> args : {std::vector<std::string>{"/c0", "set", "rebuildrate=7", "J"},
                                          std::vector<std::string>{"/c0", "set", "rebuildrate=7"}}) {
        r = k(args);
        if (args.back() == "J")
            expectRefused(r, 0, "set rebuildrate");
        else
            EXPECT_EQ(r.exitCode, 255);
        for (const Json& line : k.journal("QV_DCMD_PASSTHRU"))
            EXPECT_NE(line.value("ctrl", -1), 0) << line.dump();
        EXPECT_EQ(k.world(), before);
    }
    EXPECT_EQ(r.out.find("GetCtrlInfo"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find("Controller = 0\nStatus = Failure\nDescription = Failed to get controller information\n"),
        std::string::npos)
        << r.out;
}

// The IT adapter (/c2) fails discovery: its adapter information, or the
// firmware header uploads that its controller information reads.
TEST(ControllerNumberingRun, ItAdapterFailingDiscoveryKeepsItsNumber) {
    const struct {
        const char* what;
        const char* fault;
    } cases[] = {{"adapter information", R"({"callback": "IOC_INFO", "status": "EIO"})"},
                 {"firmware header upload", R"({"function": "0x12", "status": "EIO"})"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Kelvane k;
        Json world = hbaworlds::prepare(k);
        Json working = responseOf(k({"show", "J"}));
        const std::string c1 = productOf(k, "/c1");
        const std::string c3 = productOf(k, "/c3");

        hbaworlds::itAdapter(world)["faults"] = Json::array({Json::parse(c.fault)});
        k.writeWorld(world.dump(2));
        auto r = k({"show", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Json data = responseOf(r);
        EXPECT_EQ(data["Number of Controllers"], 4) << r.out;
        EXPECT_EQ(data["System Overview"], working["System Overview"]);
        expectFailedRow(rowOf(data, "IT System Overview", 2), 2);
        EXPECT_EQ(rowOf(data, "IT System Overview", 3), rowOf(working, "IT System Overview", 3));
        EXPECT_EQ(productOf(k, "/c1"), c1);
        EXPECT_EQ(productOf(k, "/c3"), c3);

        // Commands to it send the adapter nothing beyond what discovery sends.
        k({"show", "ctrlcount"});
        const std::vector<std::string> discovery = adapterCalls(k, 0);
        const std::string before = k.world();
        const std::vector<std::vector<std::string>> commands = {
            {"/c2", "get", "firmware", "file=saved.rom", "J"},
            {"/c2", "restart", "J"},
            {"/c2/p1", "set", "state=off", "J"}};
        for (const auto& args : commands) {
            r = k(args);
            expectRefused(r, 2, args[1]);
            EXPECT_EQ(adapterCalls(k, 0), discovery) << args[1];
            EXPECT_EQ(k.world(), before) << args[1];
        }
        EXPECT_FALSE(support::exists(k.path("saved.rom")));
    }
}

} // namespace
