// Drive operation validity checks: where the controller validates drive
// operations, the drive's allowed-operations record answers; elsewhere every
// operation counts as allowed.
#include <cstring>

#include "firmware/drive/PdDataQmx.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

uint32_t PdDataQmx::doesFWSupportPdValidation(uint8_t* supported) {
    *supported = 0;
    Adapter* adapter = nullptr;
    if (getAdapter(&adapter) != 0)
        return kPdFailure;
    uint8_t flag = 0;
    uint32_t status = adapter->doesFWSupportAllowedOpValdation(&flag);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::doesFWSupportPdValidation) val=%d", logDeviceId(), flag);
    if (status != 0)
        return status;
    if (flag != 1)
        return 0;
    *supported = 1;
    std::memset(&allowedOps, 0, sizeof(allowedOps));
    uint16_t deviceId = 0;
    status = getDeviceId(&deviceId);
    if (status != 0)
        return status;
    DcmdQmxDpParams params(HX_DCMD_PD_GET_ALLOWED_OPS, deviceId, 0, 0, &allowedOps, sizeof(allowedOps), 0, 0);
    status = static_cast<uint32_t>(controller->execute(&params));
    if (status != 0)
        std::memset(&allowedOps, 0, sizeof(allowedOps));
    return status;
}

uint32_t PdDataQmx::validatedCheck(const char* name, uint8_t (*bit)(const HX_PD_ALLOWED_OPS&),
                                   uint8_t* valid) {
    uint8_t supported = 0;
    uint32_t status = doesFWSupportPdValidation(&supported);
    if (status != 0)
        return status;
    if (!valid)
        return kPdFailure;
    if (supported) {
        *valid = bit(allowedOps) ? 1 : 0;
        debugLog(4, "Drive deviceID=%d (PdDataQmx::%s) valid=%d", logDeviceId(), name, *valid);
    } else {
        *valid = 1;
    }
    return 0;
}

uint32_t PdDataQmx::isPdValidToMakeOnLine(uint8_t* out) {
    return validatedCheck(
        "isPdValidToMakeOnLine", [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.makeOnline; }, out);
}
uint32_t PdDataQmx::isPdValidToMakeOffLine(uint8_t* out) {
    return validatedCheck(
        "isPdValidToMakeOffLine", [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.makeOffline; }, out);
}
uint32_t PdDataQmx::isPdValidToMakeFailed(uint8_t* out) {
    return validatedCheck(
        "isPdValidToMakeFailed", [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.makeFailed; }, out);
}
uint32_t PdDataQmx::isPdValidToMakeBad(uint8_t* out) {
    return validatedCheck(
        "isPdValidToMakeBad", [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.makeBad; }, out);
}
uint32_t PdDataQmx::isPdValidToMakeUnConigured(uint8_t* out) {
    return validatedCheck(
        "isPdValidToMakeUnConigured",
        [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.makeUnconfigured; }, out);
}
uint32_t PdDataQmx::isPdValidToMakeSpare(uint8_t* out) {
    return validatedCheck(
        "isPdValidToMakeSpare", [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.makeSpare; }, out);
}
uint32_t PdDataQmx::isPdValidToRemoveSpare(uint8_t* out) {
    return validatedCheck(
        "isPdValidToRemoveSpare", [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.removeSpare; }, out);
}
uint32_t PdDataQmx::isPdValidToReplaceMissing(uint8_t* out) {
    return validatedCheck(
        "isPdValidToReplaceMissing", [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.replaceMissing; },
        out);
}
uint32_t PdDataQmx::isPdValidToMarkMising(uint8_t* out) {
    return validatedCheck(
        "isPdValidToMarkMising", [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.markMissing; }, out);
}
uint32_t PdDataQmx::isPdValidToStartRebuild(uint8_t* out) {
    return validatedCheck(
        "isPdValidToStartRebuild", [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.startRebuild; }, out);
}
uint32_t PdDataQmx::isPdValidToStopRebuild(uint8_t* out) {
    return validatedCheck(
        "isPdValidToStopRebuild", [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.stopRebuild; }, out);
}
uint32_t PdDataQmx::isPdValidToLocate(uint8_t* out) {
    return validatedCheck(
        "isPdValidToLocate", [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.locate; }, out);
}
uint32_t PdDataQmx::isPdValidToClear(uint8_t* out) {
    return validatedCheck(
        "isPdValidToClear", [](const HX_PD_ALLOWED_OPS& o) -> uint8_t { return o.clear; }, out);
}

