// The drive data object: identity, record cache, one-field accessors and the
// command helper shared by every drive operation.
#include "firmware/drive/PdDataQmx.h"

#include <cctype>
#include <cinttypes>
#include <cstring>
#include <new>

#include "firmware/FirmwareObjects.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "transport/Controller.h"
#include "transport/ControllerMgmt.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

// Takes the id: it is deleted when no object can be made for it.
PdData* newPdDataQmx(Controller* controller, RaidElementId* id) {
    PdIdQmx* pdId = dynamic_cast<PdIdQmx*>(id);
    if (id && !pdId) {
        delete id;
        return nullptr;
    }
    PdData* data = new (std::nothrow) PdDataQmx(controller, pdId);
    if (!data)
        delete id;
    return data;
}

PdDataQmx::PdDataQmx(Controller* controller, PdIdQmx* id)
    : PdData(controller, id), pdId(id), pdInfo(nullptr), failureInfo(nullptr), smartInfo(nullptr),
      allowedOps(), frnFwState(0xFFFF), zeroSeqNumMark(0) {
    std::memset(&allowedOps, 0, sizeof(allowedOps));
}

PdDataQmx::~PdDataQmx() {
    delete pdInfo;
    delete[] failureInfo;
    delete smartInfo;
}

uint16_t PdDataQmx::idDeviceId() const {
    return pdId ? pdId->getDeviceId() : 0xFFFF;
}

uint16_t PdDataQmx::logDeviceId() const {
    return pdInfo ? pdInfo->deviceId : idDeviceId();
}

namespace {

// Reads one fixed-size record into a new zeroed buffer; on failure nothing is held.
uint32_t loadRecord(Controller* controller, uint32_t opcode, uint16_t deviceId, uint32_t size,
                    uint8_t** held) {
    *held = nullptr;
    uint8_t* bytes = new (std::nothrow) uint8_t[size];
    if (!bytes)
        return kPdFailure;
    std::memset(bytes, 0, size);
    DcmdQmxDpParams params(opcode, deviceId, 0, 0, bytes, 0, 0, 0);
    params.setBufferSize(size);
    uint32_t status = static_cast<uint32_t>(controller->execute(&params));
    if (status != 0) {
        delete[] bytes;
        return status;
    }
    *held = bytes;
    return 0;
}

template <class T> uint32_t loadTyped(Controller* controller, uint32_t opcode, uint16_t deviceId, T** held) {
    *held = nullptr;
    T* record = new (std::nothrow) T;
    if (!record)
        return kPdFailure;
    std::memset(static_cast<void*>(record), 0, sizeof(T));
    DcmdQmxDpParams params(opcode, deviceId, 0, 0, record, 0, 0, 0);
    params.setBufferSize(sizeof(T));
    uint32_t status = static_cast<uint32_t>(controller->execute(&params));
    if (status != 0) {
        delete record;
        return status;
    }
    *held = record;
    return 0;
}

} // namespace

uint32_t PdDataQmx::getHxPdInfo() {
    if (!pdId || !controller)
        return kPdFailure;
    if (pdInfo)
        return 0;
    // The device id an array record gives a missing member: no drive to ask
    // (the firmware answers that the device does not exist).
    if (idDeviceId() == kPdNoDevice)
        return kPdFwDeviceNotFound;
    uint32_t status = loadTyped(controller, HX_DCMD_PD_GET_INFO, idDeviceId(), &pdInfo);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getHxPdInfo) retCode=%d", idDeviceId(),
             static_cast<int>(status));
    return status;
}

uint32_t PdDataQmx::getHxPdDFFInfo() {
    if (!pdId || !controller)
        return kPdFailure;
    if (smartInfo)
        return 0;
    uint32_t status = loadTyped(controller, HX_DCMD_PD_GET_SMART_INFO, idDeviceId(), &smartInfo);
    debugLog(
        4, "Drive deviceID=%d (PdDataQmx::getHxPdDFFInfo) calling HX_DCMD_PD_GET_SMART_INFO returned with=%d",
        idDeviceId(), static_cast<int>(status));
    return status;
}

