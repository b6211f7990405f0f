// Small configuration worlds for the end-to-end runs of the drive-group and
// free-space displays: the default world's first controller alone, with drives,
// arrays and virtual drives of the test's own.
#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

namespace e2e {

using Json = nlohmann::ordered_json;

// A SAS disk of enclosure 252 (slot = device id - 20) of 16777216 blocks and a little.
inline Json disk(int deviceId, const char* state = "online", int blockSize = 512) {
    const uint64_t sectors = 16777216ull + 8192;
    return {{"deviceId", deviceId},   {"enclosure", 252},
            {"slot", deviceId - 20},  {"interface", "SAS"},
            {"medium", "HDD"},        {"vendor", "VARTEK"},
            {"model", "VK1200S12E"},  {"serial", "V3K0C" + std::to_string(deviceId)},
            {"firmware", "A104"},     {"sectors", sectors},
            {"blockSize", blockSize}, {"state", state}};
}

inline Json array(int ref, std::vector<int> drives, uint64_t sizeBlocks = 0) {
    Json a = {{"ref", ref}, {"drives", drives}};
    if (sizeBlocks)
        a["sizeBlocks"] = sizeBlocks;
    return a;
}

inline Json vd(int targetId, int raidLevel, int arrayRef, uint64_t sizeBlocks, uint64_t startBlock = 0) {
    Json v = {{"targetId", targetId},     {"name", "v" + std::to_string(targetId)},
              {"raidLevel", raidLevel},   {"arrays", Json::array({arrayRef})},
              {"sizeBlocks", sizeBlocks}, {"state", "optimal"}};
    if (startBlock)
        v["startBlock"] = startBlock;
    return v;
}

// The default world's first controller alone, with these drives and this configuration.
inline void writeSmallWorld(Kelvane& k, const Json& drives, const Json& arrays, const Json& vds,
                            const Json& spares = Json::array()) {
    k({"show", "ctrlcount"});
    Json world = k.worldJson();
    Json controller = world["controllers"][0];
    controller["drives"] = drives;
    controller["config"] = {{"arrays", arrays}, {"virtualDrives", vds}, {"spares", spares}};
    world["controllers"] = Json::array({controller});
    world.erase("adapters");
    k.writeWorld(world.dump());
}

// An SSD-cache drive (target id 5, a RAID 0 on the SSD of slot 6) whose pool
// holds the given target ids, on a controller with manual association.
inline void addSsdCacheDrive(Json& c, const std::vector<int>& pool) {
    for (Json& drive : c["drives"])
        if (drive["deviceId"] == 14)
            drive["state"] = "online";
    c["config"]["arrays"].push_back({{"ref", 3}, {"drives", {14}}});
    c["config"]["virtualDrives"].push_back({{"targetId", 5},
                                            {"name", "cache"},
                                            {"raidLevel", 0},
                                            {"arrays", {3}},
                                            {"sizeBlocks", 1000000000},
                                            {"sscd", 1}});
    c["config"]["sscTargetIds"] = pool;
    c["info"]["maxConfigurableCindrelSize"] = 512;
    c["info"]["currentSscSize"] = 100;
    c["info"]["flags"].push_back("ldOperations.supportSscAssociation");
}

// A J line's answer for the one controller.
struct Reply {
    int exitCode;
    Json status, data; // the command status; the response data, null without
};

inline Reply runJson(Kelvane& k, std::vector<std::string> args) {
    args.push_back("J");
    auto r = k(args);
    Json j = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    if (j.is_discarded())
        return {r.exitCode, Json(), Json()};
    Json& controller = j["Controllers"][0];
    return {r.exitCode, controller["Command Status"],
            controller.contains("Response Data") ? controller["Response Data"] : Json()};
}

// The journal lines of one opcode, in order.
inline std::vector<Json> journalLines(Kelvane& k, const char* opcode) {
    std::vector<Json> lines;
    for (auto& line : k.journal())
        if (line.value("opcode", "") == opcode)
            lines.push_back(line);
    return lines;
}

// The bytes a journaled DCMD sent ("in").
inline std::vector<uint8_t> bytesOf(const Json& line) {
    std::vector<uint8_t> bytes;
    std::string hex = line.value("in", "");
    for (size_t at = 0; at + 1 < hex.size(); at += 3)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

// How many journal lines carry the opcode.
inline size_t sentCount(Kelvane& k, const char* opcode) {
    size_t n = 0;
    for (auto& line : k.journal())
        if (line.value("opcode", "") == opcode)
            ++n;
    return n;
}

// One member of every row, as a compact JSON list.
inline std::string column(const Json& rows, const char* name) {
    Json values = Json::array();
    for (const Json& row : rows)
        values.push_back(row.contains(name) ? row[name] : Json("<none>"));
    return values.dump();
}

} // namespace e2e