uint32_t PdDataQmx::isPdFwDownloadNotAllowed(uint8_t* out) {
    uint8_t supported = 0;
    uint32_t status = doesFWSupportPdValidation(&supported);
    if (status != 0)
        return status;
    if (!out)
        return kPdFailure;
    *out = allowedOps.fwDownloadNotAllowed;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isPdFwDownloadNotAllowed) valid=%d", logDeviceId(), *out);
    return 0;
}

uint32_t PdDataQmx::isStartSecureEraseAllowed() {
    uint8_t supported = 0;
    uint32_t status = doesFWSupportPdValidation(&supported);
    if (!supported)
        return 1;
    if (status != 0)
        return 0; // validation is supported but the record could not be read
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isStartSecureEraseAllowed) value=%d", logDeviceId(),
             allowedOps.startSecureErase);
    return allowedOps.startSecureErase;
}

uint32_t PdDataQmx::isStopSecureEraseAllowed() {
    uint8_t supported = 0;
    uint32_t status = doesFWSupportPdValidation(&supported);
    if (!supported)
        return 1;
    if (status != 0)
        return 0;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isStopSecureEraseAllowed) value=%d", logDeviceId(),
             allowedOps.stopSecureErase);
    return allowedOps.stopSecureErase;
}

bool PdDataQmx::isSMARTSupported() {
    uint8_t supported = 0;
    if (doesFWSupportPdValidation(&supported) != 0 || !supported)
        return false;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isSMARTSupported) value=%d", logDeviceId(),
             allowedOps.smartSupported);
    return allowedOps.smartSupported != 0;
}

uint32_t PdDataQmx::isForeignSupported() {
    if (getHxPdInfo() != 0)
        return 0;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isForeignSupported) value=%d", pdInfo->deviceId,
             allowedOps.foreignNotAllowed);
    return isForeign() && !allowedOps.foreignNotAllowed ? 1 : 0;
}

uint32_t PdDataQmx::isConfigurable(uint8_t* out) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!out)
        return kPdFailure;
    bool usable = pdInfo->notSupported == 0 && pdInfo->fwState == HX_PD_STATE_UNCONFIGURED_GOOD &&
                  !pdInfo->state.isPartOfVd && !pdInfo->state.isGlobalHsp && !pdInfo->state.isDedicatedHsp &&
                  !pdInfo->state.isForeign;
    bool disk = pdInfo->deviceType == 0;
    *out = usable && disk ? 1 : 0;
    if (*out)
        debugLog(4, "Drive is configurable deviceID=%d (PdDataQmx::isConfigurable)", pdInfo->deviceId);
    else if (usable)
        debugLog(4,
                 "Drive is not configurable deviceID=%d as its a non disk type (PdDataQmx::isConfigurable)",
                 pdInfo->deviceId);
    else
        debugLog(4, "Drive is not configurable deviceID=%d (PdDataQmx::isConfigurable)", pdInfo->deviceId);
    return 0;
}

uint32_t PdDataQmx::doesItNdAttn(uint8_t* out) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!out)
        return kPdFailure;
    switch (pdInfo->fwState) {
    case HX_PD_STATE_UNCONFIGURED_BAD:
    case HX_PD_STATE_SANITIZE:
    case HX_PD_STATE_OFFLINE:
    case HX_PD_STATE_FAILED:
    case HX_PD_STATE_REBUILD:
    case HX_PD_STATE_COPYBACK:
        *out = 1;
        break;
    default:
        *out = pdInfo->state.isForeign ? 1 : 0;
    }
    debugLog(4, "Drive deviceID=%d (PdDataQmx::doesItNdAttn) value=%d", pdInfo->deviceId, *out);
    return 0;
}
