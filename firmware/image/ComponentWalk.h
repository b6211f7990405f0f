// The component headers of a controller image held in memory, found by
// scanning it word by word: after the first accepted header only its
// signature word counts, a header whose tag the caller does not know is
// passed over, and each accepted component moves the scan by its size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fwimage {

typedef bool (*TagFilter)(uint32_t tagWord);

// The positions of the headers in file order, at most 64.
std::vector<size_t> walkComponentHeaders(const uint8_t* data, size_t size, TagFilter knownTag);

// The index of a signature word in the shared table, or -1.
int signatureIndex(uint32_t word);

// The module component's check word: a CRC-32 of the reflected polynomial,
// started at 0 and not inverted, over bytes 0-55 and 60 up to the component
// size. False when that range does not lie inside the bytes given.
bool moduleCheckWord(const uint8_t* component, size_t available, uint32_t componentSize, uint32_t* word);
uint32_t crc32Continue(const uint8_t* data, size_t length, uint32_t crc);

} // namespace fwimage
