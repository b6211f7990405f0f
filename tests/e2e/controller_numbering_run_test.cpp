// Controller numbers on the default world when one RAID controller or the IT
// adapter fails a discovery step: the others keep their numbers, the failed one
// is counted and shown with its failure, and a command to it sends nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <ostream>

#include <algorithm>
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

    // Text: the library's line stays off standard output; the row comes at its number, first.
    auto text = k({"show"});
    EXPECT_EQ(text.out.find("GetCtrlInfo"), std::string::npos) << text.out;
    size_t one = text.out.find("\n  1 VEKHalvorn9540-8i ");
    size_t zero = text.out.find("\n  0 Failed to get controller information ");
    EXPECT_NE(one, std::string::npos) << text.out;
    EXPECT_NE(zero, std::string::npos) << text.out;
    EXPECT_LT(zero, one);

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

namespace {

// The default world's adapters: the IT adapter is /c2, the IR adapter /c3.
struct Adapter {
    const char* kind;
    int index;  // in the world's adapters
    int number; // its controller number
};
const Adapter kIt = {"IT", 0, 2};
const Adapter kIr = {"IR", 1, 3};

// The default world with both management libraries beside the tool, as
// ./run has them: with the user library the IR3 library starts its event
// monitor and enables its adapters' events at its start.
Json prepareBoth(Kelvane& k) {
    simtest::writeFile(k.dir() + "/libvmkuser.so", simtest::readFile(VMKUSER_LIBRARY), 0755);
    return hbaworlds::prepare(k);
}

// A world with a copy of adapter `index` on PCI bus 96 after the others.
Json withCopy(Json world, int index) {
    Json copy = world["adapters"][index];
    copy["iocNumber"] = 1;
    copy["pci"]["bus"] = 96;
    world["adapters"].push_back(copy);
    return world;
}

// The failed adapter answers every command with its failure, exit 255, and
// nothing reaches any adapter beyond what discovery sent; the world stays.
void expectWritesRefused(Kelvane& k, int number, const std::vector<int>& adapters) {
    const std::string c = "/c" + std::to_string(number);
    expectRefused(k({c, "show", "J"}), number, "show");
    std::vector<std::vector<std::string>> discovery;
    for (int a : adapters)
        discovery.push_back(adapterCalls(k, a));
    const std::string before = k.world();
    const std::vector<std::vector<std::string>> commands = {{c, "restart", "J"},
                                                            {c + "/p1", "set", "state=off", "J"},
                                                            {c, "get", "firmware", "file=saved.rom", "J"}};
    for (const auto& args : commands) {
        auto r = k(args);
        expectRefused(r, number, args[1]);
        for (size_t i = 0; i < adapters.size(); ++i)
            EXPECT_EQ(adapterCalls(k, adapters[i]), discovery[i]) << args[1] << " adapter " << adapters[i];
        EXPECT_EQ(k.world(), before) << args[1];
    }
    EXPECT_FALSE(support::exists(k.path("saved.rom")));
}

// Every discovery request of an adapter kind (adapter and PCI information,
// IOC facts, event query, enable and report, the configuration pages of the
// start, the image upload) by EIO, IOC status 0x0022 and EAGAIN, and the
// kinds each row applies to.
const std::vector<std::pair<const char*, std::vector<Adapter>>> kDiscoveryRows = {
    {R"({"callback": "IOC_INFO", "status": "EIO"})", {kIt, kIr}},
    {R"({"callback": "IOC_INFO", "status": "EAGAIN"})", {kIt, kIr}},
    {R"({"callback": "PCI_INFO", "status": "EIO"})", {kIt, kIr}},
    {R"({"function": "0x03", "status": "EIO"})", {kIt, kIr}},
    {R"({"function": "0x03", "iocStatus": "0x0022"})", {kIt, kIr}},
    {R"({"callback": "EVENT_QUERY", "status": "EIO"})", {kIt, kIr}},
    {R"({"callback": "EVENT_QUERY", "status": "EAGAIN"})", {kIt, kIr}},
    {R"({"callback": "EVENT_ENABLE", "status": "EIO"})", {kIt, kIr}},
    {R"({"callback": "EVENT_REPORT", "status": "EIO"})", {kIt, kIr}},
    {R"({"callback": "EVENT_REPORT", "status": "EAGAIN"})", {kIt, kIr}},
    {R"({"function": "0x04", "status": "EIO"})", {kIt, kIr}},
    {R"({"function": "0x04", "pageType": 15, "pageNumber": 0, "action": 0, "status": "EIO"})", {kIt, kIr}},
    {R"({"function": "0x04", "pageType": 15, "pageNumber": 0, "action": 0, "iocStatus": "0x0022"})",
     {kIt, kIr}},
    {R"({"function": "0x04", "pageType": 15, "extPageType": 20, "pageNumber": 0, "status": "EIO"})",
     {kIt, kIr}},
    {R"({"function": "0x04", "pageType": 15, "extPageType": 16, "pageNumber": 0, "iocStatus": "0x0022"})",
     {kIt, kIr}},
    {R"({"function": "0x04", "pageType": 1, "pageNumber": 0, "action": 0, "iocStatus": "0x0022"})",
     {kIt, kIr}},
    {R"({"function": "0x12", "status": "EIO"})", {kIt, kIr}},
    {R"({"function": "0x12", "iocStatus": "0x0022"})", {kIt}},
};

// Each row failing the adapter of one kind: the failed adapter keeps its
// number as a listed, failed entry (counted, shown with its failure), the
// other keeps its own number and row, and a write to the failed one sends
// nothing to any adapter and changes nothing.
void expectDiscoveryRowKeepsTheNumbers(const Adapter& failed, const char* fault) {
    const Adapter& other = failed.number == kIt.number ? kIr : kIt;
    const std::string otherName = "/c" + std::to_string(other.number);
    SCOPED_TRACE(fault);
    // A fresh folder for the row: the simulator sees a changed world by its
    // time and size, which two worlds can share.
    Kelvane k;
    Json world = prepareBoth(k);
    const Json working = responseOf(k({"show", "J"}));
    const Json otherProduct = productOf(k, otherName.c_str());
    world["adapters"][failed.index]["faults"] = Json::array({Json::parse(fault)});
    k.writeWorld(world.dump(2));
    Json data = responseOf(k({"show", "J"}));
    EXPECT_EQ(data["Number of Controllers"], 4) << data.dump();
    EXPECT_EQ(data["System Overview"], working["System Overview"]);
    expectFailedRow(rowOf(data, "IT System Overview", failed.number), failed.number);
    EXPECT_EQ(rowOf(data, "IT System Overview", other.number),
              rowOf(working, "IT System Overview", other.number));
    EXPECT_EQ(productOf(k, otherName.c_str()), otherProduct);
    expectWritesRefused(k, failed.number, {kIt.index, kIr.index});
}

// One case per adapter kind and row that applies to it, so the rows run in
// parallel.
struct DiscoveryCase {
    Adapter failed;
    size_t row;
};

void PrintTo(const DiscoveryCase& c, std::ostream* os) {
    *os << c.failed.kind << " " << kDiscoveryRows[c.row].first;
}

std::vector<DiscoveryCase> discoveryCases() {
    std::vector<DiscoveryCase> cases;
    for (const Adapter& failed : {kIt, kIr})
        for (size_t row = 0; row < kDiscoveryRows.size(); ++row)
            for (const Adapter& a : kDiscoveryRows[row].second)
                if (a.index == failed.index)
                    cases.push_back({failed, row});
    return cases;
}

class DiscoveryRequestRun : public ::testing::TestWithParam<DiscoveryCase> {};

} // namespace

