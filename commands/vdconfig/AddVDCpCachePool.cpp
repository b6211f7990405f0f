// The SSD-cache pool: the list of target ids an SSD-cache virtual drive
// serves, read whole, changed and written back whole.
#include <cstdio>
#include <cstring>
#include <new>

#include "commands/vdconfig/AddVDCp.h"
#include "firmware/records/HxCacheRecords.h"
#include "model/Adapter.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {

// The written block: the header, the ids from byte 11 and four bytes more.
const uint32_t kBlockSlack = 15;

uint8_t targetIdOf(VirtualDisk* vd) {
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getId() : 0xFF;
}

int32_t indexOf(ArrayList<uint8_t>* ids, uint8_t id) {
    for (uint16_t i = 0; i < ids->getCount(); ++i)
        if (ids->get(i) == id)
            return i;
    return -1;
}

// The controller's virtual drives in ascending target-id order; null when none.
ArrayList<VirtualDisk*>* sortedVds(RaidManager* manager) {
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || !vds || vds->getCount() == 0)
        return nullptr;
    manager->sortVdList(vds);
    return vds;
}

const char* row(uint32_t id) {
    return Resource::getInstance()->getString(id);
}

} // namespace

int32_t AddVDCp::readTargetIds(Adapter* adapter, uint8_t cacheVdId, ArrayList<uint8_t>* ids) {
    DebugScope scope("AddVDCp::readTargetIds");
    void* raw = nullptr;
    int32_t status = static_cast<int32_t>(adapter->getSscdTargetIds(&raw, cacheVdId));
    debugLog(4, "getSscdTargetIds return status is %d", status);
    if (status != 0)
        return scope.exit(status);
    const uint8_t* block = static_cast<const uint8_t*>(raw);
    // The adapter layer hands back a block that holds its count of ids.
    const uint8_t count = block ? block[4] : 0;
    for (uint8_t i = 0; i < count; ++i)
        ids->add(block[kHxTargetIdFirst + i]);
    delete[] static_cast<uint8_t*>(raw);
    return scope.exit(0);
}

int32_t AddVDCp::writeTargetIds(Adapter* adapter, ArrayList<uint8_t>* ids) {
    DebugScope scope("AddVDCp::writeTargetIds");
    const uint32_t count = ids->getCount();
    const uint32_t size = count + kBlockSlack;
    uint8_t* block = new (std::nothrow) uint8_t[size];
    if (!block)
        return scope.exit(-1);
    memset(block, 0, size);
    for (int b = 0; b < 4; ++b) {
        block[b] = static_cast<uint8_t>(size >> (8 * b));
        block[4 + b] = static_cast<uint8_t>(count >> (8 * b));
    }
    for (uint32_t i = 0; i < count; ++i)
        block[kHxTargetIdFirst + i] = ids->get(static_cast<uint16_t>(i));
    const int32_t status = static_cast<int32_t>(adapter->setSscdTargetIds(block));
    delete[] block;
    return scope.exit(status);
}

