/*
 * Reads a controller's drive, virtual drive and configuration lists by firmware command and keeps
 * them in one object per controller. The getters fill the caches; the lookups by slot, array and
 * configured target id read them without loading anything, so getHxPdList and getHxCfgData have to
 * run first. Lists of variable length are read twice, once for the header and once at the size it
 * gives. The search for a free target id combines the cached configuration with the ids of other
 * nodes and the pinned ids, which the firmware supplies.
 */
#include "firmware/config/QmxData.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "firmware/config/ConfigRecord.h"
#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLists.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"
#include "transport/System.h"

namespace {

enum : uint32_t {
    kCtrlInfoSize = 2384,
    kCtrlInfoMaxLds = 1343,
    kCtrlInfoMaxHaNodes = 1496,
    kCtrlInfoSnapshotByte = 1507, // bit 6: snapshots enabled
    kPdListHeaderSize = 32,
    kTargetIdListHeaderSize = 16,
    kSpinUpWaitSeconds = 5,
    // No configuration record is anywhere near this; a header claiming more is
    // taken as corrupt rather than allocated.
    kMaxConfigSize = 16u * 1024 * 1024,
};

// Slots 0 to gInstanceCount - 1 are filled without gaps, and the table owns the objects; the
// searches below stop at the count.
QmxData* gInstances[QmxData::kMaxInstances];
uint8_t gInstanceCount = 0;

int32_t send(Controller* controller, uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length) {
    DcmdQmxDpParams params(opcode, mbox0, 0, 0, buffer, length);
    return controller ? controller->execute(&params) : -1;
}

} // namespace

QmxData* QmxData::getInstance(Controller* controller) {
    DebugScope scope("QmxData::getInstance");
    for (uint8_t i = 0; i < gInstanceCount; ++i) {
        if (gInstances[i]->controller == controller)
            return gInstances[i];
    }
    if (gInstanceCount >= kMaxInstances) {
        debugLog(1, "QmxData::getInstance: instance table full (%d controllers)", kMaxInstances);
        return nullptr;
    }
    QmxData* data = new (std::nothrow) QmxData(controller);
    if (!data)
        return nullptr;
    gInstances[gInstanceCount++] = data;
    return data;
}

int32_t QmxData::releaseInstance(Controller* controller) {
    DebugScope scope("QmxData::releaseInstance");
    for (uint8_t i = 0; i < gInstanceCount; ++i) {
        if (gInstances[i]->controller != controller)
            continue;
        delete gInstances[i];
        // Closes the gap so that the filled slots stay contiguous: with three entries and the
        // first released, entries 1 and 2 move to 0 and 1, and slot 2 becomes null.
        for (uint8_t j = i; j + 1 < gInstanceCount; ++j)
            gInstances[j] = gInstances[j + 1];
        gInstances[--gInstanceCount] = nullptr;
        return 0;
    }
    return -1;
}

QmxData::QmxData(Controller* controller)
    : peerTargetIds(nullptr), controller(controller), pdList(nullptr), ldList(nullptr), systemPdList(nullptr),
      cfgData(nullptr), cfgDataSize(0), cfgReadStatus(0), ldListStatus(0), foundArrayIndex(0),
      pdAlreadyConfigured(0), smallestPdSize(0), writeCfgBuffer(nullptr) {
    memset(smallestPdSizePerSpan, 0, sizeof(smallestPdSizePerSpan));
}

QmxData::~QmxData() {
    releaseCachedLists();
}

