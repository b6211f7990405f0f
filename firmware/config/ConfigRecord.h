// Checked access to a configuration record: the header's counts and element
// sizes are validated against the bytes held before any element is located.
#pragma once
#include <cstdint>

#include "firmware/records/HxConfigData.h"

class ConfigRecord {
public:
    // size: the bytes actually held at config (0 for null).
    ConfigRecord(const HX_CONFIG_DATA* config, uint32_t size);

    // False when the record is absent or disagrees with itself.
    bool isValid() const { return valid; }
    bool isExtended() const { return valid && config->arraySize == sizeof(HX_ARRAY_EXT); }
    uint16_t arrayCount() const { return valid ? config->arrayCount : 0; }
    uint16_t ldCount() const { return valid ? config->logDrvCount : 0; }
    uint16_t spareCount() const { return valid ? config->sparesCount : 0; }

    // Elements by index (null beyond the counts).
    HX_ARRAY* array(uint16_t index) const;
    HX_ARRAY_EXT* arrayExt(uint16_t index) const;
    HX_LD_CONFIG* ld(uint16_t index) const;
    HX_SPARE* spare(uint16_t index) const;

    // The array record index with that reference, or -1.
    int32_t findArray(uint16_t arrayRef) const;
    // Reference, drive count and drive entry of array record i in either form.
    uint16_t arrayRefAt(uint16_t index) const;
    uint16_t driveCountAt(uint16_t index) const; // at most 32
    bool driveAt(uint16_t index, uint16_t position, uint16_t* deviceId, uint16_t* seqNum,
                 uint16_t* fwState) const;

    // The bytes the header's counts and element sizes add up to.
    static uint64_t requiredSize(const HX_CONFIG_DATA* header);
    // True when the element sizes are ones the readers can use.
    static bool hasUsableSizes(const HX_CONFIG_DATA* header);

private:
    uint8_t* at(uint64_t offset) const;
    const HX_CONFIG_DATA* config;
    uint32_t size;
    bool valid;
};
