// RmDataQmx: the enclosure lists (standard and extended form) and the
// enclosure queries over the cached standard list.
#include <cstring>
#include <new>

#include "firmware/config/QmxData.h"
#include "firmware/config/RmDataQmx.h"
#include "firmware/records/HxLists.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

enum : uint32_t { kPdInfoSize = 512, kMaxExtEnclListSize = 64 * 1024 };

// Entries of a standard list that may be read: its count, at most the 32 the
// list holds.
uint32_t usableCount(const HX_ENCL_LIST* list) {
    return list->count > kHxEnclListMaxEntries ? kHxEnclListMaxEntries : list->count;
}

} // namespace

int32_t RmDataQmx::getEnclListInfo(void* buffer) {
    DebugScope scope("RmDataQmx::getEnclListInfo");
    if (!buffer)
        return -1;
    memset(buffer, 0, sizeof(HX_ENCL_LIST));
    DcmdQmxDpParams params(HX_DCMD_ENCL_GET_LIST, 0, 0, 0, buffer, 0);
    int32_t status = controller->execute(&params);
    HX_ENCL_LIST* list = static_cast<HX_ENCL_LIST*>(buffer);
    if (status == 0 && list->count > kHxEnclListMaxEntries) {
        debugLog(1, "RmDataQmx::getEnclListInfo: %u enclosures, only %u read", list->count,
                 kHxEnclListMaxEntries);
        list->count = kHxEnclListMaxEntries;
    }
    return status;
}

int32_t RmDataQmx::getEnclPDInfo(uint16_t deviceId, uint8_t* info) {
    DebugScope scope("RmDataQmx::getEnclPDInfo");
    if (!info)
        return -1;
    memset(info, 0, kPdInfoSize);
    DcmdQmxDpParams params(HX_DCMD_PD_GET_INFO, deviceId, 0, 0, info, 0);
    return controller->execute(&params);
}

int32_t RmDataQmx::getHxExtEnclList(void** out) {
    DebugScope scope("RmDataQmx::getHxExtEnclList");
    uint8_t first[kHxExtEnclListFirstLength] = {};
    DcmdQmxDpParams header(HX_DCMD_ENCL_GET_LIST, 1, 0, 0, first, sizeof(first));
    int32_t status = controller->execute(&header);
    if (status != 0)
        return status;
    uint32_t length = reinterpret_cast<const HX_EXT_ENCL_LIST_HEADER*>(first)->size;
    if (length > kMaxExtEnclListSize) {
        debugLog(1, "RmDataQmx::getHxExtEnclList: list length %u refused", length);
        return -1;
    }
    uint32_t total = length + 8;
    uint8_t* buffer = new (std::nothrow) uint8_t[total]();
    if (!buffer)
        return -1;
    DcmdQmxDpParams full(HX_DCMD_ENCL_GET_LIST, 1, 0, 0, buffer, total);
    status = controller->execute(&full);
    if (status != 0) {
        delete[] buffer;
        return status;
    }
    // Readers walk at most the length read, whatever the list says later.
    reinterpret_cast<HX_EXT_ENCL_LIST_HEADER*>(buffer)->size = length;
    *out = buffer;
    return 0;
}

// The cached standard list of the enclosure queries.
namespace {

int32_t loadCached(RmDataQmx* self, HX_ENCL_LIST** cache) {
    if (*cache)
        return 0;
    HX_ENCL_LIST* list = reinterpret_cast<HX_ENCL_LIST*>(new (std::nothrow) uint8_t[sizeof(HX_ENCL_LIST)]());
    if (!list)
        return -1;
    int32_t status = self->getEnclListInfo(list);
    if (status != 0) {
        delete[] reinterpret_cast<uint8_t*>(list);
        return status;
    }
    *cache = list;
    return 0;
}

} // namespace

int32_t RmDataQmx::getEnclCount(uint32_t* count) {
    DebugScope scope("RmDataQmx::getEnclCount");
    int32_t status = loadCached(this, &enclList);
    if (status != 0)
        return status;
    *count = usableCount(enclList);
    return 0;
}

int32_t RmDataQmx::getEnclDevId(uint32_t index, uint16_t* deviceId) {
    DebugScope scope("RmDataQmx::getEnclDevId");
    int32_t status = loadCached(this, &enclList);
    if (status != 0)
        return status;
    if (index >= usableCount(enclList))
        return -1;
    *deviceId = enclList->encl[index].deviceId;
    return 0;
}

int32_t RmDataQmx::getEnclConnId(uint16_t enclDeviceId, uint8_t* connectorId) {
    DebugScope scope("RmDataQmx::getEnclConnId");
    int32_t status = loadCached(this, &enclList);
    if (status != 0)
        return status;
    for (uint32_t i = 0; i < usableCount(enclList); ++i) {
        if (enclList->encl[i].deviceId == enclDeviceId) {
            *connectorId = enclList->encl[i].connectorId;
            break;
        }
    }
    return 0;
}

int32_t RmDataQmx::isEnclFaulty(uint8_t* faulty) {
    DebugScope scope("RmDataQmx::isEnclFaulty");
    int32_t status = loadCached(this, &enclList);
    if (status != 0)
        return status;
    *faulty = 0;
    for (uint32_t i = 0; i < usableCount(enclList); ++i) {
        if (enclList->encl[i].faultFlag)
            *faulty = 1;
    }
    return 0;
}