// Returns the object to its unread state, which ends the life of lists handed out earlier. The
// lists were allocated as byte arrays and are deleted as such, while peerTargetIds comes from
// calloc and needs free.
int32_t QmxData::releaseCachedLists() {
    DebugScope scope("QmxData::releaseCachedLists");
    delete[] reinterpret_cast<uint8_t*>(pdList);
    delete[] reinterpret_cast<uint8_t*>(systemPdList);
    delete[] reinterpret_cast<uint8_t*>(ldList);
    delete[] reinterpret_cast<uint8_t*>(cfgData);
    delete[] writeCfgBuffer;
    free(peerTargetIds);
    pdList = nullptr;
    systemPdList = nullptr;
    ldList = nullptr;
    cfgData = nullptr;
    cfgDataSize = 0;
    writeCfgBuffer = nullptr;
    peerTargetIds = nullptr;
    cfgReadStatus = 0;
    ldListStatus = 0;
    return 0;
}

// Reads the header for the count, then the whole list into a buffer of matching size. *cache is
// set at the very end, so after a failure it stays null and the next call tries again.
int32_t QmxData::readPdList(uint32_t opcode, HX_PD_LIST** cache, const char* name) {
    uint8_t header[kPdListHeaderSize] = {};
    int32_t status = send(controller, opcode, 0, header, 0);
    if (status != 0) {
        debugLog(1, "%s: drive list read failed, status 0x%x", name, status);
        return status;
    }
    const HX_PD_LIST* first = reinterpret_cast<const HX_PD_LIST*>(header);
    uint32_t count = first->count;
    if (count > 0xFFFF) {
        debugLog(1, "%s: drive count %u refused", name, count);
        return -1;
    }
    // The entries start after 8 bytes. For a count of 0 that is less than HX_PD_LIST itself, so
    // the buffer holds at least one whole struct, while the command gets the computed length.
    uint32_t size = 8 + sizeof(HX_PD_LIST_ENTRY) * count;
    uint8_t* buffer = new (std::nothrow) uint8_t[size < sizeof(HX_PD_LIST) ? sizeof(HX_PD_LIST) : size]();
    if (!buffer)
        return -1;
    status = send(controller, opcode, 0, buffer, size);
    HX_PD_LIST* list = reinterpret_cast<HX_PD_LIST*>(buffer);
    if (status == 0 && list->count > count) {
        // The list grew between the two reads: only `count` entries were read.
        debugLog(1, "%s: drive count %u exceeds the %u entries read", name, list->count, count);
        status = -1;
    }
    if (status != 0) {
        delete[] buffer;
        return status;
    }
    *cache = list;
    return 0;
}

int32_t QmxData::getHxPdList(HX_PD_LIST** out) {
    DebugScope scope("QmxData::getHxPdList");
    if (!pdList) {
        int32_t status = readPdList(HX_DCMD_PD_GET_LIST, &pdList, "QmxData::getHxPdList");
        if (status != 0)
            return status;
        scope.exit(pdList->count, ", PD count = ");
    }
    *out = pdList;
    return 0;
}

int32_t QmxData::getHxSystemPdList(HX_PD_LIST** out) {
    DebugScope scope("QmxData::getHxSystemPdList");
    if (!systemPdList) {
        int32_t status = readPdList(HX_DCMD_PD_LIST_QUERY, &systemPdList, "QmxData::getHxSystemPdList");
        if (status != 0)
            return status;
        debugLog(3, "Entering QmxData::getHxSystemPdList PD count = %d", systemPdList->count);
    }
    *out = systemPdList;
    return 0;
}

// The list has a fixed size, so one read is enough. A failure is returned by the call that meets
// it, with *out untouched; later calls return 0.
int32_t QmxData::getHxLdList(HX_LD_LIST** out) {
    DebugScope scope("QmxData::getHxLdList");
    if (ldList) {
        *out = ldList;
        return 0;
    }
    ldList = reinterpret_cast<HX_LD_LIST*>(new (std::nothrow) uint8_t[sizeof(HX_LD_LIST)]());
    if (!ldList)
        return -1;
    int32_t status = send(controller, HX_DCMD_LD_GET_LIST, 0, ldList, 0);
    // A count above the entries of the fixed struct would send loops up to ldCount past its end.
    if (status == 0 && ldList->ldCount > kHxLdListMaxEntries) {
        debugLog(1, "QmxData::getHxLdList: count %u exceeds the list", ldList->ldCount);
        status = -1;
    }
    if (status != 0) {
        // The zeroed list stays cached (later calls see no virtual drives), but
        // the failure is kept so that a refresh does not pass for an empty one.
        debugLog(1, "QmxData::getHxLdList: LD list read failed, status 0x%x", status);
        memset(ldList, 0, sizeof(HX_LD_LIST));
        ldListStatus = status;
        return status;
    }
    scope.exit(ldList->ldCount, " Ld count = ");
    *out = ldList;
    return 0;
}

