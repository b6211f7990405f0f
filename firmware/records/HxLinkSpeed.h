// The link-speed code of a drive record (device and link speed bytes): SAS/SATA
// rates, then from 128 the PCIe transfer rates.
#pragma once
#include <cstdint>

inline const char* hxLinkSpeedText(uint8_t code) {
    switch (code) {
    case 1:
        return "1.5Gb/s";
    case 2:
        return "3.0Gb/s";
    case 3:
        return "6.0Gb/s";
    case 4:
        return "12.0Gb/s";
    case 128:
        return "2.5GT/s";
    case 129:
        return "5.0GT/s";
    case 130:
        return "8.0GT/s";
    case 131:
        return "16.0GT/s";
    default:
        return "Unknown";
    }
}
