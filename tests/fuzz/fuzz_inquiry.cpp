// INQUIRY and VPD data as drives answer them: the supported-pages list, the
// unit serial number page, the device identification page (as each interface
// reads it) and the detail display's renderings of the inquiry fields.
#include <cstring>
#include <string>

#include "firmware/drive/DriveDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    drivedecode::vpdPageListed(data, size, 0x80);
    char serial[256];
    drivedecode::unitSerialText(data, size, serial, sizeof(serial));
    for (uint8_t type : {2, 3, 5}) {
        char wwn[512];
        std::memset(wwn, 0, sizeof(wwn));
        drivedecode::wwnText(data, size, type, wwn, sizeof(wwn));
        if (std::strlen(wwn) >= sizeof(wwn))
            __builtin_trap();
    }
    if (size >= 56) {
        drivedecode::printableCopy(data + 36, 20);
        drivedecode::rawCopy(data + 32, 4);
        drivedecode::fieldText(data + 8, 8);
    }
    drivedecode::hexDump(data, size);
    return 0;
}