int32_t QmxData::getHxEnclList(HX_ENCL_LIST** out) {
    DebugScope scope("QmxData::getHxEnclList");
    HX_ENCL_LIST* list = reinterpret_cast<HX_ENCL_LIST*>(new (std::nothrow) uint8_t[sizeof(HX_ENCL_LIST)]());
    *out = list;
    if (!list)
        return -1;
    return send(controller, HX_DCMD_ENCL_GET_LIST, 0, list, 0);
}

// The answer selects both the variant of the configuration read and the array record size in the
// builders. A missing manager or adapter counts as the standard form.
bool QmxData::usesExtendedArrays() {
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return false;
    return adapter->isSupportHxArrayExt() != 0;
}

// Reads into a stack buffer first, works out the full size from that header and reads again if the
// record needs it. On a refresh the old record is freed before the read, so earlier pointers
// become invalid even if the read fails.
int32_t QmxData::getHxCfgData(HX_CONFIG_DATA** out, uint8_t refresh) {
    DebugScope scope("QmxData::getHxCfgData");
    uint32_t mbox0 = usesExtendedArrays() ? 2 : 0;
    if (cfgData && refresh != 1) {
        *out = cfgData;
        return 0;
    }
    delete[] reinterpret_cast<uint8_t*>(cfgData);
    // This zeroed record, with all its counts 0, is the empty configuration handed out if the read
    // below fails.
    cfgData = reinterpret_cast<HX_CONFIG_DATA*>(new (std::nothrow) uint8_t[kHxConfigReadDefaultLength]());
    cfgDataSize = cfgData ? sizeof(HX_CONFIG_DATA) : 0;
    cfgReadStatus = 0;
    if (!cfgData)
        return -1;
    uint8_t first[kHxConfigReadDefaultLength] = {};
    int32_t status = send(controller, HX_DCMD_CFG_READ, mbox0, first, 0);
    if (status != 0) {
        // Callers go on with an empty configuration; the failure is kept.
        debugLog(1, "QmxData::getHxCfgData: configuration read failed, status 0x%x", status);
        // Since cfgData stays set, later calls get the same empty record; it takes a refresh of 1
        // or releaseCachedLists to try the read again.
        cfgReadStatus = status;
        *out = cfgData;
        return 0;
    }
    const HX_CONFIG_DATA* header = reinterpret_cast<const HX_CONFIG_DATA*>(first);
    uint64_t size = ConfigRecord::requiredSize(header);
    // A size field of 0 is accepted, but any other value must reach the size computed from the
    // counts: a field of 1000 with 1200 computed is refused.
    if (!ConfigRecord::hasUsableSizes(header) || size > kMaxConfigSize ||
        (header->size && header->size < size)) {
        debugLog(1,
                 "QmxData::getHxCfgData: inconsistent header (size %u, arrays %u x %u, LDs %u x %u, spares "
                 "%u x %u)",
                 header->size, header->arrayCount, header->arraySize, header->logDrvCount, header->logDrvSize,
                 header->sparesCount, header->sparesSize);
        cfgReadStatus = -1;
        delete[] reinterpret_cast<uint8_t*>(cfgData);
        cfgData = nullptr;
        cfgDataSize = 0;
        return -1;
    }
    // Without logical drives, with at most one spare and a size within the first read, the bytes
    // in hand are the whole record and no second command is needed.
    if (header->logDrvCount == 0 && header->sparesCount <= 1 && size <= kHxConfigReadDefaultLength) {
        memcpy(cfgData, first, kHxConfigReadDefaultLength);
        cfgDataSize = kHxConfigReadDefaultLength;
        *out = cfgData;
        return 0;
    }
    delete[] reinterpret_cast<uint8_t*>(cfgData);
    cfgDataSize = 0;
    cfgData = reinterpret_cast<HX_CONFIG_DATA*>(new (std::nothrow) uint8_t[size]());
    if (!cfgData)
        return -1;
    status = send(controller, HX_DCMD_CFG_READ, mbox0, cfgData, static_cast<uint32_t>(size));
    if (status == 0) {
        const HX_CONFIG_DATA* second = cfgData;
        // The buffer was sized from the first header. If a count or record size differs now,
        // offsets computed from the new header could lie outside it, so the read counts as failed.
        if (second->arrayCount != header->arrayCount || second->arraySize != header->arraySize ||
            second->logDrvCount != header->logDrvCount || second->logDrvSize != header->logDrvSize ||
            second->sparesCount != header->sparesCount || second->sparesSize != header->sparesSize) {
            debugLog(1, "QmxData::getHxCfgData: the configuration changed between the two reads");
            status = -1;
        }
    }
    if (status != 0) {
        debugLog(1, "QmxData::getHxCfgData: configuration read failed, status 0x%x", status);
        delete[] reinterpret_cast<uint8_t*>(cfgData);
        cfgData = nullptr;
        cfgReadStatus = status;
        return status;
    }
    cfgDataSize = static_cast<uint32_t>(size);
    debugLog(3, "Logical drive count = %d, Spare count = %d", cfgData->logDrvCount, cfgData->sparesCount);
    *out = cfgData;
    return 0;
}

