// Fuzz target of the saved-configuration reader: any bytes as a whole file go
// through the header check, the configuration check and the building of the
// record a restore sends.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "firmware/config/SavedConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kSavedHeaderSize)
        return 0;
    if (checkSavedHeader(data, size) != 0)
        return 0;
    uint32_t configSize = 0;
    memcpy(&configSize, data + kSavedConfigSizeAt, sizeof(configSize));
    uint32_t checksum = 0;
    memcpy(&checksum, data + kSavedChecksumAt, sizeof(checksum));
    // The reader works on its own aligned copy of the configuration part.
    std::vector<uint8_t> config(data + kSavedHeaderSize, data + kSavedHeaderSize + configSize);
    if (checkSavedConfig(config.data(), configSize, checksum) != 0)
        return 0;
    std::vector<uint8_t> record;
    buildRestoreRecord(config.data(), configSize, &record);
    return 0;
}
