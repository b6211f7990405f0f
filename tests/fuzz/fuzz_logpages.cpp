// Log pages, sense data and SMART attributes as drives answer them: the
// self-test results page, the temperature page, fixed-format sense data and
// the SMART READ DATA answer, each decoder over the same bytes.
#include "firmware/drive/DriveDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint64_t hours = 0;
    drivedecode::sasPowerOnHours(data, size, &hours);
    drivedecode::sataPowerOnHours(data, size, &hours);
    drivedecode::logPageTemperature(data, size);
    uint32_t key = 0, asc = 0, ascq = 0;
    drivedecode::senseFields(data, size, &key, &asc, &ascq);
    return 0;
}
