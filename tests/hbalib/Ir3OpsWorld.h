// Helpers of the volume-change tests of the IR3 library: the small
// integrated-RAID adapter without volumes, the simulated host that sees it
// (storage view and rescans), the RAID actions of the journal, and the
// configuration record a creation reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/hbalib/Ir3TestWorld.h"

namespace ir3ops {

using ir3test::Json;

// The test adapter with its four drives unconfigured (devices 0..3, handles
// 10..13) and no volume.
inline Json emptyAdapter() {
    Json adapter = ir3test::irAdapter();
    adapter["raid"]["volumes"] = Json::array();
    adapter["raid"]["physDisks"] = Json::array();
    adapter["raid"]["hotSpares"] = Json::array();
    return adapter;
}

// The world of one adapter with a host that maps its PCI function (bus 95)
// to "vmhba3"; rescanFailures makes the first rescans fail.
inline Json worldOf(const Json& adapter, uint32_t rescanFailures = 0, const Json& devices = Json::array()) {
    Json world = Json::object();
    world["adapters"] = Json::array({adapter});
    world["host"] = {{"storage",
                      {{"adapters", Json::array({{{"name", "vmhba3"},
                                                  {"bus", 95},
                                                  {"slot", 0},
                                                  {"function", 0},
                                                  {"rescanFailures", rescanFailures}}})},
                       {"devices", devices}}}};
    return world;
}

// An Ir3World whose file also holds the host member, with the storage calls
// of the simulated host wired to the port.
class OpsWorld : public ir3test::Ir3World {
public:
    explicit OpsWorld(const Json& world) : Ir3World(world["adapters"]) {
        setHost(world["host"]);
        port.storage = sim::hba::inProcessStorageApi();
    }

    // The RAID actions of the journal (function 0x15) that may change the
    // configuration: not the indicators (0x01) and compatibility checks
    // (0x23) that reads of volumes and drives send. In order.
    std::vector<Json> actions() const {
        std::vector<Json> out;
        for (const Json& line : journal())
            if (line.value("function", "") == "0x00000015" && line.value("action", -1) != 0x23 &&
                line.value("action", -1) != 0x01)
                out.push_back(line);
        return out;
    }
    std::vector<int> actionCodes() const {
        std::vector<int> out;
        for (const Json& line : actions())
            out.push_back(line.value("action", -1));
        return out;
    }
    std::vector<int> rescanResults() const {
        std::vector<int> out;
        for (const Json& line : journal())
            if (line.value("name", "") == "RESCAN")
                out.push_back(line.value("result", -1));
        return out;
    }
    Json adapterNow() const { return readWorld()["adapters"][0]; }
};

// The bytes the journal shows as written (hex, as the simulator prints it).
inline std::vector<uint8_t> written(const Json& line) {
    std::vector<uint8_t> out;
    std::string hex = line.value("written", "");
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

inline uint64_t le(const std::vector<uint8_t>& bytes, size_t at, size_t width) {
    uint64_t v = 0;
    for (size_t i = width; i-- > 0;)
        v = (v << 8) | bytes.at(at + i);
    return v;
}

// A configuration record: arrays of drives, logical drives over them, spares.
struct Config {
    struct Ld {
        uint8_t prl = 0, stripe = 7, initState = 0, noBgi = 0, rlq = 0, spanDepth = 1;
        uint64_t blocks = 1025;
        uint16_t arrayRef = 0;
        std::string name = "Vol";
    };
    std::vector<std::vector<uint16_t>> arrays;
    std::vector<Ld> lds;
    std::vector<uint16_t> spares;

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out(32 + 288 * arrays.size() + 256 * lds.size() + 40 * spares.size(), 0);
        auto put = [&](size_t at, uint64_t v, size_t width) {
            for (size_t i = 0; i < width; ++i)
                out[at + i] = static_cast<uint8_t>(v >> (8 * i));
        };
        put(4, arrays.size(), 2);
        put(8, lds.size(), 2);
        put(12, spares.size(), 2);
        for (size_t a = 0; a < arrays.size(); ++a) {
            size_t at = 32 + 288 * a;
            out[at + 8] = static_cast<uint8_t>(arrays[a].size());
            put(at + 10, a, 2);
            for (size_t k = 0; k < arrays[a].size() && k < 32; ++k)
                put(at + 32 + 8 * k, arrays[a][k], 2);
        }
        for (size_t l = 0; l < lds.size(); ++l) {
            size_t at = 32 + 288 * arrays.size() + 256 * l;
            const Ld& ld = lds[l];
            out[at] = 0xEE;
            for (size_t i = 0; i < ld.name.size() && i < 16; ++i)
                out[at + 4 + i] = static_cast<uint8_t>(ld.name[i]);
            out[at + 24] = ld.noBgi;
            out[at + 32] = ld.prl;
            out[at + 33] = ld.rlq;
            out[at + 35] = ld.stripe;
            out[at + 37] = ld.spanDepth;
            out[at + 39] = ld.initState;
            put(at + 72, ld.blocks, 8);
            put(at + 80, ld.arrayRef, 2);
        }
        for (size_t s = 0; s < spares.size(); ++s)
            put(32 + 288 * arrays.size() + 256 * lds.size() + 40 * s, spares[s], 2);
        return out;
    }
};

} // namespace ir3ops
