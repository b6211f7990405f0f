// The library command record and its payloads: the one binary interface between
// the tool and every controller-access library (the RAID controller library and
// the two HBA libraries). Shared by the tool, the simulated RAID library and the
// HBA libraries; the layout is fixed, so every field has its offset checked.
//
// On 32-bit x86 the record is 36 bytes and the DCMD input 32 bytes; on x86-64
// only the pointer fields widen. The pass-through payloads hold no pointers:
// they are byte areas with fixed headers, the same on both targets.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

// The library command record.
typedef struct _QV_LIB_CMD_PARAM {
    uint8_t cmdType;         // 0: QV_*_CMD_TYPE
    uint8_t cmd;             // 1: command within the type
    uint8_t initFlag;        // 2: 1 in QV_INIT_LIB, else 0
    uint8_t reserved3;       // 3
    uint32_t ctrlId;         // 4: library controller id, 0 for library-level commands
    uint16_t devId;          // 8: device id (drive, enclosure, pass-through target)
    uint16_t targetId;       // 10: target id of a logical drive (HBA libraries)
    uint8_t reserved12[4];   // 12
    uint8_t cmdParam_1b[12]; // 16: command parameters (room for a pointer on both targets)
    uint32_t dataSize;       // 28: size of the data area in bytes
    void* pData;             // 32: the data area
} QV_LIB_CMD_PARAM;

// The data of a QV_DCMD_PASSTHRU record: one firmware direct command or driver command.
typedef struct _QV_DCMD_INPUT_S {
    uint32_t dataTransferLength; // 0
    uint32_t opcode;             // 4
    uint32_t classWord;          // 8: 0 for DCMD, the opcode's upper half for driver commands
    uint8_t direction;           // 12: QV_DIR_*
    uint8_t reserved13[3];       // 13
    uint32_t mbox[3];            // 16: mailbox words 0, 1, 2 (mailbox bytes 0-11, little-endian)
    void* pData;                 // 28: the caller's buffer, read and written in place
} QV_DCMD_INPUT_S;

#pragma pack(pop)

// Command types.
enum : uint8_t {
    QV_SYSTEM_CMD_TYPE = 0,
    QV_CTRL_CMD_TYPE = 1,
    QV_PD_CMD_TYPE = 2,
    QV_LD_CMD_TYPE = 3,
    QV_CONFIG_CMD_TYPE = 4,
    QV_PASSTHRU_CMD_TYPE = 6,
    QV_EVENT_CMD_TYPE = 7,
    QV_ENCL_CMD_TYPE = 8,
};

// Library-level commands (type 0).
enum : uint8_t {
    QV_INIT_LIB = 0,
    QV_GET_CTRL_LIST = 3,
    QV_GET_LIB_VERSION = 4,
    QV_EXIT_LIB = 9,
    QV_GET_LIB_VERSION_EX = 12,
};

// Controller commands (type 1).
enum : uint8_t {
    QV_GET_CTRL_INFO = 0,
    QV_GET_PD_LIST = 4,
    QV_GET_ENCL_LIST = 5,
    QV_GET_PCI_INFO = 11,
    QV_GET_DRIVER_INFO = 19,
};

// Pass-through commands (type 6).
enum : uint8_t {
    QV_SCSI_PASSTHRU = 0,
    QV_SMP_PASSTHRU = 1,
    QV_STP_PASSTHRU = 2,
    QV_DCMD_PASSTHRU = 3,
    QV_NVME_PASSTHRU = 4,
};

// Enclosure commands (type 8).
enum : uint8_t {
    QV_GET_ENCL_CONFIG = 0,
};

// Direction codes of the DCMD input and the pass-through payloads.
enum : uint8_t {
    QV_DIR_NONE = 0,
    QV_DIR_TO_CTRL = 1,
    QV_DIR_FROM_CTRL = 2,
    QV_DIR_BOTH = 3,
};

// Library statuses the tool interprets (0 is success).
enum : uint32_t {
    QV_SUCCESS = 0,
    QV_ERR_INVALID_CTRL = 0x800A,
    QV_ERR_NULL_POINTER = 0x800B,
    QV_ERR_INCORRECT_DATA_SIZE = 0x800C,
    QV_ERR_NOT_SUPPORTED = 0x800D,
    QV_ERR_INVALID_COMMAND = 0x800E,
    QV_ERR_LIB_NOT_INITIALIZED = 0x801A,
    QV_STATE_INVALID_RECOVERABLE = 0x8135, // adapter in an invalid state that can be recovered
    QV_STATE_INVALID_TAMPERED = 0x8161,    // adapter in an invalid (tampered) state
};

// Fixed buffer sizes of the library-level and controller commands.
enum : uint32_t {
    QV_INIT_DATA_SIZE = 260,
    QV_CTRL_LIST_SIZE = 260,
    QV_CTRL_LIST_MAX_IDS = 64, // u32 count, then at most 64 u32 ids
    QV_CTRL_INFO_SIZE = 2384,
    QV_PCI_INFO_SIZE = 112,
    QV_DRIVER_INFO_SIZE = 112,
};

// The controller list of QV_GET_CTRL_LIST.
typedef struct _QV_CTRL_LIST {
    uint32_t count;
    uint32_t ctrlId[QV_CTRL_LIST_MAX_IDS];
} QV_CTRL_LIST;

