// Command codes and status values of the IT library beyond those both
// libraries share (hbalib/port/HbaStatus.h).
#pragma once
#include <cstdint>

#include "hbalib/port/HbaStatus.h"

// Controller commands (type 1).
enum : uint8_t {
    QV_FLASH_CTRL = 3,
    QV_GET_TOPOLOGY_INFO = 6,
    QV_GET_DRIVE_MAP_INFO = 21,
    QV_UPLOAD_CTRL_IMAGE = 44,
    QV_CLEAR_CTRL_FLASH = 45,
};
// Enclosure commands (type 8).
enum : uint8_t { QV_LOCATE_ENCL = 3 };

// Statuses.
enum : uint32_t {
    QV_ERR_CTRL_RESET_OCCURRED = 0x7115,
    QV_ERR_OS_DRIVE_COUNT = 0x801C,
    QV_ERR_INDEX_RANGE = 0x8022,
    QV_ERR_OS_FILE = 0x8024,
    QV_ERR_INVALID_TIME = 0x8037,
    QV_ERR_PD_NOT_IN_LD = 0x8108,
    QV_ERR_DEVICE_ON_OTHER_CTRL = 0x8118,
    QV_ERR_INVALID_CLEAN_FLAGS = 0x8146,
    QV_ERR_INVALID_ERASE_OPTION = 0x8148,
    QV_ERR_IR_FIRMWARE = 0x8149,
    QV_ERR_IMAGE_SIGNATURE = 0x8155,
    QV_ERR_POWER_ON_RESET_REQUIRED = 0x8160,
    QV_IT_CTRL_TAG = 0x05000000,
};
