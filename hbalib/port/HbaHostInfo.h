// What both HBA libraries report of the host: its system name and kernel
// version in the driver information record.
#pragma once
#include <cstdint>

// The kernel's major and minor version from the release text; -1 when the
// system cannot be asked or the text has no dot.
int HbaKernelVersion(int* major, int* minor);
// The system name (at most 16 bytes) at nameAt and "major.minor" at
// versionAt of a zeroed record; false when the system name is unknown.
bool HbaFillOsVersion(uint8_t* record, uint32_t nameAt, uint32_t versionAt);
