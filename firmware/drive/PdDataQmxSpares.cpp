// Hot spares of a drive: making and removing a spare, its kind, and the drive
// groups a dedicated spare serves.
#include <cstring>
#include <new>
#include <vector>

#include "firmware/drive/PdDataQmx.h"
#include "firmware/records/HxSpare.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

// The header of the controller configuration, as far as the spare walk reads it.
enum : uint32_t {
    kCfgHeaderSize = 32,
    kCfgSizeOffset = 0,
    kCfgArrayCountOffset = 4,
    kCfgArraySizeOffset = 6,
    kCfgLogDrvCountOffset = 8,
    kCfgLogDrvSizeOffset = 10,
    kCfgSparesCountOffset = 12,
};

uint32_t readLe(const uint8_t* bytes, uint32_t offset, uint32_t width) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

// The array references of the drive's spare entry. False without an entry, and
// when the configuration's counts reach past the size it gives for itself.
bool findSpareEntry(const uint8_t* cfg, uint16_t deviceId, std::vector<uint16_t>* refs) {
    uint32_t size = readLe(cfg, kCfgSizeOffset, 4);
    if (size < kCfgHeaderSize)
        return false;
    uint64_t start = kCfgHeaderSize +
                     static_cast<uint64_t>(readLe(cfg, kCfgArrayCountOffset, 2)) * readLe(cfg, kCfgArraySizeOffset, 2) +
                     static_cast<uint64_t>(readLe(cfg, kCfgLogDrvCountOffset, 2)) * readLe(cfg, kCfgLogDrvSizeOffset, 2);
    uint32_t count = readLe(cfg, kCfgSparesCountOffset, 2);
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t offset = start + static_cast<uint64_t>(i) * HX_SPARE_SIZE;
        if (offset + HX_SPARE_SIZE > size)
            return false;
        HX_SPARE spare;
        std::memcpy(&spare, cfg + offset, sizeof(spare));
        if (spare.deviceId != deviceId)
            continue;
        uint8_t arrays = spare.arrayCount > HX_SPARE_MAX_ARRAYS ? static_cast<uint8_t>(HX_SPARE_MAX_ARRAYS) : spare.arrayCount;
        for (uint8_t a = 0; a < arrays; ++a)
            refs->push_back(spare.arrayRef[a]);
        return true;
    }
    return false;
}

bool contains(const std::vector<uint16_t>& refs, uint16_t ref) {
    for (uint16_t r : refs) {
        if (r == ref)
            return true;
    }
    return false;
}

} // namespace

uint32_t PdDataQmx::makeSpare(ArrayList<Array*>* arrays, uint8_t isRevertible, uint8_t isEnclAffinity) {
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!manager)
        return kPdFailure;
    Adapter* adapter = nullptr;
    uint32_t status = static_cast<uint32_t>(manager->getAdapter(&adapter));
    if (status != 0)
        return status;
    if (!adapter)
        return kPdFailure;
    uint16_t revertibleSetting = 1;
    status = adapter->getRevertibleHotSparesState(&revertibleSetting);
    if (status != 0)
        return status;
    status = getHxPdInfo();
    if (status != 0)
        return status;
    // The record names at most 16 arrays: a longer list cannot be sent whole,
    // and a spare for only some of them is not what was asked.
    if (arrays && arrays->getCount() > HX_SPARE_MAX_ARRAYS) {
        debugLog(2, "Drive deviceID=%d (PdDataQmx::makeSpare) %u arrays, at most %u fit", pdInfo->deviceId,
                 arrays->getCount(), HX_SPARE_MAX_ARRAYS);
        return kPdFailure;
    }
    HX_SPARE spare;
    std::memset(&spare, 0, sizeof(spare));
    spare.deviceId = pdInfo->deviceId;
    spare.seqNum = pdInfo->seqNum;
    spare.spareType.dedicated = arrays ? 1 : 0;
    spare.spareType.revertible = revertibleSetting != 0 ? (isRevertible & 1) : 0;
    spare.spareType.enclAffinity = isEnclAffinity & 1;
    if (arrays) {
        spare.arrayCount = static_cast<uint8_t>(arrays->getCount());
        for (uint16_t i = 0; i < arrays->getCount(); ++i) {
            Array* array = arrays->get(i);
            uint16_t ref = 0;
            if (!array || array->getArrayRef(&ref) != 0)
                ref = 0;
            spare.arrayRef[i] = ref;
        }
    }
    debugLog(4, "Making HSP on drive deviceID=%d (PdDataQmx::makeSpare) with isRevertible=%d, isEnclAffinity=%d",
             pdInfo->deviceId, isRevertible, isEnclAffinity);
    DcmdQmxDpParams params(HX_DCMD_CFG_MAKE_SPARE, 0, 0, 0, &spare, sizeof(spare), 0, 0);
    return static_cast<uint32_t>(controller->execute(&params));
}