int32_t AddVDCp::associateVDToCachePool(CommandContext& context, uint8_t targetId) {
    DebugScope scope("AddVDCp::associateVDToCachePool");
    RaidManager* manager = context.manager;
    Adapter* adapter = nullptr;
    if (manager)
        manager->refresh();
    if (!manager || context.getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(fail(-1, nullptr));
    debugLog(4, "Re initializing Raid Manager and adapter pointer");

    uint8_t supported = 0, maximumReached = 0;
    adapter->getSSCSizeStatus(&supported, &maximumReached);
    if (!supported)
        return scope.exit(fail(-1, "Controller has no Cindrel support"));
    uint8_t manual = 0;
    adapter->isManualSSCAssociation(&manual);
    if (manual != 1)
        return scope.exit(fail(-1, "Controller doesn't support manual Cindrel Association"));

    ArrayList<VirtualDisk*>* vds = sortedVds(manager);
    if (!vds) {
        snprintf(message, sizeof(message), "%s", row(2));
        return scope.exit(fail(-1, message));
    }
    // The first SSD-cache drive; without one the last drive stands in.
    VirtualDisk* cache = vds->get(vds->getCount() - 1);
    for (uint16_t i = 0; i < vds->getCount(); ++i) {
        if (vds->get(i) && vds->get(i)->isVdSSCD()) {
            cache = vds->get(i);
            break;
        }
    }
    ArrayList<uint8_t> ids(4);
    int32_t status = readTargetIds(adapter, targetIdOf(cache), &ids);
    if (status != 0)
        return scope.exit(fail(status, nullptr));
    if (manager->isTargetIdAlreadyUsed(targetId, 1) != 1) {
        snprintf(message, sizeof(message), "%s", row(29));
        return scope.exit(fail(-1, message));
    }
    // An id already listed is no error: the list goes back unchanged.
    if (indexOf(&ids, targetId) < 0)
        ids.add(targetId);
    status = writeTargetIds(adapter, &ids);
    if (status != 0) {
        snprintf(message, sizeof(message), "%s", row(33));
        return scope.exit(fail(status, message));
    }
    return scope.exit(0);
}

int32_t AddVDCp::enblDsblSSDCaching(uint8_t targetId, uint8_t enable, RaidManager* manager, Adapter* adapter,
                                    uint8_t cacheVdId) {
    DebugScope scope("AddVDCp::enblDsblSSDCaching");
    if (!manager || !adapter)
        return scope.exit(fail(-1, "Cannot Find any Controller"));
    uint8_t ssc = 0, manual = 0;
    adapter->isSSCSupported(&ssc);
    adapter->isManualSSCAssociation(&manual);
    if (!ssc || manual != 1) {
        snprintf(message, sizeof(message), "%s", row(27));
        return scope.exit(fail(-1, message));
    }

    ArrayList<VirtualDisk*>* vds = sortedVds(manager);
    if (!vds) {
        snprintf(message, sizeof(message), "%s", row(2));
        return scope.exit(fail(-1, message));
    }
    // The named cache drive; when none has that id, the highest target id.
    VirtualDisk* cache = vds->get(vds->getCount() - 1);
    for (uint16_t i = 0; i < vds->getCount(); ++i) {
        if (vds->get(i) && targetIdOf(vds->get(i)) == cacheVdId) {
            cache = vds->get(i);
            break;
        }
    }
    ArrayList<uint8_t> ids(4);
    int32_t status = readTargetIds(adapter, targetIdOf(cache), &ids);
    if (status != 0)
        return scope.exit(fail(status, nullptr));
    debugLog(4, "Target ID of the VD for Caching is %d", targetIdOf(cache));
    if (manager->isTargetIdAlreadyUsed(targetId, 0) != 1) {
        snprintf(message, sizeof(message), "%s", row(29));
        return scope.exit(fail(-1, message));
    }
    debugLog(4, "currentLdAssocCount is %d", ids.getCount());

    const int32_t at = indexOf(&ids, targetId);
    if (enable) {
        if (at >= 0)
            return scope.exit(fail(-1, "SSD Caching is already enabled"));
        ids.add(targetId);
    } else {
        if (at < 0) {
            snprintf(message, sizeof(message), "%s", row(30));
            return scope.exit(fail(-1, message));
        }
        ids.removeAt(static_cast<uint16_t>(at));
    }
    for (uint16_t i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (!vd || targetIdOf(vd) != targetId)
            continue;
        if (vd->isVdSSCD()) {
            snprintf(message, sizeof(message), "%s", row(31));
            return scope.exit(fail(-1, message));
        }
        uint8_t allowed = 0;
        vd->canBeAsstdToSSC(&allowed);
        if (allowed != 1) {
            snprintf(message, sizeof(message), "%s", row(32));
            return scope.exit(fail(-1, message));
        }
        break;
    }

    status = writeTargetIds(adapter, &ids);
    if (status == 0)
        return scope.exit(0);
    if (!enable)
        return scope.exit(fail(status, "Could not disassociate VD from cache pool"));
    snprintf(message, sizeof(message), "%s", row(33));
    return scope.exit(fail(status, message));
}