TEST_P(DiscoveryRequestRun, FailingKeepsBothAdaptersNumbers) {
    expectDiscoveryRowKeepsTheNumbers(GetParam().failed, kDiscoveryRows[GetParam().row].first);
}

INSTANTIATE_TEST_SUITE_P(ControllerNumberingRun, DiscoveryRequestRun, ::testing::ValuesIn(discoveryCases()),
                         [](const ::testing::TestParamInfo<DiscoveryCase>& info) {
                             return std::string(info.param.failed.kind) + "_row" +
                                    std::to_string(info.param.row);
                         });

// A second IT adapter with 16 PHYs listed after the default one with 8: it
// reads its own, longer pages.
TEST(ControllerNumberingRun, ASecondItAdapterWithMorePhysIsReadAtItsOwnLengths) {
    Kelvane k;
    Json world = withCopy(prepareBoth(k), kIt.index);
    Json& second = world["adapters"][2];
    const size_t phys = second["phys"].size();
    ASSERT_EQ(phys, 8u);
    for (size_t i = 0; i < phys; ++i) {
        Json phy = second["phys"][i];
        phy["attachedHandle"] = 0;
        second["phys"].push_back(phy);
    }
    k.writeWorld(world.dump(2));
    Json data = responseOf(k({"show", "J"}));
    EXPECT_EQ(data["Number of Controllers"], 5) << data.dump();
    auto r = k({"/c3", "show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(reply(r)["Command Status"]["Status"], "Success") << r.out;
    EXPECT_EQ(responseOf(k({"/c2", "show", "J"})).value("Product Name", ""),
              responseOf(r).value("Product Name", ""));
    r = k({"/c3/pall", "show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json table = responseOf(r).value("Test Link State", Json::array());
    EXPECT_EQ(table.size(), 16u) << r.out;
    r = k({"/c2/pall", "show", "J"});
    EXPECT_EQ(responseOf(r).value("Test Link State", Json::array()).size(), 8u) << r.out;
}

// A second IR adapter (a copy of the first on PCI bus 96) after one whose
// adapter information fails: the failed one is /c3, the copy /c4, and a
// restart of /c3 resets neither.
TEST(ControllerNumberingRun, AnIrAdapterFailingItsInformationKeepsItsNumberBeforeAnother) {
    for (const char* error : {"EIO", "EAGAIN"}) {
        SCOPED_TRACE(error);
        Kelvane k;
        Json world = withCopy(prepareBoth(k), kIr.index);
        const Json copyRow = [&] {
            Json w = world;
            k.writeWorld(w.dump(2));
            return rowOf(responseOf(k({"show", "J"})), "IT System Overview", 4);
        }();
        ASSERT_TRUE(copyRow.is_object());
        world["adapters"][kIr.index]["faults"] = Json::array({{{"callback", "IOC_INFO"}, {"status", error}}});
        k.writeWorld(world.dump(2));
        Json data = responseOf(k({"show", "J"}));
        EXPECT_EQ(data["Number of Controllers"], 5) << data.dump();
        expectFailedRow(rowOf(data, "IT System Overview", 3), 3);
        EXPECT_EQ(rowOf(data, "IT System Overview", 4), copyRow);
        expectWritesRefused(k, 3, {kIt.index, kIr.index, 2});
    }
}
