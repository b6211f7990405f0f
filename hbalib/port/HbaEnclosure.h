// The enclosure services both HBA libraries offer, over an enclosure
// processor's SES pages: a page read (RECEIVE DIAGNOSTIC RESULTS) and sent
// (SEND DIAGNOSTIC), the configuration block, the slot count, the plain and
// extended status blocks, a temperature threshold and a shutdown of the
// power supplies. The library finds the enclosure device in its cache and
// moves the bytes (HbaEnclCalls); the debug lines go to its log.
#pragma once
#include <cstdint>

#include "hbalib/port/HbaKind.h"
#include "hbalib/port/HbaStatus.h"
#include "transport/abi/HxEnclRecords.h"
#include "transport/abi/LibCmdRecord.h"

struct HbaEnclCalls {
    // The target id of a cached device and whether it is an enclosure
    // processor; a status when there is no such controller or device.
    uint32_t (*findDevice)(uint32_t ctrlId, uint16_t devId, uint16_t* targetId, bool* isEnclosure);
    // One six-byte CDB to a target: length bytes read into data (the count
    // that arrived in *transferred, when given) or written from it.
    uint32_t (*transfer)(uint32_t ctrlId, uint16_t targetId, const uint8_t cdb[6], bool write,
                         uint16_t length, uint8_t* data, uint32_t* transferred);
    // One debug line.
    void (*log)(const char* text);
    // An element type of the configuration outside 01h..19h (extended status).
    void (*unknownElement)(uint8_t type);
    // A dump of the threshold page read before it is changed; may be null.
    void (*dumpThresholdIn)(const uint8_t* page, uint32_t length);
    // The length the extended status reads the Enclosure Status page at.
    uint32_t statusExPageSize;
    // The library's kind: where the entry and exit lines go (HbaScope).
    const HbaKind* kind;
};

uint32_t HbaEnclGetPages(const HbaEnclCalls& calls, uint32_t ctrlId, uint16_t enclDevId, uint8_t pageCode,
                         uint16_t length, uint8_t* out, uint32_t* transferred);
// The configuration block (QV_ENCL_CONFIG_SIZE bytes): header and page 01h.
uint32_t HbaEnclFireConfig(const HbaEnclCalls& calls, uint32_t ctrlId, uint16_t enclDevId, uint8_t* config);
uint8_t HbaEnclSlotCount(const HbaEnclCalls& calls, uint32_t ctrlId, uint16_t enclDevId);
// The plain or the extended status block of bufferLength bytes.
uint32_t HbaEnclStatusBlock(const HbaEnclCalls& calls, bool extended, uint32_t ctrlId, uint16_t enclDevId,
                            uint32_t bufferLength, uint8_t* block);
uint32_t HbaEnclShutdown(const HbaEnclCalls& calls, uint32_t ctrlId, uint16_t enclDevId);

// The library commands. The status commands learn the block's size in the
// record's dataSize.
uint32_t HbaEnclConfigCommand(const HbaEnclCalls& calls, QV_LIB_CMD_PARAM* plcp);
uint32_t HbaEnclStatusCommand(const HbaEnclCalls& calls, bool extended, QV_LIB_CMD_PARAM* plcp);
uint32_t HbaEnclSetElementCommand(const HbaEnclCalls& calls, QV_LIB_CMD_PARAM* plcp);