// Offsets in the 112-byte answer of QV_GET_PCI_INFO and QV_GET_DRIVER_INFO.
enum : uint32_t {
    QV_PCI_INFO_BUS = 0,          // u32
    QV_PCI_INFO_DEVICE = 4,       // u8
    QV_PCI_INFO_FUNCTION = 5,     // u8
    QV_PCI_INFO_LINK_STATUS = 72, // u16, PCI Express link status
    QV_DRIVER_INFO_NAME = 40,     // text
    QV_DRIVER_INFO_VERSION = 60,  // text
};

// Pass-through payload layouts: byte offsets from the start of the payload.
// SCSI (DCDB): 64-byte header, then the data area.
enum : uint32_t {
    QV_DCDB_TARGET = 0,       // u16
    QV_DCDB_IS_PD = 2,        // u8: 1 physical drive, 0 virtual drive
    QV_DCDB_LUN = 3,          // u8
    QV_DCDB_DIRECTION = 4,    // u8
    QV_DCDB_TIMEOUT = 8,      // u16
    QV_DCDB_SCSI_STATUS = 10, // u8, written by the library
    QV_DCDB_CDB_LENGTH = 11,  // u8
    QV_DCDB_CDB = 12,         // up to 16 bytes
    QV_DCDB_DATA_LENGTH = 60, // u32
    QV_DCDB_HEADER_SIZE = 64,
};
// SMP: 24-byte header, response area, request frame, 2 trailing bytes.
enum : uint32_t {
    QV_SMP_SAS_ADDRESS = 0,      // u64
    QV_SMP_DIRECTION = 8,        // u8
    QV_SMP_RESPONSE_LENGTH = 16, // u32
    QV_SMP_REQUEST_LENGTH = 20,  // u32
    QV_SMP_HEADER_SIZE = 24,
    QV_SMP_TRAILER_SIZE = 2,
};
// STP: 40-byte header, response FIS area, data area, 2 trailing bytes.
enum : uint32_t {
    QV_STP_TARGET = 0,       // u8
    QV_STP_DIRECTION = 1,    // u8
    QV_STP_FLAGS = 4,        // u32
    QV_STP_FIS = 8,          // 20 bytes
    QV_STP_FIS_LENGTH = 32,  // u32
    QV_STP_DATA_LENGTH = 36, // u32
    QV_STP_HEADER_SIZE = 40,
    QV_STP_TRAILER_SIZE = 2,
    QV_STP_FIS_MAX = 20,
};
// NVMe: 228-byte header, then the data area.
enum : uint32_t {
    QV_NVME_TARGET = 0,         // u16
    QV_NVME_DIRECTION = 2,      // u8
    QV_NVME_TIMEOUT = 6,        // u16
    QV_NVME_COMMAND_LENGTH = 8, // u16, always 64
    QV_NVME_COMMAND = 10,       // 64 bytes
    QV_NVME_VALUE = 138,        // u16
    QV_NVME_DATA_LENGTH = 224,  // u32
    QV_NVME_HEADER_SIZE = 228,
    QV_NVME_COMMAND_SIZE = 64,
};

// Entry point of every controller-access library.
extern "C" {
typedef uint32_t (*QV_PROCESS_LIB_COMMAND)(QV_LIB_CMD_PARAM* record);
}

// Layout checks: the record crosses a library boundary.
static_assert(offsetof(QV_LIB_CMD_PARAM, cmdType) == 0, "cmdType");
static_assert(offsetof(QV_LIB_CMD_PARAM, cmd) == 1, "cmd");
static_assert(offsetof(QV_LIB_CMD_PARAM, initFlag) == 2, "initFlag");
static_assert(offsetof(QV_LIB_CMD_PARAM, ctrlId) == 4, "ctrlId");
static_assert(offsetof(QV_LIB_CMD_PARAM, devId) == 8, "devId");
static_assert(offsetof(QV_LIB_CMD_PARAM, targetId) == 10, "targetId");
static_assert(offsetof(QV_LIB_CMD_PARAM, cmdParam_1b) == 16, "cmdParam_1b");
static_assert(offsetof(QV_LIB_CMD_PARAM, dataSize) == 28, "dataSize");
static_assert(offsetof(QV_LIB_CMD_PARAM, pData) == 32, "pData");
static_assert(sizeof(QV_LIB_CMD_PARAM) == 32 + sizeof(void*), "record size");
static_assert(offsetof(QV_DCMD_INPUT_S, dataTransferLength) == 0, "dataTransferLength");
static_assert(offsetof(QV_DCMD_INPUT_S, opcode) == 4, "opcode");
static_assert(offsetof(QV_DCMD_INPUT_S, classWord) == 8, "classWord");
static_assert(offsetof(QV_DCMD_INPUT_S, direction) == 12, "direction");
static_assert(offsetof(QV_DCMD_INPUT_S, mbox) == 16, "mbox");
static_assert(offsetof(QV_DCMD_INPUT_S, pData) == 28, "pData");
static_assert(sizeof(QV_DCMD_INPUT_S) == 28 + sizeof(void*), "DCMD input size");
static_assert(sizeof(QV_CTRL_LIST) == QV_CTRL_LIST_SIZE, "controller list size");
#if defined(__i386__)
static_assert(sizeof(QV_LIB_CMD_PARAM) == 36, "32-bit record");
static_assert(sizeof(QV_DCMD_INPUT_S) == 32, "32-bit DCMD input");
#endif
