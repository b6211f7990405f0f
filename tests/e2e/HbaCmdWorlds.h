// Edits of the default world's IT adapter (/c2) for the runs of the adapter
// commands: a world without drives, one with a tape drive and the enclosure
// processor only, and an adapter whose every request after discovery fails.
// Each edit takes the world as the default run wrote it and returns it changed.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

namespace hbaworlds {

using Json = nlohmann::ordered_json;

// The one reply of a JSON run (null when there is not exactly one).
inline Json reply(const simtest::RunResult& r) {
    Json doc = Json::parse(r.out, nullptr, false);
    if (doc.is_discarded() || !doc.contains("Controllers") || doc["Controllers"].size() != 1)
        return Json();
    return doc["Controllers"][0];
}

// The member names of an object, in order.
inline std::vector<std::string> keys(const Json& object) {
    std::vector<std::string> out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.push_back(it.key());
    return out;
}

// The management library beside the tool and the default world written; the
// world back for editing.
inline Json prepare(e2e::Kelvane& k) {
    k.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so");
    k({"show", "ctrlcount"});
    k.clearJournal();
    return Json::parse(k.world());
}

inline Json& itAdapter(Json& world) {
    return world["adapters"][0];
}

// The IT adapter with neither enclosures nor devices (its PHYs attached to nothing).
inline Json withoutDrives(Json world) {
    Json& a = itAdapter(world);
    for (Json& phy : a["phys"])
        phy["attachedHandle"] = 0;
    a["enclosures"] = Json::array();
    a["devices"] = Json::array();
    return world;
}

// The backplane holds a tape drive (slot 5) and its enclosure processor, nothing else.
inline Json tapeAndEnclosureOnly(Json world) {
    Json& a = itAdapter(world);
    Json devices = Json::array();
    for (const Json& d : a["devices"]) {
        std::string kind = d.value("interface", "");
        if (kind == "expander" || kind == "SEP")
            devices.push_back(d);
    }
    devices.push_back(Json::parse(R"({"handle": 13, "interface": "SAS", "type": 1,
        "sasAddress": "0x5000E1110A0B0C01", "enclosureHandle": 2, "slot": 5, "parentHandle": 9, "phy": 5,
        "vendor": "TERNLOW", "model": "LTX-9 TAPE", "firmware": "T9A1", "serial": "TL90412"})"));
    a["devices"] = devices;
    return world;
}

// The library's start (discovery, its version report, its event registration
// and the adapter listing, whose last request is the PCI query) passes; every
// request to the adapter after it fails. What the start read is answered from
// the run's kept answers; every other request of the command itself fails.
inline Json failingAfterDiscovery(Json world) {
    itAdapter(world)["faults"] = Json::parse(
        R"([{"after": {"callback": "PCI_INFO"}, "status": "EIO",
             "label": "the adapter fails"}])");
    return world;
}

// One JSON run of args (J is added) in a fresh workspace on the default
// world, changed by edit when one is given.
inline simtest::RunResult runJson(Json (*edit)(Json), std::vector<std::string> args) {
    e2e::Kelvane k;
    Json world = prepare(k);
    if (edit)
        k.writeWorld(edit(world).dump(2));
    args.push_back("J");
    return k(args);
}

} // namespace hbaworlds
