// Drive state changes and background operations: one DCMD each (spin-up also
// reads the controller information first).
#include <cstring>
#include <new>

#include "firmware/drive/PdDataQmx.h"
#include "firmware/records/HxPdProgress.h"
#include "firmware/records/HxPdSpinUpList.h"
#include "model/PhysicalDevice.h"
#include "output/DebugLog.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"
#include "transport/System.h"

namespace {

// HX_CTRL_INFO: size, and the byte and bit of pdOperations.setPowerStateForCfg.
enum : uint32_t { kCtrlInfoSize = 2384, kCtrlInfoPdOperations2 = 0x5ED };
enum : uint8_t { kSetPowerStateForCfgBit = 0x02 };

uint32_t mboxBytes4to7(uint8_t byte4, uint8_t byte5 = 0, uint8_t byte6 = 0, uint8_t byte7 = 0) {
    return static_cast<uint32_t>(byte4) | (static_cast<uint32_t>(byte5) << 8) |
           (static_cast<uint32_t>(byte6) << 16) | (static_cast<uint32_t>(byte7) << 24);
}

} // namespace

uint32_t PdDataQmx::setState(uint8_t value) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (value == pdInfo->fwState) {
        debugLog(4, "Drive deviceID=%d (PdDataQmx::setState) reqState=%d already set, nothing sent",
                 pdInfo->deviceId, value);
        return kPdFailure;
    }
    status = startPdOperations(HX_DCMD_PD_STATE_SET, pdRef(), value, 0);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::setState) reqState=%d retCode=%d", pdInfo->deviceId, value,
             static_cast<int>(status));
    if (status != 0)
        return status;
    pdInfo->fwState = value;
    return 0;
}

uint32_t PdDataQmx::startRebuild() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::startRebuild) calling HX_DCMD_PD_REBUILD_START ",
             pdInfo->deviceId);
    return startPdOperations(HX_DCMD_PD_REBUILD_START, pdRef(), 0, 0);
}

uint32_t PdDataQmx::abortRebuild() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::abortRebuild) calling HX_DCMD_PD_REBUILD_ABORT ",
             pdInfo->deviceId);
    return startPdOperations(HX_DCMD_PD_REBUILD_ABORT, pdRef(), 0, 0);
}

uint32_t PdDataQmx::startClear() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::startClear) calling HX_DCMD_PD_CLEAR_START ",
             pdInfo->deviceId);
    return startPdOperations(HX_DCMD_PD_CLEAR_START, pdRef(), 0, 0);
}

uint32_t PdDataQmx::abortClear() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::abortClear) calling HX_DCMD_PD_CLEAR_ABORT ",
             pdInfo->deviceId);
    return startPdOperations(HX_DCMD_PD_CLEAR_ABORT, pdRef(), 0, 0);
}

uint32_t PdDataQmx::startLocate(uint16_t value) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::startLocate) calling HX_DCMD_PD_LOCATE_START ",
             pdInfo->deviceId);
    uint32_t mbox0 = static_cast<uint32_t>(pdInfo->deviceId) | (static_cast<uint32_t>(value) << 16);
    return startPdOperations(HX_DCMD_PD_LOCATE_START, mbox0, 0, 0);
}

uint32_t PdDataQmx::stopLocate() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::stopLocate) calling HX_DCMD_PD_LOCATE_STOP ",
             pdInfo->deviceId);
    return startPdOperations(HX_DCMD_PD_LOCATE_STOP, pdInfo->deviceId, 0, 0);
}

uint32_t PdDataQmx::markMissing() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(3, "Drive deviceID=%d (PdDataQmx::markMissing) ", pdInfo->deviceId);
    return startPdOperations(HX_DCMD_PD_MISSING_MARK, pdRef(), 0, 0);
}

uint32_t PdDataQmx::prepareForRemoval() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(3, "Drive deviceID=%d (PdDataQmx::prepareForRemoval) ", pdInfo->deviceId);
    return startPdOperations(HX_DCMD_PD_REMOVAL_PREPARE, pdRef(), 0, 0);
}

uint32_t PdDataQmx::undoPrepareForRemoval() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(3, "Drive deviceID=%d (PdDataQmx::undoPrepareForRemoval) ", pdInfo->deviceId);
    return startPdOperations(HX_DCMD_PD_REMOVAL_UNDO, pdRef(), 0, 0);
}

uint32_t PdDataQmx::abortCopyBack() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::abortCopyBack) ", pdInfo->deviceId);
    return startPdOperations(HX_DCMD_PD_COPYBACK_ABORT, pdRef(), 0, 0);
}

uint32_t PdDataQmx::spinUp() {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::spinUp) ", logDeviceId());
    if (!controller)
        return kPdFailure;
    uint8_t* ctrlInfo = new (std::nothrow) uint8_t[kCtrlInfoSize];
    if (!ctrlInfo)
        return kPdFailure;
    std::memset(ctrlInfo, 0, kCtrlInfoSize);
    DcmdQmxDpParams infoParams(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, ctrlInfo, kCtrlInfoSize, 0, 0);
    uint32_t status = static_cast<uint32_t>(controller->execute(&infoParams));
    bool managesPower = (ctrlInfo[kCtrlInfoPdOperations2] & kSetPowerStateForCfgBit) != 0;
    delete[] ctrlInfo;
    if (status != 0)
        return status;
    if (!managesPower)
        return 0; // the controller does not manage drive power states
    uint16_t powerState = 0;
    status = getPDPowerState(&powerState);
    if (status != 0)
        return status;
    if (powerState == 0)
        return 0;
    uint16_t deviceId = 0;
    status = getDeviceId(&deviceId);
    if (status != 0)
        return status;
    HX_PD_SPINUP_LIST_ONE original;
    std::memset(&original, 0, sizeof(original));
    original.size = sizeof(original);
    original.count = 1;
    original.deviceId[0] = deviceId;
    // The firmware answers busy while another power state update runs: wait and
    // send the same list again, a bounded number of times.
    for (uint32_t attempt = 1;; ++attempt) {
        HX_PD_SPINUP_LIST_ONE list = original;
        DcmdQmxDpParams params(HX_DCMD_PD_SPIN_UP, 0, 0, 0, &list, sizeof(list), 0, 0);
        status = static_cast<uint32_t>(controller->execute(&params));
        if (status != kPdFwPowerUpdateRunning && status != kPdFwPowerUpdateOther)
            break;
        if (attempt >= kPdSpinUpMaxTries) {
            debugLog(2, "Drive deviceID=%d (PdDataQmx::spinUp) still busy after %u requests", deviceId,
                     attempt);
            break;
        }
        System::getInstance()->sleep(5);
    }
    return status;
}

