// The world's events as firmware event records: which events a selection word
// returns, and the 256-byte record of one event with its argument area.
#pragma once
#include <cstddef>
#include <cstdint>

#include "sim/JsonUtil.h"
#include "sim/LittleEndian.h"

namespace sim {

// Whether the event is one the class-and-locale selection word asks for: its
// locale shares a bit with the word's mask (a mask of 0 asks for every
// locale), and its class is at least the word's class (-1 and -2: any class).
bool eventSelected(const Json& event, uint32_t classLocale);

// Writes the event's record at offset `at` of the area.
void encodeEvent(const Json& event, ByteWriter& out, size_t at);

} // namespace sim