uint32_t QmxData::getCfgDataSize() const {
    return cfgDataSize;
}

// *spunUp is written after a successful command only; with a count of 0 or on a failure it keeps
// the caller's value.
int32_t QmxData::SpinUpPds(uint32_t count, const uint16_t* deviceIds, uint32_t* spunUp) {
    DebugScope scope("QmxData::SpinUpPds");
    if (count == 0)
        return 0;
    if (count > kHxSpinUpMaxDrives || !deviceIds) {
        debugLog(1, "QmxData::SpinUpPds: %u drives refused (at most %u)", count, kHxSpinUpMaxDrives);
        return -1;
    }
    HX_PD_SPINUP_REQUEST* request = new (std::nothrow) HX_PD_SPINUP_REQUEST();
    if (!request)
        return -1;
    // Ten bytes plus two per device id, so 3 drives give (3 + 5) * 2 = 16. The same value is the
    // transfer length.
    request->size = (count + 5) * 2;
    request->count = count;
    for (uint32_t i = 0; i < count; ++i)
        request->deviceId[i] = deviceIds[i];
    int32_t status = send(controller, HX_DCMD_PD_SPIN_UP, 0, request, request->size);
    System* system = System::getInstance();
    if (system)
        system->sleep(kSpinUpWaitSeconds);
    if (status == 0 && spunUp)
        *spunUp = request->count;
    delete request;
    return status;
}

// Searches the cached list without loading it, so -1 means either no list or no match. A found id
// has 16 bits and is never negative.
int32_t QmxData::getDeviceIdFromEnclSlotId(uint16_t enclDeviceId, uint8_t slot) {
    DebugScope scope("QmxData::getDeviceIdFromEnclSlotId");
    if (!pdList)
        return -1;
    for (uint32_t i = 0; i < pdList->count; ++i) {
        const HX_PD_LIST_ENTRY& entry = pdList->addr[i];
        // SCSI device type 0 is a direct-access block device, so entries of other kinds with the
        // same numbers are passed over.
        if (entry.enclDeviceId == enclDeviceId && entry.slotNumber == slot && entry.scsiDevType == 0)
            return entry.deviceId;
    }
    return -1;
}

