// Test definitions of the creators of the controller and drive data objects
// (firmware/FirmwareObjects.h), for test programs of the configuration layer:
// a fake adapter with settable capabilities and fake drives. A program that
// links this file gets these instead of the layer's stand-ins.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "tests/model/ModelFakes.h"

namespace configtest {

struct AdapterFlags {
    uint32_t extendedArrays = 0;
    uint32_t extendedEnclosures = 0;
    uint8_t partnerIds = 1;
    uint8_t maxAllowedVd = 64;
    bool createFails = false;
    uint16_t propsSeqNum = 0x1234; // the controller properties' sequence number
    uint32_t batteryState = 0;
    // What the virtual-drive displays ask of the controller.
    uint8_t sscSupported = 0;
    uint8_t ccSchedMode = 1;
    uint8_t emulatedDrives = 0;
    uint8_t piSupported = 0;
    uint32_t piStatus = 0;
    uint8_t haNodes = 1;
    uint8_t forceEmulation = 0;
    uint8_t cacheBypass = 0;
    uint8_t unmapVd = 0;
    uint8_t scsiUnmap = 0;
};

// The flags every fake adapter created from now on answers with.
AdapterFlags& adapterFlags();
// The capabilities of the fake adapters beyond the flags (levels, limits, RAID 1E, ...).
modeltest::AdapterConfig& adapterConfig();
// Firmware states of the fake drives by device id (missing: 0, unconfigured).
std::map<uint16_t, uint16_t>& driveStates();
// SCSI device types of the fake drives by device id (missing: 0, a disk).
std::map<uint16_t, uint8_t>& deviceTypes();
// Predictive-failure counts of the fake drives by device id (missing: 0).
std::map<uint16_t, uint32_t>& predFailCounts();
// Device ids of the fake drives that report themselves missing.
std::map<uint16_t, bool>& missingDrives();
// Device ids the fake drives were spun up for, in order.
std::vector<uint16_t>& spunUpDrives();
// Power states of the fake drives by device id (missing: 0, spun up).
std::map<uint16_t, uint16_t>& powerStates();

} // namespace configtest
