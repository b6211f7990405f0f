// The RAID controller's records as an IT adapter answers them: controller
// information (built from configuration pages, IOC facts and the device
// cache), the fixed controller properties and the PCI information.
#include <cstdio>
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvCtrlInfo.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"

namespace {

const uint32_t kCtrlInfoWork = 2388;
const uint32_t kCtrlPropSize = 64;
const uint32_t kPciInfoSize = 112;
const uint32_t kPciConfigSpace = 256;

// Manufacturing page 0 and 5 offsets.
const uint32_t kMfg0Size = 76, kMfg0BoardName = 28, kMfg0Tracer = 60;
const uint32_t kMfg5Size = 32, kMfg5Wwid = 16;

void put16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}
void put32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
void put64(uint8_t* p, uint64_t v) {
    std::memcpy(p, &v, 8);
}

// The chip families by their first PCI device id and length, and the
// revision texts of each.
struct ChipFamily {
    uint16_t first;
    uint16_t count;
    const char* revisions[4];
};
const ChipFamily kChipFamilies[] = {
    {0x00C0, 6, {"A0", "B0", "C0", nullptr}},
    {0x00E0, 10, {"A0", "A1", "B0", "C0"}},
    {0x02B0, 3, {"A0", "A0", "B0", "C0"}},
};

// Reads one page into a fresh buffer of size bytes; the caller frees it.
uint32_t readPage(uint32_t (*reader)(uint32_t, uint8_t**), uint32_t ctrlId, uint32_t size, uint8_t** page) {
    *page = new (std::nothrow) uint8_t[size];
    if (!*page)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(*page, 0, size);
    return reader(ctrlId, page);
}

} // namespace

uint32_t GetChipName(uint16_t deviceId, uint8_t revision, char* out) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetChipName");
    for (const ChipFamily& family : kChipFamilies) {
        if (deviceId < family.first || deviceId >= family.first + family.count)
            continue;
        if (revision < 4 && family.revisions[revision]) {
            std::memcpy(out, family.revisions[revision], 2);
            return 0;
        }
        break;
    }
    char text[8];
    std::snprintf(text, sizeof(text), "X%x", revision);
    std::memcpy(out, text, 2);
    return 0;
}

