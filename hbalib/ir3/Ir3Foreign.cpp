#include "hbalib/ir3/Ir3Foreign.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3Config.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Volumes.h"
#include "hbalib/port/HbaHandleWalk.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint8_t kActionDeleteVolume = 0x03;
const uint8_t kActionActivateVolume = 0x11;
const uint32_t kZeroFirstBlock = 1;
const uint32_t kMaxForeignSpares = 64;

static_assert(4 + QV_FOREIGN_CFG_MAX * QV_FOREIGN_CFG_ENTRY == QV_FOREIGN_CFG_LIST_SIZE, "foreign table");

// The VolDevHandle of a foreign table entry: 0x800A for an unknown
// controller, 0x8019 for an index the last scan did not fill.
uint32_t foreignHandle(uint32_t ctrlId, uint8_t index, uint16_t* handle) {
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    uint32_t count = HbaGet32(ctrl->foreignCfgList);
    if (index >= count || index >= QV_FOREIGN_CFG_MAX)
        return QV_ERR_INVALID_PARAM;
    *handle = HbaGet16(ctrl->foreignCfgList + 4 + QV_FOREIGN_CFG_ENTRY * index);
    return 0;
}

uint32_t volumeAction(uint32_t ctrlId, uint8_t action, uint16_t handle, uint32_t dataWord) {
    QV_RAID_ACTION_REQ request = VolumeActionRequest(ctrlId, action, handle, dataWord);
    return RaidActionRequest(&request);
}

// The foreign volume of a table entry, read by its page: 0x8232 when it is
// no longer foreign.
uint32_t foreignVolume(uint32_t ctrlId, uint8_t index, uint16_t* handle, QvPage* volume) {
    uint32_t status = foreignHandle(ctrlId, index, handle);
    if (status != 0)
        return status;
    return GetForeignRaidVolumePage0(ctrlId, *handle, volume);
}

// The hot spares of every foreign configuration, walked by configuration
// number from 0xFF; each number is visited once.
uint32_t foreignSpares(uint32_t ctrlId, HX_SPARE* spares, uint32_t* count) {
    *count = 0;
    uint8_t configNumber = 0xFF;
    bool seen[256] = {};
    for (;;) {
        uint8_t* data = QvAllocZeroed(MPI2_RAIDCONFIG0_SIZE);
        if (!data)
            return QV_ERR_MEMORY_ALLOC;
        QvPage page;
        page.data = data;
        uint32_t status = GetRaidConfigPage(ctrlId, configNumber, &page.data, &page.length);
        if (status != 0) {
            Ir3DebugLog("ReadForeignConfigFunc:GetRaidConfigPage returned %x\n", status);
            return status;
        }
        uint32_t elements = RaidConfigElementCount(page);
        if (elements == 0)
            return 0;
        if (page.data[MPI2_RAIDCONFIG0_FLAGS] & 1) {
            for (uint32_t e = 0; e < elements && *count < kMaxForeignSpares; ++e) {
                const uint8_t* element = RaidConfigElement(page, e);
                if ((HbaGet16(element + MPI2_RAIDCONFIG0_EL_FLAGS) & 0xF) != 2)
                    continue;
                if (FillSpare(ctrlId, element[MPI2_RAIDCONFIG0_EL_PHYS_DISK], &spares[*count]) != 0)
                    break;
                ++*count;
            }
        }
        configNumber = page.data[MPI2_RAIDCONFIG0_CONFIG_NUM];
        if (seen[configNumber])
            return 0;
        seen[configNumber] = true;
    }
}

// Reads one configuration into a fresh buffer: first 616 bytes, then again
// at its reported size when that is larger.
template <typename Read> uint32_t readSized(Read read, QvConfigBuffer* out) {
    out->data = QvAllocZeroed(QV_CONFIG_FIRST_READ);
    if (!out->data)
        return QV_ERR_MEMORY_ALLOC;
    out->size = QV_CONFIG_FIRST_READ;
    uint32_t status = read(out->data, out->size);
    if (status != 0)
        return status;
    uint32_t size = HbaGet32(out->data);
    if (size <= QV_CONFIG_FIRST_READ)
        return 0;
    delete[] out->data;
    out->size = 0;
    out->data = QvAllocZeroed(size);
    if (!out->data)
        return QV_ERR_MEMORY_ALLOC;
    out->size = size;
    return read(out->data, out->size);
}

} // namespace

