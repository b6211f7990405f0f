// Command codes, statuses and limits of the IR3 library beyond those both
// libraries share (hbalib/port/HbaStatus.h).
#pragma once
#include <cstdint>

#include "hbalib/port/HbaStatus.h"

namespace __VEK_PELLIX_IR3__ {

// Library-level commands (type 0).
enum : uint8_t { QV_GET_PARTITION_INFO_EX = 11 };
// Controller commands (type 1).
enum : uint8_t {
    QV_GET_LD_LIST = 13,
    QV_GET_NOT_SUPPORTED_FIRST = 32,
    QV_GET_NOT_SUPPORTED_LAST = 43,
};
// Drive commands (type 2).
enum : uint8_t { QV_GET_PD_PROGRESS = 7 };
// Logical-drive commands (type 3) and configuration commands (type 4).
enum : uint8_t {
    QV_START_LD_RAID_FUNCTION = 6,
    QV_STOP_LD_RAID_FUNCTION = 7,
    QV_GET_CONFIG_ALLOWED_OPERATION = 9,
};

enum : uint32_t {
    QV_HOST_FAILURE = 0xFFFFFFFF, // a host-side query failed
    QV_IR3_CTRL_TAG = 0x04000000,
    QV_IR3_ADAPTER_TYPE = 6,
    QV_MAX_MGMT_INTERFACES = 1024,
};

} // namespace __VEK_PELLIX_IR3__
