// Power-on hours of a drive, read from the drive itself after an optional short
// self-test: SMART attribute 9 of a directly attached SATA drive, or the
// self-test results log page of a SAS drive.
#include <cstring>

#include "firmware/drive/DriveDecode.h"
#include "firmware/drive/PdDataQmx.h"
#include "output/DebugLog.h"
#include "transport/Controller.h"
#include "transport/DpParams.h"
#include "transport/QmxDataProvider.h"
#include "transport/System.h"

namespace {

enum : uint32_t {
    kSelfTestPollLimit = 100, // 3-second waits: five minutes at most
    kSmartSize = 512,
    kFisSize = 20,
    kStpFlagsRead = 17,
    kSelfTestPageSize = 32,
};

const char kNoHours[] = "Unable to retrieve accumulated power on hours from the drive";

} // namespace

int64_t PdDataQmx::readBigEndian16(const uint8_t* buffer, uint32_t offset) {
    return (static_cast<int64_t>(buffer[offset]) << 8) | buffer[offset + 1];
}

void PdDataQmx::waitForSelfTest() {
    System::getInstance()->sleep(3);
}

uint32_t PdDataQmx::requestSenseData(uint8_t target, uint32_t* senseKey, uint32_t* asc, uint32_t* ascq,
                                     std::string* message) {
    debugLog(4, "Drive deviceID=%d (PdDataQmx::requestSenseData) ", logDeviceId());
    uint8_t data[512];
    std::memset(data, 0, sizeof(data));
    const uint8_t cdb[6] = {0x03, 0x00, 0x00, 0x00, 0x14, 0x00};
    uint32_t status = sendDriveScsi(cdb, sizeof(cdb), data, 256, 0, target);
    if (status != 0) {
        if (message)
            *message = "Unable to retrieve the sense data from the drive";
        return status;
    }
    drivedecode::senseFields(data, 20, senseKey, asc, ascq);
    return 0;
}

uint32_t PdDataQmx::getSASPdPOH(uint8_t* page) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getSASPdPOH) ", pdInfo->deviceId);
    if (!page)
        return kPdFailure;
    const uint8_t cdb[10] = {0x4D, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00};
    return sendDriveScsi(cdb, sizeof(cdb), page, kSelfTestPageSize, 0,
                         static_cast<uint8_t>(pdInfo->deviceId));
}

uint32_t PdDataQmx::getPDPowerOnHours(uint64_t* hours, std::string* message, uint8_t ignoreSelfTest) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!QmxDataProvider::getProvider(255))
        return kPdFailure;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getPDPowerOnHours) ", pdInfo->deviceId);
    std::string scratch;
    std::string& text = message ? *message : scratch;
    uint8_t target = static_cast<uint8_t>(pdInfo->deviceId);
    if (!ignoreSelfTest) {
        uint8_t buffer[512];
        std::memset(buffer, 0, sizeof(buffer));
        const uint8_t cdb[6] = {0x1D, 0x20, 0x00, 0x00, 0x00, 0x00};
        DcdbQmxDpParams params(kFrameCmdPdScsi, target, 0, sizeof(cdb), cdb, 256, buffer, kDirNone, 0, 0, 0,
                               0);
        status = static_cast<uint32_t>(controller->execute(&params));
        if (status != 0) {
            text = "Self test failed or un-supported on the drive.";
            return status;
        }
        uint32_t key = 0;
        uint32_t asc = 0;
        uint32_t ascq = 0;
        bool known = false;
        // Poll while the drive reports the self-test in progress, a bounded
        // number of times.
        for (uint32_t poll = 0;; ++poll) {
            uint32_t k = key, a = asc, q = ascq;
            status = requestSenseData(target, &k, &a, &q, &text) & 0xFFFF;
            if (status != 0)
                break;
            known = true;
            key = k;
            asc = a;
            ascq = q;
            if (!(key == 2 && asc == 0x04 && ascq == 0x09))
                break;
            if (poll >= kSelfTestPollLimit) {
                debugLog(2, "Drive deviceID=%d (PdDataQmx::getPDPowerOnHours) self-test still running",
                         pdInfo->deviceId);
                break;
            }
            waitForSelfTest();
        }
        if (!known)
            return status; // no sense data at all: the self-test outcome is unknown
        if (key != 0) {
            text = "Self test failed on the drive";
            return kPdFailure;
        }
    }
    uint8_t intf = pdInfo->intf.deviceInterface;
    uint64_t value = 0;
    if (intf == HX_PD_INTF_SATA && pdInfo->satBridgeExists == 0) {
        uint8_t fis[kFisSize];
        std::memset(fis, 0, sizeof(fis));
        fis[0] = 0x27;
        fis[1] = 0x80;
        fis[2] = 0xB0;
        fis[3] = 0xD0;
        fis[5] = 0x4F;
        fis[6] = 0xC2;
        fis[12] = 1;
        uint8_t response[kFisSize];
        std::memset(response, 0, sizeof(response));
        uint8_t smart[kSmartSize];
        std::memset(smart, 0, sizeof(smart));
        StpQmxDpParams params(kFrameCmdStp, target, 0, fis, sizeof(fis), response, sizeof(smart), smart,
                              kDirFromCtrl, kStpFlagsRead, 0, 0, 0, 0);
        status = static_cast<uint32_t>(controller->execute(&params));
        if (status != 0) {
            text = kNoHours;
            return status;
        }
        // Without attribute 9 the drive reports no hours: 0.
        drivedecode::sataPowerOnHours(smart, sizeof(smart), &value);
    } else if (intf == HX_PD_INTF_SAS) {
        uint8_t page[kSelfTestPageSize];
        std::memset(page, 0, sizeof(page));
        status = getSASPdPOH(page) & 0xFFFF;
        if (status != 0) {
            text = kNoHours;
            return status;
        }
        if (!drivedecode::sasPowerOnHours(page, sizeof(page), &value)) {
            text = kNoHours;
            return kPdFailure;
        }
    } else {
        text = "Un-supported drive";
        return kPdFailure;
    }
    if (hours)
        *hours = value;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getPDPowerOnHours) poh=%d", pdInfo->deviceId,
             static_cast<int>(static_cast<uint32_t>(value)));
    return 0;
}
