// The test world of both HBA libraries in process, by firmware kind: a
// private folder with a world file and a journal, the simulated port wired to
// the simulated adapters (virtual clock: no test waits), the library's entry
// for its commands and the journal's adapter lines. Each library's fixture
// (HbaTestWorld.h, Ir3TestWorld.h) adds how its library's state is set up and
// torn down around a test.
#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "hbalib/port/HbaKind.h"
#include "hbalib/port/SimHbaPort.h"
#include "sim/hba/HbaSim.h"
#include "tests/hbalib/WorldFile.h"
#include "transport/abi/HbaLibEntries.h"

namespace hbaworld {

using Json = nlohmann::ordered_json;

// The answer of one library command: its status and data area.
struct Answer {
    uint32_t status = 0;
    std::vector<uint8_t> data;
    uint8_t u8(size_t at) const { return data.at(at); }
    uint16_t u16(size_t at) const { return static_cast<uint16_t>(data.at(at) | (data.at(at + 1) << 8)); }
    uint32_t u32(size_t at) const { return u16(at) | (static_cast<uint32_t>(u16(at + 2)) << 16); }
    uint64_t u64(size_t at) const { return u32(at) | (static_cast<uint64_t>(u32(at + 4)) << 32); }
    std::string text(size_t at, size_t width) const {
        return std::string(reinterpret_cast<const char*>(&data.at(at)),
                           strnlen(reinterpret_cast<const char*>(&data.at(at)), width));
    }
};

// The id of the first controller each library lists.
constexpr uint32_t firstCtrlOf(HbaKindId kind) {
    return kind == HbaKindId::It ? 0x05000000u : 0x04000000u;
}

class AdapterWorld {
public:
    explicit AdapterWorld(HbaKindId kind) : kind(kind) {
        std::string pattern =
            std::string("/tmp/kelvane-") + (kind == HbaKindId::It ? "hba" : "ir3") + "-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            throw std::runtime_error(std::string("no world folder under /tmp: ") + std::strerror(errno));
        folder = pattern.c_str();
        worldPath = folder + "/world.json";
        journalPath = folder + "/journal.jsonl";
        setenv("KELVANE_SIM_WORLD", worldPath.c_str(), 1);
        setenv("KELVANE_SIM_JOURNAL", journalPath.c_str(), 1);
        port.api = sim::hba::inProcessApi();
        previous = setHbaPort(&port);
    }
    // With a world of these adapters.
    AdapterWorld(HbaKindId kind, const Json& adapters) : AdapterWorld(kind) { writeWorld(adapters); }
    AdapterWorld(const AdapterWorld&) = delete;
    AdapterWorld& operator=(const AdapterWorld&) = delete;
    ~AdapterWorld() {
        setHbaPort(previous);
        unsetenv("KELVANE_SIM_WORLD");
        unsetenv("KELVANE_SIM_JOURNAL");
        nftw(
            folder.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 8,
            FTW_DEPTH | FTW_PHYS);
    }

    // A world of these adapters and no RAID controller.
    void writeWorld(const Json& adapters) const {
        Json world = Json::object();
        world["format"] = 1;
        world["controllers"] = Json::array();
        world["adapters"] = adapters;
        writeWorldFile(worldPath, world.dump(2));
        chmod(worldPath.c_str(), 0644);
    }
    Json readWorld() const {
        std::ifstream in(worldPath);
        std::stringstream text;
        text << in.rdbuf();
        return Json::parse(text.str());
    }
    // Gives the world a "host" member.
    void setHost(const Json& host) const {
        Json world = readWorld();
        world["host"] = host;
        writeWorldFile(worldPath, world.dump(2));
    }

    // The HBA journal lines since the last clearJournal().
    std::vector<Json> journal() const {
        std::vector<Json> lines;
        std::ifstream in(journalPath);
        std::string line;
        while (std::getline(in, line)) {
            Json item = Json::parse(line, nullptr, false);
            if (item.is_object() && item.value("lib", "") == "hba")
                lines.push_back(item);
        }
        return lines;
    }
    // Clears the journal; what is asked from here is counted as a run of its own.
    void clearJournal() const {
        std::ofstream(journalPath, std::ios::trunc);
        hbaworld::newRun();
    }
    // The device cache's rebuilds so far: each walks the SAS devices from
    // the first handle (0xFFFF).
    size_t cacheWalks() const {
        size_t n = 0;
        for (const Json& line : journal())
            n += line.value("extPageType", -1) == 0x12 && line.value("action", -1) == 1 &&
                         line.value("pageAddress", "") == "0x0000FFFF"
                     ? 1
                     : 0;
        return n;
    }

    // One command through the library's entry.
    Answer run(uint8_t type, uint8_t cmd, uint32_t ctrlId = 0, uint32_t size = 4096, uint16_t devId = 0,
               uint16_t targetId = 0, const void* input = nullptr, size_t inputSize = 0) {
        Answer a;
        a.data.assign(size < 4096 ? 4096 : size, 0);
        if (input)
            std::memcpy(a.data.data(), input, inputSize);
        QV_LIB_CMD_PARAM record;
        std::memset(&record, 0, sizeof(record));
        record.cmdType = type;
        record.cmd = cmd;
        record.ctrlId = ctrlId;
        record.devId = devId;
        record.targetId = targetId;
        record.dataSize = size;
        record.pData = a.data.data();
        a.status = kind == HbaKindId::It ? ProcessLibCommandIT(&record) : ProcessLibCommandIR3(&record);
        return a;
    }
    // QV_INIT_LIB; the controller count of the list.
    uint32_t init() {
        Answer a = run(QV_SYSTEM_CMD_TYPE, QV_INIT_LIB, 0, QV_INIT_DATA_SIZE);
        return a.status == 0 ? a.u16(0) : 0xFFFFFFFFu;
    }
    uint32_t firstCtrl() const { return firstCtrlOf(kind); }

    const HbaKindId kind;
    SimHbaPort port;
    std::string folder, worldPath, journalPath;

private:
    HbaPort* previous = nullptr;
};

} // namespace hbaworld
