// Test helpers for the IR3 library in process: a private folder with a world
// file and a journal, the simulated port wired to the simulated adapters
// (virtual clock: no test waits), the library started through its entry and
// exited again after each test, and a small integrated-RAID adapter.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "hbalib/port/SimHbaPort.h"
#include "sim/hba/HbaSim.h"
#include "tests/hbalib/WorldFile.h"
#include "transport/abi/HbaLibEntries.h"

namespace ir3test {

using Json = nlohmann::ordered_json;

const uint32_t kCtrl = 0x04000000;

// A RAID 1 volume (physical disks 0 and 1 in slots 0 and 1), a hot spare
// (physical disk 2, slot 2) and an unconfigured drive (slot 3) behind an SES
// enclosure; the volume's target id is 0.
inline Json irAdapter() {
    return Json::parse(R"({
      "firmware": "IR", "adapterType": 6, "iocNumber": 1, "portNumber": 1,
      "pci": {"vendorId": "0x1D4B", "deviceId": "0x0097", "revision": 0, "bus": 95},
      "board": {"name": "VEK HB-9610-8i"}, "wwid": "0x5001D4B0C2A5F200",
      "nvdata": {"default": "0x0E000000", "persistent": "0x0E000100"},
      "iocFacts": {"msgVersion": "0x0206", "iocCapabilities": "0x007A95DC", "maxDevHandle": 320},
      "phys": [{"port": 0, "attachedHandle": 9}, {"port": 0, "attachedHandle": 9},
               {"port": 0, "attachedHandle": 9}, {"port": 0, "attachedHandle": 9}],
      "enclosures": [{"handle": 2, "logicalId": "0x5001D4B0C2A5F2FE", "management": "SES", "slots": 8,
                      "sepHandle": 14}],
      "devices": [
        {"handle": 9, "interface": "expander", "sasAddress": "0x5001D4B0C2A5F2FF", "enclosureHandle": 2},
        {"handle": 10, "interface": "SAS", "sasAddress": "0x5000C500A1B2D301", "enclosureHandle": 2, "slot": 0,
         "vendor": "KESTREL", "model": "KS2400MM0129", "sectors": 1000000},
        {"handle": 11, "interface": "SAS", "sasAddress": "0x5000C500A1B2D311", "enclosureHandle": 2, "slot": 1,
         "vendor": "KESTREL", "model": "KS2400MM0129", "sectors": 1000000},
        {"handle": 12, "interface": "SAS", "sasAddress": "0x5000C500A1B2D321", "enclosureHandle": 2, "slot": 2,
         "vendor": "KESTREL", "model": "KS2400MM0129", "sectors": 1000000},
        {"handle": 13, "interface": "SAS", "sasAddress": "0x5000C500A1B2D331", "enclosureHandle": 2, "slot": 3,
         "vendor": "KESTREL", "model": "KS2400MM0129", "sectors": 1000000},
        {"handle": 14, "interface": "SEP", "sasAddress": "0x5001D4B0C2A5F2FD", "enclosureHandle": 2, "slot": 8,
         "vendor": "VEK", "model": "Halvorn BP8"}],
      "raid": {
        "limits": {"capabilities": "0x2E", "maxVolumes": 2, "maxGlobalHotSpares": 2, "minDrivesRaid0": 2,
                   "maxDrivesRaid0": 10, "stripeMapRaid0": "0x80"},
        "settings": {"resyncRate": 30, "raid1Settings": 4, "oemIdentifier": 1, "genericFlags0": "0x100"},
        "volumes": [{"handle": 320, "name": "Mirror", "state": 5, "type": 2, "statusFlags": "0x1",
                     "maxLba": 999423, "blockSize": 512, "members": [0, 1]}],
        "physDisks": [{"num": 0, "handle": 10, "state": 7, "deviceMaxLba": 999999, "hostMaxLba": 999423,
                       "coercedMaxLba": 998400},
                      {"num": 1, "handle": 11, "state": 7},
                      {"num": 2, "handle": 12, "state": 4, "hotSparePool": 1}],
        "hotSpares": [2]},
      "faults": []
    })");
}