uint32_t PdDataQmx::getHxPdFailureInfo() {
    if (!pdId || !controller)
        return kPdFailure;
    if (failureInfo)
        return 0;
    return loadRecord(controller, HX_DCMD_PD_GET_FAILURE_INFO, idDeviceId(), HX_PD_FAILURE_INFO_SIZE,
                      &failureInfo);
}

void PdDataQmx::dropHxPdFailureInfo() {
    delete[] failureInfo;
    failureInfo = nullptr;
}

uint32_t PdDataQmx::startPdOperations(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2) {
    debugLog(4, "Performing clear on drive deviceID=%d (PdDataQmx::startPdOperations)", logDeviceId());
    if (!controller)
        return kPdFailure;
    DcmdQmxDpParams params(opcode, mbox0, mbox1, mbox2, nullptr, 0, 0, 0);
    return static_cast<uint32_t>(controller->execute(&params));
}

int32_t PdDataQmx::getAdapter(Adapter** adapter) {
    *adapter = nullptr;
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!manager)
        return -1;
    Adapter* found = nullptr;
    if (manager->getAdapter(&found) != 0 || !found)
        return -1;
    *adapter = found;
    return 0;
}

bool PdDataQmx::getManagerAndAdapter(RaidManager** manager, Adapter** adapter) {
    *adapter = nullptr;
    *manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!*manager)
        return false;
    return (*manager)->getAdapter(adapter) == 0 && *adapter;
}

char* PdDataQmx::trimTrailingSpaces(char* text) {
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    while (length > 1 && std::isspace(static_cast<unsigned char>(text[length - 1])))
        text[--length] = '\0';
    return text;
}

char* PdDataQmx::trimLeadingSpaces(char* text) {
    if (!text)
        return nullptr;
    // Like the trailing trim, a text of white space alone keeps one character.
    size_t skip = 0;
    while (text[skip] && text[skip + 1] && std::isspace(static_cast<unsigned char>(text[skip])))
        ++skip;
    if (skip)
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    return text;
}

char* PdDataQmx::trimSpaces(char* text) {
    return trimLeadingSpaces(trimTrailingSpaces(text));
}

// One-field accessors --------------------------------------------------------

namespace {

// Loads the record, stores the value widened to the out-parameter's type and
// logs it; the out-parameter stays untouched on failure.
template <class T, class Get>
uint32_t field(PdDataQmx* self, const char* name, T* out, Get get, bool log = true) {
    uint32_t status = self->getHxPdInfo();
    if (status != 0)
        return status;
    if (!out)
        return kPdFailure;
    const HX_PD_INFO& info = *self->getHeldPdInfo();
    *out = static_cast<T>(get(info));
    if (log)
        debugLog(4, "Drive deviceID=%d (PdDataQmx::%s) value=%" PRIu64, info.deviceId, name,
                 static_cast<uint64_t>(*out));
    return 0;
}

// A boolean accessor: false when the record cannot be read.
template <class Get> uint32_t flag(PdDataQmx* self, const char* name, Get get) {
    if (self->getHxPdInfo() != 0)
        return 0;
    const HX_PD_INFO& info = *self->getHeldPdInfo();
    uint32_t value = get(info) ? 1 : 0;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::%s) value=%u", info.deviceId, name, value);
    return value;
}

} // namespace