uint32_t PdDataQmx::removeHsp() {
    uint32_t status = getHxPdInfo();
    if (status != 0)
        return status;
    debugLog(4, "Remove HSP on drive deviceID=%d (PdDataQmx::removeHsp)", pdInfo->deviceId);
    return startPdOperations(HX_DCMD_CFG_REMOVE_SPARE, pdRef(), 0, 0);
}

uint32_t PdDataQmx::isGlobalHSP() {
    if (getHxPdInfo() != 0)
        return 0;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isGlobalHSP) value=%d ", pdInfo->deviceId, pdInfo->state.isGlobalHsp);
    return pdInfo->state.isGlobalHsp;
}

uint32_t PdDataQmx::isDedicatedHSP() {
    if (getHxPdInfo() != 0)
        return 0;
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isDedicatedHSP) value=%d ", pdInfo->deviceId,
             pdInfo->state.isDedicatedHsp);
    return pdInfo->state.isDedicatedHsp;
}

uint32_t PdDataQmx::getDedicatedDGList(ArrayList<uint8_t>* groups) {
    debugLog(3, "Drive deviceID=%d (PdDataQmx::getDedicatedDGList) ", logDeviceId());
    if (!groups)
        return kPdFailure;
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!manager)
        return kPdFailure;
    HX_CONFIG_DATA* config = nullptr;
    uint32_t status = static_cast<uint32_t>(manager->getHxCfgData(&config));
    if (status != 0)
        return status;
    if (!config)
        return kPdFailure;
    ArrayList<DiskGroup*>* dgList = nullptr;
    status = static_cast<uint32_t>(manager->getDiskGroupList(&dgList));
    if (status != 0)
        return status;
    if (!dgList || dgList->getCount() == 0)
        return 0;
    // The ordinary drive groups: EPD volumes take no number. A group whose first
    // array has no virtual drive is an ordinary group.
    std::vector<DiskGroup*> ordinary;
    for (uint16_t g = 0; g < dgList->getCount(); ++g) {
        DiskGroup* group = dgList->get(g);
        ArrayList<Array*>* arrays = nullptr;
        if (!group || group->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0 || !arrays->get(0))
            continue;
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (arrays->get(0)->getVdList(&vds) == 0 && vds && vds->getCount() > 0 && vds->get(0) &&
            vds->get(0)->isVolumeEPD())
            continue;
        ordinary.push_back(group);
    }
    uint16_t deviceId = idDeviceId();
    std::vector<uint16_t> refs;
    if (!findSpareEntry(reinterpret_cast<const uint8_t*>(config), deviceId, &refs))
        return 0;
    for (size_t number = 0; number < ordinary.size(); ++number) {
        ArrayList<Array*>* arrays = nullptr;
        status = ordinary[number]->getArrayList(&arrays);
        if (status != 0)
            return status;
        bool served = arrays && arrays->getCount() > 0;
        for (uint16_t a = 0; served && a < arrays->getCount(); ++a) {
            uint16_t ref = 0;
            Array* array = arrays->get(a);
            served = array && array->getArrayRef(&ref) == 0 && contains(refs, ref);
        }
        debugLog(4, "Drive deviceID=%d (PdDataQmx::getDedicatedDGList) found=%d in dg=%d", deviceId, served ? 1 : 0,
                 static_cast<int>(number));
        if (served)
            groups->add(static_cast<uint8_t>(number));
    }
    return 0;
}
