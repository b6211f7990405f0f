// The enclosure services both HBA libraries offer, over an enclosure
// processor's SES pages: a page read (RECEIVE DIAGNOSTIC RESULTS) and sent
// (SEND DIAGNOSTIC), the configuration block, the slot count, the plain and
// extended status blocks, a temperature threshold and a shutdown of the
// power supplies. The library finds the enclosure device in its cache and
// moves the bytes (HbaEnclKind); the debug lines go to its log.
#pragma once
#include <cstdint>

#include "hbalib/port/HbaKind.h"
#include "hbalib/port/HbaSesBlocks.h"
#include "hbalib/port/HbaStatus.h"
#include "transport/abi/HxEnclRecords.h"
#include "transport/abi/LibCmdRecord.h"

// What the enclosure services need of a library; each library implements
// it once. An element type of the configuration outside 01h..19h (extended
// status) goes to unknownElement (HbaSesUnknownElement).
class HbaEnclKind : public HbaSesUnknownElement {
public:
    virtual ~HbaEnclKind() = default;
    // The library's kind: where the entry and exit lines go (HbaScope).
    virtual const HbaKind& kind() const = 0;
    // The target id of a cached device and whether it is an enclosure
    // processor; a status when there is no such controller or device.
    virtual uint32_t findDevice(uint32_t ctrlId, uint16_t devId, uint16_t* targetId,
                                bool* isEnclosure) const = 0;
    // One six-byte CDB to a target: length bytes read into data (the count
    // that arrived in *transferred, when given) or written from it.
    virtual uint32_t transfer(uint32_t ctrlId, uint16_t targetId, const uint8_t cdb[6], bool write,
                              uint16_t length, uint8_t* data, uint32_t* transferred) const = 0;
    // One debug line.
    virtual void log(const char* text) const = 0;
    // A dump of the threshold page read before it is changed; none by default.
    virtual void dumpThresholdIn(const uint8_t* /*page*/, uint32_t /*length*/) const {}
    // The length the extended status reads the Enclosure Status page at.
    virtual uint32_t statusExPageSize() const = 0;
};

uint32_t HbaEnclGetPages(const HbaEnclKind& encl, uint32_t ctrlId, uint16_t enclDevId, uint8_t pageCode,
                         uint16_t length, uint8_t* out, uint32_t* transferred);
// The configuration block (QV_ENCL_CONFIG_SIZE bytes): header and page 01h.
uint32_t HbaEnclFireConfig(const HbaEnclKind& encl, uint32_t ctrlId, uint16_t enclDevId, uint8_t* config);
uint8_t HbaEnclSlotCount(const HbaEnclKind& encl, uint32_t ctrlId, uint16_t enclDevId);
// The plain or the extended status block of bufferLength bytes.
uint32_t HbaEnclStatusBlock(const HbaEnclKind& encl, bool extended, uint32_t ctrlId, uint16_t enclDevId,
                            uint32_t bufferLength, uint8_t* block);
uint32_t HbaEnclShutdown(const HbaEnclKind& encl, uint32_t ctrlId, uint16_t enclDevId);

// The library commands. The status commands learn the block's size in the
// record's dataSize.
uint32_t HbaEnclConfigCommand(const HbaEnclKind& encl, QV_LIB_CMD_PARAM* plcp);
uint32_t HbaEnclStatusCommand(const HbaEnclKind& encl, bool extended, QV_LIB_CMD_PARAM* plcp);
uint32_t HbaEnclSetElementCommand(const HbaEnclKind& encl, QV_LIB_CMD_PARAM* plcp);