uint32_t PdDataQmx::getEnclIndex(uint8_t* out) {
    return field(this, "getEnclIndex", out, [](const HX_PD_INFO& i) { return i.enclIndex; });
}
uint32_t PdDataQmx::getEnclDeviceId(uint16_t* out) {
    return field(this, "getEnclDeviceId", out, [](const HX_PD_INFO& i) { return i.enclDeviceId; });
}
uint32_t PdDataQmx::getSlotNumber(uint8_t* out) {
    return field(this, "getSlotNumber", out, [](const HX_PD_INFO& i) { return i.slotNumber; });
}
uint32_t PdDataQmx::getSeqNum(uint16_t* out) {
    return field(this, "getSeqNum", out, [](const HX_PD_INFO& i) { return i.seqNum; });
}
uint32_t PdDataQmx::getDeviceId(uint16_t* out) {
    return field(
        this, "getDeviceId", out, [](const HX_PD_INFO& i) { return i.deviceId; }, false);
}
uint32_t PdDataQmx::isPdWidePortCapable() {
    return flag(this, "isPdWidePortCapable", [](const HX_PD_INFO& i) { return i.paths.widePortCapable; });
}
uint32_t PdDataQmx::getMediaErrorCount(uint32_t* out) {
    return field(this, "getMediaErrorCount", out, [](const HX_PD_INFO& i) { return i.mediaErrorCount; });
}
uint32_t PdDataQmx::getOtherErrorCount(uint32_t* out) {
    return field(this, "getOtherErrorCount", out, [](const HX_PD_INFO& i) { return i.otherErrorCount; });
}
uint32_t PdDataQmx::getPredFailCount(uint32_t* out) {
    return field(this, "getPredFailCount", out, [](const HX_PD_INFO& i) { return i.predFailCount; });
}
uint32_t PdDataQmx::getLastPredFailEventSeqnum(uint32_t* out) {
    return field(this, "getLastPredFailEventSeqnum", out,
                 [](const HX_PD_INFO& i) { return i.lastPredFailEventSeqnum; });
}
uint32_t PdDataQmx::getRawSize(uint64_t* out) {
    return field(this, "getRawSize", out, [](const HX_PD_INFO& i) { return i.rawSize; });
}
uint32_t PdDataQmx::getNonCoercedSize(uint64_t* out) {
    return field(this, "getNonCoercedSize", out, [](const HX_PD_INFO& i) { return i.nonCoercedSize; });
}
uint32_t PdDataQmx::getCoercedSize(uint64_t* out) {
    return field(this, "getCoercedSize", out, [](const HX_PD_INFO& i) { return i.coercedSize; });
}
uint32_t PdDataQmx::getFwState(uint16_t* out) {
    return field(this, "getFwState", out, [](const HX_PD_INFO& i) { return i.fwState; });
}

uint32_t PdDataQmx::getPathInfoSasAddr(uint8_t** sasAddresses) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!sasAddresses)
        return kPdFailure;
    *sasAddresses = reinterpret_cast<uint8_t*>(pdInfo->sasAddr);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getPathInfoSasAddr) value=%lx", pdInfo->deviceId,
             static_cast<unsigned long>(pdInfo->sasAddr[0]));
    return 0;
}

uint32_t PdDataQmx::getInquiryData(uint8_t** inquiryData) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!inquiryData)
        return kPdFailure;
    *inquiryData = reinterpret_cast<uint8_t*>(pdInfo->inquiryData);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getInquiryData) ", pdInfo->deviceId);
    return 0;
}

uint32_t PdDataQmx::getDeviceType(uint8_t* out) {
    return field(this, "getDeviceType", out, [](const HX_PD_INFO& i) { return i.deviceType; });
}

uint32_t PdDataQmx::isPdMissing(uint8_t* out) {
    uint32_t status = getHxPdInfo();
    if (out)
        *out = status != 0 ? 1 : 0;
    if (status == kPdFwDeviceNotFound)
        BrisError::setLastError(0);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isPdMissing) value=%d", logDeviceId(), status != 0 ? 1 : 0);
    return 0;
}

