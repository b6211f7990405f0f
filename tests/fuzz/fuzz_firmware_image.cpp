// Firmware image files as show file= reads them: the component scan and every
// reader of each header found, and the adapter image reader, over any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/system/FirmwareImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that any read past the input is caught.
    std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* file = bytes.empty() ? nullptr : bytes.data();
    std::vector<size_t> headers = fwimage::findComponentHeaders(file, size);
    for (size_t header : headers) {
        std::string package;
        fwimage::componentTag(file, size, header);
        fwimage::componentVersion(file, size, header);
        fwimage::componentPackage(file, size, header, &package);
        fwimage::sbrPnpId(file, size, header);
    }
    fwimage::isAdapterImage(file, size, headers);
    fwimage::readAdapterImage(file, size);
    return 0;
}