// Also sets foundArrayIndex to the first array that holds the drive; addVd then builds on that
// array, so the index counts only after a result of 1. A slot without a known drive gives 0.
uint8_t QmxData::isDeviceAlreadyConfigured(uint16_t enclDeviceId, uint8_t slot) {
    DebugScope scope("QmxData::isDeviceAlreadyConfigured");
    int32_t deviceId = getDeviceIdFromEnclSlotId(enclDeviceId, slot);
    if (deviceId < 0)
        return 0;
    ConfigRecord record(cfgData, cfgDataSize);
    for (uint16_t i = 0; i < record.arrayCount(); ++i) {
        for (uint16_t p = 0; p < record.driveCountAt(i); ++p) {
            uint16_t id = 0, seq = 0, state = 0;
            if (record.driveAt(i, p, &id, &seq, &state) && id == deviceId) {
                foundArrayIndex = i;
                return 1;
            }
        }
    }
    return 0;
}

// The mask rounds a block count down to a multiple of 2^shift: shift 7 clears the low 7 bits, so
// 1000 becomes 896. The modulo is needed because C++ leaves a shift of 64 or more undefined.
int32_t QmxData::getPdBlkSzMask(uint8_t shift, uint64_t* mask) {
    *mask = ~0ULL << (shift % 64);
    return 0;
}

int32_t QmxData::readCtrlInfo(uint8_t* info) {
    return send(controller, HX_DCMD_CTRL_GET_INFO, 0, info, kCtrlInfoSize);
}

// Returns the lowest id below the controller's limit that passes all three tests. With 0 and 1 in
// the configuration and 2 pinned the result is 3; with no id left it is -1.
int32_t QmxData::getAvailableTargetId(uint8_t* out) {
    DebugScope scope("QmxData::getAvailableTargetId");
    uint8_t* info = new (std::nothrow) uint8_t[kCtrlInfoSize]();
    if (!info)
        return -1;
    int32_t status = readCtrlInfo(info);
    uint8_t maxLds = info[kCtrlInfoMaxLds];
    delete[] info;
    if (status != 0)
        return status;
    for (uint16_t t = 0; t < maxLds; ++t) {
        uint8_t id = static_cast<uint8_t>(t);
        // The cached configuration is tested first because that sends no command; the other two
        // tests read the controller information again for each candidate that reaches them.
        if (!isTargetIdAlreadyUsed(id) && !isTargetIdAlreadyUsedOnAnotherNode(id) && !isTargetIdPinned(id)) {
            *out = id;
            return 0;
        }
    }
    return -1;
}

uint8_t QmxData::isTargetIdAlreadyUsed(uint8_t targetId) {
    DebugScope scope("QmxData::isTargetIdAlreadyUsed");
    ConfigRecord record(cfgData, cfgDataSize);
    for (uint16_t i = 0; i < record.ldCount(); ++i) {
        if (record.ld(i)->targetId == targetId)
            return 1;
    }
    return 0;
}