uint32_t PdDataQmx::spinDown() {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::spinDown) ", logDeviceId());
    return kPdFailure; // the tool does not spin drives down
}

uint32_t PdDataQmx::getProgress(void* progress) {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::getProgress) ", logDeviceId());
    if (progress)
        std::memset(progress, 0, HX_PD_PROGRESS_SIZE);
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!progress)
        return kPdFailure;
    uint8_t local[HX_PD_PROGRESS_SIZE];
    std::memset(local, 0, sizeof(local));
    DcmdQmxDpParams params(HX_DCMD_PD_GET_PROGRESS, pdInfo->deviceId, 0, 0, local, sizeof(local), 0, 0);
    status = static_cast<uint32_t>(controller->execute(&params));
    if (status == 0)
        std::memcpy(progress, local, sizeof(local));
    return status;
}

uint32_t PdDataQmx::startCopyBack(PhysicalDevice* target) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    uint32_t targetRef = 0;
    status = target ? target->getPdRef(&targetRef) : kPdFailure;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::startCopyBack) ret=%d", pdInfo->deviceId,
             static_cast<int>(status));
    if (status != 0)
        return status;
    status = startPdOperations(HX_DCMD_PD_COPYBACK_START, targetRef, pdRef(), 0);
    debugLog(4,
             "Drive deviceID=%d (PdDataQmx::isCopyBackAllowedToStart) DCMD=HX_DCMD_PD_COPYBACK_START return "
             "with=%d",
             pdInfo->deviceId, static_cast<int>(status));
    return status;
}

namespace {

struct SuspendResume {
    const char* name;
    uint32_t opcode;
    const char* opcodeName;
    uint8_t resume;
};

const SuspendResume kSuspendRebuild = {"suspendRebuild", HX_DCMD_PD_REBUILD_SUSPEND_RESUME,
                                       "HX_DCMD_PD_REBUILD_SUSPEND_RESUME", 0};
const SuspendResume kResumeRebuild = {"resumeRebuild", HX_DCMD_PD_REBUILD_SUSPEND_RESUME,
                                      "HX_DCMD_PD_REBUILD_SUSPEND_RESUME", 1};
const SuspendResume kSuspendCopyBack = {"suspendCopyBack", HX_DCMD_PD_COPYBACK_SUSPEND_RESUME,
                                        "HX_DCMD_PD_COPYBACK_SUSPEND_RESUME", 0};
const SuspendResume kResumeCopyBack = {"resumeCopyBack", HX_DCMD_PD_COPYBACK_SUSPEND_RESUME,
                                       "HX_DCMD_PD_COPYBACK_SUSPEND_RESUME", 1};

uint32_t suspendOrResume(PdDataQmx* self, const SuspendResume& op) {
    uint32_t status = self->getHxPdInfo();
    if (status != 0)
        return status;
    uint16_t deviceId = self->getHeldPdInfo()->deviceId;
    uint32_t ref = 0;
    status = self->getPdRef(&ref);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::%s) ret=%d", deviceId, op.name, static_cast<int>(status));
    if (status != 0)
        return status;
    status = self->startPdOperations(op.opcode, ref, mboxBytes4to7(op.resume), 0);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::%s) DCMD=%s return with=%d", deviceId, op.name, op.opcodeName,
             static_cast<int>(status));
    return status;
}

} // namespace

uint32_t PdDataQmx::suspendRebuild() {
    return suspendOrResume(this, kSuspendRebuild);
}
uint32_t PdDataQmx::resumeRebuild() {
    return suspendOrResume(this, kResumeRebuild);
}
uint32_t PdDataQmx::suspendCopyBack() {
    return suspendOrResume(this, kSuspendCopyBack);
}
uint32_t PdDataQmx::resumeCopyBack() {
    return suspendOrResume(this, kResumeCopyBack);
}

uint32_t PdDataQmx::replaceMissingDrive(uint16_t arrayRef, uint8_t row) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    uint32_t mbox1 = static_cast<uint32_t>(arrayRef) | (static_cast<uint32_t>(row) << 16);
    status = startPdOperations(HX_DCMD_PD_MISSING_REPLACE, pdRef(), mbox1, 0);
    debugLog(4,
             "Drive deviceID=%d (PdDataQmx::replaceMissingDrive) DCMD HX_DCMD_PD_MISSING_REPLACE retCode=%d",
             pdInfo->deviceId, static_cast<int>(status));
    return status;
}

uint32_t PdDataQmx::makeDriveAsEPD() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    status = startPdOperations(HX_DCMD_CFG_MAKE_EPD, pdRef(), 0, 0);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::makeDriveAsEPD) HX_DCMD_CFG_MAKE_EPD retcode=%d ",
             pdInfo->deviceId, static_cast<int>(status));
    return status;
}
