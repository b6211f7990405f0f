// The "Enterprise Key management" section of the controller report: the
// capability, the boot agent of the BIOS and the key binding.
#include <string>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "firmware/records/HxBiosData.h"
#include "firmware/records/HxRecordBits.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

namespace {
const hxrec::Bit kSupportEkm{0x5E3, 5};
const uint8_t kKeyBindingEkm = 4;
} // namespace

uint32_t AdapterDataQmx::getShowSupportedAdpOperations2(json::Object* out) {
    DebugScope scope("AdapterDataQmx::getShowSupportedAdpOperations2");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    if (!out)
        return kAdpFailure;
    json::Object& rows = *out;
    const bool supported = hxrec::flag(ctrlInfo, kSupportEkm) != 0;
    rows["Capability"] = json::TrivialType_T<std::string>(supported ? "Supported" : "Not Supported");
    if (!supported)
        return 0;
    status = getBIOSData();
    if (status != 0)
        return status;
    if (!biosData)
        return kAdpFailure;
    const uint8_t agent = biosData->biosEkmStatus;
    rows["Boot Agent"] =
        json::TrivialType_T<std::string>(agent == 1 || agent == 16 ? "Available" : "Not Available");
    rows["Configured"] =
        json::TrivialType_T<std::string>(ctrlInfo->lockKeyBinding == kKeyBindingEkm ? "Yes" : "No");
    return scope.exit(0, " retcode = ");
}