// A controller with a single node has no peers to ask, so the answer is 0. A list once obtained is
// kept for later candidates until releaseCachedLists.
uint8_t QmxData::isTargetIdAlreadyUsedOnAnotherNode(uint8_t targetId) {
    DebugScope scope("QmxData::isTargetIdAlreadyUsedOnAnotherNode");
    uint8_t* info = new (std::nothrow) uint8_t[kCtrlInfoSize]();
    if (!info)
        return 0;
    int32_t status = readCtrlInfo(info);
    uint8_t nodes = info[kCtrlInfoMaxHaNodes];
    delete[] info;
    if (status != 0 || nodes <= 1)
        return 0;
    if (!peerTargetIds) {
        uint8_t header[kTargetIdListHeaderSize] = {};
        if (send(controller, HX_DCMD_LD_LIST_QUERY, 2, header, 0) != 0)
            return 0;
        const HX_LD_TARGETID_LIST* first = reinterpret_cast<const HX_LD_TARGETID_LIST*>(header);
        // An empty list is not cached and is asked for again next time. The size must cover the
        // fixed header and stay within 64 KiB before it sizes the allocation.
        if (first->count == 0 || first->size < kTargetIdListHeaderSize || first->size > 0x10000)
            return 0;
        uint32_t size = first->size;
        peerTargetIds = static_cast<HX_LD_TARGETID_LIST*>(calloc(1, size));
        if (!peerTargetIds)
            return 0;
        if (send(controller, HX_DCMD_LD_LIST_QUERY, 2, peerTargetIds, size) != 0)
            return 0;
        // Ids beyond the bytes read are not looked at.
        if (peerTargetIds->count > size - offsetof(HX_LD_TARGETID_LIST, targetId))
            peerTargetIds->count = size - offsetof(HX_LD_TARGETID_LIST, targetId);
    }
    for (uint32_t i = 0; i < peerTargetIds->count; ++i) {
        if (peerTargetIds->targetId[i] == targetId)
            return 1;
    }
    return 0;
}

// With the snapshot bit clear the answer is 0 and no list is requested. If the pinned list cannot
// be read the answer is 1, so getAvailableTargetId passes the id over.
uint8_t QmxData::isTargetIdPinned(uint8_t targetId) {
    DebugScope scope("QmxData::isTargetIdPinned");
    uint8_t* info = new (std::nothrow) uint8_t[kCtrlInfoSize]();
    if (!info)
        return 1;
    readCtrlInfo(info);
    bool snapshots = (info[kCtrlInfoSnapshotByte] >> 6) & 1;
    delete[] info;
    if (!snapshots)
        return 0;
    HX_LD_TARGETID_LIST* list = nullptr;
    if (getPinnedTargetIdsList(&list) != 0 || !list)
        return 1;
    uint8_t found = 0;
    for (uint32_t i = 0; i < list->count; ++i) {
        if (list->targetId[i] == targetId)
            found = 1;
    }
    delete[] reinterpret_cast<uint8_t*>(list);
    return found;
}

int32_t QmxData::getPinnedTargetIdsList(HX_LD_TARGETID_LIST** out) {
    DebugScope scope("QmxData::getPinnedTargetIdsList");
    uint8_t header[kTargetIdListHeaderSize] = {};
    int32_t status = send(controller, HX_DCMD_LD_LIST_QUERY, 1, header, 0);
    if (status != 0)
        return status;
    uint32_t count = reinterpret_cast<const HX_LD_TARGETID_LIST*>(header)->count;
    if (count > 0xFFFF)
        return -1;
    // Sixteen bytes per id: 3 ids give 48, and a count of 1 still covers the 16-byte header.
    uint32_t size = count == 0 ? kTargetIdListHeaderSize : 16 * count;
    uint8_t* buffer = new (std::nothrow) uint8_t[size]();
    if (!buffer)
        return -1;
    if (count == 0) {
        memcpy(buffer, header, sizeof(header));
    } else {
        status = send(controller, HX_DCMD_LD_LIST_QUERY, 1, buffer, size);
        if (status != 0) {
            delete[] buffer;
            return status;
        }
        HX_LD_TARGETID_LIST* list = reinterpret_cast<HX_LD_TARGETID_LIST*>(buffer);
        // If more ids were reported than before, the count is cut to what the buffer can hold, so
        // loops up to count stay inside it.
        if (list->count > size - offsetof(HX_LD_TARGETID_LIST, targetId))
            list->count = size - offsetof(HX_LD_TARGETID_LIST, targetId);
    }
    *out = reinterpret_cast<HX_LD_TARGETID_LIST*>(buffer);
    return 0;
}