uint32_t PdDataQmx::getDeviceInterface(uint8_t* out) {
    return field(this, "getDeviceInterface", out, [](const HX_PD_INFO& i) { return i.intf.deviceInterface; });
}
uint32_t PdDataQmx::getPhyDeviceType(uint8_t* out) {
    return field(this, "getPhyDeviceType", out, [](const HX_PD_INFO& i) { return i.phyDeviceType; });
}
uint32_t PdDataQmx::getBlockSize(uint16_t* out) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!out)
        return kPdFailure;
    *out = pdInfo->blockSize == 0 ? 512 : pdInfo->blockSize;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getBlockSize) value=%d", pdInfo->deviceId, pdInfo->blockSize);
    return 0;
}
uint32_t PdDataQmx::getEmulatedBlockSize(uint16_t* out) {
    return field(this, "getEmulatedBlockSize", out, [](const HX_PD_INFO& i) { return i.emulatedBlockSize; });
}
uint32_t PdDataQmx::getPdSpeed(uint8_t* out) {
    return field(this, "getPdSpeed", out, [](const HX_PD_INFO& i) { return i.pdSpeed; });
}
uint32_t PdDataQmx::getPdLinkSpeed(uint8_t* out) {
    return field(this, "getPdLinkSpeed", out, [](const HX_PD_INFO& i) { return i.pdLinkSpeed; });
}
uint32_t PdDataQmx::getPdCertfiedStatus(uint8_t* out) {
    return field(this, "getPdCertfiedStatus", out, [](const HX_PD_INFO& i) { return i.notCertified; });
}
uint32_t PdDataQmx::getPdSuppordedStatus(uint8_t* out) {
    return field(this, "getPdSuppordedStatus", out, [](const HX_PD_INFO& i) { return i.notSupported; });
}

uint32_t PdDataQmx::doesPdContainFrnCfg(uint8_t* out) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!out)
        return kPdFailure;
    *out = pdInfo->state.isForeign ? 1 : 0;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::doesPdContainFrnCfg) = %d", pdInfo->deviceId, *out);
    return 0;
}

void PdDataQmx::setFrnFwState(uint16_t value) {
    frnFwState = value;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::setFrnFwState) frnFwState=%d", idDeviceId(), frnFwState);
}

uint32_t PdDataQmx::getFrnFwState(uint16_t* out) {
    if (!out)
        return kPdFailure;
    *out = frnFwState;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::setFrnFwState) frnFwState=%d", idDeviceId(), frnFwState);
    return 0;
}

uint32_t PdDataQmx::isZeroSeqNumMarked() {
    return zeroSeqNumMark;
}

uint32_t PdDataQmx::isForeign() {
    if (getHxPdInfo() != 0)
        return 0;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isForeign) pdState=%d", pdInfo->deviceId,
             pdInfo->state.isForeign);
    return pdInfo->state.isForeign ? 1 : 0;
}

void PdDataQmx::markZeroSeqNum() {
    zeroSeqNumMark = 1;
}

uint32_t PdDataQmx::isCommissionedSpare() {
    return flag(this, "isCommissionedSpare",
                [](const HX_PD_INFO& i) { return i.properties.commissionedSpare; });
}
uint32_t PdDataQmx::getBoxNumber(uint16_t* out) {
    return field(
        this, "getBoxNumber", out, [](const HX_PD_INFO& i) { return i.boxNumber; }, false);
}
uint32_t PdDataQmx::isEmergencySpare() {
    return flag(this, "isEmergencySpare", [](const HX_PD_INFO& i) { return i.properties.emergencySpare; });
}

uint32_t PdDataQmx::getPdRef(uint32_t* out) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!out)
        return kPdFailure;
    *out = pdRef();
    return 0;
}

