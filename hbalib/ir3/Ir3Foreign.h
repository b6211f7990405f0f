// Foreign configurations of an integrated-RAID adapter: inactive volumes
// whose metadata says they belong to another adapter. The scan fills the
// controller's foreign table (at most 8 volumes); the index of the other
// commands is a position in it.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint32_t {
    QV_FOREIGN_CFG_LIST_SIZE = 196,
    QV_FOREIGN_CFG_MAX = 8,
    QV_FOREIGN_CFG_ENTRY = 24,
};

uint32_t ScanForeignConfigFunc(uint32_t ctrlId, uint8_t* list);
uint32_t ReadForeignConfigFunc(uint32_t ctrlId, uint8_t index, uint16_t arrayRef, uint8_t* buffer,
                               uint32_t dataSize);
uint32_t ReadConfigAfterImportFunc(uint32_t ctrlId, uint8_t index, uint8_t* buffer, uint32_t dataSize);
uint32_t ImportForeignConfigFunc(uint32_t ctrlId, uint8_t index);
uint32_t ClearForeignConfigFunc(uint32_t ctrlId, uint8_t index);

uint32_t ScanForeignConfig(QV_LIB_CMD_PARAM* plcp);
uint32_t ReadForeignConfig(QV_LIB_CMD_PARAM* plcp);
uint32_t ReadConfigAfterImport(QV_LIB_CMD_PARAM* plcp);
uint32_t ImportForeignConfig(QV_LIB_CMD_PARAM* plcp);
uint32_t ClearForeignConfig(QV_LIB_CMD_PARAM* plcp);

} // namespace __VEK_PELLIX_IR3__
