// What the runs of the adapter set commands share: the default world with the
// simulated management library beside the binary and members of the IT
// adapter replaced, the one reply of a J run, and the pages the adapter was
// given to write (the journal).
#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

namespace hbaset {

using Json = nlohmann::ordered_json;

// The default world, the IT adapter (/c2) updated with the members of patch.
inline void prepare(e2e::Kelvane& k, const char* patch = nullptr) {
    ASSERT_TRUE(k.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so"));
    k({"show", "ctrlcount"});
    Json world = Json::parse(k.world());
    if (patch)
        world["adapters"][0].update(Json::parse(patch));
    k.writeWorld(world.dump(2));
    k.clearJournal();
}

// The controller's reply of a J run (empty when there is none).
inline Json reply(const simtest::RunResult& r) {
    Json doc = Json::parse(r.out, nullptr, false);
    if (doc.is_discarded() || !doc.contains("Controllers") || doc["Controllers"].empty())
        return Json::object();
    return doc["Controllers"][0];
}

inline std::vector<uint8_t> bytesOf(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The pages the IT adapter was given to write, one per write request.
inline std::vector<std::vector<uint8_t>> pageWrites(const e2e::Kelvane& k, int pageType, int number) {
    std::vector<std::vector<uint8_t>> out;
    for (const Json& line : k.journal()) {
        if (line.value("lib", "") == "hba" && line.value("adapter", -1) == 0 && line.contains("written") &&
            line.value("pageType", -1) == pageType && line.value("pageNumber", -1) == number)
            out.push_back(bytesOf(line.value("written", "")));
    }
    return out;
}

// A little-endian u64 of a page (zeros past its end).
inline uint64_t u64At(const std::vector<uint8_t>& page, size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | (at + i < page.size() ? page[at + i] : 0);
    return v;
}

} // namespace hbaset