uint32_t PdDataQmx::isCopyBackAllowedToStart(uint8_t* out) {
    return field(this, "isCopyBackAllowedToStart", out,
                 [](const HX_PD_INFO& i) { return i.pdAllowedOps.copyBackStart; });
}
uint32_t PdDataQmx::isCopyBackAllowedToStop(uint8_t* out) {
    return field(this, "isCopyBackAllowedToStop", out,
                 [](const HX_PD_INFO& i) { return i.pdAllowedOps.copyBackStop; });
}
uint32_t PdDataQmx::isReprovisionAllowed(uint8_t* out) {
    uint32_t status = field(
        this, "isReprovisionAllowed", out, [](const HX_PD_INFO& i) { return i.pdAllowedOps.reprovision; },
        false);
    if (status == 0)
        debugLog(4, "Drive deviceID=%d (PdDataQmx::abortCopyBack) reprovisionAllowed=%d", pdInfo->deviceId,
                 *out);
    return status;
}
uint32_t PdDataQmx::isMakesystemAllowed(uint8_t* out) {
    uint32_t status = field(
        this, "isMakesystemAllowed", out, [](const HX_PD_INFO& i) { return i.pdAllowedOps.makeSystem; },
        false);
    if (status == 0)
        debugLog(4, "Drive deviceID=%d (PdDataQmx::isMakesystemAllowed) makeSystemAllowed=%d",
                 pdInfo->deviceId, *out);
    return status;
}
uint32_t PdDataQmx::isenableSecurityOnJBODAllowed(uint8_t* out) {
    uint32_t status = field(
        this, "isenableSecurityOnJBODAllowed", out,
        [](const HX_PD_INFO& i) { return i.pdAllowedOps.enableSecurityOnJbod; }, false);
    if (status == 0)
        debugLog(4, "Drive deviceID=%d (PdDataQmx::isenableSecurityOnJBODAllowed) allowed=%d",
                 pdInfo->deviceId, *out);
    return status;
}

uint32_t PdDataQmx::getPDPowerState(uint16_t* out) {
    return field(this, "getPDPowerState", out, [](const HX_PD_INFO& i) { return i.powerState; });
}
uint32_t PdDataQmx::getPDfdeState(uint16_t* out) {
    return field(this, "getPDfdeState", out, [](const HX_PD_INFO& i) { return i.security.fdeCapable; });
}
uint32_t PdDataQmx::getPDSecuredState(uint16_t* out) {
    return field(this, "getPDSecuredState", out, [](const HX_PD_INFO& i) { return i.security.secured; });
}
uint32_t PdDataQmx::isPDPIEligibile(uint16_t* out) {
    return field(this, "isPDPIEligibile", out, [](const HX_PD_INFO& i) { return i.properties.piEligible; });
}
uint32_t PdDataQmx::getPDPIType(uint16_t* out) {
    return field(this, "getPDPIType", out, [](const HX_PD_INFO& i) { return i.properties.piType; });
}

// True only when the record cannot be read; the flag is stored otherwise.
uint32_t PdDataQmx::isLockedByForeignKey(uint8_t* out) {
    return field(this, "isLockedByForeignKey", out,
                 [](const HX_PD_INFO& i) { return i.security.lockedByForeignKey; }) != 0
               ? 1
               : 0;
}
uint32_t PdDataQmx::isLocked(uint8_t* out) {
    return field(this, "isLocked", out, [](const HX_PD_INFO& i) { return i.security.locked; }) != 0 ? 1 : 0;
}

uint32_t PdDataQmx::isSatBridgeExists(uint8_t* out) {
    return field(this, "isSatBridgeExists", out,
                 [](const HX_PD_INFO& i) { return i.satBridgeExists ? 1 : 0; });
}
uint32_t PdDataQmx::isLockedByEKM(uint8_t* out) {
    return field(this, "isLockedByEKM", out,
                 [](const HX_PD_INFO& i) { return i.security.needsEKMAttention; });
}

uint32_t PdDataQmx::isPdServiceable(uint8_t* out) {
    uint32_t status = getHxPdDFFInfo();
    if (status != 0)
        return status;
    if (!out)
        return kPdFailure;
    *out = smartInfo->status.serviceable;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isPdServiceable) value=%d", idDeviceId(), *out);
    return 0;
}

