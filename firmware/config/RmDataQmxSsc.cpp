// RmDataQmx: thin firmware wrappers for SSD caching (the SSD-cache virtual
// drives and the list of virtual drives that use SSD caching), snapshots and
// views, and the virtual-function maps of virtual drives.
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "firmware/config/QmxData.h"
#include "firmware/config/RmDataQmx.h"
#include "firmware/records/HxLdInfo.h"
#include "firmware/records/HxLists.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

enum : uint32_t {
    kTargetIdListHead = 16,
    kTargetIdsAt = 11,
    kMaxTargetIds = 256,
    kLdInfoSize = 384,
    kSscdFlag = 47,
    kCurrentCache = 23,
    kSnapshotFixed = 288,
    kViewEntry = 152,
    kMaxTwoStepSize = 4u * 1024 * 1024,
};

int32_t send(Controller* controller, uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length,
             uint32_t bufferSize) {
    DcmdQmxDpParams params(opcode, mbox0, 0, 0, buffer, length);
    if (bufferSize)
        params.setBufferSize(bufferSize);
    return controller->execute(&params);
}

// The second step of a two-step read: a new zeroed buffer of that length.
int32_t readWhole(Controller* controller, uint32_t opcode, uint32_t mbox0, uint64_t length, void** out) {
    if (length == 0 || length > kMaxTwoStepSize)
        return -1;
    uint8_t* buffer = new (std::nothrow) uint8_t[length]();
    if (!buffer)
        return -1;
    int32_t status = send(controller, opcode, mbox0, buffer, static_cast<uint32_t>(length), 0);
    if (status != 0) {
        delete[] buffer;
        return status;
    }
    *out = buffer;
    return 0;
}

} // namespace

// The LD list walk of the two SSD-cache queries: calls visit with each LD
// information record until it answers false.
template <class Visit> static int32_t walkLdInfo(Controller* controller, QmxData* data, Visit visit) {
    HX_LD_LIST* list = nullptr;
    int32_t status = data ? data->getHxLdList(&list) : -1;
    if (status != 0 || !list)
        return status != 0 ? status : -1;
    uint32_t count = list->ldCount > kHxLdListMaxEntries ? uint32_t(kHxLdListMaxEntries) : list->ldCount;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t info[kLdInfoSize] = {};
        status = send(controller, HX_DCMD_LD_GET_INFO, list->ldList[i].targetId, info, 0, sizeof(info));
        if (status != 0)
            return status;
        if (!visit(info))
            break;
    }
    return 0;
}

int32_t RmDataQmx::getXjVdCount(uint8_t* count) {
    DebugScope scope("RmDataQmx::getXjVdCount");
    if (!count)
        return -1;
    *count = 0;
    return walkLdInfo(controller, qmxData, [count](const uint8_t* info) {
        if (info[kSscdFlag] == 1 || info[kSscdFlag] == 2)
            ++*count;
        return true;
    });
}

int32_t RmDataQmx::getCindrelState(uint8_t* state) {
    DebugScope scope("RmDataQmx::getCindrelState");
    if (!state)
        return -1;
    *state = 0;
    return walkLdInfo(controller, qmxData, [state](const uint8_t* info) {
        if (info[kSscdFlag] != 1 && info[kSscdFlag] != 2)
            return true;
        if (info[kCurrentCache] & 0x01) {
            *state = 2;
            return false;
        }
        *state = 1;
        return true;
    });
}

int32_t RmDataQmx::getSscdTargetIdsList(void** out, uint8_t selector) {
    DebugScope scope("RmDataQmx::getSscdTargetIdsList");
    if (!out)
        return -1;
    uint8_t first[kTargetIdListHead] = {};
    int32_t status = send(controller, HX_DCMD_LD_SSC_TARGET_IDS_GET, selector, first, 0, sizeof(first));
    if (status != 0)
        return status;
    uint32_t count = loadLe32(first + 4);
    if (count == 0) {
        uint8_t* copy = new (std::nothrow) uint8_t[kTargetIdListHead];
        if (!copy)
            return -1;
        memcpy(copy, first, sizeof(first));
        *out = copy;
        return 0;
    }
    if (count > kMaxTargetIds)
        return -1;
    return readWhole(controller, HX_DCMD_LD_SSC_TARGET_IDS_GET, selector, uint64_t(count) * 16, out);
}

namespace {

// The ids a target-id list holds, within the bytes it was read into.
uint32_t idCount(const uint8_t* list, uint32_t held) {
    uint32_t count = loadLe32(list + 4);
    return held < kTargetIdsAt ? 0 : (count < held - kTargetIdsAt ? count : held - kTargetIdsAt);
}

uint32_t heldBytes(const uint8_t* list) {
    uint32_t count = loadLe32(list + 4);
    return count == 0 ? uint32_t(kTargetIdListHead) : count * 16;
}

} // namespace

