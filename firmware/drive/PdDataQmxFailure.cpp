// The drive carrier's failure record, read anew for each display.
#include "firmware/drive/DriveDecode.h"
#include "firmware/drive/PdDataQmx.h"
#include "output/DebugLog.h"
#include "output/Json.h"

uint32_t PdDataQmx::PdFailureInfo(json::Object* rows) {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::PdFailureInfo) ", logDeviceId());
    dropHxPdFailureInfo();
    uint32_t status = getHxPdFailureInfo();
    if (status != 0)
        return status;
    if (!rows)
        return kPdFailure;
    drivedecode::failureSections(failureInfo, HX_PD_FAILURE_INFO_SIZE, rows);
    return 0;
}
