// The PCIe link configuration record as the controller show and set read it:
// a probe of one entry gives the count, then the whole record is read.
#pragma once
#include <cstdint>
#include <vector>

class Controller;

// Reads the record into a buffer of length bytes. The transport fails an
// answer that does not hold the entries it counts.
int32_t readLinkConfig(Controller* controller, std::vector<uint8_t>& record, uint32_t length);

// The entries of the record to use: its count, at most 16 and no more than the
// buffer has room for (the count may have grown since the probe sized it).
uint32_t linkEntryCount(const std::vector<uint8_t>& record);