uint32_t PdDataQmx::getPdTemperatureValue(uint8_t* out) {
    return field(this, "getPdTemperatureValue", out, [](const HX_PD_INFO& i) { return i.temperatureValue; });
}
uint32_t PdDataQmx::getWidePortCapable(uint8_t* out) {
    return field(this, "getWidePortCapable", out,
                 [](const HX_PD_INFO& i) { return i.paths.widePortCapable; });
}
uint32_t PdDataQmx::isRebuildSuspendAllowed(uint8_t* out) {
    return field(this, "isRebuildSuspendAllowed", out,
                 [](const HX_PD_INFO& i) { return i.pdAllowedOps.rebuildSuspend; });
}
uint32_t PdDataQmx::isRebuildResumeAllowed(uint8_t* out) {
    return field(this, "isRebuildResumeAllowed", out,
                 [](const HX_PD_INFO& i) { return i.pdAllowedOps.rebuildResume; });
}
uint32_t PdDataQmx::isCopyBackSuspendAllowed(uint8_t* out) {
    return field(this, "isCopyBackSuspendAllowed", out,
                 [](const HX_PD_INFO& i) { return i.pdAllowedOps.copyBackSuspend; });
}
uint32_t PdDataQmx::isCopyBackResumeAllowed(uint8_t* out) {
    return field(this, "isCopyBackResumeAllowed", out,
                 [](const HX_PD_INFO& i) { return i.pdAllowedOps.copyBackResume; });
}

uint32_t PdDataQmx::isPDprepareforRemoval() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isPDprepareforRemoval) value=%d", pdInfo->deviceId,
             pdInfo->pdAllowedOps.prepareForRemoval);
    return pdInfo->pdAllowedOps.prepareForRemoval;
}

uint32_t PdDataQmx::isPDdisabledForRemoval() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isPDdisabledForRemoval) value=%d", pdInfo->deviceId,
             pdInfo->disabledForRemoval);
    return pdInfo->disabledForRemoval;
}

uint32_t PdDataQmx::isPartOfVD() {
    return flag(this, "isPartOfVD", [](const HX_PD_INFO& i) { return i.state.isPartOfVd; });
}
uint32_t PdDataQmx::getDeviceInterfaceType(uint8_t* out) {
    return field(this, "getDeviceInterfaceType", out,
                 [](const HX_PD_INFO& i) { return i.deviceInterfaceType; });
}
uint32_t PdDataQmx::isPdValidToMakeGHS(uint8_t* out) {
    return field(this, "isPdValidToMakeGHS", out, [](const HX_PD_INFO& i) { return i.pdAllowedOps.makeGhs; });
}

uint32_t PdDataQmx::getPDConnectorIndexes(uint8_t* path0, uint8_t* path1) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!path0 || !path1)
        return kPdFailure;
    *path0 = pdInfo->connectorIndex[0];
    *path1 = pdInfo->connectorIndex[1];
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getPDConnectorIndexes) value=%d,%d", pdInfo->deviceId, *path0,
             *path1);
    return 0;
}

uint32_t PdDataQmx::getPDInfo(void* driveInfo) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!driveInfo)
        return kPdFailure;
    std::memcpy(driveInfo, pdInfo, HX_PD_INFO_SIZE);
    return 0;
}

uint32_t PdDataQmx::getPDVendorName(char* name) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!name)
        return kPdFailure;
    std::memcpy(name, pdInfo->inquiryData + 8, 8);
    name[8] = '\0';
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getPDVendorName) vendName=%s ", pdInfo->deviceId, name);
    return 0;
}

uint32_t PdDataQmx::isPdEpd(uint32_t* out) {
    return field(this, "isPdEpd", out, [](const HX_PD_INFO& i) { return i.properties.isEpd; });
}
