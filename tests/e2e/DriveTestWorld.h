// What the end-to-end runs of drive commands share: a SATA disk beside the
// SAS disks of ConfigWorld.h, and the one reply of a JSON run.
#pragma once
#include <nlohmann/json.hpp>

#include "tests/e2e/ConfigWorld.h"
#include "tests/e2e/KelvaneRun.h"

namespace e2e {

// A SATA disk of enclosure 252 (slot = device id - 20), unconfigured.
inline Json sataDisk(int deviceId) {
    Json d = disk(deviceId, "unconfiguredGood");
    d["interface"] = "SATA";
    d["vendor"] = "ATA";
    return d;
}

// The reply of the first controller of a JSON run.
inline Json firstReply(const simtest::RunResult& r) {
    return Json::parse(r.out)["Controllers"][0];
}

} // namespace e2e
