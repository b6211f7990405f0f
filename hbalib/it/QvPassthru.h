// Pass-through commands: SCSI, SMP, SATA (STP) and NVMe requests to the
// devices behind an adapter, from the caller's blocks or the library's own.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

// Header offsets of the library's pass-through blocks.
enum : uint32_t {
    QV_SCSI_PT_TARGET = 0,
    QV_SCSI_PT_READ_MARK = 2,
    QV_SCSI_PT_LUN = 3,
    QV_SCSI_PT_DIRECTION = 4,
    QV_SCSI_PT_TIMEOUT = 8,
    QV_SCSI_PT_SCSI_STATUS = 10,
    QV_SCSI_PT_CDB_LENGTH = 11,
    QV_SCSI_PT_CDB = 12,
    QV_SCSI_PT_SENSE = 28,
    QV_SCSI_PT_SENSE_SIZE = 32,
    QV_SCSI_PT_DATA_LENGTH = 60,
    QV_SCSI_PT_HEADER = 64,

    QV_SMP_PT_SAS_ADDRESS = 0,
    QV_SMP_PT_SAS_STATUS = 9,
    QV_SMP_PT_TIMEOUT = 10,
    QV_SMP_PT_RESPONSE_LENGTH = 16,
    QV_SMP_PT_REQUEST_LENGTH = 20,
    QV_SMP_PT_HEADER = 24,

    QV_STP_PT_TARGET = 0,
    QV_STP_PT_DIRECTION = 1,
    QV_STP_PT_TIMEOUT = 2,
    QV_STP_PT_FLAGS = 4,
    QV_STP_PT_FIS = 8,
    QV_STP_PT_SAS_STATUS = 28,
    QV_STP_PT_STATUS_LENGTH = 32,
    QV_STP_PT_DATA_LENGTH = 36,
    QV_STP_PT_HEADER = 40,

    QV_NVME_PT_TARGET = 0,
    QV_NVME_PT_DIRECTION = 2,
    QV_NVME_PT_TIMEOUT = 6,
    QV_NVME_PT_COMMAND_LENGTH = 8,
    QV_NVME_PT_COMMAND = 10,
    QV_NVME_PT_FLAGS = 138,
    QV_NVME_PT_ERROR_LENGTH = 140,
    QV_NVME_PT_ERROR_RESPONSE = 142,
    QV_NVME_PT_ERROR_REPLY = 176,
    QV_NVME_PT_DATA_LENGTH = 224,
    QV_NVME_PT_HEADER = 228,
    QV_NVME_MAX_CMD_LENGTH = 128,
    QV_NVME_MAX_ERR_RSP_LENGTH = 32,

    QV_PT_DIR_NONE = 0,
    QV_PT_DIR_WRITE = 1,
    QV_PT_DIR_READ = 2,
    QV_PT_DIR_REFUSED = 3,
};

uint32_t SendSCSIPassthru(QV_LIB_CMD_PARAM* plcp);
uint32_t SendSMPPassthru(QV_LIB_CMD_PARAM* plcp);
uint32_t SendSTPPassthru(QV_LIB_CMD_PARAM* plcp);
uint32_t SendNVMEEncapPassthru(QV_LIB_CMD_PARAM* plcp);

// The block sizes are the caller's: blockSize bytes at block. The library's
// own callers pass the size of the block they built.
uint32_t FireScsiCmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize);
uint32_t FireSMPCmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize);
uint32_t FireSATACmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize);
uint32_t FireNVMECmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize);