// An IR adapter of n SAS drives (handles 10.., slots 0..) with physical disks
// 0..n-1 on them, the given volumes and hot spares; maxDevHandle of the IOC
// facts as given.
inline Json volumeAdapter(uint32_t drives, const Json& volumes, const Json& hotSpares = Json::array(),
                          uint32_t maxDevHandle = 320) {
    Json adapter = irAdapter();
    adapter["iocFacts"]["maxDevHandle"] = maxDevHandle;
    Json devices = Json::array({adapter["devices"][0]});
    Json disks = Json::array();
    for (uint32_t i = 0; i < drives; ++i) {
        char address[24];
        std::snprintf(address, sizeof(address), "0x5000C500A1B2E%03X", i);
        devices.push_back({{"handle", 10 + i},
                           {"interface", "SAS"},
                           {"sasAddress", address},
                           {"enclosureHandle", 2},
                           {"slot", i},
                           {"vendor", "KESTREL"},
                           {"model", "KS2400MM0129"},
                           {"sectors", 1000000}});
        disks.push_back({{"num", i}, {"handle", 10 + i}, {"state", 7}});
    }
    devices.push_back(adapter["devices"].back()); // the enclosure processor
    adapter["devices"] = devices;
    adapter["raid"]["volumes"] = volumes;
    adapter["raid"]["physDisks"] = disks;
    adapter["raid"]["hotSpares"] = hotSpares;
    for (const Json& spare : hotSpares)
        adapter["raid"]["physDisks"][spare.get<size_t>()]["state"] = 4;
    return adapter;
}

// Bytes as hex digits, and back (the world and the journal space them).
inline std::string hexOf(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes)
        out += std::string{digits[b >> 4], digits[b & 15]};
    return out;
}
inline std::string hexDigits(const std::string& spaced) {
    std::string hex;
    for (char c : spaced)
        if (c != ' ')
            hex += c;
    return hex;
}
inline std::vector<uint8_t> fromHex(const std::string& text) {
    std::string digits = hexDigits(text);
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// The event data of an IR operation status: volume handle, RAIDOperation,
// PercentComplete and ElapsedSeconds.
inline std::vector<uint8_t> operationStatus(uint16_t handle, uint8_t operation, uint8_t percent,
                                            uint32_t seconds) {
    std::vector<uint8_t> data(12, 0);
    data[0] = static_cast<uint8_t>(handle);
    data[1] = static_cast<uint8_t>(handle >> 8);
    data[4] = operation;
    data[5] = percent;
    for (int i = 0; i < 4; ++i)
        data[8 + i] = static_cast<uint8_t>(seconds >> (8 * i));
    return data;
}

// The answer of one command: its status and data area.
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

class Ir3World {
public:
    explicit Ir3World(const Json& adapters) {
        char pattern[] = "/tmp/kelvane-ir3-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "/tmp";
        worldPath = folder + "/world.json";
        journalPath = folder + "/journal.jsonl";
        Json world = Json::object();
        world["format"] = 1;
        world["controllers"] = Json::array();
        world["adapters"] = adapters;
        hbaworld::writeWorldFile(worldPath, world.dump(2));
        chmod(worldPath.c_str(), 0644);
        setenv("KELVANE_SIM_WORLD", worldPath.c_str(), 1);
        setenv("KELVANE_SIM_JOURNAL", journalPath.c_str(), 1);
        port.api = sim::hba::inProcessApi();
        previous = setHbaPort(&port);
    }
    ~Ir3World() {
        Answer exit = run(QV_SYSTEM_CMD_TYPE, QV_EXIT_LIB);
        (void)exit;
        setHbaPort(previous);
        unsetenv("KELVANE_SIM_WORLD");
        unsetenv("KELVANE_SIM_JOURNAL");
        nftw(
            folder.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 8,
            FTW_DEPTH | FTW_PHYS);
    }

    // Gives the world a "host" member (before the first command reads it).
    void setHost(const Json& host) const {
        std::ifstream in(worldPath);
        Json world = Json::parse(in);
        world["host"] = host;
        hbaworld::writeWorldFile(worldPath, world.dump(2));
    }

    // QV_INIT_LIB; the controller count of the list.
    uint32_t init() {
        Answer a = run(QV_SYSTEM_CMD_TYPE, QV_INIT_LIB, 0, QV_INIT_DATA_SIZE);
        return a.status == 0 ? a.u16(0) : 0xFFFFFFFFu;
    }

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
        a.status = ProcessLibCommandIR3(&record);
        return a;
    }

    Answer driveInfo(uint16_t devId) { return run(QV_PD_CMD_TYPE, 0, kCtrl, 512, devId); }
    Answer ctrlInfo() { return run(QV_CTRL_CMD_TYPE, QV_GET_CTRL_INFO, kCtrl, QV_CTRL_INFO_SIZE); }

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

    SimHbaPort port;
    std::string folder, worldPath, journalPath;

private:
    HbaPort* previous = nullptr;
};

} // namespace ir3test
