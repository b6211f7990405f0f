// Statuses the simulated RAID controller library answers. The library codes
// are those every controller-access library shares (LibCmdRecord.h); firmware
// statuses are one byte; the simulator adds one code of its own.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace sim {

enum : uint32_t {
    kFwSuccess = 0,
    kFwInvalidCommand = 0x01, // "command is not supported": no handler for the opcode
    kFwInvalidArguments = 0x03,
    kFwDeviceNotFound = 0x0C,   // "device does not exist"
    kFwSequenceMismatch = 0x67, // "Config sequence number mismatch": another host changed the record
    kFwStaleSequence = 0x0D,    // a properties write whose sequence number is not the current one
    kFwNoHardware = 0x22,       // 34: the hardware the command needs is absent
    kFwBusy = 0x55,             // 85: busy, the caller retries
    kFwBusyAlt = 0x56,          // 86
    kLibInitFailed = 0x8002,    // the world file could not be opened, locked or read
    // A DCMD whose direction or length disagrees with the simulator's own opcode
    // table; the journal records which check failed.
    kSimOpcodeMismatch = 0x7F01,
    // A request whose sizes disagree with the data area it hands over (the
    // sanitizer build can see the caller's memory): nothing is read or written.
    kSimDataAreaMismatch = 0x7F02,
};

} // namespace sim
