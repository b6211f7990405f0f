#include "hbalib/ir3/Ir3Passthru.h"

#include <cstring>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Scsi.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaPassthru.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

// The cached drive of a device id: its target id, device handle and
// physical disk number, copied under the reader gate.
uint32_t cachedDrive(uint32_t ctrlId, uint16_t deviceId, QV_PD_ENTRY* drive) {
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl) {
        Ir3DebugLog("Error: Invalid ctrlId %d", ctrlId);
        return QV_ERR_INVALID_CTRL;
    }
    WaitAndGetReadAccess(0);
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(&ctrl->pdInfo, deviceId);
    if (entry)
        *drive = *entry;
    ReleaseReadAccess();
    return entry ? 0u : static_cast<uint32_t>(QV_ERR_DEVICE_NOT_PRESENT);
}

// What the IR3 library gives the shared pass-through.
class Ir3PassthruKind final : public HbaPassthruKind {
public:
    const HbaKind& kind() const override { return gIr3Kind; }
    uint32_t deviceHandle(uint32_t ctrlId, uint16_t targetId, uint16_t* handle) const override {
        return mapBusTargetToDevHandle(ctrlId, 0, targetId, handle, QV_MAP_IDENTITY);
    }

    bool replyFrameBytes(uint32_t ctrlId, uint32_t* bytes) const override {
        CQvCtrl* ctrl = GetCtrl(ctrlId);
        if (!ctrl)
            return false;
        *bytes = static_cast<uint32_t>(ctrl->m_iocFactsReply.ReplyFrameSize) * 4u;
        return true;
    }

    void log(const char* text) const override { Ir3DebugLog("%s", text); }
};

const Ir3PassthruKind kPassthru{};

uint32_t fireSata(uint32_t ctrlId, uint16_t targetId, uint8_t* block, uint32_t blockSize) {
    return HbaSataPassthru(kPassthru, ctrlId, targetId, block, blockSize);
}

} // namespace

uint32_t SendSCSIPassthru(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("SendSCSIPassthru");
    if (plcp->dataSize < QV_SCSI_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* block = static_cast<uint8_t*>(plcp->pData);
    QV_PD_ENTRY drive;
    uint32_t status = cachedDrive(plcp->ctrlId, HbaGet16(block + QV_SCSI_PT_TARGET), &drive);
    if (status != 0)
        return status;
    // A drive the RAID firmware hides is reached through its device handle.
    if (drive.physDiskNum < 0xFF) {
        HbaPut16(block + QV_SCSI_PT_TARGET, drive.physDiskNum);
        return FireScsiCmd(plcp->ctrlId, drive.DeviceHandle, block, plcp->dataSize, QV_ADDR_RAID);
    }
    HbaPut16(block + QV_SCSI_PT_TARGET, drive.targetId);
    return FireScsiCmd(plcp->ctrlId, drive.targetId, block, plcp->dataSize, QV_ADDR_TARGET);
}

uint32_t SendSMPPassthru(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("SendSMPPassthru");
    if (plcp->dataSize < QV_SMP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return FireSMPCmd(plcp->ctrlId, static_cast<uint8_t*>(plcp->pData), plcp->dataSize);
}

uint32_t SendSTPPassthru(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("SendSTPPassthru");
    if (plcp->dataSize < QV_STP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* block = static_cast<uint8_t*>(plcp->pData);
    QV_PD_ENTRY drive;
    uint32_t status = cachedDrive(plcp->ctrlId, block[QV_STP_PT_TARGET], &drive);
    if (status != 0)
        return status;
    // The block holds 8 bits of the target id; the request is addressed by
    // the whole id so that a drive above 255 never reaches another drive.
    block[QV_STP_PT_TARGET] = static_cast<uint8_t>(drive.targetId);
    return fireSata(plcp->ctrlId, drive.targetId, block, plcp->dataSize);
}

uint32_t FireSMPCmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize) {
    QvScope scope("FireSMPCmd");
    return HbaSmpPassthru(kPassthru, ctrlId, block, blockSize);
}

uint32_t FireSATACmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize) {
    QvScope scope("FireSATACmd");
    if (blockSize < QV_STP_PT_HEADER)
        return QV_ERR_INCORRECT_DATA_SIZE;
    return fireSata(ctrlId, block[QV_STP_PT_TARGET], block, blockSize);
}

} // namespace __VEK_PELLIX_IR3__
