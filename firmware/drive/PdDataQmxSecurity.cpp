// Drive security: the lock key id, recovering a locked drive, securing a JBOD
// drive, reprovisioning, secure erase and sanitize. One DCMD each.
#include <cstring>

#include "firmware/drive/PdDataQmx.h"
#include "output/DebugLog.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

enum : uint32_t { kKeyIdBufferSize = 256 };

uint32_t bytes4to7(uint8_t byte4, uint8_t byte5, uint8_t byte6, uint8_t byte7) {
    return static_cast<uint32_t>(byte4) | (static_cast<uint32_t>(byte5) << 8) |
           (static_cast<uint32_t>(byte6) << 16) | (static_cast<uint32_t>(byte7) << 24);
}

} // namespace

// The key id is not logged: identifiers of keys never reach the log.
uint32_t PdDataQmx::getKeyID(std::string* text) {
    uint16_t deviceId = 0;
    uint32_t status = getDeviceId(&deviceId);
    if (status != 0)
        return status;
    char buffer[kKeyIdBufferSize];
    std::memset(buffer, 0, sizeof(buffer));
    DcmdQmxDpParams params(HX_DCMD_CTRL_LOCK_KEY_KEYID_GET, deviceId, 0, 0, buffer, sizeof(buffer), 0, 0);
    status = static_cast<uint32_t>(controller->execute(&params));
    debugLog(
        4, "Drive deviceID=%d (PdDataQmx::getKeyID) calling HX_DCMD_CTRL_LOCK_KEY_KEYID_GET returned with=%d",
        deviceId, static_cast<int>(status));
    if (status == 0 && text)
        text->assign(buffer, strnlen(buffer, sizeof(buffer) - 1));
    return status;
}

uint32_t PdDataQmx::RecoverLocked() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::RecoverLocked) calling DCMD HX_DCMD_PD_RECOVER_LOCKED",
             pdInfo->deviceId);
    return startPdOperations(HX_DCMD_PD_RECOVER_LOCKED, pdRef(), 0, 0);
}

uint32_t PdDataQmx::pdReprovision() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::pdReprovision) calling DCMD HX_DCMD_PD_REPROVISION",
             pdInfo->deviceId);
    return startPdOperations(HX_DCMD_PD_REPROVISION, pdRef(), 0, 0);
}

uint32_t PdDataQmx::setJBODSecure() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::setJBODSecure) calling DCMD HX_DCMD_PD_SECURE_JBOD",
             pdInfo->deviceId);
    return startPdOperations(HX_DCMD_PD_SECURE_JBOD, pdRef(), 0, 0);
}

uint32_t PdDataQmx::startSecureErase(uint8_t eraseType, uint8_t patternA, uint8_t patternB) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (patternA == 0)
        patternA = 0xAA;
    if (patternB == 0)
        patternB = 0x55;
    status = startPdOperations(HX_DCMD_PD_SECURE_ERASE_START, pdRef(),
                               bytes4to7(eraseType, patternA, patternB, 0), 0);
    debugLog(4,
             "Drive deviceID=%d (PdDataQmx::startSecureErase) start erase HX_DCMD_PD_SECURE_ERASE_START "
             "retCode=%d",
             pdInfo->deviceId, static_cast<int>(status));
    return status;
}

uint32_t PdDataQmx::startSanitize(uint8_t type, uint8_t* unrestrictedExit) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    uint8_t flag = unrestrictedExit && *unrestrictedExit ? 1 : 0;
    return startPdOperations(HX_DCMD_PD_SECURE_ERASE_START, pdRef(), bytes4to7(type, 0, 0, flag), 0);
}

uint32_t PdDataQmx::stopSecureErase() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    status = startPdOperations(HX_DCMD_PD_SECURE_ERASE_ABORT, pdRef(), 0, 0);
    debugLog(
        4,
        "Drive deviceID=%d (PdDataQmx::stopSecureErase) start erase HX_DCMD_PD_SECURE_ERASE_ABORT retCode=%d",
        pdInfo->deviceId, static_cast<int>(status));
    return status;
}

uint32_t PdDataQmx::issuePdRefCommand() {
    if (getHxPdInfo() != 0)
        return 0;
    return startPdOperations(HX_DCMD_PD_REF_CMD, pdRef(), 0, 0);
}
