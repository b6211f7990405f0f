// Numbers with a fixed meaning across the tool: command-side controller types,
// controller numbers, statuses of the command core, the enclosure of a directly
// attached drive.
#pragma once
#include <cstdint>

// Type codes of the command-side controllers (CpController::getType), which the
// processors' createInstance accepts or refuses.
enum CpControllerType : uint16_t {
    kCpTypeNone = 0, // no controller: help, version, system-wide commands
    kCpTypeOem = 1,  // the kinds a real controller is made of
    kCpTypeProtocol = 2,
    kCpTypeVek = 4,
    kCpTypeSas = 5,
    kCpTypeRaid = 7, // a RAID controller
    kCpTypeRaidFamily = 10,
    kCpTypeHwr = 11,
    kCpTypeHba = 15, // a host bus adapter of either HBA library
};

// Controller numbers on the command line and in replies: 0 to 250 name one controller.
constexpr uint8_t kLastControllerNumber = 250;
constexpr uint8_t kAllControllers = 252; // /call
constexpr uint8_t kNoController = 255;   // no controller named, or not numbered yet

// Statuses of the command core.
constexpr int kStatusFailure = -1;
constexpr int kStatusControllerBusy = 250; // exit status of a busy controller
constexpr int kStatusCommandFailed = 255;

// Enclosure device id of a directly attached drive (no enclosure), and the device
// id that names no drive.
constexpr uint16_t kDirectAttached = 0xFFFF;
constexpr uint16_t kNoDeviceId = 0xFFFF;
