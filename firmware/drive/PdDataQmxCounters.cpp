// Link error counters of a drive (from the drive, from the expander PHY it is
// attached to, and the firmware's per-device and per-slot counters) and the
// firmware's drive performance-monitoring data. They hand out raw buffers.
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "firmware/drive/PdDataQmx.h"
#include "output/DebugLog.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

enum : uint32_t {
    kCounterBufferSize = 512,
    kSmpRequestSize = 12,
    kSmpResponseSize = 1032,
    kErrorStatsSize = 516,
    kErrorStatsCounters = 256,
    kDpmHistSize = 152,
    kDpmSumSize = 56,
    kDpmExSize = 400,
    kDpmSmallSize = 40,
};

// A SATA drive's PHY event counters log through ATA PASS-THROUGH(16); `reset`
// sets the feature that clears the counters after the read.
void sataCounterCdb(uint8_t* cdb, bool reset) {
    const uint8_t base[16] = {0x85, 0x08, 0x0E, 0x00, 0x00, 0x00, 0x01, 0x00,
                              0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2F, 0x00};
    std::memcpy(cdb, base, sizeof(base));
    if (reset)
        cdb[4] = 0x01;
}

// Mailbox of HX_DCMD_PD_ERROR_STATS.
HX_DCMD_MBOX statsMbox(uint8_t reset, uint8_t selector, uint16_t id, uint16_t enclosure) {
    HX_DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof(mbox));
    uint8_t* b = mbox.b;
    b[0] = reset;
    b[1] = selector;
    storeLe16(b + 2, id);
    storeLe16(b + 4, enclosure);
    return mbox;
}

} // namespace

uint32_t PdDataQmx::getDrvErrCounters(void** counters) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getDrvErrCounters) ", pdInfo->deviceId);
    if (!counters)
        return kPdFailure;
    uint8_t intf = pdInfo->intf.deviceInterface;
    if (intf == HX_PD_INTF_NVME)
        return kPdFailure;
    uint8_t* buffer = new (std::nothrow) uint8_t[kCounterBufferSize];
    if (!buffer)
        return kPdFailure;
    std::memset(buffer, 0, kCounterBufferSize);
    uint8_t target = static_cast<uint8_t>(pdInfo->deviceId);
    if (intf == HX_PD_INTF_SATA) {
        uint8_t cdb[16];
        sataCounterCdb(cdb, false);
        if (sendDriveScsi(cdb, sizeof(cdb), buffer, kCounterBufferSize, 0, target) != 0) {
            delete[] buffer;
            return kPdFailure;
        }
    } else {
        const uint8_t cdb[10] = {0x4D, 0x00, 0x58, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00};
        status = sendDriveScsi(cdb, sizeof(cdb), buffer, kCounterBufferSize, 0, target);
        if (status != 0) {
            delete[] buffer;
            return status;
        }
    }
    *counters = buffer;
    return 0;
}

uint32_t PdDataQmx::resetDrvErrCounters() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::resetDrvErrCounters) ", pdInfo->deviceId);
    uint8_t intf = pdInfo->intf.deviceInterface;
    if (intf == HX_PD_INTF_NVME)
        return kPdFailure;
    uint8_t buffer[kCounterBufferSize];
    std::memset(buffer, 0, sizeof(buffer));
    uint8_t target = static_cast<uint8_t>(pdInfo->deviceId);
    if (intf == HX_PD_INTF_SATA) {
        uint8_t cdb[16];
        sataCounterCdb(cdb, true);
        return sendDriveScsi(cdb, sizeof(cdb), buffer, sizeof(buffer), 0, target);
    }
    const uint8_t cdb[10] = {0x4C, 0x02, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    DcdbQmxDpParams params(kFrameCmdPdScsi, target, 0, sizeof(cdb), cdb, sizeof(buffer), buffer, kDirToCtrl,
                           0, 0, 0, 0);
    return static_cast<uint32_t>(controller->execute(&params));
}

uint32_t PdDataQmx::getPhyEnclErrorCounters(uint64_t sasAddress, uint8_t phy, uint8_t** response) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getPhyEnclErrorCounters) ", pdInfo->deviceId);
    if (!response)
        return kPdFailure;
    uint8_t request[kSmpRequestSize];
    std::memset(request, 0, sizeof(request));
    request[0] = 0x40; // SMP request
    request[1] = 0x11; // REPORT PHY ERROR LOG
    request[9] = phy;
    uint8_t* answer = static_cast<uint8_t*>(std::calloc(1, kSmpResponseSize));
    if (!answer)
        return kPdFailure;
    SMPQmxDpParams params(kFrameCmdSmp, static_cast<uint32_t>(sasAddress),
                          static_cast<uint32_t>(sasAddress >> 32), 3, request, answer, sizeof(request),
                          kSmpResponseSize, 0x11, 0x40, 0, 0, 0);
    status = static_cast<uint32_t>(controller->execute(&params));
    *response = answer; // the caller's, whatever the status
    return status;
}

