// Enclosure services of the IR3 library: the SES pages of an enclosure
// processor read and sent by SCSI IO to its target, the configuration and
// status blocks, a temperature threshold and an enclosure shutdown; the
// enclosure list and the controller and system health built on them.
#pragma once
#include <cstdint>

#include "hbalib/port/HbaEnclosure.h"
#include "transport/abi/HxEnclRecords.h"
#include "transport/abi/HxLibRecords.h"
#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

// What the shared enclosure code needs of this library.
extern const HbaEnclCalls gIr3EnclCalls;

// One page of an enclosure device into out (length bytes at most); the bytes
// that arrived in *transferred.
uint32_t GetEnclosurePages(uint32_t ctrlId, uint16_t enclDevId, uint8_t pageCode, uint16_t length,
                           uint8_t* out, uint32_t* transferred = nullptr);
// The configuration block (QV_ENCL_CONFIG_SIZE bytes): header and page 01h.
uint32_t FireEnclConfig(uint32_t ctrlId, uint16_t enclDevId, uint8_t* config);
uint8_t GetEnclSlotCount(uint32_t ctrlId, uint16_t enclDevId);
uint32_t GetEnclStatusFunc(uint32_t ctrlId, uint16_t enclDevId, uint32_t bufferLength, uint8_t* block);
uint32_t GetEnclStatusExFunc(uint32_t ctrlId, uint16_t enclDevId, uint32_t bufferLength, uint8_t* block);

uint32_t GetEnclListFunc(uint32_t ctrlId, HX_ENCL_LIST* list);
uint32_t GetEnclListFuncExt(uint32_t ctrlId, QV_LIB_CMD_PARAM* plcp);
uint32_t GetCtrlHealthwithId(uint32_t ctrlId, QV_CTRL_HEALTH_S* health);

// Handlers.
uint32_t GetEnclConfig(QV_LIB_CMD_PARAM* plcp);
uint32_t GetEnclStatus(QV_LIB_CMD_PARAM* plcp);
uint32_t GetEnclStatusEx(QV_LIB_CMD_PARAM* plcp);
uint32_t SetEnclElement(QV_LIB_CMD_PARAM* plcp);
uint32_t ShutdownEncl(QV_LIB_CMD_PARAM* plcp);
uint32_t GetEnclList(QV_LIB_CMD_PARAM* plcp);
uint32_t GetCtrlHealth(QV_LIB_CMD_PARAM* plcp);
uint32_t GetSystemHealth(QV_LIB_CMD_PARAM* plcp);

} // namespace __VEK_PELLIX_IR3__
