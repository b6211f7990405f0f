// Hot spares of a drive: making and removing a spare, its kind, and the drive
// groups a dedicated spare serves.
#include <cstring>
#include <new>
#include <vector>

#include "firmware/config/ConfigRecord.h"
#include "firmware/drive/PdDataQmx.h"
#include "firmware/records/HxConfigData.h"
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

enum : uint32_t { kSpareMaxArrays = 16 };
enum : uint8_t { kSpareDedicated = 0x01, kSpareRevertible = 0x02, kSpareEnclAffinity = 0x04 };

// The array references of the drive's spare entry. False without an entry, and
// when the configuration does not hold its own counts and element sizes.
bool findSpareEntry(const HX_CONFIG_DATA* cfg, uint16_t deviceId, std::vector<uint16_t>* refs) {
    ConfigRecord record(cfg, cfg->size);
    for (uint16_t i = 0; i < record.spareCount(); ++i) {
        HX_SPARE spare;
        std::memcpy(&spare, record.spare(i), sizeof(spare));
        if (spare.deviceId != deviceId)
            continue;
        uint8_t arrays =
            spare.arrayCount > kSpareMaxArrays ? static_cast<uint8_t>(kSpareMaxArrays) : spare.arrayCount;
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
    if (arrays && arrays->getCount() > kSpareMaxArrays) {
        debugLog(2, "Drive deviceID=%d (PdDataQmx::makeSpare) %u arrays, at most %u fit", pdInfo->deviceId,
                 arrays->getCount(), static_cast<unsigned>(kSpareMaxArrays));
        return kPdFailure;
    }
    HX_SPARE spare;
    std::memset(&spare, 0, sizeof(spare));
    spare.deviceId = pdInfo->deviceId;
    spare.seqNum = pdInfo->seqNum;
    if (arrays)
        spare.flags |= kSpareDedicated;
    if (revertibleSetting != 0 && (isRevertible & 1))
        spare.flags |= kSpareRevertible;
    if (isEnclAffinity & 1)
        spare.flags |= kSpareEnclAffinity;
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
    debugLog(4,
             "Making HSP on drive deviceID=%d (PdDataQmx::makeSpare) with isRevertible=%d, isEnclAffinity=%d",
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
    debugLog(4, "Drive deviceID=%d (PdDataQmx::isGlobalHSP) value=%d ", pdInfo->deviceId,
             pdInfo->state.isGlobalHsp);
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
    // The drive-group list may have refreshed the manager and with it the held
    // configuration: take the configuration as it is now.
    config = nullptr;
    status = static_cast<uint32_t>(manager->getHxCfgData(&config));
    if (status != 0)
        return status;
    if (!config)
        return kPdFailure;
    if (!dgList || dgList->getCount() == 0)
        return 0;
    // The ordinary drive groups: EPD volumes take no number. A group whose first
    // array has no virtual drive is an ordinary group.
    std::vector<DiskGroup*> ordinary;
    for (uint16_t g = 0; g < dgList->getCount(); ++g) {
        DiskGroup* group = dgList->get(g);
        ArrayList<Array*>* arrays = nullptr;
        if (!group || group->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0 ||
            !arrays->get(0))
            continue;
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (arrays->get(0)->getVdList(&vds) == 0 && vds && vds->getCount() > 0 && vds->get(0) &&
            vds->get(0)->isVolumeEPD())
            continue;
        ordinary.push_back(group);
    }
    uint16_t deviceId = idDeviceId();
    std::vector<uint16_t> refs;
    if (!findSpareEntry(config, deviceId, &refs))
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
        debugLog(4, "Drive deviceID=%d (PdDataQmx::getDedicatedDGList) found=%d in dg=%d", deviceId,
                 served ? 1 : 0, static_cast<int>(number));
        if (served)
            groups->add(static_cast<uint8_t>(number));
    }
    return 0;
}