int32_t RmDataQmx::setSscdTargetIdsList(uint8_t targetId, uint8_t add) {
    DebugScope scope("RmDataQmx::setSscdTargetIdsList");
    void* raw = nullptr;
    int32_t status = getSscdTargetIdsList(&raw, targetId);
    if (status != 0)
        return status;
    uint8_t* list = static_cast<uint8_t*>(raw);
    uint32_t count = idCount(list, heldBytes(list));
    bool found = false;
    for (uint32_t i = 0; i < count && !found; ++i)
        found = list[kTargetIdsAt + i] == targetId;
    if ((found && add) || (!found && add != 1)) {
        delete[] list;
        return 0;
    }
    uint32_t length = found ? count + 15 : count + 16;
    uint8_t* changed = new (std::nothrow) uint8_t[length]();
    if (!changed) {
        delete[] list;
        return -1;
    }
    memcpy(changed, list, kTargetIdsAt);
    if (!found) {
        memcpy(changed + kTargetIdsAt, list + kTargetIdsAt, count);
        changed[kTargetIdsAt + count] = targetId;
        storeLe32(changed + 4, count + 1);
        storeLe32(changed, loadLe32(list) + 1);
    } else {
        uint32_t w = 0;
        for (uint32_t i = 0; i < count; ++i) {
            if (list[kTargetIdsAt + i] != targetId)
                changed[kTargetIdsAt + w++] = list[kTargetIdsAt + i];
        }
        storeLe32(changed + 4, count - 1);
        storeLe32(changed, loadLe32(list) - 1);
    }
    delete[] list;
    status = send(controller, HX_DCMD_LD_SSC_TARGET_IDS_SET, targetId, changed, length, 0);
    delete[] changed;
    return status;
}

int32_t RmDataQmx::getSSDCachingStatus(uint8_t targetId, uint8_t* cached) {
    DebugScope scope("RmDataQmx::getSSDCachingStatus");
    if (!cached)
        return -1;
    *cached = 0;
    void* raw = nullptr;
    int32_t status = getSscdTargetIdsList(&raw, targetId);
    if (status != 0)
        return status;
    uint8_t* list = static_cast<uint8_t*>(raw);
    uint32_t count = idCount(list, heldBytes(list));
    for (uint32_t i = 0; i < count; ++i) {
        if (list[kTargetIdsAt + i] == targetId)
            *cached = 1;
    }
    delete[] list;
    return 0;
}

int32_t RmDataQmx::sendSnapshotDcmd(uint32_t mailboxWord0, void* buffer, uint32_t length) {
    DebugScope scope("RmDataQmx::sendSnapshotDcmd");
    return send(controller, HX_DCMD_LD_SNAPSHOT_CMD, mailboxWord0, buffer, length, 0);
}

int32_t RmDataQmx::getSnapshotInfo(uint8_t targetId, void** out) {
    DebugScope scope("RmDataQmx::getSnapshotInfo");
    if (!out)
        return -1;
    uint8_t first[kSnapshotFixed] = {};
    int32_t status = send(controller, HX_DCMD_LD_SNAPSHOT_INFO_GET, targetId, first, 0, sizeof(first));
    if (status != 0)
        return status;
    uint64_t total = 88ull * first[32] + 144ull * first[33] + kSnapshotFixed;
    return readWhole(controller, HX_DCMD_LD_SNAPSHOT_INFO_GET, targetId, total, out);
}

int32_t RmDataQmx::getViewInfo(uint8_t targetId, void* buffer) {
    DebugScope scope("RmDataQmx::getViewInfo");
    if (!buffer)
        return -1;
    return send(controller, HX_DCMD_LD_VIEW_INFO_GET, targetId, buffer, 0, 0);
}

int32_t RmDataQmx::getViewList(void** out) {
    DebugScope scope("RmDataQmx::getViewList");
    if (!out)
        return -1;
    uint8_t first[kViewEntry] = {};
    int32_t status = send(controller, HX_DCMD_LD_VIEW_LIST_GET, 0, first, 0, sizeof(first));
    if (status != 0)
        return status;
    uint64_t total = (uint64_t(loadLe32(first + 4)) + 1) * kViewEntry;
    return readWhole(controller, HX_DCMD_LD_VIEW_LIST_GET, 0, total, out);
}

int32_t RmDataQmx::getHxLDVFMapAffiliationList(void** out, uint8_t entries) {
    DebugScope scope("RmDataQmx::getHxLDVFMapAffiliationList");
    if (!out)
        return -1;
    uint32_t length = 32 + 32 * uint32_t(entries);
    void* buffer = malloc(length);
    if (!buffer)
        return -1;
    memset(buffer, 0, length);
    int32_t status = send(controller, HX_DCMD_LD_VF_MAP_AFFILIATION_GET, 0, buffer, length, 0);
    if (status != 0) {
        free(buffer);
        return status;
    }
    *out = buffer;
    return 0;
}

int32_t RmDataQmx::setHxLDVFMapAffiliationList(void** list) {
    DebugScope scope("RmDataQmx::setHxLDVFMapAffiliationList");
    if (!list || !*list)
        return -1;
    uint8_t* buffer = static_cast<uint8_t*>(*list);
    return send(controller, HX_DCMD_LD_VF_MAP_AFFILIATION_SET, 0, buffer, loadLe32(buffer), 0);
}

int32_t RmDataQmx::getLdVfMap(void** map, uint8_t targetId) {
    DebugScope scope("RmDataQmx::getLdVfMap");
    if (!map || !*map)
        return -1;
    uint8_t* buffer = static_cast<uint8_t*>(*map);
    return send(controller, HX_DCMD_LD_VF_MAP_GET, targetId, buffer, loadLe32(buffer), 0);
}

int32_t RmDataQmx::setLdVfMap(void** map, uint8_t targetId, uint16_t value) {
    DebugScope scope("RmDataQmx::setLdVfMap");
    if (!map || !*map)
        return -1;
    uint8_t* buffer = static_cast<uint8_t*>(*map);
    uint32_t mbox0 = targetId | (uint32_t(value) << 16);
    return send(controller, HX_DCMD_LD_VF_MAP_SET, mbox0, buffer, loadLe32(buffer), 0);
}