uint32_t ScanForeignConfigFunc(uint32_t ctrlId, uint8_t* list) {
    QvScope scope("ScanForeignConfigFunc");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl) {
        Ir3DebugLog("ScanForeignConfigFunc: invalid controller 0x%x", ctrlId);
        return QV_ERR_INVALID_CTRL;
    }
    std::memset(ctrl->foreignCfgList, 0, sizeof(ctrl->foreignCfgList));
    std::memset(list, 0, QV_FOREIGN_CFG_LIST_SIZE);
    uint32_t count = 0;
    // Up to the first read that fails or does not move the walk on.
    HbaHandleWalk walk;
    for (;;) {
        QvPage volume;
        if (GetNextVolumePage0(ctrlId, walk.after(), &volume) != 0 ||
            !walk.moveTo(HbaGet16(volume.data + MPI2_RAIDVOL0_DEV_HANDLE)))
            break;
        uint16_t next = walk.after();
        uint32_t flags = HbaGet32(volume.data + MPI2_RAIDVOL0_STATUS_FLAGS);
        bool foreign = (flags & 0x4) && volume.data[MPI2_RAIDVOL0_STATE] != 0 &&
                       (volume.data[MPI2_RAIDVOL0_INACTIVE_STATUS] & 0x2);
        if (foreign) {
            if (count == QV_FOREIGN_CFG_MAX) {
                Ir3DebugLog("ScanForeignConfigFunc: more than %u foreign volumes, 0x%x not kept",
                            QV_FOREIGN_CFG_MAX, next);
            } else {
                HbaPut16(list + 4 + QV_FOREIGN_CFG_ENTRY * count, next);
                HbaPut32(list, ++count);
            }
        }
    }
    if (count)
        std::memcpy(ctrl->foreignCfgList, list, QV_FOREIGN_CFG_LIST_SIZE);
    return 0;
}

uint32_t ReadForeignConfigFunc(uint32_t ctrlId, uint8_t index, uint16_t arrayRef, uint8_t* buffer,
                               uint32_t dataSize) {
    QvScope scope("ReadForeignConfigFunc");
    if (!buffer)
        return QV_ERR_NULL_POINTER;
    uint16_t handle = 0;
    QvPage volume;
    uint32_t status = foreignVolume(ctrlId, index, &handle, &volume);
    if (status != 0)
        return status;
    HX_ARRAY array = HX_ARRAY();
    HX_LD_CONFIG ld = HX_LD_CONFIG();
    status = FillArrayAndLd(ctrlId, &array, &ld, arrayRef, volume);
    if (status != 0)
        return status;
    HX_SPARE* spares = new (std::nothrow) HX_SPARE[kMaxForeignSpares]();
    if (!spares) {
        Ir3DebugLog("ReadForeignConfigFunc: memory allocation failed");
        return QV_ERR_MEMORY_ALLOC;
    }
    uint32_t spareCount = 0;
    status = foreignSpares(ctrlId, spares, &spareCount);
    WriteConfig(buffer, dataSize, &array, &ld, 1, spares, spareCount);
    delete[] spares;
    return status;
}

