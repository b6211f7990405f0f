// The drive carrier's failure record, as the controller returns it.
#include "firmware/drive/DriveDecode.h"
#include "output/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    json::Object sections;
    drivedecode::failureSections(data, size, &sections);
    return 0;
}
