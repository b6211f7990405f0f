// Enclosure services: the SES pages of an enclosure processor, sent through
// the SCSI pass-through, with the configuration block, the status blocks, a
// temperature threshold and a shutdown built on them (shared with the IR3
// library, hbalib/port/HbaEnclosure); and the copy of each enclosure's data
// onto its drives after a device cache rebuild.
#include "hbalib/it/QvEnclosure.h"

#include <cstring>
#include <memory>
#include <new>

#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvPassthru.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/port/HbaEnclosure.h"
#include "hbalib/port/HbaSesBlocks.h"

namespace {

const uint16_t kScsiTimeout = 180;

void putU16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}
void putU32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
uint32_t getU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// What the IT library gives the shared enclosure services: its SES pages
// go by SCSI pass-through, and the extended status reads the page at its
// usual length.
class ItEnclKind final : public HbaEnclKind {
public:
    const HbaKind& kind() const override { return gItKind; }
    uint32_t statusExPageSize() const override { return QV_ENCL_PAGE_SIZE; }

    void unknownElement(uint8_t type) const override {
        QvDebugLog(QV_DBG_ERROR,
                   "%s: Unknown SES element type 0x%x. Anything >= 0x80 is Vendor Defined, so ignore.",
                   "GetEnclStatusExFunc", type);
    }

    void log(const char* text) const override { QvDebugLog(QV_DBG_ENTRY, "%s", text); }

    // The target id of a cached enclosure device.
    uint32_t findDevice(uint32_t ctrlId, uint16_t devId, uint16_t* targetId,
                        bool* isEnclosure) const override {
        CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
        if (!ctrl)
            return QV_ERR_INVALID_CTRL;
        QV_PD_ENTRY* entry = GetPdInfoByDeviceId(&ctrl->pdInfo, devId);
        if (!entry)
            return QV_ERR_DEVICE_NOT_PRESENT;
        *targetId = entry->targetId;
        *isEnclosure = entry->DeviceId == entry->EnclDeviceId;
        return 0;
    }

    // One SCSI pass-through request of a page, in either direction.
    uint32_t transfer(uint32_t ctrlId, uint16_t targetId, const uint8_t cdb[6], bool write, uint16_t length,
                      uint8_t* data, uint32_t* transferred) const override {
        uint8_t direction = write ? QV_PT_DIR_WRITE : QV_PT_DIR_READ;
        uint32_t size = QV_SCSI_PT_HEADER + length;
        std::unique_ptr<uint8_t[]> request(new (std::nothrow) uint8_t[size]());
        uint8_t* block = request.get();
        if (!block)
            return QV_ERR_MEMORY_ALLOC;
        putU16(block + QV_SCSI_PT_TARGET, targetId);
        block[QV_SCSI_PT_READ_MARK] = 1;
        block[QV_SCSI_PT_DIRECTION] = direction;
        putU16(block + QV_SCSI_PT_TIMEOUT, kScsiTimeout);
        block[QV_SCSI_PT_CDB_LENGTH] = 6;
        std::memcpy(block + QV_SCSI_PT_CDB, cdb, 6);
        putU32(block + QV_SCSI_PT_DATA_LENGTH, length);
        if (write)
            std::memcpy(block + QV_SCSI_PT_HEADER, data, length);
        uint32_t status = FireScsiCmd(ctrlId, block, size);
        if (status == 0 && !write) {
            uint32_t count = getU32(block + QV_SCSI_PT_DATA_LENGTH);
            if (count > length)
                count = length;
            std::memcpy(data, block + QV_SCSI_PT_HEADER, count);
            if (transferred)
                *transferred = count;
        }
        return status;
    }
};

const ItEnclKind kEnclKind{};

} // namespace

const HbaEnclKind& gItEnclKind = kEnclKind;

uint32_t GetEnclConfig(QV_LIB_CMD_PARAM* plcp) {
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    return HbaEnclConfigCommand(gItEnclKind, plcp);
}

uint32_t GetEnclStatus(QV_LIB_CMD_PARAM* plcp) {
    return HbaEnclStatusCommand(gItEnclKind, false, plcp);
}

uint32_t GetEnclStatusExFunc(uint32_t ctrlId, uint16_t enclDevId, uint32_t bufferLength, uint8_t* block) {
    return HbaEnclStatusBlock(gItEnclKind, true, ctrlId, enclDevId, bufferLength, block);
}

uint32_t GetEnclStatusEx(QV_LIB_CMD_PARAM* plcp) {
    return HbaEnclStatusCommand(gItEnclKind, true, plcp);
}

uint32_t SetEnclElement(QV_LIB_CMD_PARAM* plcp) {
    return HbaEnclSetElementCommand(gItEnclKind, plcp);
}

uint32_t ShutdownEncl(QV_LIB_CMD_PARAM* plcp) {
    QvTrace scope("ShutdownEncl");
    if (!plcp)
        return QV_ERR_NULL_POINTER;
    return HbaEnclShutdown(gItEnclKind, plcp->ctrlId, plcp->devId);
}

void UpdateEnclInfo(CQvCtrl* ctrl) {
    QvTrace scope("UpdateEnclInfo");
    CQvITPDInfo* cache = &ctrl->pdInfo;
    for (QV_PD_ENTRY* e = GetFirstDevice(cache, 1); e; e = GetNextDevice(cache, e, 1)) {
        if (e->DeviceId != e->EnclDeviceId || e->EnclDeviceId == 0xFFFF)
            continue;
        for (QV_PD_ENTRY* d = GetFirstDevice(cache, 1); d; d = GetNextDevice(cache, d, 1)) {
            bool sameIndex = d->EnclIndex == e->EnclIndex;
            bool sameSep = d->sepDevHandle != 0xFFFF && d->sepDevHandle == e->sepDevHandle;
            if (!sameIndex && !sameSep)
                continue;
            d->EnclDeviceId = e->EnclDeviceId;
            d->PartnerEnclDeviceId = e->PartnerEnclDeviceId;
            d->enclType = e->enclType;
            d->sgpioEnclHandle = e->sgpioEnclHandle;
        }
    }
}