uint32_t GetCtrlInfoFunc(uint32_t ctrlId, uint8_t* block) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetCtrlInfoFunc");
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    std::memset(block, 0, kCtrlInfoWork);

    uint8_t* page = nullptr;
    uint32_t status = readPage(GetIOCPage0, ctrlId, sizeof(MPI2_CONFIG_PAGE_IOC_0), &page);
    if (status == 0) {
        MPI2_CONFIG_PAGE_IOC_0 ioc0;
        std::memcpy(&ioc0, page, sizeof(ioc0));
        put16(block + 0, ioc0.VendorID);
        put16(block + 2, ioc0.DeviceID);
        put16(block + 4, ioc0.SubsystemVendorID);
        put16(block + 6, ioc0.SubsystemID);
        GetChipName(ioc0.DeviceID, ioc0.RevisionID, reinterpret_cast<char*>(block + 10));
    }
    delete[] page;
    if (status != 0)
        return status;

    block[32] = 0x02;
    block[39] = 1;
    block[104] = 0x7A;
    block[106] = 3;
    block[1959] = 0x10;
    block[2120] = 0x10;
    block[111] = ctrl->numPhys;
    if (ctrl->numPhys > 8)
        block[1506] |= 0x04;
    // Eight addresses fit the first table and sixteen the second.
    for (uint32_t i = 0; i < ctrl->numPhys && i < 24; ++i)
        put64(block + (i < 8 ? 112 + 8 * i : 1696 + 8 * (i - 8)), ctrl->attachedSasAddr[i]);

    status = readPage(GetManufacturingPage0, ctrlId, kMfg0Size, &page);
    if (status == 0) {
        std::memcpy(block + 1344, page + kMfg0BoardName, 16);
        std::memcpy(block + 1424, page + kMfg0Tracer, 16);
    }
    delete[] page;
    if (status != 0)
        return status;

    status = readPage(GetManufacturingPage5, ctrlId, kMfg5Size, &page);
    if (status == 0) {
        uint64_t wwid;
        std::memcpy(&wwid, page + kMfg5Wwid, 8);
        bool blank = true;
        for (uint32_t i = 0; i < 32; ++i)
            blank = blank && block[1424 + i] == 0;
        if (blank) {
            char text[24];
            std::snprintf(text, sizeof(text), "%.8x%.8x", static_cast<uint32_t>(wwid >> 32),
                          static_cast<uint32_t>(wwid));
            std::memcpy(block + 1424, text, 16);
        }
        put64(block + 40, wwid);
    }
    delete[] page;
    if (status != 0)
        return status;

    block[1456] = 0x20;
    put16(block + 1464, ctrl->m_iocFactsReply.RequestCredit);
    put16(block + 1466, ctrl->m_iocFactsReply.MaxChainDepth);
    put32(block + 1468, ctrl->m_iocFactsReply.IOCRequestFrameSize);
    put16(block + 1920, 256);
    put16(block + 1478, static_cast<uint16_t>(GetDeviceCount(&ctrl->pdInfo)));
    put16(block + 1480, static_cast<uint16_t>(GetDiskCount(&ctrl->pdInfo)));
    char firmware[32];
    std::memset(firmware, 0, sizeof(firmware));
    status = GetFirmwareVersion(ctrlId, firmware);
    if (status != 0)
        return status;
    uint8_t* component = block + 184;
    std::memcpy(component, "APP ", 4);
    std::memcpy(component + 8, firmware, std::strlen(firmware));
    put32(block + 180, 1);
    // Not read yet: the boot image versions, the NVDATA component, IO unit
    // page 7, the flash size, SAS IO unit page 1 and the connectors.
    std::memcpy(block + 1600, ctrl->packageVersion, 12);

    block[1528] |= 0x01;
    block[1507] |= 0x01;
    block[1501] |= 0x02;
    block[1506] |= 0x40;
    if (IsCtrlIT(ctrlId)) {
        block[1555] = 1;
        block[1556] = 1;
        block[1565] = 1;
        block[1568] |= 0x01;
        block[1569] |= 0x20;
        block[1570] |= 0x01;
    }

    return 0;
}

uint32_t GetCtrlInfo(QV_LIB_CMD_PARAM* plcp) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetCtrlInfo");
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    std::memset(plcp->pData, 0, plcp->dataSize);
    uint8_t* work = new (std::nothrow) uint8_t[kCtrlInfoWork];
    if (!work)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetCtrlInfoFunc(plcp->ctrlId, work);
    std::memcpy(plcp->pData, work, plcp->dataSize < kCtrlInfoWork ? plcp->dataSize : kCtrlInfoWork);
    delete[] work;
    return status;
}

uint32_t GetCtrlProp(QV_LIB_CMD_PARAM* plcp) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetCtrlProp");
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < kCtrlPropSize) {
        QvDebugLog(QV_DBG_ERROR, "dataSize (%d) < HX_CTLR_PROP (%d)", static_cast<int>(plcp->dataSize),
                   static_cast<int>(kCtrlPropSize));
        return QV_ERR_INCORRECT_DATA_SIZE;
    }
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    std::memset(out, 0, kCtrlPropSize);
    out[19] = 1;
    out[20] = 1;
    out[29] = 1;
    out[32] = 1;
    out[33] = 0x20;
    out[34] = 1;
    return 0;
}

uint32_t GetPCIInfo(QV_LIB_CMD_PARAM* plcp) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetPCIInfo");
    if (plcp->dataSize < kPciInfoSize)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, plcp->ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    uint8_t space[kPciConfigSpace];
    std::memset(space, 0, sizeof(space));
    uint32_t status = GetConfigSpaceFromBSF(plcp->ctrlId, space, sizeof(space));
    if (status != 0)
        return status;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    put32(out + 0, ctrl->pciBus);
    out[4] = ctrl->pciDevice;
    out[5] = ctrl->pciFunction;
    out[6] = space[0x3C];
    std::memcpy(out + 8, space, 64);
    return 0;
}
