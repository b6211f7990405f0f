/*
 * Reads, compares and raises the 16-bit number that a JSON object keeps under "seqNum".
 */
#include "sim/Sequence.h"

#include "sim/SimStatus.h"

namespace sim {

uint16_t sequenceNumber(const Json& holder) {
    return static_cast<uint16_t>(number(holder, "seqNum", 0));
}

uint32_t checkSequenceNumber(const Json& holder, uint32_t quoted) {
    // A quoted 0x10005 agrees with a stored 5, as both are compared as 16 bits.
    return static_cast<uint16_t>(quoted) == sequenceNumber(holder) ? kFwSuccess : kFwSequenceMismatch;
}

uint16_t advanceSequenceNumber(Json& holder, World& world) {
    uint16_t next = static_cast<uint16_t>(sequenceNumber(holder) + 1);
    holder["seqNum"] = next;
    world.markChanged();
    return next;
}

} // namespace sim