uint32_t PdDataQmx::getDrvPhyErrorCounters(uint32_t* first, uint32_t* second) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(3, "Drive deviceID=%d (PdDataQmx::getDrvPhyErrorCounters) ", pdInfo->deviceId);
    uint8_t stats[kErrorStatsSize];
    std::memset(stats, 0, sizeof(stats));
    DcmdQmxDpParams byDevice(HX_DCMD_PD_ERROR_STATS, statsMbox(0, 1, pdInfo->deviceId, 0), stats,
                             sizeof(stats));
    status = static_cast<uint32_t>(controller->execute(&byDevice));
    if (status != 0)
        return status;
    // 256 counters after a 4-byte head; a device id past them has no counter.
    uint16_t device = pdInfo->deviceId;
    if (first)
        *first = device < kErrorStatsCounters ? loadLe16(stats + 4 + 2 * device) : 0;
    std::memset(stats, 0, sizeof(stats));
    DcmdQmxDpParams bySlot(HX_DCMD_PD_ERROR_STATS, statsMbox(0, 2, pdInfo->slotNumber, pdInfo->enclDeviceId),
                           stats, sizeof(stats));
    status = static_cast<uint32_t>(controller->execute(&bySlot));
    if (status == 0 && second)
        *second = loadLe16(stats + 4 + 2 * pdInfo->slotNumber);
    return status;
}

uint32_t PdDataQmx::resetDrvPhyErrorCounters(uint32_t path) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(3, "Drive deviceID=%d (PdDataQmx::resetDrvPhyErrorCounters) selector=%u", pdInfo->deviceId,
             path);
    HX_DCMD_MBOX mbox;
    if (path == 1)
        mbox = statsMbox(1, 1, pdInfo->deviceId, 0);
    else if (path == 2)
        mbox = statsMbox(1, 2, pdInfo->slotNumber, pdInfo->enclDeviceId);
    else
        return 0;
    DcmdQmxDpParams params(HX_DCMD_PD_ERROR_STATS, mbox, nullptr, 0);
    return static_cast<uint32_t>(controller->execute(&params));
}

namespace {

uint32_t readDpm(Controller* controller, uint32_t ref, uint32_t type, uint8_t* buffer, uint32_t length) {
    DcmdQmxDpParams params(HX_DCMD_DPM_GET_DATA, ref, type, 0, buffer, length);
    params.setBufferSize(length);
    return static_cast<uint32_t>(controller->execute(&params));
}

} // namespace

uint32_t PdDataQmx::getDpmHistDataSum(void* history) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!history)
        return kPdFailure;
    std::memset(history, 0, kDpmHistSize);
    status = readDpm(controller, pdRef(), 3, static_cast<uint8_t*>(history), kDpmHistSize);
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getDpmHistDataSum) DCMD=HX_DCMD_DPM_GET_DATA retcode=%d",
             pdInfo->deviceId, static_cast<int>(status));
    return status;
}

uint32_t PdDataQmx::getDpmDataSum(uint32_t dataType, void* buffer) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!buffer)
        return kPdFailure;
    uint8_t local[kDpmSumSize];
    std::memset(local, 0, sizeof(local));
    status = readDpm(controller, pdRef(), dataType, local, sizeof(local));
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getDpmDataSum) DCMD=HX_DCMD_DPM_GET_DATA retcode=%d",
             pdInfo->deviceId, static_cast<int>(status));
    if (status == 0)
        std::memcpy(buffer, local, sizeof(local));
    return status;
}

uint32_t PdDataQmx::getDpmDataEx(uint32_t dataType, void* buffer) {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    if (!buffer)
        return kPdFailure;
    uint8_t local[kDpmExSize];
    std::memset(local, 0, sizeof(local));
    uint32_t length = dataType == 2 ? kDpmExSize : kDpmSmallSize;
    status = readDpm(controller, pdRef(), dataType, local, length);
    debugLog(4,
             "Drive deviceID=%d (PdDataQmx::getDpmDataEx) dataType=%d DCMD=HX_DCMD_DPM_GET_DATA retcode=%d",
             pdInfo->deviceId, static_cast<int>(dataType), static_cast<int>(status));
    if (status == 0)
        std::memcpy(buffer, local, length);
    return status;
}
