// Sequence numbers of the simulated firmware's records. Firmware tells apart
// hosts that change the same controller at once by a sequence number per
// record (the configuration's, the controller properties'): a change quotes
// the number its sender last read, the firmware refuses it when the number has
// moved on, and raises the number with every change it accepts. Each library
// call works on a fresh reading of the world, so a handler that compares the
// quoted number with the world's sees another run's change.
#pragma once
#include <cstdint>

#include "sim/JsonUtil.h"
#include "sim/World.h"

namespace sim {

// The number a world object keeps in its "seqNum" member (0 when absent).
uint16_t sequenceNumber(const Json& holder);
// kFwSuccess when the quoted number (its low 16 bits) is the world's, else
// kFwSequenceMismatch.
uint32_t checkSequenceNumber(const Json& holder, uint32_t quoted);
// Raises the number by one (0xFFFF wraps to 0), marks the world changed and
// returns the new number; a handler calls it once per change it accepts.
uint16_t advanceSequenceNumber(Json& holder, World& world);

} // namespace sim
