// A run asks each adapter a question once: the adapter requests of real runs
// on the default world, from the simulator's journal. A request asked again
// with no changing request to the adapter between is "held": the run had its
// answer already.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

int function(const Json& line) {
    return line.contains("function") ? std::stoi(line["function"].get<std::string>(), nullptr, 16) : -1;
}

int action(const Json& line) {
    return line.contains("action") ? line["action"].get<int>() : -1;
}

// A configuration page read or page header request.
bool configRead(const Json& line) {
    int a = action(line);
    return line["name"] == "MPI" && function(line) == 0x04 && (a == 0 || a == 1 || a == 5 || a == 6);
}

// Whether a request may change the adapter: what is no known read.
bool changing(const Json& line) {
    if (line["name"] == "IOC_INFO" || line["name"] == "PCI_INFO" || line["name"] == "EVENT_QUERY" ||
        line["name"] == "EVENT_REPORT")
        return false;
    if (line["name"] != "MPI")
        return true;
    switch (function(line)) {
    case 0x04:
        return !configRead(line);
    case 0x15:
        return action(line) != 0x01 && action(line) != 0x23;
    case 0x00: // SCSI, SMP, SATA and NVMe commands: reads in these runs
    case 0x03:
    case 0x12:
    case 0x18:
    case 0x1A:
    case 0x1C:
    case 0x33:
        return false;
    default:
        return true;
    }
}

// The request itself: the line without what the answer says.
std::string requestKey(Json line) {
    for (const char* answer :
         {"seq", "result", "errno", "delivered", "iocStatus", "logInfo", "scsiStatus", "fault", "builds"})
        line.erase(answer);
    return line.dump();
}

// What is read anew on purpose: progress, the driver's events and the PHY
// error counters; the host's own storage view; and what failed (a failed
// request is asked again). The event log and the enclosure's pages are kept
// for the run like any page.
bool readAnew(const Json& line) {
    const std::string name = line["name"];
    if (name == "EVENT_QUERY" || name == "EVENT_REPORT" || name == "MAP_ADAPTER")
        return true;
    if (name != "MPI")
        return false;
    if (line.value("scsiStatus", 0) != 0 || line.value("result", 0) != 0)
        return true;
    if (function(line) == 0x15)
        return action(line) == 0x01;
    int ext = line.contains("extPageType") ? line["extPageType"].get<int>() : -1;
    int page = line.contains("pageNumber") ? line["pageNumber"].get<int>() : -1;
    return function(line) == 0x04 && ext == 0x13 && page == 1;
}

struct Reads {
    int config = 0;
    std::vector<std::string> held;
};

Reads countReads(const Kelvane& k) {
    Reads reads;
    std::map<std::string, int> asked; // request -> changes seen when last asked
    int changes = 0;
    for (const Json& line : k.journal()) {
        if (!line.contains("lib") || line["lib"] != "hba")
            continue;
        reads.config += configRead(line);
        std::string key = requestKey(line);
        auto found = asked.find(key);
        if (found != asked.end() && found->second == changes && !changing(line) && !readAnew(line))
            reads.held.push_back(key);
        asked[key] = changes;
        changes += changing(line);
    }
    return reads;
}

// The adapter reads asked more than once, with the number of times, but for
// what is read anew on purpose.
std::map<std::string, int> repeatedReads(const Kelvane& k) {
    std::map<std::string, int> count, repeated;
    for (const Json& line : k.journal()) {
        if (line.value("lib", "") != "hba" || changing(line) || readAnew(line))
            continue;
        if (++count[requestKey(line)] > 1)
            repeated[requestKey(line)] = count[requestKey(line)];
    }
    return repeated;
}

// The library's start (discovery, version report, event registration with
// the firmware log) reads no page twice.
TEST(HbaRequestReads, TheStartReadsNoPageTwice) {
    Kelvane k;
    unlink(k.worldPath().c_str()); // the built-in default world
    hbaworlds::prepare(k);
    auto r = k({"-v"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    size_t logReads = 0;
    for (const Json& line : k.journal())
        logReads += configRead(line) && line.value("extPageType", -1) == 0x14;
    EXPECT_EQ(logReads, 4u) << "the log's header and page of each adapter";
    EXPECT_EQ(repeatedReads(k), (std::map<std::string, int>{}));
}

// The IT adapter's backplane with `drives` drives: copies of its own SAS and
// SATA drives in slots 0.., each with its own handle, PHY, address and serial.
Json withDrives(Json world, int drives) {
    Json& a = hbaworlds::itAdapter(world);
    Json own = Json::array(), made = Json::array(), rest = Json::array();
    for (const Json& d : a["devices"]) {
        std::string kind = d.value("interface", "");
        (kind == "SAS" || kind == "SATA" ? own : rest).push_back(d);
    }
    for (int n = 0; n < drives; ++n) {
        Json d = own[n % own.size()];
        d["handle"] = 16 + n;
        d["slot"] = n;
        d["phy"] = n;
        char text[32];
        std::snprintf(text, sizeof(text), "0x5000C5%010X", 0xB0000000u + 16u * n);
        d["sasAddress"] = text;
        std::snprintf(text, sizeof(text), "IT%06d", n);
        d["serial"] = text;
        made.push_back(d);
    }
    for (Json& d : rest) {
        if (d.value("interface", "") == "SEP") {
            d["slot"] = drives;
            d["ses"]["slots"] = drives;
        }
    }
    for (Json& e : a["enclosures"])
        if (e["management"] == "SES")
            e["slots"] = drives + 1;
    for (Json& d : made)
        rest.push_back(d);
    a["devices"] = rest;
    return world;
}

// Every drive's details name its enclosure: the enclosure's pages and the
// other adapter-wide answers are asked once, not once per drive.
TEST(HbaRequestReads, ADriveListingAsksTheEnclosureOnce) {
    Kelvane k;
    unlink(k.worldPath().c_str());
    k.writeWorld(withDrives(hbaworlds::prepare(k), 12).dump(2));
    auto r = k({"/c2/eall/sall", "show", "all", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_NE(r.out.find("IT000011"), std::string::npos) << "the twelfth drive is listed";
    std::map<int, int> statusReads; // adapter -> reads of its enclosure's status page
    for (const Json& line : k.journal())
        if (line.value("cdb", "").rfind("1c 01 02", 0) == 0)
            ++statusReads[line["adapter"].get<int>()];
    EXPECT_EQ(statusReads, (std::map<int, int>{{0, 1}, {1, 1}})) << "one enclosure each";
    EXPECT_EQ(repeatedReads(k), (std::map<std::string, int>{}));
}

// The default world's whole report, and the integrated-RAID adapter's.
TEST(HbaRequestReads, EveryAdapterQuestionIsAskedOncePerRun) {
    Kelvane k;
    hbaworlds::prepare(k);
    unlink(k.worldPath().c_str()); // the built-in default world
    auto r = k({"/call", "show", "all", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Reads all = countReads(k);
    EXPECT_GT(all.config, 0);
    EXPECT_EQ(all.held, std::vector<std::string>{});

    // The integrated-RAID adapter's whole report: its drives, volumes and
    // their progress read the configuration pages once.
    k.clearJournal();
    r = k({"/c3", "show", "all", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Reads ir = countReads(k);
    EXPECT_GT(ir.config, 0);
    EXPECT_LT(ir.config, 250);
    EXPECT_EQ(ir.held, std::vector<std::string>{});
}

} // namespace
