// The command codes, statuses and limits both HBA libraries use, beyond those
// of the library command record that the tool already names; each library
// adds the codes of its own commands. The text of an MPI2 IOC status.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

// Library-level commands (type 0).
enum : uint8_t {
    QV_REGISTER_AEN = 1,
    QV_UNREGISTER_AEN = 2,
    QV_GET_SYSTEM_HEALTH = 5,
    QV_GET_LIB_PARAMS = 6,
    QV_SET_LIB_PARAMS = 7,
    QV_GET_PARTITION_INFO = 8,
};
// Controller commands (type 1).
enum : uint8_t {
    QV_GET_CTRL_PROP = 1,
    QV_GET_CTRL_HEALTH = 20,
    QV_RESET_CTRL = 26,
};
// Drive commands (type 2).
enum : uint8_t {
    QV_GET_PD_INFO = 0,
    QV_START_LOCATE_PD = 8,
    QV_STOP_LOCATE_PD = 9,
    QV_GET_PD_ALLOWED_OPERATION = 20,
};
// Event commands (type 7).
enum : uint8_t {
    QV_GET_EVENT_SEQUENCE_INFO = 0,
    QV_GET_EVENT_DETAILS = 1,
    QV_CLEAR_EVENT_LOG = 2,
};
// Enclosure commands (type 8).
enum : uint8_t {
    QV_GET_ENCL_STATUS = 1,
    QV_SET_ENCL_ELEMENT = 2,
    QV_SHUTDOWN_ENCL = 4,
    QV_GET_ENCL_STATUS_EX = 5,
};

// Statuses.
enum : uint32_t {
    QV_ERR_LIB_NOT_READY = 0x8001,
    QV_ERR_OS_INIT_FAILED = 0x8002,
    QV_ERR_MONITOR_FAILED = 0x8003,
    QV_ERR_MAX_REGISTRATIONS = 0x8004,
    QV_ERR_REGISTRATION_NOT_FOUND = 0x8005,
    QV_ERR_MEMORY_ALLOC = 0x8015,
    QV_ERR_IOCTL_FAILED = 0x8017,
    QV_ERR_MUTEX_INIT = 0x8018,
    QV_ERR_INVALID_PARAM = 0x8019,
    QV_ERR_THREAD_CREATE = 0x801D,
    QV_ERR_DEVICE_READ = 0x8023,
    QV_ERR_MUTEX_DESTROY = 0x8025,
    QV_ERR_MUTEX_UNLOCK = 0x8026,
    QV_ERR_MUTEX_LOCK = 0x8027,
    QV_ERR_SLOT_COUNT = 0x8042,
    QV_ERR_INVALID_DIRECTION = 0x8104,
    QV_ERR_NOT_IN_ENCLOSURE = 0x8107,
    QV_ERR_IMAGE_SIZE = 0x8011, // a firmware image holds less than its headers claim or the checks read
    QV_ERR_IMAGE_CHECKSUM = 0x8109,
    QV_ERR_PRODUCT_ID_MISMATCH = 0x810A,
    QV_ERR_NVDATA_MISMATCH = 0x810B,
    QV_ERR_BIOS_SIGNATURE = 0x810C,
    QV_ERR_BIOS_CHECKSUM = 0x810D,
    QV_ERR_BIOS_IMAGE_INVALID = 0x810E,
    QV_ERR_IMAGE_NOT_COMPATIBLE = 0x810F,
    QV_ERR_INVALID_CONFIG_PAGE = 0x8111,
    QV_ERR_DOWNGRADE_NOT_ALLOWED = 0x8113,
    QV_ERR_NOT_SUPPORTED_IR = 0x8119,
    QV_ERR_DIAG_BUFFER_TYPE = 0x8120,
    QV_ERR_DIAG_BUFFER_PARAM = 0x8121,
    QV_ERR_IMAGE_NOT_PRESENT = 0x8128,
    QV_ERR_DEVICE_NOT_PRESENT = 0x820C,
    QV_MPI_STATUS_FLAG = 0x4000,    // a failed MPI2 request: 0x4000 | masked IOCStatus
    QV_MPI_IOC_NOT_READY = 0xF0001, // configuration page: the adapter is not ready
};

enum : uint32_t {
    QV_MAX_CONTROLLERS = 64,
    QV_CTRL_FREE = 255,
};

// The text of a masked IOC status ("" for a status without one); the two
// libraries word status 74 differently, so the caller gives that text.
const char* HbaIocStatusText(uint32_t status, const char* taskManagementFailed);

// The names the shared enclosure, list and pass-through code answers with.
enum : uint32_t {
    HBA_ERR_MEMORY = QV_ERR_MEMORY_ALLOC,
    HBA_ERR_INVALID_PARAM = QV_ERR_INVALID_PARAM,
    HBA_ERR_SLOT_COUNT = QV_ERR_SLOT_COUNT,
    HBA_ERR_INVALID_DIRECTION = QV_ERR_INVALID_DIRECTION,
    // A failed MPI2 request: HBA_MPI_STATUS | masked IOCStatus.
    HBA_MPI_STATUS = QV_MPI_STATUS_FLAG,
};
