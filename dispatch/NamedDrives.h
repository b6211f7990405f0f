// The enclosure and slot under which the command line named each drive that
// the last drive selection (JqCliRootCp::extractDriveList) took by them, so
// that a drive whose own record cannot be read is still named as it was named.
#pragma once
#include <cstdint>

class PhysicalDevice;

// False for a drive the last selection did not take by enclosure and slot.
bool namedDriveSlot(const PhysicalDevice* drive, uint16_t* enclosure, uint8_t* slot);
