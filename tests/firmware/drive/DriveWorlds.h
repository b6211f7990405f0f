// Small worlds of the drive data tests: one controller with an eight-slot
// enclosure (device id 252), drives of every kind and one array.
#pragma once
#include <string>

namespace drivetest {

// DRIVES and FAULTS are replaced by extra drive entries and the fault list.
inline std::string driveWorld(const std::string& extraDrives = "", const std::string& faults = "[]",
                              const std::string& flags = "\"pdOperations.setPowerStateForCfg\"") {
    std::string text = R"({
  "controllers": [{
    "id": 0,
    "info": {"productName": "Drive Test 16i", "flags": [FLAGS]},
    "enclosures": [{"id": 252, "deviceId": 252, "slots": 8, "vendor": "VEK", "product": "HVBP8", "revision": "0214",
                    "position": 1, "connector": 1}],
    "drives": [
      {"deviceId": 8, "enclosure": 252, "slot": 0, "interface": "SAS", "medium": "HDD", "vendor": "VARTEK",
       "model": "VK1200S12E", "serial": "V3K0A81Q", "firmware": "A104", "sectors": 2344225968,
       "wwn": "0x5001D4B000A1C000", "sasAddress": "0x5001D4B000A1C001", "state": "online"},
      {"deviceId": 9, "enclosure": 252, "slot": 1, "interface": "SAS", "medium": "HDD", "vendor": "VARTEK",
       "model": "VK1200S12E", "serial": "V3K0A8C2", "firmware": "A104", "sectors": 2344225968,
       "sasAddress": "0x5001D4B000A1C005", "state": "online"},
      {"deviceId": 10, "enclosure": 252, "slot": 3, "interface": "SATA", "medium": "SSD", "vendor": "ATA",
       "model": "QUILLON QT480E", "serial": "QT48A1190K", "firmware": "T1R5", "sectors": 937703088,
       "wwn": "0x5001D4B1C7A20120", "sasAddress": "0x5001D4B000A1C01D", "state": "unconfiguredGood"},
      {"deviceId": 11, "enclosure": null, "slot": 5, "interface": "SAS", "medium": "HDD", "vendor": "VARTEK",
       "model": "VK600S12", "serial": "V3K0B001", "firmware": "A104", "sectors": 1172123568,
       "sasAddress": "0x5001D4B000B00001", "state": "unconfiguredGood", "powerState": "spunDown"},
      {"deviceId": 12, "enclosure": 252, "slot": 4, "interface": "SAS", "medium": "HDD", "vendor": "VARTEK",
       "model": "VK1200S12E", "serial": "V3K0A9D4", "firmware": "A104", "sectors": 2344225968,
       "sasAddress": "0x5001D4B000A1C011", "state": "hotSpare"},
      {"deviceId": 13, "enclosure": 252, "slot": 5, "interface": "SAS", "medium": "SSD", "vendor": "QUILLON",
       "model": "QS3840M4K", "serial": "QS4K0001", "firmware": "Q4K1", "sectors": 937684566, "blockSize": 4096,
       "sasAddress": "0x5001D4B000A1C015", "state": "unconfiguredGood"},
      {"deviceId": 14, "enclosure": 252, "slot": 6, "interface": "SAS", "medium": "HDD", "vendor": "VARTEK",
       "model": "VK1200S12E", "serial": "V3K0AA11", "firmware": "A104", "sectors": 2344225968,
       "sasAddress": "0x5001D4B000A1C019", "state": "unconfiguredGood"},
      {"deviceId": 15, "enclosure": null, "slot": 0, "interface": "NVMe", "medium": "SSD", "vendor": "NVMe",
       "model": "QUILLON QN3200 1.6TB", "serial": "QN32B0418866", "firmware": "2.1.4Q", "sectors": 3125627568,
       "wwn": "0x5001D4B2E0000001", "state": "unconfiguredGood"}DRIVES
    ],
    "config": {
      "arrays": [{"ref": 0, "drives": [8, 9]}],
      "virtualDrives": [{"targetId": 0, "raidLevel": 1, "arrays": [0]}],
      "spares": [{"deviceId": 12, "kind": "dedicated", "arrays": [0]}]
    }
  }],
  "faults": FAULTS
})";
    text.replace(text.find("FLAGS"), 5, flags);
    text.replace(text.find("DRIVES"), 6, extraDrives);
    text.replace(text.find("FAULTS"), 6, faults);
    return text;
}

} // namespace drivetest
