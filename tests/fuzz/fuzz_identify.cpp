// ATA IDENTIFY DEVICE and NVMe Identify Controller data: the ATA strings, the
// NVMe serial and model fields, and SMART data read as attributes.
#include <string>

#include "firmware/drive/DriveDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char strings[68];
    if (drivedecode::ataIdentifyStrings(data, size, strings)) {
        drivedecode::printableCopy(strings, 20);
        drivedecode::printableCopy(strings + 20, 40);
        drivedecode::rawCopy(strings + 60, 8);
    }
    if (size >= 64) {
        drivedecode::printableCopy(data + 4, 20);
        drivedecode::printableCopy(data + 24, 40);
    }
    uint64_t hours = 0;
    drivedecode::sataPowerOnHours(data, size, &hours);
    return 0;
}
