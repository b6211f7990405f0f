// The enclosure list and the controller and system health (shared with the
// IT library, hbalib/port/HbaEnclosureList): this library's drive list,
// device cache and page readers; a volume member's INQUIRY goes to its
// device handle, and the system health runs each controller under its lock.
#include <cstring>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3CtrlInfo.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Drives.h"
#include "hbalib/ir3/Ir3Enclosure.h"
#include "hbalib/ir3/Ir3Raid.h"
#include "hbalib/ir3/Ir3Scsi.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaEnclosureList.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

// What the IR3 library gives the shared enclosure list and health.
class Ir3EnclListKind final : public HbaEnclListKind {
public:
    const HbaEnclKind& encl() const override { return gIr3EnclKind; }
    uint32_t ctrlInfo(uint32_t ctrlId, uint8_t* block) const override {
        return GetCtrlInfoFunc(ctrlId, block);
    }
    void sleepMs(uint32_t milliseconds) const override { QVSleep(milliseconds); }
    bool oemrdPosition() const override { return false; }
    bool markEmptySlotWord() const override { return false; }

    // A listed adapter that failed discovery is not asked.
    bool controllerPresent(uint32_t ctrlId) const override {
        CQvCtrl* ctrl = GetCtrl(ctrlId);
        return ctrl && ctrl->failedStatus == 0;
    }

    uint32_t driveList(uint32_t ctrlId, HX_PD_LIST* list) const override {
        return GetPDListIR(ctrlId, reinterpret_cast<uint8_t*>(list), sizeof(*list));
    }

    void cachedDevice(uint32_t ctrlId, uint16_t deviceId, HbaEnclDevice* device) const override {
        CQvIRPDInfo* cache = CacheOf(ctrlId);
        QV_PD_ENTRY* entry = cache ? GetPdInfoByDeviceId(cache, deviceId) : nullptr;
        QV_PD_ENTRY copy;
        if (entry) {
            copy = *entry;
        } else {
            std::memset(&copy, 0, sizeof(copy));
            copy.reset();
        }
        *device = {copy.enclType, copy.targetId, copy.DeviceHandle, copy.EnclIndex, copy.EnclDeviceId};
    }

    // A member of a volume is addressed by its device handle.
    uint32_t inquiry(uint32_t ctrlId, const HbaEnclDevice& device, uint8_t* out,
                     uint8_t length) const override {
        QV_PD_VOLUME_INFO volume;
        GetPDVolumeInfo(ctrlId, device.targetId, &volume);
        bool member = volume.volumeKind != 0;
        return FireSCSIInquiry(ctrlId, member ? device.deviceHandle : device.targetId,
                               member ? QV_ADDR_RAID : QV_ADDR_TARGET, length, out, 0);
    }

    uint32_t enclosurePage0(uint32_t ctrlId, uint16_t enclIndex, MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0* out,
                            uint8_t* oemrd) const override {
        *oemrd = 0;
        uint8_t* page = QvAllocZeroed(sizeof(*out));
        if (!page)
            return QV_ERR_MEMORY_ALLOC;
        uint32_t status = GetSASEnclosurePage0(ctrlId, enclIndex, &page);
        if (status == 0)
            std::memcpy(out, page, sizeof(*out));
        else
            Ir3DebugLog("GetEnclListFunc: SAS Enclosure Page 0 failed 0x%x for handle %u\n", status,
                        enclIndex);
        delete[] page;
        return status;
    }

    uint32_t devicePage0(uint32_t ctrlId, uint16_t handle, MPI2_CONFIG_PAGE_SAS_DEV_0* out) const override {
        uint8_t* device = nullptr;
        uint32_t status = GetSASDevicePage0(ctrlId, handle, 2, &device);
        if (!device)
            return QV_ERR_MEMORY_ALLOC;
        if (status == 0)
            std::memcpy(out, device, sizeof(*out));
        delete[] device;
        return status;
    }

    uint32_t manufacturing7(uint32_t ctrlId, uint8_t** page, uint32_t* length) const override {
        *page = nullptr;
        return QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 7, 0, 64, page, length);
    }

    // Disks that are not incompatible (1) or offline (2) in their volume.
    uint16_t usableDisks(uint32_t ctrlId) const override {
        CQvCtrl* ctrl = GetCtrl(ctrlId);
        if (!ctrl)
            return 0;
        uint16_t usable = 0;
        WaitAndGetReadAccess(0);
        CQvIRPDInfo& cache = ctrl->pdInfo;
        for (uint32_t i = 0; i < cache.m_count && i < QV_MAX_PD_ENTRIES; ++i) {
            const QV_PD_ENTRY& e = cache.m_pdInfo[i];
            if (e.DeviceHandle != 0xFFFF && e.scsiDevType == 0 && e.physDiskState != 1 &&
                e.physDiskState != 2)
                ++usable;
        }
        ReleaseReadAccess();
        return usable;
    }

    // Controller commands run under the controller's lock.
    bool takeSlot(uint32_t index, uint32_t* ctrlId, void** held) const override {
        CQvCtrl* ctrl = GetCtrlByIndex(index);
        if (!ctrl || QVAcquireMutex(&ctrl->lock) != 0)
            return false;
        *ctrlId = ctrl->ctrlId;
        *held = ctrl;
        return true;
    }

    void releaseSlot(void* held) const override { QVReleaseMutex(&static_cast<CQvCtrl*>(held)->lock); }

    uint32_t controllerCount() const override { return gQVSystemIR.ctrlCount; }
};

const Ir3EnclListKind kEnclList{};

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

} // namespace __VEK_PELLIX_IR3__
