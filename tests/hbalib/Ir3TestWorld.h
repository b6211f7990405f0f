// Test helpers for the IR3 library in process: the adapter world of its kind
// (AdapterWorld.h), the library started through its entry and exited again
// after each test, and a small integrated-RAID adapter.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/hbalib/AdapterWorld.h"

namespace ir3test {

using hbaworld::Json;

const uint32_t kCtrl = hbaworld::firstCtrlOf(HbaKindId::Ir3);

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

using hbaworld::Answer;

// The IR3 kind of the adapter world, with a world of the given adapters; the
// library started through its entry by init() and exited after each test.
class Ir3World : public hbaworld::AdapterWorld {
public:
    explicit Ir3World(const Json& adapters) : AdapterWorld(HbaKindId::Ir3, adapters) {}
    ~Ir3World() {
        Answer exit = run(QV_SYSTEM_CMD_TYPE, QV_EXIT_LIB);
        (void)exit;
    }

    Answer driveInfo(uint16_t devId) { return run(QV_PD_CMD_TYPE, 0, kCtrl, 512, devId); }
    Answer ctrlInfo() { return run(QV_CTRL_CMD_TYPE, QV_GET_CTRL_INFO, kCtrl, QV_CTRL_INFO_SIZE); }
};

} // namespace ir3test
