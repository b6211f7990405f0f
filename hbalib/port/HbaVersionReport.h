// The version report both HBA libraries write to their debug log at
// initialisation: the texts it takes from the driver information record and
// from the image components of each controller's information record, and its
// lines in either library's wording.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct HbaImageComponent {
    std::string name;    // at most 8 characters
    std::string version; // at most 32 characters
};

struct HbaVersionFacts {
    std::string osName, osVersion, driverName, driverVersion;
    // The image components of each controller, in the table's order.
    std::vector<std::vector<HbaImageComponent>> controllers;
};

// The OS and driver texts of a driver information record of size bytes
// (OS name at 12, OS version at 28, driver name at 40, driver version at 60);
// a text ends at its zero, at the next field or at the end of the record.
void HbaReadDriverTexts(const uint8_t* record, uint32_t size, HbaVersionFacts* facts);
// The image components of a controller information record of size bytes
// (count at 180, 72-byte entries from 184); components the record cannot
// hold are not read.
std::vector<HbaImageComponent> HbaReadImageComponents(const uint8_t* info, uint32_t size);

struct _QV_LIB_CMD_PARAM;

// The size of the controller information block the libraries fill.
enum : uint32_t { kHbaCtrlInfoBlock = 2388 };

// The report's facts: the driver-information handler run for the first
// controller (firstCtrlId, 0 without one), then ctrlInfo for each of the
// count controllers in table order. A failed request leaves its texts or
// components empty; the controller is still listed.
HbaVersionFacts
HbaCollectVersionFacts(uint32_t firstCtrlId, uint32_t count,
                       uint32_t (*driverInfo)(_QV_LIB_CMD_PARAM* record),
                       const std::function<uint32_t(uint32_t index, uint8_t* block)>& ctrlInfo);

enum class HbaReportWording { It, Ir3 };

// The report's lines after the library version line, in the wording of the
// library; prefix names the writer in the controller lines of the IT wording.
std::vector<std::string> HbaVersionLines(HbaReportWording wording, const char* prefix,
                                         const HbaVersionFacts& facts);
