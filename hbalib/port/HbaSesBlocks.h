// The enclosure blocks an HBA library builds from an enclosure processor's
// SES pages, as plain code over byte buffers: the walk of the configuration
// page's type descriptor headers, an element's offset in a status page, the
// counts of the plain status header and the extended status header, the
// entries filled from a status page, and the header of the configuration
// block. The libraries read and send the pages themselves.
#pragma once
#include <cstdint>

#include "transport/abi/HxEnclRecords.h"

// Calls visit(type, count, text length) for each type descriptor header the
// configuration block (library header, then page 01h) holds inside its
// length.
template <typename Visit> void QvSesForEachType(const uint8_t* config, Visit visit) {
    const uint8_t* page = config + QV_ENCL_CONFIG_HDR_LEN;
    if (page[0] != SES_PAGE_CONFIGURATION)
        return;
    // The page ends at its length or at the block's end, whichever is first.
    uint32_t end = (static_cast<uint32_t>(page[2]) << 8 | page[3]) + 4 + QV_ENCL_CONFIG_HDR_LEN;
    if (end > QV_ENCL_CONFIG_SIZE)
        end = QV_ENCL_CONFIG_SIZE;
    // The type headers follow the primary subenclosure's descriptor.
    uint32_t at = QV_ENCL_CONFIG_HDR_LEN + 12 + page[11];
    for (uint32_t h = 0; h < page[10] && at + 4 <= end; ++h, at += 4)
        visit(config[at], config[at + 1], config[at + 3]);
}

// The library header of a configuration block whose page has been read.
void QvSesConfigHeader(uint8_t* config);
// The offset of element `index` of `type` in a status, control or threshold
// page; 0 when the configuration lists no such type.
uint16_t QvSesElemOffset(const uint8_t* config, uint8_t type, uint8_t index);
// The slot count the configuration lists (device or array device slots).
uint8_t QvSesSlotCount(const uint8_t* config);
// The counts and the size of the plain status block.
void QvSesCounts(const uint8_t* config, QV_ENCL_STATUS_HDR* header);
// Told of each element type of a configuration outside 01h..19h.
class HbaSesUnknownElement {
public:
    virtual void unknownElement(uint8_t type) const = 0;

protected:
    ~HbaSesUnknownElement() = default;
};

// The extended header; unknown is told of each type outside 01h..19h.
// *bothSlotKinds is set when device and array device slots are both listed.
void QvSesExtendedHeader(const uint8_t* config, QV_ENCL_STATUS_EX_HDR* header,
                         const HbaSesUnknownElement& unknown, bool* bothSlotKinds);
// The bytes of a status page that may be read: what arrived, no more than
// its own length says, within the buffer.
uint32_t QvSesPageLimit(const uint8_t* page, uint32_t transferred, uint32_t bufferSize);
// The entries of the plain and extended status blocks whose header is in
// place, from the status page's first `limit` bytes; entryRoom entries fit.
// The extended fill keeps voltages in host order (the page is changed).
void QvSesFillStatus(const uint8_t* config, uint8_t* block, uint32_t entryRoom, const uint8_t* page,
                     uint32_t limit);
void QvSesFillStatusEx(const uint8_t* config, uint8_t* block, uint32_t entryRoom, uint8_t* page,
                       uint32_t limit);
