/*
 * Allocates zeroed byte blocks, reporting exhausted memory by null rather than an exception.
 */
#include "hbalib/port/HbaBytes.h"

#include <new>

uint8_t* HbaAllocZeroed(size_t size) {
    size_t bytes = size ? size : 1;
    uint8_t* block = new (std::nothrow) uint8_t[bytes];
    if (block)
        std::memset(block, 0, bytes);
    return block;
}
