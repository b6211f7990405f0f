// The name of a drive in the replies of the drive commands.
#pragma once
#include <cstdint>
#include <cstdio>

// "/c%d/e%d/s%d", or "/c%d/s%d" for a drive without enclosure (0xFFFF).
inline void formatDriveName(char* out, size_t size, uint8_t ctrl, uint16_t encl, uint8_t slot) {
    if (encl != 0xFFFF)
        snprintf(out, size, "/c%d/e%d/s%d", ctrl, encl, slot);
    else
        snprintf(out, size, "/c%d/s%d", ctrl, slot);
}
