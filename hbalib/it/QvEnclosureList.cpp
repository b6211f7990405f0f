// The enclosure list and the controller and system health (shared with the
// IR3 library, hbalib/port/HbaEnclosureList): this library's drive list,
// device cache and page readers; its extended position may come from the
// enclosure page's OEM value.
#include <cstring>
#include <memory>
#include <new>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvCtrlInfo.h"
#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvDriveList.h"
#include "hbalib/it/QvEnclosure.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/port/HbaEnclosureList.h"

namespace {

struct Buffer {
    explicit Buffer(size_t size) : bytes(new (std::nothrow) uint8_t[size]) {
        if (bytes)
            std::memset(bytes.get(), 0, size);
    }
    uint8_t* get() const { return bytes.get(); }
    // The page readers may replace a buffer by a larger one.
    uint8_t** slot() {
        raw = bytes.release();
        return &raw;
    }
    void keep() { bytes.reset(raw); }
    std::unique_ptr<uint8_t[]> bytes;
    uint8_t* raw = nullptr;
};

const uint32_t kOemrdOffset = 32; // OEMRD of SAS Enclosure Page 0

devSel selection(uint32_t ctrlId, uint16_t handle, uint8_t form) {
    devSel sel;
    std::memset(&sel, 0, sizeof(sel));
    sel.ctrlId = ctrlId;
    sel.handle = handle;
    sel.form = form;
    return sel;
}

// Reads one page by a device page reader into a buffer it may replace.
uint32_t readInto(uint32_t (*reader)(const devSel*, uint8_t**), const devSel& sel, Buffer* buffer) {
    uint8_t** slot = buffer->slot();
    uint32_t status = reader(&sel, slot);
    buffer->keep();
    return status;
}

// What the IT library gives the shared enclosure list and health.
class ItEnclListKind final : public HbaEnclListKind {
public:
    const HbaEnclKind& encl() const override { return gItEnclKind; }
    uint32_t ctrlInfo(uint32_t ctrlId, uint8_t* block) const override {
        return GetCtrlInfoFunc(ctrlId, block);
    }
    void sleepMs(uint32_t milliseconds) const override { QVSleep(milliseconds); }
    bool oemrdPosition() const override { return true; }
    bool markEmptySlotWord() const override { return true; }

    // A listed adapter that failed discovery is not asked.
    bool controllerPresent(uint32_t ctrlId) const override {
        CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
        return ctrl && ctrl->failedStatus == 0;
    }

    uint32_t driveList(uint32_t ctrlId, HX_PD_LIST* list) const override {
        return GetPDListIT(ctrlId, list, sizeof(*list));
    }

    void cachedDevice(uint32_t ctrlId, uint16_t deviceId, HbaEnclDevice* device) const override {
        CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
        QV_PD_ENTRY* entry = ctrl ? GetPdInfoByDeviceId(&ctrl->pdInfo, deviceId) : nullptr;
        QV_PD_ENTRY copy;
        if (entry)
            copy = *entry;
        else
            QvPdEntry_Reset(&copy);
        *device = {copy.enclType, copy.targetId, copy.DeviceHandle, copy.EnclIndex, copy.EnclDeviceId};
    }

    uint32_t inquiry(uint32_t ctrlId, const HbaEnclDevice& device, uint8_t* out,
                     uint8_t length) const override {
        devSel sel;
        std::memset(&sel, 0, sizeof(sel));
        sel.ctrlId = ctrlId;
        sel.targetId = device.targetId;
        sel.handle = device.deviceHandle;
        return FireSCSIInquiry(&sel, length, out, 0);
    }

    uint32_t enclosurePage0(uint32_t ctrlId, uint16_t enclIndex, MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0* out,
                            uint8_t* oemrd) const override {
        Buffer page(sizeof(*out));
        if (!page.get())
            return QV_ERR_MEMORY_ALLOC;
        uint32_t status = readInto(&GetSASEnclosurePage0, selection(ctrlId, enclIndex, 1), &page);
        if (status != 0) {
            QvDebugLog(QV_DBG_ERROR, "GetSASEnclosurePage0 failed 0x%x for handle %u", status, enclIndex);
            return status;
        }
        std::memcpy(out, page.get(), sizeof(*out));
        *oemrd = page.get()[kOemrdOffset];
        return 0;
    }

    uint32_t devicePage0(uint32_t ctrlId, uint16_t handle, MPI2_CONFIG_PAGE_SAS_DEV_0* out) const override {
        Buffer device(sizeof(*out));
        if (!device.get())
            return QV_ERR_MEMORY_ALLOC;
        uint32_t status = readInto(&GetSASDevicePage0, selection(ctrlId, handle, 2), &device);
        if (status == 0)
            std::memcpy(out, device.get(), sizeof(*out));
        return status;
    }

    uint32_t manufacturing7(uint32_t ctrlId, uint8_t** page, uint32_t* length) const override {
        Buffer mfg(64);
        if (!mfg.get()) {
            *page = nullptr;
            return QV_ERR_MEMORY_ALLOC;
        }
        uint8_t** slot = mfg.slot();
        uint32_t status = QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 7, 0, 64, slot, length);
        mfg.keep();
        *page = mfg.bytes.release();
        return status;
    }

    uint16_t usableDisks(uint32_t ctrlId) const override {
        CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
        uint16_t usable = 0;
        for (QV_PD_ENTRY* e = ctrl ? GetFirstDevice(&ctrl->pdInfo, 0) : nullptr; e;
             e = GetNextDevice(&ctrl->pdInfo, e, 0)) {
            if (e->scsiDevType == 0 && e->physDiskState != 1 && e->physDiskState != 2)
                ++usable;
        }
        return usable;
    }

    bool takeSlot(uint32_t index, uint32_t* ctrlId, void**) const override {
        CQvCtrl* ctrl = GetCtrlByIndex(&gQVSystemIT, index);
        if (!ctrl)
            return false;
        *ctrlId = ctrl->ctrlId;
        return true;
    }

    void releaseSlot(void*) const override {}

    uint32_t controllerCount() const override { return gQVSystemIT.ctrlCount; }
};

const ItEnclListKind kEnclList{};

} // namespace

uint32_t GetEnclList(QV_LIB_CMD_PARAM* plcp) {
    return HbaEnclListCommand(kEnclList, plcp);
}

uint32_t GetCtrlHealth(QV_LIB_CMD_PARAM* plcp) {
    return HbaCtrlHealthCommand(kEnclList, plcp);
}

uint32_t GetSystemHealth(QV_LIB_CMD_PARAM* plcp) {
    return HbaSystemHealthCommand(kEnclList, plcp);
}
