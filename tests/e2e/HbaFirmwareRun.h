// What the adapter firmware runs share: the default world's adapter /c2 with
// the simulated management library beside the binary, the reply of one
// controller, the adapter's journal lines and the bytes of files.
#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

namespace hbafw {

using Json = nlohmann::ordered_json;
using Bytes = std::vector<uint8_t>;

// A folder with the default world written out and the management library installed.
inline void prepare(e2e::Kelvane& k) {
    ASSERT_TRUE(k.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so"));
    k({"show", "ctrlcount"});
}

// The default world with the first adapter changed by edit.
template <class Edit> void editAdapter(e2e::Kelvane& k, Edit edit) {
    Json world = Json::parse(k.world());
    edit(world["adapters"][0]);
    k.writeWorld(world.dump(1));
}

// The fault list of the first adapter.
inline void setFaults(e2e::Kelvane& k, const Json& faults) {
    editAdapter(k, [&](Json& adapter) { adapter["faults"] = faults; });
}

// The "Command Status" of the one controller of a J reply (null when absent).
inline Json commandStatus(const simtest::RunResult& r) {
    Json doc = Json::parse(r.out, nullptr, false);
    if (doc.is_discarded() || !doc.contains("Controllers") || doc["Controllers"].size() != 1)
        return Json();
    return doc["Controllers"][0]["Command Status"];
}

// The adapter's MPI requests of one function ("0x00000009").
inline std::vector<Json> mpi(const e2e::Kelvane& k, const std::string& function) {
    std::vector<Json> out;
    for (const Json& line : k.journal()) {
        if (line.value("lib", "") == "hba" && line.value("function", "") == function)
            out.push_back(line);
    }
    return out;
}

// The CDBs (hex) of the SCSI requests whose CDB starts with prefix.
inline std::vector<Json> scsi(const e2e::Kelvane& k, const std::string& prefix) {
    std::vector<Json> out;
    for (const Json& line : mpi(k, "0x00000000")) {
        if (line.value("cdb", "").compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    }
    return out;
}

// A fault that makes a controller-information read of the command fail: the
// second manufacturing page 5 read of the run (the library's start makes the
// first) answers "invalid page".
inline Json ctrlInfoFault() {
    return Json::array({{{"function", "0x04"},
                         {"pageType", 9},
                         {"pageNumber", 5},
                         {"action", 1},
                         {"call", 2},
                         {"iocStatus", "0x0022"}}});
}

// The same fault on the run's first manufacturing page 5 read, the one of the
// library's start: the adapter's information cannot be read at all.
inline Json startInfoFault() {
    Json faults = ctrlInfoFault();
    faults[0]["call"] = 1;
    return faults;
}

inline Bytes readBytes(const std::string& path) {
    std::string text = simtest::readFile(path);
    return Bytes(text.begin(), text.end());
}
inline bool writeBytes(const std::string& path, const Bytes& bytes) {
    return simtest::writeFile(path, std::string(bytes.begin(), bytes.end()), 0644);
}

inline void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Bytes as the world writes them ("00 1f ...").
// An IT image the tool's checks take: the signature words cleared (they
// pass its mask test), the last word making the 32-bit words add up to 0.
// Set any other byte first.
inline void makeFlashable(Bytes& image) {
    put32(image, 4, 0);
    put32(image, 0x104, 0);
    put32(image, image.size() - 4, 0);
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= image.size(); i += 4)
        sum += static_cast<uint32_t>(image[i] | (image[i + 1] << 8) | (image[i + 2] << 16)) |
               (static_cast<uint32_t>(image[i + 3]) << 24);
    put32(image, image.size() - 4, 0u - sum);
}

inline std::string hex(const Bytes& bytes) {
    std::string out;
    char two[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(two, sizeof(two), i ? " %02x" : "%02x", bytes[i]);
        out += two;
    }
    return out;
}

// FNV-1a 64, as the simulated drives keep their pieces.
inline std::string digest(const uint8_t* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    char text[24];
    std::snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(h));
    return text;
}

} // namespace hbafw