uint32_t ReadConfigAfterImportFunc(uint32_t ctrlId, uint8_t index, uint8_t* buffer, uint32_t dataSize) {
    QvScope scope("ReadConfigAfterImportFunc");
    uint16_t handle = 0;
    uint32_t status = foreignHandle(ctrlId, index, &handle);
    if (status != 0)
        return status;
    QvConfigBuffer native, foreign;
    status = readSized([&](uint8_t* b, uint32_t s) { return ReadConfigFunc(ctrlId, b, s); }, &native);
    if (status != 0)
        return status;
    uint16_t nativeLds = native.ldCount();
    status = readSized(
        [&](uint8_t* b, uint32_t s) { return ReadForeignConfigFunc(ctrlId, index, nativeLds, b, s); },
        &foreign);
    if (status != 0)
        return status;
    std::memset(buffer, 0, dataSize);
    HX_CONFIG_DATA header;
    std::memcpy(&header, native.data, sizeof(header));
    const HX_CONFIG_DATA* other = reinterpret_cast<const HX_CONFIG_DATA*>(foreign.data);
    header.size = HbaGet32(native.data) + other->size - QV_CONFIG_HEADER;
    header.arrayCount = static_cast<uint16_t>(native.arrayCount() + foreign.arrayCount());
    header.logDrvCount = static_cast<uint16_t>(native.ldCount() + foreign.ldCount());
    header.sparesCount = static_cast<uint16_t>(native.spareCount() + foreign.spareCount());
    std::memcpy(buffer, &header, dataSize < sizeof(header) ? dataSize : sizeof(header));
    uint64_t whole = QV_CONFIG_HEADER + static_cast<uint64_t>(header.arrayCount) * sizeof(HX_ARRAY) +
                     static_cast<uint64_t>(header.logDrvCount) * sizeof(HX_LD_CONFIG) +
                     static_cast<uint64_t>(header.sparesCount) * sizeof(HX_SPARE);
    if (whole > dataSize || header.size != whole)
        return 0;
    uint8_t* at = buffer + QV_CONFIG_HEADER;
    for (const QvConfigBuffer* part : {&native, &foreign})
        for (uint32_t i = 0; i < part->arrayCount(); ++i, at += sizeof(HX_ARRAY))
            std::memcpy(at, part->array(i), sizeof(HX_ARRAY));
    for (const QvConfigBuffer* part : {&native, &foreign})
        for (uint32_t i = 0; i < part->ldCount(); ++i, at += sizeof(HX_LD_CONFIG))
            std::memcpy(at, part->ld(i), sizeof(HX_LD_CONFIG));
    for (const QvConfigBuffer* part : {&native, &foreign})
        for (uint32_t i = 0; i < part->spareCount(); ++i, at += sizeof(HX_SPARE))
            std::memcpy(at, part->spare(i), sizeof(HX_SPARE));
    return 0;
}

uint32_t ImportForeignConfigFunc(uint32_t ctrlId, uint8_t index) {
    QvScope scope("ImportForeignConfigFunc");
    uint16_t handle = 0;
    QvPage volume;
    uint32_t status = foreignVolume(ctrlId, index, &handle, &volume);
    if (status != 0)
        return status;
    return volumeAction(ctrlId, kActionActivateVolume, handle, 0);
}

uint32_t ClearForeignConfigFunc(uint32_t ctrlId, uint8_t index) {
    QvScope scope("ClearForeignConfigFunc");
    uint16_t handle = 0;
    QvPage volume;
    uint32_t status = foreignVolume(ctrlId, index, &handle, &volume);
    if (status == QV_ERR_INVALID_CTRL)
        Ir3DebugLog("ClearForeignConfigFunc: invalid controller 0x%x", ctrlId);
    if (status != 0)
        return status;
    return volumeAction(ctrlId, kActionDeleteVolume, handle, kZeroFirstBlock);
}

uint32_t ScanForeignConfig(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ScanForeignConfig");
    if (plcp->dataSize < QV_FOREIGN_CFG_LIST_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return ScanForeignConfigFunc(plcp->ctrlId, static_cast<uint8_t*>(plcp->pData));
}

uint32_t ReadForeignConfig(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ReadForeignConfig");
    if (plcp->dataSize < QV_CONFIG_MIN_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    std::memset(plcp->pData, 0, plcp->dataSize);
    return ReadForeignConfigFunc(plcp->ctrlId, static_cast<uint8_t>(plcp->devId), 0,
                                 static_cast<uint8_t*>(plcp->pData), plcp->dataSize);
}

uint32_t ReadConfigAfterImport(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ReadConfigAfterImport");
    if (plcp->dataSize < QV_CONFIG_MIN_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    std::memset(plcp->pData, 0, plcp->dataSize);
    return ReadConfigAfterImportFunc(plcp->ctrlId, static_cast<uint8_t>(plcp->devId),
                                     static_cast<uint8_t*>(plcp->pData), plcp->dataSize);
}

uint32_t ImportForeignConfig(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ImportForeignConfig");
    CQvCtrl* ctrl = GetCtrl(plcp->ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    uint32_t status = ImportForeignConfigFunc(plcp->ctrlId, static_cast<uint8_t>(plcp->devId));
    if (status != 0)
        return status;
    uint32_t rebuilt = UpdateCtrlCache(ctrl);
    if (rebuilt != 0)
        Ir3DebugLog("ImportForeignConfig: UpdateCtrlCache failed rval 0x%x", rebuilt);
    return status;
}

uint32_t ClearForeignConfig(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ClearForeignConfig");
    return ClearForeignConfigFunc(plcp->ctrlId, static_cast<uint8_t>(plcp->devId));
}

} // namespace __VEK_PELLIX_IR3__
